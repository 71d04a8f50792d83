// SPDX-License-Identifier: MIT
#include <map>

#include "menu_fixture.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "shell/shell.h"

namespace {

struct TitleFrame {
  std::string picture;
  uint32_t alpha;
};

// Runs the title sequence at one speed class until it has finished, and keeps
// what each frame drew (frames counted from 1).
std::vector<TitleFrame> RunTitle(float speedClass) {
  std::vector<TitleFrame> frames(1);
  while (game.titleStep < 4 && frames.size() < 5000) {
    game.SpeedClass = speedClass;
    fake::ClearRecords();
    TitleStep();
    DrawTitle();
    EXPECT_EQ(fake::Get().sprites.size(), 1u);
    if (fake::Get().sprites.empty())
      break;
    const fake::SpriteCall& sprite = fake::Get().sprites.back();
    frames.push_back({sprite.path, sprite.argb >> 24});
  }
  return frames;
}

struct Milestones {
  uint32_t logoPeak;      // highest alpha of the logo
  size_t holdEnd;         // last frame the logo is held at its peak
  size_t loadingStart;    // first frame of the loading picture
  uint32_t loadingFirst;  // its alpha in that frame
  uint32_t loadingPeak;
  size_t finished;  // frame in which the sequence finished
};

Milestones Measure(const std::vector<TitleFrame>& frames) {
  Milestones found{};
  for (size_t n = 1; n < frames.size(); ++n) {
    const TitleFrame& frame = frames[n];
    if (frame.picture == "textures/logos.txe") {
      if (frame.alpha > found.logoPeak)
        found.logoPeak = frame.alpha;
      if (frame.alpha == found.logoPeak)
        found.holdEnd = n;
    } else {
      if (found.loadingStart == 0) {
        found.loadingStart = n;
        found.loadingFirst = frame.alpha;
      }
      if (frame.alpha > found.loadingPeak)
        found.loadingPeak = frame.alpha;
    }
  }
  found.finished = frames.size() - 1;
  return found;
}

}  // namespace

TEST_F(MenuTest, TitleFadesHoldsAndSwitchesPicturesAtSpeedClassOne) {
  game.scene = SceneTitle;
  const std::vector<TitleFrame> frames = RunTitle(1.0f);
  ASSERT_GT(frames.size(), 4u);
  EXPECT_EQ(frames[1].alpha, 3u);
  EXPECT_EQ(frames[2].alpha, 6u);
  EXPECT_EQ(frames[81].alpha, 243u);
  // The logo stops fading in at 246, the frame in which it passes 245.
  const Milestones found = Measure(frames);
  EXPECT_EQ(found.logoPeak, 246u);
  EXPECT_EQ(frames[82].alpha, 246u);
  EXPECT_EQ(found.holdEnd, 191u);
  EXPECT_EQ(frames[192].alpha, 243u);
  // The frame the logo goes already shows the loading picture, one step in.
  EXPECT_EQ(found.loadingStart, 272u);
  EXPECT_EQ(found.loadingFirst, 6u);
  EXPECT_EQ(frames[271].picture, "textures/logos.txe");
  EXPECT_EQ(frames[271].alpha, 6u);
  EXPECT_EQ(found.loadingPeak, 246u);  // held from the frame it passes 245
  EXPECT_EQ(found.finished, 422u);
  EXPECT_EQ(game.titleStep, 4);
}

TEST_F(MenuTest, TitleFadesHoldsAndSwitchesPicturesAtSpeedClassThree) {
  const std::vector<TitleFrame> frames = RunTitle(3.0f);
  ASSERT_GT(frames.size(), 4u);
  EXPECT_EQ(frames[1].alpha, 9u);
  EXPECT_EQ(frames[27].alpha, 243u);
  const Milestones found = Measure(frames);
  EXPECT_EQ(found.logoPeak, 252u);
  EXPECT_EQ(frames[28].alpha, 252u);
  EXPECT_EQ(found.holdEnd, 357u);
  EXPECT_EQ(found.loadingStart, 384u);
  EXPECT_EQ(found.loadingFirst, 18u);
  EXPECT_EQ(found.loadingPeak, 252u);
  EXPECT_EQ(found.finished, 620u);
}

TEST_F(MenuTest, TitleFollowsAChangeOfSpeedClassAndNeverDrawsPastFullAlpha) {
  game.SpeedClass = 1.0f;
  for (int frame = 0; frame < 10; ++frame) TitleStep();
  EXPECT_FLOAT_EQ(game.titleFade, 30.0f);
  game.SpeedClass = 3.0f;
  TitleStep();
  EXPECT_FLOAT_EQ(game.titleFade, 39.0f);

  // A fade that overshot while the speed class rose is drawn fully shown.
  game.titleFade = 258.0f;
  fake::ClearRecords();
  DrawTitle();
  ASSERT_EQ(Sprites().size(), 1u);
  const fake::SpriteCall& logo = Sprites()[0];
  EXPECT_EQ(logo.argb, 0xFFFFFFFFu);
  EXPECT_EQ(logo.path, "textures/logos.txe");
  EXPECT_EQ(logo.right, 256);
  EXPECT_EQ(logo.bottom, 256);
  EXPECT_FLOAT_EQ(logo.translation.x, 272.0f);
  EXPECT_FLOAT_EQ(logo.translation.y, 172.0f);
  EXPECT_FLOAT_EQ(logo.scale.x, 1.0f);
}

TEST_F(MenuTest, FinishedTitleGivesWayToTheMainMenu) {
  game = GameState{};
  game.scene = SceneTitle;
  int frames = 0;
  while (game.scene == SceneTitle && frames < 2000) {
    fake::Get().ticks += 16;  // about 60 frames a second
    RunFrame();
    ++frames;
  }
  ASSERT_EQ(game.scene, SceneMenu);
  EXPECT_GT(frames, 300);
  fake::ClearRecords();
  fake::Get().ticks += 16;
  RunFrame();
  EXPECT_EQ(SpritePaths(), (std::vector<std::string>{"textures/menuback.txe", "textures/sel.txe"}));
  EXPECT_FLOAT_EQ(Sprites()[1].translation.y, 340.0f);
}
