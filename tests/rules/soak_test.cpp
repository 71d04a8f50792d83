// SPDX-License-Identifier: MIT
// A long run of random key presses through the game's own frame order, in both
// modes and at every speed class, checking after every frame that the board and
// the capsule stay sound and that every falling phase ends.
#include <cstdio>
#include <cstring>
#include <random>

#include "input/input.h"
#include "tests/rules/rules_fixture.h"

namespace {

constexpr int GameKeyCodes[] = {KeyEscape, KeyLeft,  KeyF5, KeyF,     KeyDown,
                                KeyRight,  KeySpace, KeyUp, KeyReturn};
constexpr float FrameRates[] = {90.0f, 60.0f, 40.0f, 30.0f};
constexpr float SpeedClasses[] = {0.5f, 1.0f, 2.0f, 3.0f};
constexpr int FallingFramesLimit = 400;

struct Player {
  int column = 3;  // where the current capsule should go
  int turns = 0;   // quarter turns still to make
};

struct SoakCounts {
  int frames = 0;
  float fastestFall = 0.0f;  // the falling layer's highest velocity, pixels a frame
  int locks = 0;
  int games = 0;
  int clears = 0;
  int longestFall = 0;
  bool speedClassSeen[4] = {};
};

void ExpectSound(int frame) {
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(game.jar, row, column);
      ASSERT_TRUE(code >= 0 && code <= 18)
          << "frame " << frame << " board " << row << "," << column;
      if (row >= 0) {
        const CellCode falling = FallingCell(game.jar, row, column);
        ASSERT_TRUE(falling >= 0 && falling <= 18) << "frame " << frame;
        ASSERT_FALSE(IsGerm(falling)) << "frame " << frame;
      }
    }
  }
  // The level mode's count of germs left is the germs in the jar, in every frame
  // and so in every file the game saves; the score never leaves its range.
  if (game.jar.level > 0) {
    int germs = 0;
    for (int row = 0; row < BoardRows; ++row)
      for (int column = 0; column < BoardColumns; ++column)
        germs += IsGerm(Cell(game.jar, row, column)) ? 1 : 0;
    ASSERT_EQ(game.jar.germsLeft, germs) << "frame " << frame;
  }
  ASSERT_TRUE(game.jar.score >= 0 && game.jar.score <= HighestCount) << "frame " << frame;
  const Capsule& capsule = game.jar.capsule;
  if (capsule.horizontal) {
    ASSERT_TRUE(capsule.column >= 0 && capsule.column <= 6) << "frame " << frame;
    ASSERT_TRUE(capsule.leftColour >= 1 && capsule.leftColour <= 3) << "frame " << frame;
    ASSERT_TRUE(capsule.rightColour >= 1 && capsule.rightColour <= 3) << "frame " << frame;
  } else {
    ASSERT_TRUE(capsule.column >= 0 && capsule.column <= 7) << "frame " << frame;
    ASSERT_TRUE(capsule.upperColour >= 1 && capsule.upperColour <= 3) << "frame " << frame;
    ASSERT_TRUE(capsule.lowerColour >= 1 && capsule.lowerColour <= 3) << "frame " << frame;
  }
  if (!game.jar.capsuleActive)
    return;
  ASSERT_TRUE(LayerEmpty()) << "frame " << frame;
  const bool spawnBlocked = Cell(game.jar, 0, 3) != 0 || Cell(game.jar, 0, 4) != 0;
  if (game.jar.levelEnded || spawnBlocked)
    return;
  // In play: inside the jar and over empty cells only.
  ASSERT_TRUE(capsule.row >= 0 && capsule.row <= 12) << "frame " << frame;
  ASSERT_EQ(Cell(game.jar, capsule.row, capsule.column), 0) << "frame " << frame;
  if (capsule.horizontal) {
    ASSERT_EQ(Cell(game.jar, capsule.row, capsule.column + 1), 0) << "frame " << frame;
  } else {
    ASSERT_EQ(Cell(game.jar, capsule.row - 1, capsule.column), 0) << "frame " << frame;
  }
}

// Mostly the lowest place in the jar, so that it fills across its width and games
// last long enough for the falling layer to reach its highest speeds.
void ChooseTarget(std::mt19937& chance, Player& player) {
  player.turns = static_cast<int>(chance() % 4);
  if (chance() % 4 == 0) {
    player.column = static_cast<int>(chance() % 7);
    return;
  }
  int deepest = -1;
  for (int column = 0; column < BoardColumns - 1; ++column) {
    int depth = 0;
    while (depth < BoardRows && Cell(game.jar, depth, column) == 0 &&
           Cell(game.jar, depth, column + 1) == 0)
      ++depth;
    if (depth > deepest || (depth == deepest && chance() % 2 == 0)) {
      deepest = depth;
      player.column = column;
    }
  }
}

// The game scene's frame as the main loop runs it, with the pause menu and the
// end-of-level prompt answered at once.
void RunFrame(std::mt19937& chance, Player& player, SoakCounts& counts) {
  fake::Get().ticks += static_cast<uint32_t>(1000.0f / game.framesPerSecond);
  game.gateFrames += 1;
  if (0.75f * game.framesPerSecond <= static_cast<float>(game.gateFrames)) {
    game.gateFrames = 0;
    game.keyGate = false;
  }
  // Now and then the window loses the keyboard for a frame.
  fake::Get().focused = chance() % 500 != 0;

  if (game.paused) {
    game.paused = false;  // resume
  } else {
    if (game.jar.levelEnded) {
      // Lost: a fresh game in the same mode; cleared: the next level.
      if (game.jar.gameOver) {
        game.jar.score = 0;
        if (game.jar.level > 0) {
          game.jar.level = static_cast<int32_t>(1 + chance() % 15);
          game.jar.speed = static_cast<int32_t>(1 + chance() % 3);
        } else {
          game.jar.speed = 1;  // the endless mode always starts slow
        }
      } else {
        game.jar.level = game.jar.level % 15 + 1;
      }
      NewGame(game.jar);
      ++counts.games;
    } else {
      uint8_t* keys = fake::Get().keys;
      std::memset(keys, 0, 256);
      if (chance() % 3 == 0) {
        // A snapshot of random keys; Down and the moves often, the rest rarely.
        for (int code : GameKeyCodes) {
          const unsigned odds = (code == KeyDown || code == KeyLeft || code == KeyRight) ? 4 : 40;
          keys[code] = chance() % odds == 0 ? 0x80 : 0;
        }
        keys[KeyEscape] = chance() % 2000 == 0 ? 0x80 : 0;
        keys[KeyF5] = 0;  // saving is not the rules' business here
      } else if (counts.frames % 2 == 0) {
        // A player who taps the capsule towards a chosen column and turns it a
        // few times, so that the jar fills across its width and games last.
        if (game.jar.capsule.column > player.column)
          keys[KeyLeft] = 0x80;
        if (game.jar.capsule.column < player.column)
          keys[KeyRight] = 0x80;
        if (game.jar.capsule.column == player.column && player.turns > 0) {
          keys[KeySpace] = 0x80;
          --player.turns;
        }
        if (chance() % 3 == 0)
          keys[KeyDown] = 0x80;
      }
      GameInput();
    }
    const bool wasActive = game.jar.capsuleActive;
    const bool clearedBefore = game.jar.runCleared;
    GameUpdate();
    if (wasActive && !game.jar.capsuleActive)
      ++counts.locks;
    if (game.jar.runCleared && !clearedBefore)
      ++counts.clears;
    if (game.jar.level > 0 && game.jar.germsLeft <= 0 && !game.jar.levelEnded) {
      game.jar.levelEnded = true;
      game.jar.levelCleared = true;
    }
    if (!game.jar.capsuleActive && !game.paused && !game.jar.levelEnded) {
      if (game.jar.fallVelocity > counts.fastestFall)
        counts.fastestFall = game.jar.fallVelocity;
      FallStep(game.jar);
      if (game.jar.capsuleActive)
        ChooseTarget(chance, player);
    }
  }
  fake::ClearRecords();
}

void Soak(int level, uint32_t seed, int frames, SoakCounts& counts) {
  std::mt19937 chance(seed);
  game.jar.level = level;
  game.jar.speed = 1;
  NewGame(game.jar);
  int fallingFrames = 0;
  int band = 1;
  Player player;
  for (int frame = 0; frame < frames; ++frame) {
    // The measured frame rate wanders through all four speed classes; the main
    // loop sets both at the start of every frame (NewGame's 1.0 lasts one frame).
    if (frame % 97 == 0)
      band = static_cast<int>(chance() % 4);
    game.framesPerSecond = FrameRates[band];
    game.SpeedClass = SpeedClasses[band];
    counts.speedClassSeen[band] = true;
    RunFrame(chance, player, counts);
    ++counts.frames;
    ExpectSound(frame);
    if (::testing::Test::HasFatalFailure())
      return;
    if (!game.jar.capsuleActive && !game.jar.levelEnded) {
      ++fallingFrames;
      if (fallingFrames > counts.longestFall)
        counts.longestFall = fallingFrames;
      ASSERT_LT(fallingFrames, FallingFramesLimit) << "falling phase never ends, frame " << frame;
    } else {
      fallingFrames = 0;
    }
  }
}

TEST_F(RulesTest, SoakLevelMode) {
  SoakCounts counts;
  Soak(5, 20240601u, 60000, counts);
  ASSERT_FALSE(HasFatalFailure());
  std::printf("level mode: %d locks, %d clears, %d games, longest fall %d frames, %.1f px\n",
              counts.locks, counts.clears, counts.games, counts.longestFall,
              static_cast<double>(counts.fastestFall));
  EXPECT_GT(counts.locks, 300);
  EXPECT_GT(counts.clears, 5);
  EXPECT_GT(counts.games, 2);
  for (bool seen : counts.speedClassSeen) EXPECT_TRUE(seen);
}

TEST_F(RulesTest, SoakEndlessMode) {
  SoakCounts counts;
  Soak(0, 777u, 60000, counts);
  ASSERT_FALSE(HasFatalFailure());
  std::printf("endless mode: %d locks, %d clears, %d games, longest fall %d frames, %.1f px\n",
              counts.locks, counts.clears, counts.games, counts.longestFall,
              static_cast<double>(counts.fastestFall));
  EXPECT_GT(counts.locks, 300);
  EXPECT_GT(counts.games, 2);
  for (bool seen : counts.speedClassSeen) EXPECT_TRUE(seen);
  // The run reached the speeds at which the layer's step is held to one row.
  EXPECT_GT(counts.fastestFall, game.scale.cellHeight - 1.0f);
}

}  // namespace
