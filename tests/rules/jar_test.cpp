// SPDX-License-Identifier: MIT
// The rules act on the jar they are handed: a jar of fixed chance plays its
// seed's one sequence whatever the clock says, and two jars never touch each other.
#include <cstring>
#include <vector>

#include "rules_fixture.h"

namespace {

// What chance decided in a jar: its germs, and the colours of `capsules`
// capsules spawned one after another while the clock runs on.
struct Drawn {
  std::vector<CellCode> cells;
  std::vector<int32_t> colours;
  bool operator==(const Drawn&) const = default;
};

Drawn StartAndSpawn(Jar& jar, int64_t clockSeconds, int capsules) {
  fake::Get().startupSeconds = clockSeconds;
  fake::Get().ticks = fake::Get().startupTicks;
  NewGame(jar);
  Drawn drawn;
  for (int row = -HiddenRows; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      drawn.cells.push_back(Cell(jar, row, column));
  }
  for (int i = 0; i < capsules; ++i) {
    fake::Get().ticks += 1000;  // a second passes between spawns
    drawn.colours.push_back(jar.capsule.leftColour);
    drawn.colours.push_back(jar.capsule.rightColour);
    SpawnCapsule(jar);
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
  EXPECT_FALSE(GameState{}.jar.fixedChance);
}

TEST_F(RulesTest, TwoJarsInOneGameNeverTouchEachOther) {
  Jar other;
  other.level = 3;
  SeedRandom(other, 7u);
  other.fixedChance = true;
  NewGame(other);
  const Jar before = other;

  // The single-player jar plays a stretch with Down held: capsules lock, runs
  // clear, pieces fall and new capsules come.
  game.jar.level = 5;
  NewGame(game.jar);
  uint8_t keys[256] = {};
  keys[KeyDown] = 1;
  bool gate = false;
  int locks = 0;
  for (int frame = 0; frame < 3000 && !game.jar.levelEnded; ++frame) {
    JarInput(game.jar, keys, gate, game.gateFrames);
    const bool active = game.jar.capsuleActive;
    GameUpdate();
    if (active && !game.jar.capsuleActive)
      ++locks;
    if (!game.jar.capsuleActive)
      FallStep(game.jar);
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

  // And the other way round: the other jar's keys and steps leave game.jar alone.
  const Jar single = game.jar;
  bool otherGate = false;
  keys[KeyLeft] = 1;
  for (int frame = 0; frame < 600; ++frame) {
    JarInput(other, keys, otherGate, game.gateFrames);
    UpdateJar(other);
    if (!other.capsuleActive)
      FallStep(other);
  }
  EXPECT_NE(std::memcmp(other.board, before.board, sizeof other.board), 0);
  EXPECT_EQ(std::memcmp(game.jar.board, single.board, sizeof game.jar.board), 0);
  EXPECT_EQ(std::memcmp(game.jar.fallingLayer, single.fallingLayer, sizeof single.fallingLayer), 0);
  EXPECT_EQ(game.jar.capsule.y, single.capsule.y);
  EXPECT_EQ(game.jar.randomState, single.randomState);
  EXPECT_EQ(game.jar.score, single.score);
  EXPECT_EQ(game.jar.fastDrop, single.fastDrop);
}
