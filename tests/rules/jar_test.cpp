// SPDX-License-Identifier: MIT
// The rules act on the jar they are handed: a jar of fixed chance plays its
// seed's one sequence whatever the clock says, and two jars never touch each other.
#include <cstring>
#include <vector>

#include "rules/key_codes.h"
#include "tests/rules/rules_fixture.h"

namespace {

// What chance decided in a jar: its germs, and the colours of `capsules`
// capsules spawned one after another while the clock runs on.
struct Drawn {
  std::vector<CellCode> cells;
  std::vector<int32_t> colours;
  bool operator==(const Drawn&) const = default;
};

Drawn StartAndSpawn(Jar& jar, int64_t clockSeconds, int capsules) {
  JarContext at;
  at.seconds = clockSeconds;
  NewGame(jar, at);
  Drawn drawn;
  for (int row = -HiddenRows; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      drawn.cells.push_back(Cell(jar, row, column));
  }
  for (int i = 0; i < capsules; ++i) {
    at.seconds += 1;  // a second passes between spawns
    drawn.colours.push_back(jar.capsule.leftColour);
    drawn.colours.push_back(jar.capsule.rightColour);
    SpawnCapsule(jar, at);
  }
  return drawn;
}

Drawn Play(int64_t clockSeconds, bool fixedChance) {
  Jar jar;
  jar.level = 10;
  SeedRandom(jar, 20261231u);
  jar.fixedChance = fixedChance;
  return StartAndSpawn(jar, clockSeconds, 30);
}

}  // namespace

TEST_F(RulesTest, AJarOfFixedChanceDrawsTheSameGermsAndCapsulesWhateverTheClock) {
  const Drawn early = Play(1000, true);
  EXPECT_EQ(Play(86400 * 365, true), early);
  EXPECT_EQ(Play(0, true), early);
  // A jar reseeded from the clock, as the single-player game's is, draws by the clock.
  EXPECT_NE(Play(1000, false), Play(86400 * 365, false));
  // A jar begins reseeded from the clock.
  EXPECT_FALSE(Jar{}.fixedChance);
}

TEST_F(RulesTest, TwoJarsInOneGameNeverTouchEachOther) {
  Jar other;
  other.level = 3;
  SeedRandom(other, 7u);
  other.fixedChance = true;
  NewGame(other, at);
  const Jar before = other;

  // The fixture's jar plays a stretch with Down held: capsules lock, runs
  // clear, pieces fall and new capsules come.
  jar.level = 5;
  at.seconds = 1765800000;
  NewGame(jar, at);
  uint8_t keys[256] = {};
  keys[KeyDown] = 1;
  bool gate = false;
  uint32_t gateFrames = 0;
  int locks = 0;
  for (int frame = 0; frame < 3000 && !jar.levelEnded; ++frame) {
    JarEvents frameEvents;
    JarInput(jar, keys, gate, gateFrames, at, frameEvents);
    const bool active = jar.capsuleActive;
    UpdateJar(jar, at, frameEvents);
    if (active && !jar.capsuleActive)
      ++locks;
    if (!jar.capsuleActive)
      FallStep(jar, at, frameEvents);
  }
  ASSERT_GT(locks, 3);

  EXPECT_EQ(std::memcmp(other.board, before.board, sizeof other.board), 0);
  EXPECT_EQ(std::memcmp(other.fallingLayer, before.fallingLayer, sizeof other.fallingLayer), 0);
  EXPECT_EQ(other.capsule.y, before.capsule.y);
  EXPECT_EQ(other.capsule.column, before.capsule.column);
  EXPECT_EQ(other.randomState, before.randomState);
  EXPECT_EQ(other.fastDrop, before.fastDrop);
  EXPECT_EQ(other.score, before.score);
  EXPECT_EQ(other.germsLeft, before.germsLeft);
  EXPECT_EQ(other.paceCredit, before.paceCredit);

  // And the other way round: the other jar's keys and steps leave the first alone.
  const Jar single = jar;
  bool otherGate = false;
  uint32_t otherGateFrames = 0;
  keys[KeyLeft] = 1;
  for (int frame = 0; frame < 600; ++frame) {
    JarEvents frameEvents;
    JarInput(other, keys, otherGate, otherGateFrames, at, frameEvents);
    UpdateJar(other, at, frameEvents);
    if (!other.capsuleActive)
      FallStep(other, at, frameEvents);
  }
  EXPECT_NE(std::memcmp(other.board, before.board, sizeof other.board), 0);
  EXPECT_EQ(std::memcmp(jar.board, single.board, sizeof jar.board), 0);
  EXPECT_EQ(std::memcmp(jar.fallingLayer, single.fallingLayer, sizeof single.fallingLayer), 0);
  EXPECT_EQ(jar.capsule.y, single.capsule.y);
  EXPECT_EQ(jar.randomState, single.randomState);
  EXPECT_EQ(jar.score, single.score);
  EXPECT_EQ(jar.fastDrop, single.fastDrop);
}
