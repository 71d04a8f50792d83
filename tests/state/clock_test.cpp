// SPDX-License-Identifier: MIT
// The game's wall clock and the context it hands the rules each frame.
#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "rules/rules.h"
#include "state/game_state.h"

namespace {

class GameClock : public testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    game = GameState{};
  }
};

TEST_F(GameClock, SecondsComeFromTheStartUpSecondAndTheTicks) {
  fake::Get().startupSeconds = 1000;
  fake::Get().startupTicks = 500;
  fake::Get().ticks = 1499;
  EXPECT_EQ(CurrentSeconds(), 1000);
  fake::Get().ticks = 1500;
  EXPECT_EQ(CurrentSeconds(), 1001);
  // The tick wraps after 49 days; the elapsed time does not.
  fake::Get().startupTicks = 0xFFFFFF00u;
  fake::Get().ticks = 0x00000300u;
  EXPECT_EQ(CurrentSeconds(), 1001);
  fake::Get().ticks = 0xFFFFFF00u;
  EXPECT_EQ(CurrentSeconds(), 1000);
  // The rules reseed a jar from the second the game's context hands them.
  ReseedFromClock(game.jar, GameContext().seconds);
  EXPECT_EQ(game.jar.randomState, 1000u);
}

// A run longer than the 32-bit tick's 49.7 days goes on counting: the frames
// read the clock often, so each time the elapsed milliseconds come round is seen.
TEST_F(GameClock, ARunLongerThanTheTicksRangeKeepsCounting) {
  fake::Get().startupSeconds = 0;
  fake::Get().startupTicks = 0;
  for (uint32_t ticks : {0x40000000u, 0x80000000u, 0xC0000000u, 0xFFFFF000u}) {
    fake::Get().ticks = ticks;
    EXPECT_EQ(CurrentSeconds(), ticks / 1000);
  }
  fake::Get().ticks = 0x00001000u;  // 2^32 + 4096 ms since start-up
  EXPECT_EQ(CurrentSeconds(), ((int64_t{1} << 32) + 4096) / 1000);
}

// The rules see the game's own values of this frame, each in its own field.
TEST_F(GameClock, TheRulesContextIsTheGamesFrame) {
  game.SpeedClass = 2.0f;
  game.options.pace = 75;
  game.scale.boardTop = 94.5f;
  game.scale.cellHeight = 60.25f;
  game.scale.sy = 1.5f;
  game.scale.sx = 1.25f;
  game.germPhase = 3.25f;
  game.framesPerSecond = 41.0f;
  fake::Get().startupSeconds = 5000;
  fake::Get().startupTicks = 0;
  fake::Get().ticks = 7999;
  const JarContext at = GameContext();
  EXPECT_FLOAT_EQ(at.speedClass, 2.0f);
  EXPECT_EQ(at.pace, 75);
  EXPECT_FLOAT_EQ(at.boardTop, 94.5f);
  EXPECT_FLOAT_EQ(at.cellHeight, 60.25f);
  EXPECT_FLOAT_EQ(at.sy, 1.5f);
  EXPECT_FLOAT_EQ(at.germPhase, 3.25f);
  EXPECT_FLOAT_EQ(at.framesPerSecond, 41.0f);
  EXPECT_EQ(at.seconds, 5007);
}

}  // namespace
