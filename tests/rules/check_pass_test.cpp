// SPDX-License-Identifier: MIT
// The check pass: which runs clear, what they earn, and the orphan rule.
#include <cctype>

#include "tests/rules/rules_fixture.h"

namespace {

// One board and what a single check pass must make of it. Both pictures start at firstRow and run
// downward, row -1 being the hidden row above the jar and row 12 the floor. They need the same
// number of rows, because the test reads back only as many as before holds. germsChange is signed:
// negative in a numbered level, positive when level is 0.
struct RunCase {
  const char* name;
  int firstRow;
  Rows before;
  Rows after;
  int level;
  int speed;
  int score;        // points earned
  int germsChange;  // change of germsLeft
  int runs;         // sovp effects asked for
  int germRuns;     // die effects asked for
};

// In a cell the first letter is the colour and the second the kind: * a germ, o a single, < and >
// the left and right halves, ^ and v the upper and lower ones. A germ earns 20 times the speed,
// and long runs add a bonus: 5 for six cells, 20 for seven or eight. So seven cells with one germ
// at speed 1 earn 20 + 20 = 40, while five cells earn nothing beyond their germs.
const RunCase RunCases[] = {
    {"three in a row stay",
     12,
     {"b* b* b* .. .. .. .. .."},
     {"b* b* b* .. .. .. .. .."},
     1,
     1,
     0,
     0,
     0,
     0},
    {"three in a column stay",
     10,
     {"r* .. .. .. .. .. .. ..", "r^ .. .. .. .. .. .. ..", "rv .. .. .. .. .. .. .."},
     {"r* .. .. .. .. .. .. ..", "r^ .. .. .. .. .. .. ..", "rv .. .. .. .. .. .. .."},
     1,
     1,
     0,
     0,
     0,
     0},
    {"colours broken by another colour stay",
     12,
     {"b* b* r* b* b* .. .. .."},
     {"b* b* r* b* b* .. .. .."},
     1,
     1,
     0,
     0,
     0,
     0},
    {"four in a row clear",
     12,
     {".. b< b> bo b* .. .. .."},
     {".. .. .. .. .. .. .. .."},
     1,
     1,
     20,
     -1,
     1,
     1},
    {"four in a column clear",
     9,
     {".. .. b^ .. .. .. .. ..", ".. .. bv .. .. .. .. ..", ".. .. bo .. .. .. .. ..",
      ".. .. b* .. .. .. .. .."},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     1,
     1,
     20,
     -1,
     1,
     1},
    {"a run ending at column 7 ignores the next row's start",
     11,
     {".. .. .. .. y* y* y* y*", "y* y* .. .. .. .. .. .."},
     {".. .. .. .. .. .. .. ..", "y* y* .. .. .. .. .. .."},
     1,
     1,
     80,
     -4,
     1,
     1},
    {"a row of 8 is one run: 20 plus its germs",
     12,
     {"r< r> ro r* r* r< r> ro"},
     {".. .. .. .. .. .. .. .."},
     1,
     1,
     60,
     -2,
     1,
     1},
    {"a run of 7 with one germ at speed 1 earns 40",
     12,
     {"b< b> bo b* b< b> bo y*"},
     {".. .. .. .. .. .. .. y*"},
     1,
     1,
     40,
     -1,
     1,
     1},
    {"a run of 6 pieces earns 5 and kills nothing",
     12,
     {".. y< y> y< y> y< y> .."},
     {".. .. .. .. .. .. .. .."},
     1,
     1,
     5,
     0,
     1,
     0},
    {"four with two germs at speed 3 earn 120",
     12,
     {"r* ro r* ro b* .. .. .."},
     {".. .. .. .. b* .. .. .."},
     1,
     3,
     120,
     -2,
     1,
     1},
    {"germ points follow the speed",
     12,
     {"r* ro r* ro b* .. .. .."},
     {".. .. .. .. b* .. .. .."},
     1,
     2,
     80,
     -2,
     1,
     1},
    {"the L-shape's corner goes with the row run",
     9,
     {"bo b< b> b* .. .. .. ..", "b* .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. ..",
      "b* .. .. .. .. .. .. .."},
     {".. .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. ..",
      "b* .. .. .. .. .. .. .."},
     1,
     1,
     20,
     -1,
     1,
     1},
    {"a column run can begin in the hidden row",
     -1,
     {".. .. .. .. .. .. .. y^", ".. .. .. .. .. .. .. yv", ".. .. .. .. .. .. .. y*",
      ".. .. .. .. .. .. .. y*"},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     1,
     1,
     40,
     -2,
     1,
     1},
    {"row runs first, then column runs, each on its own",
     9,
     {"r* .. .. .. .. .. .. ..", "r* .. .. .. .. .. .. ..", "r* .. .. .. .. .. .. ..",
      "r* y* y* y* y* .. .. .."},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     1,
     1,
     160,
     -8,
     2,
     2},
    {"the endless mode counts destroyed germs up",
     12,
     {".. b< b> bo b* b* .. .."},
     {".. .. .. .. .. .. .. .."},
     0,
     1,
     40,
     2,
     1,
     1},
};

// Each case gets a fresh fixture, so no board or score carries over from one row of the table to
// the next.
class RunTable : public RulesTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTable, ClearsTheRunsItMust) {
  const RunCase& run = GetParam();
  jar.level = run.level;
  jar.speed = run.speed;
  // Starting away from zero lets the germ count move either way and shows that points are added to
  // the score, not written over it.
  jar.score = 1000;
  jar.germsLeft = 50;
  PutRows(run.firstRow, run.before);
  // Emptied after the board is set up, so the effects counted below are those of ResolveRuns
  // alone.
  ClearEvents();
  ResolveRuns(jar, at, events);
  // Four rows from row 9 end at 9 + 4 - 1 = 12, and four from the hidden row end at row 2.
  const int lastRow = run.firstRow + static_cast<int>(run.before.size()) - 1;
  EXPECT_EQ(BoardText(run.firstRow, lastRow), Tidy(run.after));
  EXPECT_EQ(jar.score, 1000 + run.score);
  EXPECT_EQ(jar.germsLeft, 50 + run.germsChange);
  EXPECT_EQ(Played(EffectSovp), run.runs);
  EXPECT_EQ(Played(EffectDie), run.germRuns);
  EXPECT_EQ(jar.runCleared, run.runs > 0);
}

// GoogleTest accepts only letters, digits and underscores in a parameterised test's name and needs
// each name to be unique. Two case names that differ only in spaces or punctuation would therefore
// collide.
std::string CaseName(const ::testing::TestParamInfo<RunCase>& param) {
  std::string name;
  for (const char* c = param.param.name; *c; ++c) {
    // The cast matters because isalnum is undefined for a negative char other than EOF.
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Boards, RunTable, ::testing::ValuesIn(RunCases), CaseName);

TEST_F(RulesTest, ClearedRunSlowsTheFallingLayerByTheSpeedClass) {
  at.speedClass = 2.0f;
  jar.fallVelocity = 30.0f;
  PutBottom({"r* r* r* r* .. .. .. .."});
  EXPECT_TRUE(ClearRowRun(jar, at, events));
  // The old velocity of 30 is replaced, not scaled: 0.2 times the speed class of 2 gives 0.4.
  EXPECT_FLOAT_EQ(jar.fallVelocity, 0.4f);
  EXPECT_TRUE(jar.runCleared);
  // The first call emptied the row, so a second finds no run and returns false.
  EXPECT_FALSE(ClearRowRun(jar, at, events));
}

// A game that never ends stops counting at 999,999,999 instead of wrapping
// round to a negative score.
TEST_F(RulesTest, ScoreAndEndlessCountStopAtTheirHighest) {
  struct Case {
    int32_t score, germsLeft, level;
    int32_t scoreAfter, germsAfter;
  };
  // Seven germs at speed 3 earn 7 x 20 x 3 = 420, plus 20 for the length. The first case stays
  // below the limit at 999,999,440; the second would reach 1,000,000,340 and is held. The last has
  // a numbered level, so its germs go down from 20 to 13 while the score is held.
  const Case cases[] = {
      {999999000, 999999990, 0, 999999000 + 7 * 20 * 3 + 5 + 15, 999999997},
      {999999900, 999999995, 0, HighestCount, HighestCount},
      {HighestCount, HighestCount, 0, HighestCount, HighestCount},
      {HighestCount - 1, 20, 4, HighestCount, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    jar.level = c.level;
    jar.speed = 3;
    jar.score = c.score;
    jar.germsLeft = c.germsLeft;
    // The row is laid again for every case, since the pass before it cleared these cells from the
    // same jar.
    PutBottom({"b* b* b* b* b* b* b* .."});  // seven germs in a row
    ResolveRuns(jar, at, events);
    EXPECT_EQ(jar.score, c.scoreAfter);
    EXPECT_EQ(jar.germsLeft, c.germsAfter);
  }
}

TEST_F(RulesTest, AfterAPassTheGermFlagsTellWhichColoursAreLeft) {
  // The yellow germ stands in column 0, which the row scan only ever sees as the
  // cell before; the column scan at the end of the pass finds it.
  PutBottom({"y* .. .. .. .. .. .. ..", ".. b* b* bo bo .. .. .."});
  ResolveRuns(jar, at, events);
  // Colours count from 1 and the flags from 0, hence the - 1. The only blue germs went with the
  // run of four, and the board never held a red one.
  EXPECT_FALSE(jar.germColourPresent[Blue - 1]);
  EXPECT_FALSE(jar.germColourPresent[Red - 1]);
  EXPECT_TRUE(jar.germColourPresent[Yellow - 1]);
}

struct OrphanCase {
  const char* name;
  int firstRow;
  Rows before;
  Rows after;
};

// A half needs a filled cell on its partner's side, whatever that cell holds: b< beside r* stays a
// half. The jar's edges count as empty, and so does the hidden row for a lower half in row 0,
// which turns single even with b^ right above it.
const OrphanCase OrphanCases[] = {
    {"halves whose partner is gone become singles",
     11,
     {"b< .. r> .. yv .. .. ..", ".. .. .. .. .. .. r^ .."},
     {"bo .. ro .. yo .. .. ..", ".. .. .. .. .. .. ro .."}},
    {"whole capsules, germs and singles stay",
     10,
     {".. .. .. .. .. .. y^ ..", "b< r> .. .. .. .. yv ..", "b* .. bo .. .. .. .. .."},
     {".. .. .. .. .. .. y^ ..", "b< r> .. .. .. .. yv ..", "b* .. bo .. .. .. .. .."}},
    {"a left half at the right wall has no partner",
     12,
     {".. .. .. .. .. .. .. r<"},
     {".. .. .. .. .. .. .. ro"}},
    {"a lower half in row 0 is single, its upper half above the jar",
     -1,
     {".. .. .. b^ .. .. .. ..", ".. .. .. yv .. .. .. .."},
     {".. .. .. b^ .. .. .. ..", ".. .. .. yo .. .. .. .."}},
    {"an upper half in row 12 is single",
     12,
     {".. .. .. b^ .. .. .. .."},
     {".. .. .. bo .. .. .. .."}},
    {"neighbours of another colour count as partners",
     12,
     {"b< r* .. .. .. .. .. .."},
     {"b< r* .. .. .. .. .. .."}},
};

class OrphanTable : public RulesTest, public ::testing::WithParamInterface<OrphanCase> {};

TEST_P(OrphanTable, MarksSingles) {
  const OrphanCase& orphan = GetParam();
  PutRows(orphan.firstRow, orphan.before);
  // MarkSingles rewrites the codes in place and moves nothing, so each piece is expected back in
  // its own cell with its colour kept.
  MarkSingles(jar);
  const int lastRow = orphan.firstRow + static_cast<int>(orphan.before.size()) - 1;
  EXPECT_EQ(BoardText(orphan.firstRow, lastRow), Tidy(orphan.after)) << orphan.name;
}

// Without a name function these cases are known by their index, which is why the check above
// prints orphan.name when it fails.
INSTANTIATE_TEST_SUITE_P(Boards, OrphanTable, ::testing::ValuesIn(OrphanCases));

}  // namespace
