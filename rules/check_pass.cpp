// SPDX-License-Identifier: MIT
// The check pass: runs of four or more cells of one colour along a row or a
// column are cleared, one at a time, with their points; then the orphan rule.
#include "rules/rules.h"

namespace {

constexpr int32_t MinimumRun = 4;

void NoteGerm(Jar& jar, CellCode code) {
  if (IsGerm(code))
    jar.germColourPresent[CodeColour(code) - 1] = true;
}

// Mended: the score and the endless mode's germ count grew without a limit, and
// a long enough game (or a saved game claiming a huge score) wrapped them round
// to negative numbers. They stop at HighestCount.
int32_t AddUpToHighest(int32_t count, int32_t more) {
  return count >= HighestCount - more ? HighestCount : count + more;
}

// Points, germ count, effects and the falling layer's slow start for one run.
void AwardRun(Jar& jar, int32_t cells, int32_t germs, const JarContext& at, JarEvents& events) {
  events.Play(EffectSovp);
  if (germs > 0) {
    // The level mode counts the germs left down, the endless mode counts the
    // destroyed ones up.
    if (jar.level > 0) {
      jar.germsLeft -= germs;
    } else {
      jar.germsLeft = AddUpToHighest(jar.germsLeft, germs);
    }
    jar.score = AddUpToHighest(jar.score, 20 * jar.speed * germs);
    events.Play(EffectDie);
  }
  if (cells >= 6)
    jar.score = AddUpToHighest(jar.score, 5);
  if (cells >= 7)
    jar.score = AddUpToHighest(jar.score, 15);
  jar.fallVelocity = static_cast<float>(0.2 * at.speedClass);
  jar.runCleared = true;
}

void ClearGermFlags(Jar& jar) {
  for (bool& present : jar.germColourPresent) present = false;
}

}  // namespace

namespace {

// One scan along straight lines of the jar: position p of line l is the cell
// at(l, p), positions run from `first` to `last`, and the scan stops at the first
// run of four or more, which it awards and clears.
template <typename CellPlace>
bool ClearFirstRun(Jar& jar, int lines, int first, int last, CellPlace at,
                   const JarContext& context, JarEvents& events) {
  ClearGermFlags(jar);
  for (int line = 0; line < lines; ++line) {
    int32_t pairs = 0;
    int32_t germs = 0;
    for (int p = first; p <= last; ++p) {
      const auto [prevRow, prevColumn] = at(line, p - 1);
      const auto [row, column] = at(line, p);
      const CellCode prev = Cell(jar, prevRow, prevColumn);
      const CellCode cur = Cell(jar, row, column);
      NoteGerm(jar, cur);
      if (IsGerm(prev))
        germs += 1;
      if (CodesMatch(prev, cur)) {
        pairs += 1;
      } else if (pairs >= MinimumRun - 1) {
        AwardRun(jar, pairs + 1, germs, context, events);
        NoteChainRun(&jar.chain, CodeColour(prev));  // for a match's attacks
        for (int q = p - pairs - 1; q <= p - 1; ++q) {
          const auto [clearRow, clearColumn] = at(line, q);
          SetCell(jar, clearRow, clearColumn, 0);
        }
        return true;
      } else {
        pairs = 0;
        germs = 0;
      }
    }
  }
  return false;
}

struct Place {
  int row;
  int column;
};

}  // namespace

void NoteChainRun(ChainRuns* chain, int32_t colour) {
  if (chain->runs < MostAttackHalves)
    chain->colours[chain->runs] = colour;
  chain->runs += 1;
}

bool ClearRowRun(Jar& jar, const JarContext& at, JarEvents& events) {
  // Position 8 lies past the row's end and reads empty, so a run ending at
  // column 7 is closed there.
  return ClearFirstRun(
      jar, BoardRows, 1, BoardColumns,
      [](int row, int column) {
        return Place{row, column};
      },
      at, events);
}

bool ClearColumnRun(Jar& jar, const JarContext& at, JarEvents& events) {
  // The scan starts with the hidden row as the first `prev`, so a capsule locked
  // upright at the top can complete a run that begins above the jar; row 13 lies
  // below the floor and reads empty.
  return ClearFirstRun(
      jar, BoardColumns, 0, BoardRows,
      [](int column, int row) {
        return Place{row, column};
      },
      at, events);
}

// Every row run first (top row first, left to right), then every column run. A cell
// shared by a row run and a column run goes with the row run. The last column scan
// finds nothing and so looks at every cell: afterwards germColourPresent is exact.
void ResolveRuns(Jar& jar, const JarContext& at, JarEvents& events) {
  while (ClearRowRun(jar, at, events)) {
  }
  while (ClearColumnRun(jar, at, events)) {
  }
}

void MarkSingles(Jar& jar) {
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(jar, row, column);
      // A half whose partner's cell is empty is orphaned; so is a lower half in
      // row 0, whose partner above the jar does not count, and a half whose
      // partner would lie outside the jar, which reads empty.
      Partner partner{};
      if (!PartnerOf(code, &partner))
        continue;
      const int partnerRow = row + partner.rowStep;
      const bool orphan = partnerRow < 0 || Cell(jar, partnerRow, column + partner.columnStep) == 0;
      if (orphan)
        SetCell(jar, row, column, CodeFor(CodeColour(code), KindSingle));
    }
  }
}
