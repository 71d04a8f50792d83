// SPDX-License-Identifier: MIT
// The computer at the keys of a real game: the rules, the key handler and its
// gate see only the keys it holds, as they see a person's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "computer/jar_view.h"
#include "rules/key_codes.h"
#include "rules/rules.h"
#include "tests/computer/computer_fixture.h"

namespace {

// An empty jar (its germs taken away) with a red-yellow capsule just spawned.
void StartEmptyJar(Jar& jar) {
  StartRealGame(jar, 1, 1, 1);
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) SetCell(jar, row, column, 0);
  }
  jar.germsLeft = 100;  // the level does not end with its germs gone
  jar.nextLeftColour = Red;
  jar.nextRightColour = Yellow;
  SpawnCapsule(jar, PlayContext());
}

struct TargetCase {
  Placement target;
  Rows bottom;  // the jar's two bottom rows once the capsule has locked
};

Placement Target(bool horizontal, int column, int first, int second) {
  Placement placement;
  placement.horizontal = horizontal;
  placement.column = column;
  placement.firstColour = first;
  placement.secondColour = second;
  return placement;
}

const TargetCase TargetCases[] = {
    {Target(true, 0, Red, Yellow), {".. .. .. .. .. .. .. ..", "r< y> .. .. .. .. .. .."}},
    {Target(true, 6, Red, Yellow), {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. r< y>"}},
    {Target(true, 3, Yellow, Red), {".. .. .. .. .. .. .. ..", ".. .. .. y< r> .. .. .."}},
    {Target(false, 0, Yellow, Red), {"y^ .. .. .. .. .. .. ..", "rv .. .. .. .. .. .. .."}},
    {Target(false, 7, Red, Yellow), {".. .. .. .. .. .. .. r^", ".. .. .. .. .. .. .. yv"}},
    {Target(false, 4, Yellow, Red), {".. .. .. .. y^ .. .. ..", ".. .. .. .. rv .. .. .."}},
};

TEST(ComputerKeys, BringTheCapsuleToItsTarget) {
  for (int strength = ComputerEasy; strength <= ComputerHard; ++strength) {
    for (const TargetCase& c : TargetCases) {
      SCOPED_TRACE("strength " + std::to_string(strength) + ", column " +
                   std::to_string(c.target.column));
      Jar jar;
      StartEmptyJar(jar);
      ComputerPlayer player = StartComputer(static_cast<ComputerStrength>(strength), 1);
      PlayerGate gate;
      uint8_t keys[256];
      ComputerKeys(player, ViewOfJar(jar), keys);  // sees the capsule and plans
      player.target = c.target;
      // Until the capsule has locked: the next one may come in the same frame.
      CellCode cells[BoardRows][BoardColumns] = {};
      const auto locked = [&cells, &jar] {
        std::memcpy(cells, ViewOfJar(jar).cells, sizeof cells);
        return std::any_of(&cells[0][0], &cells[0][0] + BoardRows * BoardColumns,
                           [](CellCode code) { return code != 0; });
      };
      for (int frame = 0; frame < 2000 && !locked(); ++frame) {
        JarFrame(jar, keys, gate);
        ComputerKeys(player, ViewOfJar(jar), keys);
      }
      EXPECT_EQ(CellsText(cells, BoardRows - 2), c.bottom);
    }
  }
}

TEST(ComputerKeys, TheSameSeedPressesTheSameKeys) {
  for (int strength = ComputerEasy; strength <= ComputerHard; ++strength) {
    SCOPED_TRACE("strength " + std::to_string(strength));
    const auto play = [strength](uint64_t seed) {
      return PlayAlone(static_cast<ComputerStrength>(strength), 3, 1, 11, seed, 6000);
    };
    const AloneResult first = play(7);
    EXPECT_FALSE(first.keyRecord.empty());
    EXPECT_EQ(play(7).keyRecord, first.keyRecord);
    // Easy and medium blunder by their own generator: another seed, other presses.
    if (strength != ComputerHard) {
      EXPECT_NE(play(8).keyRecord, first.keyRecord);
    }
  }
}

struct PaceCase {
  ComputerStrength strength;
  int mostPressesInASecond;
};

const PaceCase PaceCases[] = {
    {ComputerEasy, 3},    // a press every 24 frames
    {ComputerMedium, 7},  // every 9
    {ComputerHard, 15},   // every 4
};

TEST(ComputerKeys, PressAtTheirStrengthsPace) {
  for (const PaceCase& c : PaceCases) {
    SCOPED_TRACE("strength " + std::to_string(c.strength));
    const AloneResult result = PlayAlone(c.strength, 5, 1, 12, 3, 3600);
    const std::vector<int64_t>& downs = result.keyDownFrames;
    ASSERT_GT(downs.size(), 10u);
    EXPECT_EQ(result.presses, static_cast<int64_t>(downs.size()));
    int most = 0;
    for (size_t first = 0; first < downs.size(); ++first) {
      const auto end = std::lower_bound(downs.begin(), downs.end(), downs[first] + 60);
      most = std::max(most, static_cast<int>(end - (downs.begin() + first)));
    }
    EXPECT_LE(most, c.mostPressesInASecond);
    // Its hands are on the capsule alone: it never asks for a pause, a save or
    // the frame counter.
    for (int key : result.keysPressed) {
      EXPECT_TRUE(key == KeyLeft || key == KeyRight || key == KeySpace || key == KeyUp ||
                  key == KeyDown)
          << "key " << key;
    }
    EXPECT_EQ(result.asked, 0);
  }
}

TEST(PlayingAlone, MediumClearsLevelFive) {
  // Four jars of level 5 at the slowest speed, each within ten minutes of play.
  for (int jar = 0; jar < 4; ++jar) {
    SCOPED_TRACE("jar " + std::to_string(jar));
    const AloneResult result = PlayAlone(ComputerMedium, 5, 1, 100 + jar, jar, 60 * 60 * 10);
    EXPECT_TRUE(result.cleared) << "after " << result.frames << " frames";
  }
}

// Two jars of the same seed side by side, each with a computer at its keys,
// until one is cleared or blocked: the stronger should get there first. (Only
// the jars race here; a match with its attacks and rounds is the match's.)
int HardWinsOfTen(int32_t level) {
  int wins = 0;
  for (uint32_t seed = 0; seed < 10; ++seed) {
    Jar jars[2];
    StartRealGame(jars[0], level, 1, 200 + seed);
    StartRealGame(jars[1], level, 1, 200 + seed);
    ComputerPlayer players[2] = {StartComputer(ComputerHard, seed),
                                 StartComputer(ComputerEasy, seed + 1)};
    PlayerGate gates[2];
    int winner = -1;
    for (int frame = 0; frame < 60 * 60 * 20 && winner < 0; ++frame) {
      for (int side = 0; side < 2; ++side) {
        uint8_t keys[256];
        ComputerKeys(players[side], ViewOfJar(jars[side]), keys);
        JarFrame(jars[side], keys, gates[side]);
      }
      for (int side = 0; side < 2 && winner < 0; ++side) {
        if (jars[side].germsLeft == 0 || jars[1 - side].gameOver)
          winner = side;
      }
    }
    wins += winner == 0;
  }
  return wins;
}

TEST(PlayingAlone, HardClearsAJarBeforeEasyDoes) {
  for (int32_t level : {1, 5}) EXPECT_GE(HardWinsOfTen(level), 9) << "level " << level;
}

}  // namespace
