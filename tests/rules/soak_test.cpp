// SPDX-License-Identifier: MIT
// A long run of random key presses through the rules in the game's own frame
// order, in both modes and at every speed class, checking after every frame
// that the board and the capsule stay sound and that every falling phase ends.
#include <cstdio>
#include <cstring>
#include <random>

#include "rules/key_codes.h"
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

// What the single-player game keeps around its jar: the pause, the key table
// and its gate, the frame rate and the clock.
struct Seat {
  bool paused = false;
  uint8_t keys[256] = {};
  bool keyGate = false;
  uint32_t gateFrames = 0;
  float framesPerSecond = 60.0f;
  int64_t startSeconds = 1765800000;
  int64_t milliseconds = 0;  // since the run began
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

void ExpectSound(const Jar& jar, int frame) {
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(jar, row, column);
      ASSERT_TRUE(code >= 0 && code <= 18)
          << "frame " << frame << " board " << row << "," << column;
      if (row >= 0) {
        const CellCode falling = FallingCell(jar, row, column);
        ASSERT_TRUE(falling >= 0 && falling <= 18) << "frame " << frame;
        ASSERT_FALSE(IsGerm(falling)) << "frame " << frame;
      }
    }
  }
  // The level mode's count of germs left is the germs in the jar, in every frame
  // and so in every file the game saves; the score never leaves its range.
  if (jar.level > 0) {
    int germs = 0;
    for (int row = 0; row < BoardRows; ++row)
      for (int column = 0; column < BoardColumns; ++column)
        germs += IsGerm(Cell(jar, row, column)) ? 1 : 0;
    ASSERT_EQ(jar.germsLeft, germs) << "frame " << frame;
  }
  ASSERT_TRUE(jar.score >= 0 && jar.score <= HighestCount) << "frame " << frame;
  const Capsule& capsule = jar.capsule;
  if (capsule.horizontal) {
    ASSERT_TRUE(capsule.column >= 0 && capsule.column <= 6) << "frame " << frame;
    ASSERT_TRUE(capsule.leftColour >= 1 && capsule.leftColour <= 3) << "frame " << frame;
    ASSERT_TRUE(capsule.rightColour >= 1 && capsule.rightColour <= 3) << "frame " << frame;
  } else {
    ASSERT_TRUE(capsule.column >= 0 && capsule.column <= 7) << "frame " << frame;
    ASSERT_TRUE(capsule.upperColour >= 1 && capsule.upperColour <= 3) << "frame " << frame;
    ASSERT_TRUE(capsule.lowerColour >= 1 && capsule.lowerColour <= 3) << "frame " << frame;
  }
  if (!jar.capsuleActive)
    return;
  for (const auto& row : jar.fallingLayer) {
    for (CellCode code : row) ASSERT_EQ(code, 0) << "frame " << frame;
  }
  const bool spawnBlocked = Cell(jar, 0, 3) != 0 || Cell(jar, 0, 4) != 0;
  if (jar.levelEnded || spawnBlocked)
    return;
  // In play: inside the jar and over empty cells only.
  ASSERT_TRUE(capsule.row >= 0 && capsule.row <= 12) << "frame " << frame;
  ASSERT_EQ(Cell(jar, capsule.row, capsule.column), 0) << "frame " << frame;
  if (capsule.horizontal) {
    ASSERT_EQ(Cell(jar, capsule.row, capsule.column + 1), 0) << "frame " << frame;
  } else {
    ASSERT_EQ(Cell(jar, capsule.row - 1, capsule.column), 0) << "frame " << frame;
  }
}

// Mostly the lowest place in the jar, so that it fills across its width and games
// last long enough for the falling layer to reach its highest speeds.
void ChooseTarget(const Jar& jar, std::mt19937& chance, Player& player) {
  player.turns = static_cast<int>(chance() % 4);
  if (chance() % 4 == 0) {
    player.column = static_cast<int>(chance() % 7);
    return;
  }
  int deepest = -1;
  for (int column = 0; column < BoardColumns - 1; ++column) {
    int depth = 0;
    while (depth < BoardRows && Cell(jar, depth, column) == 0 && Cell(jar, depth, column + 1) == 0)
      ++depth;
    if (depth > deepest || (depth == deepest && chance() % 2 == 0)) {
      deepest = depth;
      player.column = column;
    }
  }
}

// The game scene's frame as the main loop runs it, on the rules alone: the
// gate's tick, the keys, the update, the cleared-level rule and the shown
// frame's falls, with the pause menu and the end-of-level prompt answered at once.
void PlayFrame(Jar& jar, JarContext& at, Seat& seat, std::mt19937& chance, Player& player,
               SoakCounts& counts) {
  seat.milliseconds += static_cast<int64_t>(1000.0f / seat.framesPerSecond);
  at.seconds = seat.startSeconds + seat.milliseconds / 1000;
  at.framesPerSecond = seat.framesPerSecond;
  seat.gateFrames += 1;
  TickKeyGate(seat.keyGate, seat.gateFrames, seat.framesPerSecond);

  JarEvents events;
  if (seat.paused) {
    seat.paused = false;  // resume
  } else {
    if (jar.levelEnded) {
      // Lost: a fresh game in the same mode; cleared: the next level.
      if (jar.gameOver) {
        jar.score = 0;
        if (jar.level > 0) {
          jar.level = static_cast<int32_t>(1 + chance() % 15);
          jar.speed = static_cast<int32_t>(1 + chance() % 3);
        } else {
          jar.speed = 1;  // the endless mode always starts slow
        }
      } else {
        jar.level = jar.level % 15 + 1;
      }
      NewGame(jar, at);
      at.speedClass = 1.0f;  // as a new game's frame runs on
      ++counts.games;
    } else {
      uint8_t* keys = seat.keys;
      std::memset(keys, 0, 256);
      if (chance() % 3 == 0) {
        // A snapshot of random keys; Down and the moves often, the rest rarely.
        for (int code : GameKeyCodes) {
          const unsigned odds = (code == KeyDown || code == KeyLeft || code == KeyRight) ? 4 : 40;
          keys[code] = chance() % odds == 0 ? 0x80 : 0;
        }
        keys[KeyEscape] = chance() % 2000 == 0 ? 0x80 : 0;
      } else if (counts.frames % 2 == 0) {
        // A player who taps the capsule towards a chosen column and turns it a
        // few times, so that the jar fills across its width and games last.
        if (jar.capsule.column > player.column)
          keys[KeyLeft] = 0x80;
        if (jar.capsule.column < player.column)
          keys[KeyRight] = 0x80;
        if (jar.capsule.column == player.column && player.turns > 0) {
          keys[KeySpace] = 0x80;
          --player.turns;
        }
        if (chance() % 3 == 0)
          keys[KeyDown] = 0x80;
      }
      // Now and then another window takes the keyboard for a frame: the game
      // pauses, and its keys are all up.
      if (chance() % 500 == 0) {
        std::memset(keys, 0, 256);
        seat.paused = true;
      }
      JarInput(jar, keys, seat.keyGate, seat.gateFrames, at, events);
      if (events.pauseAsked)
        seat.paused = true;
    }
    const bool wasActive = jar.capsuleActive;
    const bool clearedBefore = jar.runCleared;
    UpdateJar(jar, at, events);
    if (wasActive && !jar.capsuleActive)
      ++counts.locks;
    if (jar.runCleared && !clearedBefore)
      ++counts.clears;
    ClearedLevelRule(jar, events);
  }
  const float velocity = jar.fallVelocity;
  JarShown shown;
  ShownFalls(jar, seat.paused, at, events, &shown);
  if (shown.fallsRan) {
    if (velocity > counts.fastestFall)
      counts.fastestFall = velocity;
    if (jar.capsuleActive)
      ChooseTarget(jar, chance, player);
  }
  // A frame asks for far fewer effects than its record holds.
  ASSERT_LT(events.count, MostJarEffects);
}

void Soak(Jar& jar, JarContext& at, int level, uint32_t seed, int frames, SoakCounts& counts) {
  std::mt19937 chance(seed);
  Seat seat;
  jar.level = level;
  jar.speed = 1;
  at.seconds = seat.startSeconds;
  NewGame(jar, at);
  int fallingFrames = 0;
  int band = 1;
  Player player;
  for (int frame = 0; frame < frames; ++frame) {
    // The measured frame rate wanders through all four speed classes; the main
    // loop sets both at the start of every frame.
    if (frame % 97 == 0)
      band = static_cast<int>(chance() % 4);
    seat.framesPerSecond = FrameRates[band];
    at.speedClass = SpeedClasses[band];
    counts.speedClassSeen[band] = true;
    PlayFrame(jar, at, seat, chance, player, counts);
    if (::testing::Test::HasFatalFailure())
      return;
    ++counts.frames;
    ExpectSound(jar, frame);
    if (::testing::Test::HasFatalFailure())
      return;
    if (!jar.capsuleActive && !jar.levelEnded) {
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
  Soak(jar, at, 5, 20240601u, 60000, counts);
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
  Soak(jar, at, 0, 777u, 60000, counts);
  ASSERT_FALSE(HasFatalFailure());
  std::printf("endless mode: %d locks, %d clears, %d games, longest fall %d frames, %.1f px\n",
              counts.locks, counts.clears, counts.games, counts.longestFall,
              static_cast<double>(counts.fastestFall));
  EXPECT_GT(counts.locks, 300);
  EXPECT_GT(counts.games, 2);
  for (bool seen : counts.speedClassSeen) EXPECT_TRUE(seen);
  // The run reached the speeds at which the layer's step is held to one row.
  EXPECT_GT(counts.fastestFall, at.cellHeight - 1.0f);
}

}  // namespace
