// SPDX-License-Identifier: MIT
// The computer's foresight of a lock against the rules themselves, on many
// jars drawn at random: SimulateLock must end where the rules' lock, check
// pass and falling phase end, frame by frame, whatever the frame's speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "rules/rules.h"
#include "tests/computer/computer_fixture.h"

namespace {

int Roll(std::mt19937& chance, int below) {
  return static_cast<int>(chance() % static_cast<uint32_t>(below));
}

// A jar as the rules hold it while a capsule is in play, drawn at random:
// germs, single halves and capsules lying flat or upright, more of them lower
// down, some over gaps (as a capsule held by one half, or a piece whose
// support a run took, lies); then the rules' own check pass and orphan rule
// over it, so it holds no run and every half has its partner. The hidden row
// is empty.
void RandomJar(std::mt19937& chance, int colours, Cells& cells) {
  Jar jar;
  const int top = 1 + Roll(chance, 8);
  const int percent = 15 + Roll(chance, 60);
  for (int row = top; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      // Below the top rows the jar fills up: lower rows are fuller.
      const int here = percent * (row - top + 2) / (BoardRows - top + 1);
      if (Cell(jar, row, column) != 0 || Roll(chance, 100) >= here)
        continue;
      const int colour = 1 + Roll(chance, colours);
      const int other = 1 + Roll(chance, colours);
      switch (Roll(chance, 5)) {
        case 0:
        case 1:
          SetCell(jar, row, column, CodeFor(colour, KindGerm));
          break;
        case 2:
          SetCell(jar, row, column, CodeFor(colour, KindSingle));
          break;
        case 3:
          if (column + 1 < BoardColumns && Cell(jar, row, column + 1) == 0) {
            SetCell(jar, row, column, CodeFor(colour, KindLeftHalf));
            SetCell(jar, row, column + 1, CodeFor(other, KindRightHalf));
          }
          break;
        default:
          if (row + 1 < BoardRows && Cell(jar, row + 1, column) == 0) {
            SetCell(jar, row, column, CodeFor(colour, KindUpperHalf));
            SetCell(jar, row + 1, column, CodeFor(other, KindLowerHalf));
          }
          break;
      }
    }
  }
  JarEvents events;
  ResolveRuns(jar, PlayContext(), events);
  MarkSingles(jar);
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      cells[row][column] = Cell(jar, row, column);
  }
}

// A capsule in play lies in free cells: its own, and the upper half's above.
bool Free(const Cells& cells, int row, const Placement& placement) {
  if (cells[row][placement.column] != 0)
    return false;
  if (placement.horizontal)
    return cells[row][placement.column + 1] == 0;
  return row == 0 || cells[row - 1][placement.column] == 0;
}

// Random places seldom clear a run, and a chain more seldom still: half the
// capsules are dropped from the top row where the foresight itself expects the
// longest chain, its colours chosen too (the rules then say whether it
// comes), when it expects one.
void ChainingPlacement(const Cells& cells, int colours, int* row, Placement* placement) {
  int best = 0;
  for (int pose = 0; pose < 2 * BoardColumns * colours * colours; ++pose) {
    Placement candidate;
    candidate.horizontal = pose % 2 == 0;
    candidate.column = pose / 2 % BoardColumns;
    candidate.firstColour = 1 + pose / (2 * BoardColumns) % colours;
    candidate.secondColour = 1 + pose / (2 * BoardColumns * colours);
    if (candidate.horizontal && candidate.column == BoardColumns - 1)
      continue;
    if (!Free(cells, 0, candidate))
      continue;
    const LockOutcome outcome = SimulateLock(cells, 0, candidate);
    const int value = outcome.chainSteps * 10 + outcome.runsCleared;
    if (value > best) {
      best = value;
      *row = 0;
      *placement = candidate;
    }
  }
}

std::string Describe(const Cells& cells, int row, const Placement& placement, const JarContext& at,
                     float fallVelocity) {
  std::ostringstream text;
  text << (placement.horizontal ? "flat" : "upright") << " at column " << placement.column
       << ", colours " << placement.firstColour << " " << placement.secondColour
       << ", dropped from row " << row << "; speed class " << at.speedClass << ", pace " << at.pace
       << ", fall velocity " << fallVelocity << "\n";
  for (const std::string& line : CellsText(cells, 0)) text << line << "\n";
  return text.str();
}

// Thousands of locks on jars from one fixed seed: a jar drawn at random, then
// a few capsules locked one after another on what the rules left of it, each
// dropped from a random free row at a random frame speed, pace and falling
// speed (the rules' layer passes at most one row a frame, so neither may
// change where a piece lands).
TEST(ForeseenLock, MatchesTheRulesOnRandomJars) {
  std::mt19937 chance(20270103);
  int locks = 0;
  int cleared = 0;  // locks that cleared a run
  int chains = 0;   // locks whose falls cleared a run too
  int longest = 0;  // the most check passes of one lock that cleared
  int failures = 0;
  for (int jarNumber = 0; jarNumber < 2000 && failures < 5; ++jarNumber) {
    // Jars of two colours clear and chain far more often than of three.
    const int colours = 2 + Roll(chance, 2);
    Cells cells;
    RandomJar(chance, colours, cells);
    for (int capsule = 0; capsule < 8 && failures < 5; ++capsule) {
      Placement placement;
      placement.horizontal = Roll(chance, 2) == 0;
      placement.column = Roll(chance, placement.horizontal ? BoardColumns - 1 : BoardColumns);
      placement.firstColour = 1 + Roll(chance, colours);
      placement.secondColour = 1 + Roll(chance, colours);
      int row = Roll(chance, BoardRows);
      if (!Free(cells, row, placement))
        row = 0;
      if (Roll(chance, 2) == 0)
        ChainingPlacement(cells, colours, &row, &placement);
      if (!Free(cells, row, placement))
        break;  // the mouth is blocked there: the next jar
      JarContext at = PlayContext();
      at.speedClass = static_cast<float>(1 + Roll(chance, 3));
      at.pace = 25 * (1 + Roll(chance, 4));
      const float fallVelocity = static_cast<float>(Roll(chance, 6) * Roll(chance, 9));

      const LockOutcome foreseen = SimulateLock(cells, row, placement);
      const RulesLock rules = LockByTheRules(cells, row, placement, at, fallVelocity);
      ++locks;
      chains += rules.chainSteps > 1 ? 1 : 0;
      cleared += rules.runsCleared > 0 ? 1 : 0;
      longest = std::max(longest, rules.chainSteps);
      const bool same =
          rules.settled && CellsText(foreseen.cells, 0) == CellsText(rules.cells, 0) &&
          foreseen.germsCleared == rules.germsCleared &&
          foreseen.runsCleared == rules.runsCleared && foreseen.chainSteps == rules.chainSteps;
      if (!same) {
        ++failures;
        ADD_FAILURE() << "jar " << jarNumber << ", capsule " << capsule << ": "
                      << Describe(cells, row, placement, at, fallVelocity)
                      << "the rules' falls ended: " << rules.settled << "\n"
                      << "germs, runs, chain steps foreseen " << foreseen.germsCleared << " "
                      << foreseen.runsCleared << " " << foreseen.chainSteps << ", by the rules "
                      << rules.germsCleared << " " << rules.runsCleared << " " << rules.chainSteps;
        EXPECT_EQ(CellsText(foreseen.cells, 0), CellsText(rules.cells, 0));
      }
      std::memcpy(cells, rules.cells, sizeof cells);
    }
  }
  // The draw reaches what matters: many locks, many of them clearing, and
  // chains of several steps among them.
  EXPECT_GT(locks, 10000);
  EXPECT_GT(cleared, 3000);
  EXPECT_GT(chains, 300);
  EXPECT_GE(longest, 4);
}

}  // namespace
