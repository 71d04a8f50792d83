// SPDX-License-Identifier: MIT
// The check pass: runs of four or more cells of one colour along a row or a
// column are cleared, one at a time, with their points; then the orphan rule.
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

constexpr int32_t MinimumRun = 4;

void NoteGerm(CellCode code) {
  if (IsGerm(code))
    game.germColourPresent[CodeColour(code) - 1] = true;
}

// Mended: the score and the endless mode's germ count grew without a limit, and
// a long enough game (or a saved game claiming a huge score) wrapped them round
// to negative numbers. They stop at HighestCount.
int32_t AddUpToHighest(int32_t count, int32_t more) {
  return count >= HighestCount - more ? HighestCount : count + more;
}

// Points, germ count, effects and the falling layer's slow start for one run.
void AwardRun(int32_t cells, int32_t germs) {
  PlayGameEffect(EffectSovp);
  if (germs > 0) {
    // The level mode counts the germs left down, the endless mode counts the
    // destroyed ones up.
    if (game.level > 0) {
      game.germsLeft -= germs;
    } else {
      game.germsLeft = AddUpToHighest(game.germsLeft, germs);
    }
    game.score = AddUpToHighest(game.score, 20 * game.speed * germs);
    PlayGameEffect(EffectDie);
  }
  if (cells >= 6)
    game.score = AddUpToHighest(game.score, 5);
  if (cells >= 7)
    game.score = AddUpToHighest(game.score, 15);
  game.fallVelocity = static_cast<float>(0.2 * game.SpeedClass);
  game.runCleared = true;
}

void ClearGermFlags() {
  for (bool& present : game.germColourPresent) present = false;
}

}  // namespace

namespace {

// One scan along straight lines of the jar: position p of line l is the cell
// at(l, p), positions run from `first` to `last`, and the scan stops at the first
// run of four or more, which it awards and clears.
template <typename CellPlace>
bool ClearFirstRun(int lines, int first, int last, CellPlace at) {
  ClearGermFlags();
  for (int line = 0; line < lines; ++line) {
    int32_t pairs = 0;
    int32_t germs = 0;
    for (int p = first; p <= last; ++p) {
      const auto [prevRow, prevColumn] = at(line, p - 1);
      const auto [row, column] = at(line, p);
      const CellCode prev = Cell(prevRow, prevColumn);
      const CellCode cur = Cell(row, column);
      NoteGerm(cur);
      if (IsGerm(prev))
        germs += 1;
      if (CodesMatch(prev, cur)) {
        pairs += 1;
      } else if (pairs >= MinimumRun - 1) {
        AwardRun(pairs + 1, germs);
        for (int q = p - pairs - 1; q <= p - 1; ++q) {
          const auto [clearRow, clearColumn] = at(line, q);
          SetCell(clearRow, clearColumn, 0);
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

bool ClearRowRun() {
  // Position 8 lies past the row's end and reads empty, so a run ending at
  // column 7 is closed there.
  return ClearFirstRun(BoardRows, 1, BoardColumns, [](int row, int column) {
    return Place{row, column};
  });
}

bool ClearColumnRun() {
  // The scan starts with the hidden row as the first `prev`, so a capsule locked
  // upright at the top can complete a run that begins above the jar; row 13 lies
  // below the floor and reads empty.
  return ClearFirstRun(BoardColumns, 0, BoardRows, [](int column, int row) {
    return Place{row, column};
  });
}

// Every row run first (top row first, left to right), then every column run. A cell
// shared by a row run and a column run goes with the row run. The last column scan
// finds nothing and so looks at every cell: afterwards germColourPresent is exact.
void ResolveRuns() {
  while (ClearRowRun()) {
  }
  while (ClearColumnRun()) {
  }
}

void MarkSingles() {
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(row, column);
      // A half whose partner's cell is empty is orphaned; so is a lower half in
      // row 0, whose partner above the jar does not count, and a half whose
      // partner would lie outside the jar, which reads empty.
      Partner partner{};
      if (!PartnerOf(code, &partner))
        continue;
      const int partnerRow = row + partner.rowStep;
      const bool orphan = partnerRow < 0 || Cell(partnerRow, column + partner.columnStep) == 0;
      if (orphan)
        SetCell(row, column, CodeFor(CodeColour(code), KindSingle));
    }
  }
}
