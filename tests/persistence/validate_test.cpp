// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "rules/rules.h"
#include "state/game_state.h"
#include "tests/game_steps.h"

namespace {

// Unknown codes become empty, a germ in the falling layer or above the germ
// rows too, and a half without its partner stands alone.
TEST(ValidateJar, MendsUnknownCodesAndLonelyHalves) {
  game = GameState{};
  game.jar.capsuleActive = false;
  game.jar.fallY = game.scale.boardTop;
  struct Case {
    int row, column;
    CellCode before, after;
  };
  const Case board[] = {
      {5, 2, 1, 5},                   // left half, nothing to its right
      {6, 2, 7, 7},                   // left half ...
      {6, 3, 8, 8},                   // ... with its right half
      {7, 0, 2, 5},                   // right half against the wall
      {0, 4, 3, 5},                   // lower half in the top row
      {12, 6, 16, 17},                // upper half on the floor
      {8, 5, 1, 5},                   // left half beside a germ
      {8, 6, 6, 6},    {9, 1, 4, 4},  // upper half ...
      {10, 1, 3, 3},                  // ... over its lower half
      {10, 4, 10, 11},                // upper half over another upper half
      {11, 4, 10, 11},                // upper half over the floor's empty cell
      {11, 7, 19, 0},  {11, 6, -4, 0}, {0, 3, 6, 0},
      {4, 7, 12, 0},   {-1, 2, 18, 0},  // germs where play never puts one
      {5, 0, 18, 18},                   // the top row of germs
  };
  const Case layer[] = {
      {2, 2, 13, 13}, {2, 3, 14, 14},  {4, 4, 9, 11},
      {5, 5, 2, 5},   {1, 1, 1000, 0}, {8, 1, 6, 0},  // a germ: only capsule pieces fall
  };
  for (const Case& c : board) SetCell(game.jar, c.row, c.column, c.before);
  for (const Case& c : layer) SetFallingCell(game.jar, c.row, c.column, c.before);
  ValidateJar(game.jar, GameContext());
  for (const Case& c : board)
    EXPECT_EQ(Cell(game.jar, c.row, c.column), c.after) << "board " << c.row << "," << c.column;
  for (const Case& c : layer)
    EXPECT_EQ(FallingCell(game.jar, c.row, c.column), c.after)
        << "layer " << c.row << "," << c.column;
}

TEST(ValidateJar, BringsTheCapsuleBackIntoTheJar) {
  game = GameState{};
  game.jar.capsuleActive = true;
  game.jar.capsule.horizontal = true;
  game.jar.capsule.column = 7;
  game.jar.capsule.leftColour = 0;
  game.jar.capsule.rightColour = 4;
  game.jar.capsule.upperColour = 2;  // left over from an earlier turn: kept
  game.jar.capsule.y = -500;
  game.jar.nextLeftColour = -1;
  game.jar.nextRightColour = 12;
  game.jar.fallY = 1e30f;
  SetFallingCell(game.jar, 3, 3, 6);
  ValidateJar(game.jar, GameContext());
  EXPECT_EQ(game.jar.capsule.column, 6);
  EXPECT_EQ(game.jar.capsule.leftColour, 1);
  EXPECT_EQ(game.jar.capsule.rightColour, 3);
  EXPECT_EQ(game.jar.capsule.upperColour, 2);
  EXPECT_EQ(game.jar.capsule.y, 63);
  EXPECT_EQ(game.jar.nextLeftColour, 1);
  EXPECT_EQ(game.jar.nextRightColour, 3);
  EXPECT_EQ(FallingCell(game.jar, 3, 3), 0);  // no falling layer beside a capsule in play
  EXPECT_LE(game.jar.fallY, 63.16f + 14 * 40.32f);

  // Standing in row 8: the row follows y at once, for the first frame's keys.
  game.jar.capsule.horizontal = false;
  game.jar.capsule.column = 5;
  game.jar.capsule.y = 400;
  ValidateJar(game.jar, GameContext());
  EXPECT_EQ(game.jar.capsule.row, 8);
  EXPECT_EQ(game.jar.capsule.y, 400);

  // Lodged inside the pieces: back where a spawn puts a capsule, lying across
  // columns 3 and 4 of the top row, with its colours.
  SetCell(game.jar, 7, 5, 12);
  ValidateJar(game.jar, GameContext());
  EXPECT_TRUE(game.jar.capsule.horizontal);
  EXPECT_EQ(game.jar.capsule.column, 3);
  EXPECT_EQ(game.jar.capsule.y, 63);
  EXPECT_EQ(game.jar.capsule.leftColour, 2);
  EXPECT_EQ(game.jar.capsule.rightColour,
            1);  // the lower colour was 0: a capsule's halves are coloured
}

// A lodged capsule that stood used to be moved up still standing, its upper
// half onto whatever lies at the top of column 3.
TEST(ValidateJar, LodgedCapsuleIsPlacedAsASpawnPlacesIt) {
  game = GameState{};
  game.jar.capsuleActive = true;
  game.jar.capsule.horizontal = false;
  game.jar.capsule.column = 7;
  game.jar.capsule.upperColour = 3;
  game.jar.capsule.lowerColour = 1;
  game.jar.capsule.y = 400;
  SetCell(game.jar, 8, 7, 18);  // under the lower half
  SetCell(game.jar, 1, 3, 12);  // where a standing capsule at column 3 would put its lower half
  ValidateJar(game.jar, GameContext());
  EXPECT_TRUE(game.jar.capsule.horizontal);
  EXPECT_EQ(game.jar.capsule.column, 3);
  EXPECT_EQ(game.jar.capsule.row, 0);
  EXPECT_EQ(Cell(game.jar, 0, 3), 0);
  EXPECT_EQ(Cell(game.jar, 0, 4), 0);
  EXPECT_EQ(game.jar.capsule.leftColour, 3);
  EXPECT_EQ(game.jar.capsule.rightColour, 1);
}

// Settling holds a capsule one pixel lower than where it came to rest. From the
// last pixel of a row over a germ, that pixel is in the germ's row, and the
// capsule locked over the germ while the level still counted it. At every
// height of the row above, at the game's own size and at a 640 x 480 screen's,
// the capsule now locks above the germ.
TEST(ValidateJar, SettlingCapsuleNeverLocksOverThePieceBelow) {
  for (const float scale : {1.0f, 0.8f}) {
    const float boardTop = scale * 63.16f;
    const float cellHeight = scale * 40.32f;
    const int first = static_cast<int>(std::ceil(boardTop + 8 * cellHeight));
    const int last = static_cast<int>(boardTop + 9 * cellHeight - 0.001f);
    for (int y = first; y <= last; ++y) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " y " << y);
      game = GameState{};
      fake::Reset();
      game.scale.sx = game.scale.sy = scale;
      game.scale.boardTop = boardTop;
      game.scale.cellHeight = cellHeight;
      game.jar.level = 1;
      game.jar.capsuleActive = true;
      game.jar.capsule.horizontal = true;
      game.jar.capsule.column = 3;
      game.jar.capsule.leftColour = game.jar.capsule.rightColour = 2;
      game.jar.capsule.y = y;
      SetCell(game.jar, 9, 3, 6);  // a blue germ under the left half
      ValidateJar(game.jar, GameContext());
      ASSERT_EQ(CapsuleRowAt(game.jar.capsule.y, GameContext()), 8);
      for (int frame = 0; frame < 20 && game.jar.capsuleActive; ++frame) GameUpdate();
      ASSERT_FALSE(game.jar.capsuleActive);
      // Locked in row 8 and lifted into the falling layer, over the germ.
      EXPECT_EQ(FallingCell(game.jar, 8, 3), CodeFor(2, KindLeftHalf));
      EXPECT_EQ(Cell(game.jar, 9, 3), 6);
      EXPECT_EQ(game.jar.germsLeft, 1);
    }
  }
}

// A piece of the falling layer may stand anywhere over row 12 when the game is
// saved; it lands there in the next frame. Deeper, it is raised.
TEST(ValidateJar, FallingLayerKeepsItsLastRowAndIsRaisedFromBelow) {
  for (float savedFallY : {553.16f, 587.0f, 5000.0f}) {
    game = GameState{};
    game.jar.capsuleActive = false;
    SetFallingCell(game.jar, 0, 4, 11);
    game.jar.fallY = savedFallY;
    ValidateJar(game.jar, GameContext());
    const int shift = static_cast<int>((game.jar.fallY - 63.16f) / 40.32f);
    if (savedFallY < 587.3f) {
      EXPECT_EQ(game.jar.fallY, savedFallY);
    } else {
      EXPECT_EQ(shift, 12) << savedFallY;
      EXPECT_GT(game.jar.fallY, 587.0f);
    }
    EXPECT_EQ(FallingCell(game.jar, 0, 4), 11);
  }
}

// The score lies where play can take it. In the level mode the count of germs
// left is the number of germs in the jar, as every game the program writes has
// it; the endless mode's count of destroyed germs starts at 0.
TEST(ValidateJar, BringsScoreAndGermCountIntoRange) {
  struct Case {
    int32_t level, score, germsLeft, germsInJar;
    int32_t scoreAfter, germsAfter;
  };
  const Case cases[] = {
      {4, 2147483647, 3, 5, HighestCount, 5},
      {4, -20, 5, 5, 0, 5},
      {4, 1200, -8, 2, 1200, 2},
      {3, 80, 6, 0, 80, 0},  // no germ left: the level ends at once
      {0, 1500, -7, 3, 1500, 0},
      {0, HighestCount, 2147483647, 3, HighestCount, HighestCount},
      {0, 300, 42, 0, 300, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " score " << c.score);
    game = GameState{};
    game.jar.capsuleActive = true;
    game.jar.level = c.level;
    game.jar.score = c.score;
    game.jar.germsLeft = c.germsLeft;
    for (int germ = 0; germ < c.germsInJar; ++germ)
      SetCell(game.jar, 12 - germ % 4, germ / 4, 6 + germ % 3 * 6);
    SetCell(game.jar, 11, 7, 17);  // a single half is no germ
    ValidateJar(game.jar, GameContext());
    EXPECT_EQ(game.jar.score, c.scoreAfter);
    EXPECT_EQ(game.jar.germsLeft, c.germsAfter);
  }
}

}  // namespace
