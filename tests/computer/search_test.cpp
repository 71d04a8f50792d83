// SPDX-License-Identifier: MIT
// The computer's foresight and its choices: a lock foreseen as the rules play
// it, and the obvious place taken when there is one.
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/rules.h"
#include "tests/computer/computer_fixture.h"

namespace {

Placement Flat(int column, int left, int right) {
  Placement placement;
  placement.horizontal = true;
  placement.column = column;
  placement.firstColour = left;
  placement.secondColour = right;
  return placement;
}

Placement Upright(int column, int upper, int lower) {
  Placement placement = Flat(column, upper, lower);
  placement.horizontal = false;
  return placement;
}

struct LockCase {
  const char* name;
  Rows before;  // the bottom rows
  Placement placement;
  Rows after;  // the same rows once everything has come to rest
  int germs;
  int runs;
  int chainSteps;
};

const LockCase LockCases[] = {
    {"a row of four with two germs",
     {".. .. .. .. .. .. .. ..", "b* b* .. .. r* .. .. .."},
     Flat(2, Blue, Blue),
     {".. .. .. .. .. .. .. ..", ".. .. .. .. r* .. .. .."},
     2,
     1,
     1},
    {"a column of four",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", "y* .. .. .. .. .. .. ..",
      "y* .. .. .. .. .. .. .."},
     Upright(0, Yellow, Yellow),
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     2,
     1,
     1},
    {"a capsule held by one half stays over a gap; germs never fall",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. y* .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     Flat(3, Red, Blue),
     {".. .. .. .. .. .. .. ..", ".. .. .. r< b> .. .. ..", ".. .. .. y* .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     0,
     0,
     0},
    {"a half whose partner is cleared falls alone and completes a second run",
     {".. .. .. ro .. .. .. ..", ".. .. .. y* y* y* .. ..", "r* r* r* .. b* .. y* b*"},
     Flat(6, Yellow, Blue),
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. bo", ".. .. .. .. b* .. y* b*"},
     6,
     2,
     2},
    {"a pair freed by a run falls as a pair",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", "y< y> .. .. .. .. .. ..",
      "r* r* r* .. .. .. .. ..", "y* y* .. .. .. .. .. .."},
     Upright(3, Red, Red),
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "y< y> .. .. .. .. .. ..", "y* y* .. ro .. .. .. .."},
     3,
     1,
     1},
    {"a piece that has landed stays when a later run takes its support",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", "y< y> .. .. .. .. .. ..",
      "r* r* r* .. .. .. .. ..", ".. .. y* y* .. .. .. .."},
     Upright(3, Red, Red),
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. ro .. .. .. ..", ".. .. .. .. .. .. .. .."},
     5,
     2,
     2},
    {"an upright pair that falls completes a row with its upper half",
     {".. .. .. r^ .. .. .. ..", ".. .. .. yv .. .. .. ..", "r* r* r* .. .. .. .. ..",
      ".. .. .. .. .. .. .. ..", ".. .. .. b* .. .. .. .."},
     Flat(6, Blue, Yellow),
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. yo .. .. .. ..", ".. .. .. b* .. .. b< y>"},
     3,
     1,
     1},
    // A jar in play never shows a half without its partner: the rules mark it
    // single as its partner goes. A view that does is read as the rules would
    // leave it, and nothing is brought along from beyond the wall.
    {"a half whose partner would lie beyond the wall falls as a single half",
     {".. .. .. .. .. .. .. r<", ".. .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. y*"},
     Flat(2, Yellow, Blue),
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ro", "b* .. y< b> .. .. .. y*"},
     0,
     0,
     0},
    {"a cell shared by a row and a column goes with the row",
     {".. .. .. .. .. .. .. ..", "b* b* .. b* .. .. .. ..", ".. .. b* .. .. .. .. ..",
      ".. .. b* .. .. .. .. ..", ".. .. r* .. .. .. .. .."},
     Upright(2, Blue, Blue),
     {".. .. .. .. .. .. .. ..", ".. .. bo .. .. .. .. ..", ".. .. b* .. .. .. .. ..",
      ".. .. b* .. .. .. .. ..", ".. .. r* .. .. .. .. .."},
     3,
     1,
     1},
};

TEST(ForeseenLock, MatchesTheRules) {
  for (const LockCase& c : LockCases) {
    SCOPED_TRACE(c.name);
    const VisibleJar view = ViewWithBottom(c.before, 1, 1);
    const LockOutcome outcome = SimulateLock(view.cells, 0, c.placement);
    const int firstRow = BoardRows - static_cast<int>(c.before.size());
    EXPECT_EQ(CellsText(outcome.cells, firstRow), c.after);
    EXPECT_EQ(outcome.germsCleared, c.germs);
    EXPECT_EQ(outcome.runsCleared, c.runs);
    EXPECT_EQ(outcome.chainSteps, c.chainSteps);
    // The same lock played by the rules themselves ends the same way.
    const RulesLock rules = LockByTheRules(c.before, c.placement);
    ASSERT_TRUE(rules.settled);
    EXPECT_EQ(CellsText(rules.cells, firstRow), c.after);
    EXPECT_EQ(rules.germsCleared, c.germs);
    EXPECT_EQ(rules.runsCleared, c.runs);
    EXPECT_EQ(rules.chainSteps, c.chainSteps);
  }
}

struct ChoiceCase {
  const char* name;
  Rows bottom;
  int left, right;   // the capsule at the spawn
  int germsCleared;  // by the place chosen, at every strength
};

const ChoiceCase ChoiceCases[] = {
    {"turned upright to finish a row with its lower half",
     {"y* r* r* r* .. b* .. .."},
     Red,
     Blue,
     3},
    {"set upright on a column",
     {"b* .. .. .. .. .. .. ..", "r* .. .. .. .. .. r* ..", "y* .. .. .. .. .. r* .."},
     Red,
     Red,
     2},
    {"turned round so that its yellow half finishes the row",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. y* y* y* b*"},
     Yellow,
     Red,
     3},
    {"two rows at once rather than one", {"r* r* r* .. .. y* y* y*"}, Red, Yellow, 6},
};

TEST(Choice, TakesTheObviousClear) {
  for (const ChoiceCase& c : ChoiceCases) {
    for (int strength = ComputerEasy; strength <= ComputerHard; ++strength) {
      SCOPED_TRACE(std::string(c.name) + ", strength " + std::to_string(strength));
      const VisibleJar view = ViewWithBottom(c.bottom, c.left, c.right);
      const Placement chosen = ChoosePlacement(view, static_cast<ComputerStrength>(strength));
      EXPECT_EQ(SimulateLock(view.cells, 0, chosen).germsCleared, c.germsCleared);
    }
  }
}

TEST(Choice, OnlyWhatTheCapsuleCanReach) {
  // Red germs wait in the right-hand column, but a stack up to the second row
  // stands between it and the spawn: the capsule cannot get past.
  const Rows bottom = {
      ".. .. .. .. .. b^ .. ..", ".. .. .. .. .. bv .. ..", ".. .. .. .. .. y^ .. ..",
      ".. .. .. .. .. yv .. ..", ".. .. .. .. .. b^ .. ..", ".. .. .. .. .. bv .. ..",
      ".. .. .. .. .. y^ .. ..", ".. .. .. .. .. yv .. ..", ".. .. .. .. .. b^ .. ..",
      ".. .. .. .. .. bv .. r*", ".. .. .. .. .. y^ .. r*", "b* .. .. .. .. yv .. r*"};
  const VisibleJar view = ViewWithBottom(bottom, Red, Blue);
  const std::vector<Placement> ranked = RankPlacements(view, ComputerHard);
  ASSERT_FALSE(ranked.empty());
  for (const Placement& placement : ranked) {
    EXPECT_LT(placement.column + (placement.horizontal ? 1 : 0), 5)
        << "column " << placement.column << " lies beyond the stack";
  }
  // Without the stack the same capsule clears the column at once.
  VisibleJar open = view;
  for (int row = 1; row < BoardRows; ++row) open.cells[row][5] = 0;
  EXPECT_EQ(SimulateLock(open.cells, 0, ChoosePlacement(open, ComputerHard)).germsCleared, 3);
}

TEST(Choice, KeepsTheMouthOpen) {
  // The middle columns reach the third row: a capsule dropped there would block
  // the spawn (upright at once, flat for the next capsule); aside it is safe.
  const Rows bottom = {
      ".. .. .. b^ y^ .. .. ..", ".. .. .. bv yv .. .. ..", ".. .. .. r^ b^ .. .. ..",
      ".. .. .. rv bv .. .. ..", ".. .. .. y^ r^ .. .. ..", ".. .. .. yv rv .. .. ..",
      ".. .. .. b^ y^ .. .. ..", ".. .. .. bv yv .. .. ..", ".. .. .. r^ b^ .. .. ..",
      ".. .. .. rv bv .. .. ..", ".. .. .. y* r* .. .. .."};
  for (int strength = ComputerEasy; strength <= ComputerHard; ++strength) {
    const VisibleJar view = ViewWithBottom(bottom, Red, Red);
    const Placement chosen = ChoosePlacement(view, static_cast<ComputerStrength>(strength));
    const LockOutcome outcome = SimulateLock(view.cells, 0, chosen);
    for (int row : {0, 1}) {
      for (int column : {3, 4}) EXPECT_EQ(outcome.cells[row][column], 0) << "strength " << strength;
    }
  }
}

}  // namespace

TEST(Choice, NoneWithoutACapsuleInPlay) {
  VisibleJar falling = ViewWithBottom({"b* .. .. .. .. .. .. .."}, Blue, Red);
  falling.capsuleActive = false;  // pieces are falling
  VisibleJar unknown = ViewWithBottom({"b* .. .. .. .. .. .. .."}, 0, Red);
  for (const VisibleJar& view : {falling, unknown}) {
    EXPECT_TRUE(RankPlacements(view, ComputerHard).empty());
    ComputerPlayer player = StartComputer(ComputerHard, 1);
    uint8_t keys[256];
    for (int frame = 0; frame < 10; ++frame) {
      ComputerKeys(player, view, keys);
      EXPECT_EQ(std::count(keys, keys + 256, 0), 256) << "frame " << frame;
    }
  }
}
