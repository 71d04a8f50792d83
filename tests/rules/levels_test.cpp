// SPDX-License-Identifier: MIT
// New games, the germs of both modes, the per-frame update of a jar and the
// cleared-level rule.
#include "tests/rules/rules_fixture.h"

namespace {

int CountGerms(const Jar& jar, int colour = 0) {
  int germs = 0;
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(jar, row, column);
      if (IsGerm(code) && (colour == 0 || CodeColour(code) == colour))
        ++germs;
    }
  }
  return germs;
}

int GermsAbove(const Jar& jar, int row) {
  int germs = 0;
  for (int r = -1; r < row; ++r) {
    for (int column = 0; column < BoardColumns; ++column) germs += IsGerm(Cell(jar, r, column));
  }
  return germs;
}

TEST_F(RulesTest, SeedingPlacesFourGermsPerLevelInRowsFiveToTwelve) {
  for (int n : {1, 2, 8, 15}) {
    for (int64_t second = 0; second < 40; ++second) {
      for (auto& row : jar.board) {
        for (CellCode& cell : row) cell = 0;
      }
      ASSERT_EQ(SeedGerms(jar, n, 1765800000 + second), 4 * n);
      ASSERT_EQ(CountGerms(jar), 4 * n) << n << " at " << second;
      ASSERT_EQ(GermsAbove(jar, 5), 0);
      // The column step runs last: no column keeps three equal germs in a line.
      for (int column = 0; column < BoardColumns; ++column) {
        for (int row = 2; row < BoardRows; ++row) {
          const CellCode code = Cell(jar, row, column);
          ASSERT_FALSE(code != 0 && code == Cell(jar, row - 1, column) &&
                       code == Cell(jar, row - 2, column))
              << n << " at " << second << ": column " << column << " row " << row;
        }
      }
    }
  }
}

TEST_F(RulesTest, TheFirstGermHasTheColourOfTheFirstCapsulesLeftHalf) {
  // A new game's draws all reseed within one second: the first capsule's left
  // colour is the first germ's, and level 1's four germs cycle from it, so that
  // colour shows twice and the other two once.
  for (int64_t second = 0; second < 30; ++second) {
    at.seconds = 1765800000 + second;
    jar.level = 1;
    NewGame(jar, at);
    const int first = jar.capsule.leftColour;
    EXPECT_EQ(jar.capsule.leftColour, jar.nextLeftColour);
    EXPECT_EQ(jar.capsule.rightColour, jar.nextRightColour);
    for (int colour = 1; colour <= 3; ++colour) {
      EXPECT_EQ(CountGerms(jar, colour), colour == first ? 2 : 1) << second;
    }
  }
}

struct LineCase {
  const char* name;
  Rows before;  // rows 9..12
  Rows after;
};

// A changed germ counts with its new colour for the cells after it. Four blue germs become blue,
// blue, red, blue: the third takes the next colour, and the fourth then follows a red germ and
// stays. The colours go round blue, red, yellow, blue.
const LineCase LineCases[] = {
    {"the third of three in a row takes the next colour",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "b* b* b* b* r* r* r* .."},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "b* b* r* b* r* r* y* .."}},
    {"yellow turns blue",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. y* y* y*"},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. y* y* b*"}},
    {"gaps break a line",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "r* r* .. r* .. .. .. .."},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "r* r* .. r* .. .. .. .."}},
    {"the column step runs down each column",
     {".. .. .. .. .. .. .. ..", ".. .. .. r* .. .. .. ..", ".. .. .. r* .. .. .. ..",
      "y* y* .. r* .. .. .. .."},
     {".. .. .. .. .. .. .. ..", ".. .. .. r* .. .. .. ..", ".. .. .. r* .. .. .. ..",
      "y* y* .. y* .. .. .. .."}},
};

class LineTable : public RulesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTable, BreaksLinesOfThree) {
  const LineCase& line = GetParam();
  PutRows(9, line.before);
  BreakLinesOfThree(jar);
  EXPECT_EQ(BoardText(9, 12), Tidy(line.after)) << line.name;
}

INSTANTIATE_TEST_SUITE_P(Boards, LineTable, ::testing::ValuesIn(LineCases));

TEST_F(RulesTest, AColumnChangeCanLeaveThreeInARow) {
  PutRows(10, {".. b* .. .. .. .. .. ..", ".. b* .. .. .. .. .. ..", "r* b* r* .. .. .. .. .."});
  BreakLinesOfThree(jar);
  // Blue's third turned red after the rows were done.
  EXPECT_EQ(BoardText(12, 12), Tidy({"r* r* r* .. .. .. .. .."}));
}

class NewGameTest : public RulesTest {
 protected:
  // Fills every field of the jar that NewGame sets or keeps with something it
  // would not choose.
  void Scramble() {
    for (auto& row : jar.board) {
      for (CellCode& cell : row) cell = 5;
    }
    for (auto& row : jar.fallingLayer) {
      for (CellCode& cell : row) cell = 7;
    }
    jar.settleCounter = 9;
    jar.capsulesSinceClear = 9;
    jar.paceCredit = 60;
    jar.fallVelocity = 99.0f;
    jar.fallShift = 4;
    jar.settleY = 44.0f;
    jar.levelEnded = jar.gameOver = jar.levelCleared = true;
    jar.victoryPending = false;
    jar.capsule.column = 6;
    jar.capsule.row = 9;
    jar.fastDrop = 1;
    jar.landingRow = 2;
    jar.settling = true;
    jar.germColourPresent[0] = jar.germColourPresent[1] = jar.germColourPresent[2] = false;
    jar.colourGoneStage[0] = jar.colourGoneStage[1] = jar.colourGoneStage[2] = 2;
    jar.capsuleActive = false;
    jar.speed = 3;
    jar.score = 1234;
    jar.fallY = 321.0f;
    jar.runCleared = true;
  }
};

TEST_F(NewGameTest, SetsEveryJarFieldAndKeepsTheCarriedOnes) {
  Scramble();
  jar.level = 3;
  NewGame(jar, at);
  EXPECT_EQ(CountGerms(jar), 12);
  EXPECT_EQ(jar.germsLeft, 12);
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      EXPECT_TRUE(Cell(jar, row, column) == 0 || IsGerm(Cell(jar, row, column)));
    }
  }
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(jar.settleCounter, 0);
  EXPECT_EQ(jar.capsulesSinceClear, 0);
  EXPECT_EQ(jar.paceCredit, 0);
  EXPECT_FLOAT_EQ(jar.fallVelocity, 3.0f);
  EXPECT_EQ(jar.fallShift, 0);
  EXPECT_FLOAT_EQ(jar.settleY, 0.0f);
  EXPECT_FALSE(jar.levelEnded);
  EXPECT_FALSE(jar.gameOver);
  EXPECT_FALSE(jar.levelCleared);
  EXPECT_TRUE(jar.victoryPending);
  EXPECT_FALSE(jar.settling);
  EXPECT_EQ(jar.fastDrop, 0);
  for (bool present : jar.germColourPresent) EXPECT_TRUE(present);
  for (int32_t stage : jar.colourGoneStage) EXPECT_EQ(stage, -1);
  // The first capsule is in play at the top.
  EXPECT_TRUE(jar.capsuleActive);
  EXPECT_TRUE(jar.capsule.horizontal);
  EXPECT_EQ(jar.capsule.column, 3);
  EXPECT_EQ(jar.capsule.row, 0);
  EXPECT_EQ(jar.capsule.y, 63);
  EXPECT_GE(jar.landingRow, 5);  // the first germ below it, or the floor
  // Carried over.
  EXPECT_EQ(jar.level, 3);
  EXPECT_EQ(jar.speed, 3);
  EXPECT_EQ(jar.score, 1234);
  EXPECT_FLOAT_EQ(jar.fallY, 321.0f);
  EXPECT_TRUE(jar.runCleared);
  // A new game asks for no effect.
  EXPECT_EQ(events.count, 0);
}

TEST_F(NewGameTest, TheEndlessModeStartsWithFourGermsAndCountsFromZero) {
  Scramble();
  jar.level = 0;
  jar.germsLeft = 80;
  NewGame(jar, at);
  EXPECT_EQ(CountGerms(jar), 4);
  EXPECT_EQ(jar.germsLeft, 0);
}

TEST(EndlessAdditions, CountFollowsTheThresholds) {
  // The expected counts add up in steps. With two capsules or more since the last clear, one germ
  // comes at 2 destroyed, another at 20 and another at 70; a third capsule adds one from 40 on. At
  // 100 and at 150 one more comes even with a single capsule. So 3 capsules and 150 destroyed give
  // 3 + 1 + 2 = 6, and 2 capsules with 100 give 3 + 1 = 4.
  struct {
    int capsules, destroyed, germs;
  } cases[] = {
      {1, 99, 0},  {2, 1, 0},   {2, 2, 1},   {2, 19, 1},  {2, 20, 2},  {2, 40, 2},
      {3, 40, 3},  {3, 39, 2},  {2, 70, 3},  {3, 70, 4},  {2, 69, 2},  {1, 100, 1},
      {2, 100, 4}, {1, 150, 2}, {2, 150, 5}, {3, 150, 6}, {9, 149, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EndlessGermCount(c.capsules, c.destroyed), c.germs)
        << "s=" << c.capsules << " g=" << c.destroyed;
  }
}

TEST_F(RulesTest, EndlessAdditionsRaiseTheSpeedAboveSeventyAndAboveOneSixty) {
  jar.level = 0;
  struct {
    int destroyed, speedBefore, speedAfter;
  } cases[] = {{70, 1, 1}, {71, 1, 2}, {160, 2, 2}, {161, 2, 3}, {200, 3, 3}};
  for (const auto& c : cases) {
    jar.speed = c.speedBefore;
    jar.germsLeft = c.destroyed;
    jar.capsulesSinceClear = 0;
    AddEndlessGerms(jar, at);
    EXPECT_EQ(jar.speed, c.speedAfter) << c.destroyed;
    EXPECT_EQ(jar.capsulesSinceClear, 1);
  }
}

TEST_F(RulesTest, EndlessAdditionsStopWhenTheGermRowsAreFull) {
  jar.level = 0;
  for (int row = 5; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) SetCell(jar, row, column, 3);
  }
  SetCell(jar, 9, 4, 0);
  jar.germsLeft = 150;
  jar.capsulesSinceClear = 2;  // six germs wanted, one cell free
  AddEndlessGerms(jar, at);
  EXPECT_TRUE(IsGerm(Cell(jar, 9, 4)));
  AddEndlessGerms(jar, at);  // nothing free at all: returns instead of searching for ever
  EXPECT_EQ(CountGerms(jar), 1);
}

TEST_F(RulesTest, EndlessAdditionsCycleColoursFromARandomStart) {
  jar.level = 0;
  jar.germsLeft = 150;
  jar.capsulesSinceClear = 2;
  AddEndlessGerms(jar, at);
  EXPECT_EQ(CountGerms(jar), 6);
  for (int colour = 1; colour <= 3; ++colour) EXPECT_EQ(CountGerms(jar, colour), 2);
  EXPECT_EQ(GermsAbove(jar, 5), 0);
}

// The big germs' picture cycle as the game steps it, a quarter a frame at
// speed class 1, from 1.0 up to 4.0 and round to exactly 1.0 again.
float NextGermPhase(float phase) {
  phase += 0.25f;
  return phase > 4.0f ? 1.0f : phase;
}

TEST_F(RulesTest, AColourGoneVanishesInStagesWithOneGermdie) {
  at.germPhase = 2.0f;
  jar.germColourPresent[Red - 1] = false;
  UpdateJar(jar, at, events);
  EXPECT_EQ(jar.colourGoneStage[Red - 1], 0);
  EXPECT_EQ(jar.colourGoneStage[Blue - 1], -1);
  EXPECT_EQ(Played(EffectGermDie), 1);
  // Stage 1 waits for the phase to start a new cycle at exactly 1.0, passing
  // 3.7 on the way ...
  int frames = 0;
  while (at.germPhase != 1.0f && frames++ < 100) {
    EXPECT_EQ(jar.colourGoneStage[Red - 1], 0) << at.germPhase;
    at.germPhase = NextGermPhase(at.germPhase);
    UpdateJar(jar, at, events);
  }
  EXPECT_EQ(jar.colourGoneStage[Red - 1], 1);
  // ... and stage 2 for 3.7 within that cycle.
  while (at.germPhase < 3.7f && frames++ < 100) {
    EXPECT_EQ(jar.colourGoneStage[Red - 1], 1) << at.germPhase;
    at.germPhase = NextGermPhase(at.germPhase);
    UpdateJar(jar, at, events);
  }
  EXPECT_EQ(jar.colourGoneStage[Red - 1], 2);
  at.germPhase = 1.0f;
  UpdateJar(jar, at, events);
  EXPECT_EQ(jar.colourGoneStage[Red - 1], 2);
  EXPECT_EQ(Played(EffectGermDie), 1);
  // A phase just past 1.0 is no new cycle.
  jar.colourGoneStage[Red - 1] = 0;
  at.germPhase = 1.0001f;
  UpdateJar(jar, at, events);
  EXPECT_EQ(jar.colourGoneStage[Red - 1], 0);
}

TEST_F(RulesTest, EachColourGoneSoundsOnce) {
  jar.germColourPresent[Yellow - 1] = false;
  jar.germColourPresent[Blue - 1] = false;
  UpdateJar(jar, at, events);
  UpdateJar(jar, at, events);
  EXPECT_EQ(Played(EffectGermDie), 2);
}

TEST_F(RulesTest, TheEndlessModeKeepsEveryBigGerm) {
  jar.level = 0;
  jar.germColourPresent[Red - 1] = false;
  UpdateJar(jar, at, events);
  EXPECT_TRUE(jar.germColourPresent[Red - 1]);
  EXPECT_EQ(jar.colourGoneStage[Red - 1], -1);
  EXPECT_EQ(Played(EffectGermDie), 0);
}

TEST_F(RulesTest, ALockThatClearsTheLastGermOfAColourSoundsInTheSameUpdate) {
  // The lock's check pass runs inside the update, before the colour-gone step.
  PutBottom({".. .. .. .. .. .. b* y*", "r* ro ro .. .. .. .. .."});
  PlaceCapsule(true, 3, 12, Red, Blue);
  jar.settling = true;
  jar.settleCounter = 2;
  jar.settleY = static_cast<float>(jar.capsule.y);
  jar.capsulesSinceClear = 5;
  at.germPhase = 1.25f;  // within a cycle: the vanishing waits for the next
  UpdateJar(jar, at, events);
  EXPECT_FALSE(jar.capsuleActive);
  EXPECT_EQ(jar.score, 20);
  EXPECT_EQ(jar.colourGoneStage[Red - 1], 0);
  EXPECT_EQ(jar.colourGoneStage[Blue - 1], -1);
  EXPECT_EQ(Played(EffectGermDie), 1);
  EXPECT_EQ(jar.capsulesSinceClear, 0);  // the update saw the cleared run
  // In the order the update asked: the lock, the run and its germ, then the big germ.
  const uint8_t order[] = {EffectFail, EffectSovp, EffectDie, EffectGermDie};
  ASSERT_EQ(events.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(events.effects[static_cast<size_t>(i)], order[i]) << i;
}

TEST_F(RulesTest, ABlockedSpawnCellEndsTheGameInEveryUpdate) {
  SetCell(jar, 0, 3, CodeFor(Blue, KindSingle));
  UpdateJar(jar, at, events);
  UpdateJar(jar, at, events);
  EXPECT_TRUE(jar.levelEnded);
  EXPECT_TRUE(jar.gameOver);
  EXPECT_EQ(Played(EffectGameOver), 2);
}

TEST_F(RulesTest, WhileALevelHasEndedTheHiddenCapsuleStillSinksAndLocks) {
  jar.levelEnded = true;
  jar.levelCleared = true;
  PlaceCapsule(true, 3, 12, Blue, Red);
  for (int i = 0; i < 5; ++i) UpdateJar(jar, at, events);
  EXPECT_FALSE(jar.capsuleActive);
  EXPECT_FALSE(LayerEmpty());  // the falling phase does not run then
}

TEST_F(RulesTest, ALevelWithoutGermsEndsClearedAndTheFanfareSoundsOnce) {
  jar.level = 4;
  jar.germsLeft = 1;
  jar.victoryPending = true;
  ClearedLevelRule(jar, events);
  EXPECT_FALSE(jar.levelEnded);
  EXPECT_EQ(events.count, 0);
  jar.germsLeft = 0;
  for (int frame = 0; frame < 3; ++frame) ClearedLevelRule(jar, events);
  EXPECT_TRUE(jar.levelEnded);
  EXPECT_TRUE(jar.levelCleared);
  EXPECT_FALSE(jar.victoryPending);
  EXPECT_EQ(Played(EffectVictory), 1);
  EXPECT_EQ(events.count, 1);
  // The endless mode counts destroyed germs, and never ends this way.
  jar = Jar{};
  jar.level = 0;
  jar.germsLeft = 0;
  jar.victoryPending = true;
  ClearEvents();
  ClearedLevelRule(jar, events);
  EXPECT_FALSE(jar.levelEnded);
  EXPECT_FALSE(jar.levelCleared);
  EXPECT_EQ(events.count, 0);
}

}  // namespace
