// SPDX-License-Identifier: MIT
#include <cmath>
#include <numbers>

#include "gamescreen/gamescreen.h"
#include "screen_fixture.h"

namespace {

// In radians. Vertical halves reuse the horizontal tiles under this turn: code 4 is code 1's tile
// turned, and code 3 is code 2's.
constexpr float QuarterTurn = -std::numbers::pi_v<float> / 2;

// What one cell code should draw. The tests find an empty path by its first character, so path
// must not be null; the other fields of such a row go unread.
struct CodeSprite {
  CellCode code;
  const char* path;  // empty: nothing is drawn
  int left, top;     // source rectangle's top-left; every tile is 64 x 64
  float rotation;
};

// Every cell code: the atlas tile by colour row and shape column, or the germ
// picture of germPhase 1.0, and the quarter turn of the vertical halves.
const CodeSprite CodeTable[] = {
    {0, "", 0, 0, 0},
    {1, "textures/pilules.txe", 0, 0, 0},
    {2, "textures/pilules.txe", 64, 0, 0},
    {3, "textures/pilules.txe", 64, 0, QuarterTurn},
    {4, "textures/pilules.txe", 0, 0, QuarterTurn},
    {5, "textures/pilules.txe", 128, 0, 0},
    {6, "textures/germb.txe", 0, 0, 0},
    {7, "textures/pilules.txe", 0, 64, 0},
    {8, "textures/pilules.txe", 64, 64, 0},
    {9, "textures/pilules.txe", 64, 64, QuarterTurn},
    {10, "textures/pilules.txe", 0, 64, QuarterTurn},
    {11, "textures/pilules.txe", 128, 64, 0},
    {12, "textures/germr.txe", 0, 0, 0},
    {13, "textures/pilules.txe", 0, 128, 0},
    {14, "textures/pilules.txe", 64, 128, 0},
    {15, "textures/pilules.txe", 64, 128, QuarterTurn},
    {16, "textures/pilules.txe", 0, 128, QuarterTurn},
    {17, "textures/pilules.txe", 128, 128, 0},
    {18, "textures/germy.txe", 0, 0, 0},
    {19, "", 0, 0, 0},
    {-6, "", 0, 0, 0},
};

// Checks the placement that board, falling and capsule cells share. The scale fits a tile to its
// cell, as 64 * 0.63 = 40.32, and the centre is half a cell, so a turned tile spins about its
// cell's middle. x and y are compared as given, so the caller passes back-buffer pixels.
void ExpectCellGeometry(const fake::SpriteCall& sprite, float x, float y) {
  EXPECT_FLOAT_EQ(sprite.scale.x, 0.63f * game.scale.sx);
  EXPECT_FLOAT_EQ(sprite.scale.y, 0.63f * game.scale.sy);
  EXPECT_FLOAT_EQ(sprite.centre.x, game.scale.cellWidth / 2);
  EXPECT_FLOAT_EQ(sprite.centre.y, game.scale.cellHeight / 2);
  EXPECT_FLOAT_EQ(sprite.translation.x, x);
  EXPECT_FLOAT_EQ(sprite.translation.y, y);
  EXPECT_EQ(sprite.argb, 0xFFFFFFFFu);
}

}  // namespace

// DrawBoardCell takes the column before the row, the other way round from SetCell: 2 and 5 mean x
// = 238 + 80.64 = 318.64 and y = 63.16 + 201.6 = 264.76. The germ rows rely on the fixture's
// germPhase being above 0 and at most 1.
TEST_F(ScreenTest, EveryCellCodeDrawsItsTileOrGermInItsCell) {
  // Codes run in sixes, one six to a colour, with the germ last. Code 15 is 2 * 6 + 3: the third
  // colour row, so top 128, and the third shape, so left 64 with the quarter turn. 0, 19 and -6
  // lie outside 1 to 18.
  for (const CodeSprite& expected : CodeTable) {
    SCOPED_TRACE(expected.code);
    fake::ClearRecords();
    DrawBoardCell(expected.code, 2, 5, JarView{});
    if (expected.path[0] == '\0') {
      EXPECT_TRUE(Sprites().empty());
      continue;
    }
    ASSERT_EQ(Sprites().size(), 1u);
    const fake::SpriteCall& sprite = Sprites()[0];
    EXPECT_EQ(sprite.path, expected.path);
    EXPECT_EQ(sprite.left, expected.left);
    EXPECT_EQ(sprite.top, expected.top);
    EXPECT_EQ(sprite.right, expected.left + 64);
    EXPECT_EQ(sprite.bottom, expected.top + 64);
    EXPECT_FLOAT_EQ(sprite.rotation, expected.rotation);
    ExpectCellGeometry(sprite, 238.0f + 2 * 40.32f, 63.16f + 5 * 40.32f);
  }
}

// The second argument is a column but the third is already a pixel height: 301 comes back
// unchanged as y, while column 7 becomes 238 + 282.24 = 520.24.
TEST_F(ScreenTest, FallingCellsUseTheSameTilesButNeverShowGerms) {
  for (const CodeSprite& expected : CodeTable) {
    SCOPED_TRACE(expected.code);
    fake::ClearRecords();
    DrawFallingCell(expected.code, 7, 301, JarView{});
    // Germ codes have a path in the table, so the empty-path test alone would expect a sprite for
    // them.
    const bool germ = expected.code == 6 || expected.code == 12 || expected.code == 18;
    if (expected.path[0] == '\0' || germ) {
      EXPECT_TRUE(Sprites().empty());
      continue;
    }
    ASSERT_EQ(Sprites().size(), 1u);
    EXPECT_EQ(Sprites()[0].left, expected.left);
    EXPECT_EQ(Sprites()[0].top, expected.top);
    EXPECT_FLOAT_EQ(Sprites()[0].rotation, expected.rotation);
    ExpectCellGeometry(Sprites()[0], 238.0f + 7 * 40.32f, 301.0f);
  }
}

// The phase is rounded up to pick one of four pictures laid out two by two: 1.25 gives the second,
// at left 64, and 2.5 the third, at top 64. The range is above 0, up to and including 4.
TEST_F(ScreenTest, GermPictureFollowsGermPhaseAndVanishesOutsideItsRange) {
  struct {
    float phase;
    bool drawn;
    int left, top;
  } const cases[] = {
      {0.0f, false, 0, 0},   {-1.0f, false, 0, 0}, {0.25f, true, 0, 0},  {1.0f, true, 0, 0},
      {1.25f, true, 64, 0},  {2.0f, true, 64, 0},  {2.5f, true, 0, 64},  {3.0f, true, 0, 64},
      {3.25f, true, 64, 64}, {4.0f, true, 64, 64}, {4.01f, false, 0, 0}, {NAN, false, 0, 0},
  };
  // NAN compares false with any number, so a check that rejects phase <= 0 or phase > 4 would let
  // it through; its row guards against that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    game.germPhase = c.phase;
    fake::ClearRecords();
    DrawBoardCell(12, 0, 0, JarView{});
    ASSERT_EQ(Sprites().size(), c.drawn ? 1u : 0u);
    if (!c.drawn)
      continue;
    EXPECT_EQ(Sprites()[0].path, "textures/germr.txe");
    EXPECT_EQ(Sprites()[0].left, c.left);
    EXPECT_EQ(Sprites()[0].top, c.top);
  }
}

TEST_F(ScreenTest, CapsuleHalvesSitInTheirCellsHorizontalOrTurned) {
  game.jar.capsule = Capsule{};
  game.jar.capsule.horizontal = true;
  game.jar.capsule.column = 6;
  game.jar.capsule.y = 120;
  game.jar.capsule.leftColour = Red;
  game.jar.capsule.rightColour = Yellow;
  DrawCapsule(game.jar, JarView{});
  ASSERT_EQ(Sprites().size(), 2u);
  EXPECT_EQ(Sprites()[0].left, 0);
  EXPECT_EQ(Sprites()[0].top, 64);
  EXPECT_FLOAT_EQ(Sprites()[0].rotation, 0.0f);
  ExpectCellGeometry(Sprites()[0], 238.0f + 6 * 40.32f, 120.0f);
  EXPECT_EQ(Sprites()[1].left, 64);
  EXPECT_EQ(Sprites()[1].top, 128);
  ExpectCellGeometry(Sprites()[1], 238.0f + 7 * 40.32f, 120.0f);

  // A vertical capsule with its lower half in row 0 shows its upper half over
  // the hidden row above the jar.
  fake::ClearRecords();
  game.jar.capsule.horizontal = false;
  game.jar.capsule.column = 3;
  // y belongs to the lower half. The upper one is drawn a cell higher, at 63 - 40.32 = 22.68,
  // above the jar's top of 63.16.
  game.jar.capsule.y = 63;
  game.jar.capsule.upperColour = Blue;
  game.jar.capsule.lowerColour = Red;
  DrawCapsule(game.jar, JarView{});
  ASSERT_EQ(Sprites().size(), 2u);
  EXPECT_EQ(Sprites()[0].left, 0);  // the left-half tile, turned
  EXPECT_EQ(Sprites()[0].top, 0);
  EXPECT_FLOAT_EQ(Sprites()[0].rotation, QuarterTurn);
  ExpectCellGeometry(Sprites()[0], 238.0f + 3 * 40.32f, 63.0f - 40.32f);
  EXPECT_EQ(Sprites()[1].left, 64);  // the right-half tile, turned
  EXPECT_EQ(Sprites()[1].top, 64);
  EXPECT_FLOAT_EQ(Sprites()[1].rotation, QuarterTurn);
  ExpectCellGeometry(Sprites()[1], 238.0f + 3 * 40.32f, 63.0f);

  // A colour outside 1..3 leaves its half out.
  fake::ClearRecords();
  game.jar.capsule.upperColour = 0;
  game.jar.capsule.lowerColour = 4;
  DrawCapsule(game.jar, JarView{});
  EXPECT_TRUE(Sprites().empty());
}

TEST_F(ScreenTest, PreviewStandsOnWholePixelsAtFullScreen) {
  Start(true);  // 1024 x 768: sx = sy = 1.28
  game.jar.nextLeftColour = Red;
  game.jar.nextRightColour = Yellow;
  DrawNextCapsule(game.jar, JarView{});
  ASSERT_EQ(Sprites().size(), 2u);
  const fake::SpriteCall& left = Sprites()[0];
  const fake::SpriteCall& right = Sprites()[1];
  EXPECT_EQ(left.path, "textures/pilules.txe");
  EXPECT_EQ(left.left, 0);
  EXPECT_EQ(left.top, 64);
  EXPECT_FLOAT_EQ(left.translation.x, 761.0f);
  EXPECT_FLOAT_EQ(left.translation.y, 217.0f);
  EXPECT_FLOAT_EQ(left.scale.x, 0.4f * 1.28f);
  EXPECT_FLOAT_EQ(left.scale.y, 0.4f * 1.28f);
  EXPECT_FLOAT_EQ(left.rotation, 0.0f);
  EXPECT_EQ(right.left, 64);
  EXPECT_EQ(right.top, 128);
  // The preview is drawn at 0.4 where the board uses 0.63, so a cell's width of 51.6096 shrinks to
  // 32.768. It is added to the left edge, already cut from 595 * 1.28 = 761.6 to 761, and not cut
  // again: the right half stands at 793.768.
  EXPECT_FLOAT_EQ(right.translation.x, 761.0f + game.scale.cellWidth * 40.0f / 63.0f);
  EXPECT_FLOAT_EQ(right.translation.y, 217.0f);
  // A board cell measures 40.32 units scaled.
  EXPECT_FLOAT_EQ(game.scale.cellWidth, 40.32f * 1.28f);

  fake::ClearRecords();
  game.jar.nextLeftColour = 0;
  DrawNextCapsule(game.jar, JarView{});
  ASSERT_EQ(Sprites().size(), 1u);  // only the right half
  EXPECT_EQ(Sprites()[0].left, 64);
}

TEST_F(ScreenTest, BigGermsTravelTheirLoopInBlueYellowRedOrder) {
  game.germPhase = 2.5f;
  game.germAngle[Blue - 1] = 0.0f;
  game.germAngle[Yellow - 1] = std::numbers::pi_v<float> / 2;
  game.germAngleDir[Yellow - 1] = 1;
  game.germAngle[Red - 1] = std::numbers::pi_v<float> / 2;
  game.germAngleDir[Red - 1] = -1;
  DrawBigGerms(game.jar);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  ASSERT_EQ(SpritePaths(), (std::vector<std::string>{"textures/germb.txe", "textures/germy.txe",
                                                     "textures/germr.txe"}));
  // In drawing order. Angle 0 is the point (30, 420); at a quarter turn yellow and red share their
  // x but lie 55 above and 55 below it, because their directions are opposite.
  const float expected[3][2] = {{30.0f, 420.0f}, {80.265f, 365.0f}, {80.265f, 475.0f}};
  for (int i = 0; i < 3; ++i) {
    const fake::SpriteCall& germ = Sprites()[i];
    EXPECT_EQ(germ.left, 0);
    EXPECT_EQ(germ.top, 64);
    EXPECT_FLOAT_EQ(germ.scale.x, 1.2f);
    EXPECT_FLOAT_EQ(germ.scale.y, 1.2f);
    EXPECT_NEAR(germ.translation.x, expected[i][0], 0.01f);
    EXPECT_NEAR(germ.translation.y, expected[i][1], 0.01f);
  }

  // A colour gone from the board: its normal germ goes, and its dying germ shows
  // only in the middle stage, after all living germs.
  fake::ClearRecords();
  game.jar.germColourPresent[Red - 1] = false;
  game.jar.germColourPresent[Blue - 1] = false;
  // Red at stage 1 is drawn from its own picture, germr2; blue at stage 2 shows nothing.
  game.jar.colourGoneStage[Red - 1] = 1;
  game.jar.colourGoneStage[Blue - 1] = 2;
  DrawBigGerms(game.jar);
  EXPECT_EQ(SpritePaths(), (std::vector<std::string>{"textures/germy.txe", "textures/germr2.txe"}));

  fake::ClearRecords();
  game.germPhase = 4.5f;
  DrawBigGerms(game.jar);
  EXPECT_TRUE(Sprites().empty());
}

// Unlike the preview's left edge, a big germ's position keeps its fraction: 30 * 1.28 = 38.4 and
// 420 * 1.28 = 537.6 are expected uncut.
TEST_F(ScreenTest, BigGermsScaleWithTheScreen) {
  Start(true);
  game.germAngle[Blue - 1] = 0.0f;
  game.jar.germColourPresent[Red - 1] = false;
  game.jar.germColourPresent[Yellow - 1] = false;
  DrawBigGerms(game.jar);
  ASSERT_EQ(Sprites().size(), 1u);
  EXPECT_FLOAT_EQ(Sprites()[0].scale.x, 1.2f * 1.28f);
  EXPECT_FLOAT_EQ(Sprites()[0].translation.x, 30.0f * 1.28f);
  EXPECT_FLOAT_EQ(Sprites()[0].translation.y, 420.0f * 1.28f);
}
