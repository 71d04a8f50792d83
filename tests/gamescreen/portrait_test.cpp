// SPDX-License-Identifier: MIT
// The portrait layouts of a screen held upright: the game's and the match's
// own back buffers, their jars across the width, their texts inside the picture
// and apart, and the 800 x 600 layout back on every other screen.
#include <algorithm>
#include <vector>

#include "gamescreen/gamescreen.h"
#include "match/match.h"
#include "rules/rules.h"
#include "screen_fixture.h"

namespace {

struct Box {
  float left, top, right, bottom;
};

bool Apart(const Box& a, const Box& b) {
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

// A box of a placement in back-buffer pixels, as the portrait converts its
// units: one factor for both axes.
Box BoxOf(const UnitBox& box) {
  const float s = game.scale.sy;
  return Box{box.left * s, box.top * s, box.right * s, box.bottom * s};
}

// Where a view puts the single-player jar's cells: its left, top, right and
// bottom edges in back-buffer pixels.
Box JarBox(const JarView& view) {
  const ScreenScale& scale = game.scale;
  return Box{scale.boardLeft * view.factor + view.shiftX,
             scale.boardTop * view.factor + view.shiftY,
             (scale.boardLeft + 8 * scale.cellWidth) * view.factor + view.shiftX,
             (scale.boardTop + 13 * scale.cellHeight) * view.factor + view.shiftY};
}

class PortraitTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    fake::Get().upright = true;
  }

  // The pilules sprites drawn, in order.
  static std::vector<fake::SpriteCall> Cells() {
    std::vector<fake::SpriteCall> cells;
    for (const fake::SpriteCall& sprite : Sprites()) {
      if (sprite.path == "textures/pilules.txe")
        cells.push_back(sprite);
    }
    return cells;
  }
};

TEST_F(PortraitTest, TheGameFillsItsPortraitPictureAndOtherScreensTakeTheLayoutBack) {
  SetCell(game.jar, 0, 0, 5);   // top left
  SetCell(game.jar, 12, 7, 5);  // bottom right
  game.jar.capsuleActive = false;
  DrawGameScreen();
  EXPECT_EQ(fake::Get().rendererWidth, 600);
  EXPECT_EQ(fake::Get().rendererHeight, 1100);
  const std::vector<fake::SpriteCall> cells = Cells();
  ASSERT_EQ(cells.size(), 2u);
  // A cell of the portrait jar is half again the layout's or more; the jar's
  // eight columns span most of the width, its thirteen rows the lower part.
  const float cell = 64.0f * cells[1].scale.x;
  EXPECT_GE(cell, 40.32f * 1.5f);
  EXPECT_GE(cells[0].translation.x, 0.0f);
  EXPECT_LE(cells[0].translation.x, 60.0f);
  EXPECT_GE(cells[1].translation.x + cell, 540.0f);
  EXPECT_LE(cells[1].translation.x + cell, 600.0f);
  EXPECT_GE(cells[1].translation.y + cell, 1000.0f);
  EXPECT_LE(cells[1].translation.y + cell, 1100.0f);
  // The status texts in the band above the jar, inside the picture, apart.
  ASSERT_EQ(Texts().size(), 10u);
  std::vector<Box> boxes;
  for (const fake::TextCall& text : Texts()) {
    SCOPED_TRACE(text.text);
    EXPECT_GE(text.left, 0);
    EXPECT_LE(text.right, 600);
    EXPECT_LT(text.bottom, cells[0].translation.y);
    const Box box{static_cast<float>(text.left), static_cast<float>(text.top),
                  static_cast<float>(text.right), static_cast<float>(text.bottom)};
    for (const Box& other : boxes) EXPECT_TRUE(Apart(box, other));
    boxes.push_back(box);
  }

  // Any other screen's frame is the 800 x 600 layout again, upright or not.
  ASSERT_TRUE(BeginFrame());
  EXPECT_EQ(fake::Get().rendererWidth, 800);
  EXPECT_EQ(fake::Get().rendererHeight, 600);
}

TEST_F(PortraitTest, SidewaysTheGameIsDrawnAsItAlwaysWas) {
  DrawGameScreen();
  ASSERT_EQ(fake::Get().rendererWidth, 600);
  fake::Get().upright = false;
  fake::ClearRecords();
  DrawGameScreen();
  EXPECT_EQ(fake::Get().rendererWidth, 800);
  EXPECT_EQ(fake::Get().rendererHeight, 600);
  ASSERT_FALSE(Sprites().empty());
  EXPECT_EQ(Sprites()[0].path, "textures/back.txe");
  EXPECT_FLOAT_EQ(Sprites()[0].scale.x, 0.78125f);  // the whole background, as before
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts()[0].left, 600);  // the status panel beside the jar
  EXPECT_EQ(Texts()[0].top, 320);
}

TEST_F(PortraitTest, ThePortraitPauseBarLiesUnderTheChosenRow) {
  game.paused = true;
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE(item);
    game.menuItem = item;
    fake::ClearRecords();
    DrawGameScreen();
    const auto bar = std::find_if(Sprites().begin(), Sprites().end(), [](const auto& sprite) {
      return sprite.path == "textures/sel.txe";
    });
    ASSERT_NE(bar, Sprites().end());
    // The rows follow the title; row `item` is text 19 + item.
    const std::string row = "string" + std::to_string(19 + item);
    const auto text = std::find_if(Texts().begin(), Texts().end(),
                                   [&](const fake::TextCall& call) { return call.text == row; });
    ASSERT_NE(text, Texts().end());
    EXPECT_FLOAT_EQ(bar->translation.y, static_cast<float>(text->top));
    EXPECT_LE(bar->translation.x, static_cast<float>(text->left));
    EXPECT_LE(bar->translation.x + 320.0f, 600.0f);
  }
}

TEST_F(PortraitTest, ThePortraitMatchPutsBothJarsSideBySideAcrossTheWidth) {
  const MatchPlacement& place = ScreenPlacement();
  EXPECT_EQ(place.shape, FrameShape::MatchPortrait);
  const Box left = JarBox(MatchJarView(place, 0));
  const Box right = JarBox(MatchJarView(place, 1));
  // Each jar in its own half, the two across most of the width, square cells.
  EXPECT_GE(left.left, 0.0f);
  EXPECT_LE(left.right, 400.0f);
  EXPECT_GE(right.left, 400.0f);
  EXPECT_LE(right.right, 800.0f);
  EXPECT_GE((left.right - left.left) + (right.right - right.left), 0.8f * 800.0f);
  EXPECT_FLOAT_EQ(left.top, right.top);
  EXPECT_LE(left.bottom, PortraitMatchHeight);
  // Every box of the match in play inside the picture, off the jars, and
  // apart from the others; each band's and the counts' inside their panel.
  std::vector<Box> boxes = {BoxOf(place.germsLabel), BoxOf(place.scoreLabel)};
  for (int side = 0; side < MatchSides; ++side) {
    for (const UnitBox* box : {&place.name[side], &place.marks[side], &place.tray[side],
                               &place.trayNote[side], &place.germs[side], &place.score[side]}) {
      boxes.push_back(BoxOf(*box));
    }
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(boxes[i].left, 0.0f);
    EXPECT_GE(boxes[i].top, 0.0f);
    EXPECT_LE(boxes[i].right, PortraitMatchWidth);
    EXPECT_LE(boxes[i].bottom, PortraitMatchHeight);
    EXPECT_TRUE(Apart(boxes[i], left));
    EXPECT_TRUE(Apart(boxes[i], right));
    for (size_t j = 0; j < i; ++j) EXPECT_TRUE(Apart(boxes[i], boxes[j])) << j;
  }
  // The highest eight halves a tray can hold stay in it.
  for (const UnitBox& tray : place.tray) {
    const float half = tray.bottom - tray.top;
    EXPECT_LE(tray.left + place.trayStep * (MostWaitingHalves - 1) + half, tray.right);
  }
  // The panels over the jars lie inside the picture.
  for (const UnitBox& box : {place.panel, place.countdown, place.result[0], place.result[1]}) {
    EXPECT_GE(box.left, 0.0f);
    EXPECT_LE(box.right, PortraitMatchWidth);
    EXPECT_LE(box.bottom, PortraitMatchHeight);
  }
}

TEST_F(PortraitTest, TheMatchScreenDrawsItsPortraitUprightAndItsLayoutSideways) {
  StartMatch(game.match, 7, GameContext());
  game.scene = SceneMatch;
  SetCell(game.match.sides[1].jar, 12, 7, 5);  // the right jar's bottom right cell
  game.match.sides[1].jar.capsuleActive = false;
  game.match.sides[0].jar.capsuleActive = false;
  for (const bool upright : {true, false}) {
    SCOPED_TRACE(upright);
    fake::Get().upright = upright;
    fake::ClearRecords();
    DrawMatchScreen();
    EXPECT_EQ(fake::Get().rendererWidth, 800);
    EXPECT_EQ(fake::Get().rendererHeight, upright ? 1100 : 600);
    const MatchPlacement& place = ScreenPlacement();
    EXPECT_EQ(place.shape, upright ? FrameShape::MatchPortrait : FrameShape::Layout);
    const Box right = JarBox(MatchJarView(place, 1));
    // The cell drawn last of the right jar's board sits in its bottom right corner.
    float cellRight = 0.0f;
    float cellBottom = 0.0f;
    for (const fake::SpriteCall& sprite : Cells()) {
      const float side = 64.0f * sprite.scale.x;
      if (sprite.translation.x + side > cellRight) {
        cellRight = sprite.translation.x + side;
        cellBottom = sprite.translation.y + 64.0f * sprite.scale.y;
      }
    }
    EXPECT_NEAR(cellRight, right.right, 1.0f);
    EXPECT_NEAR(cellBottom, right.bottom, 1.0f);
  }
}

}  // namespace
