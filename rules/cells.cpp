// SPDX-License-Identifier: MIT
// The cell codes: six consecutive codes per colour, the kind is the offset.
#include <cmath>

#include "rules/rules.h"

// When this returns false, partner is left untouched, so test the result before reading the steps.
bool PartnerOf(CellCode code, Partner* partner) {
  if (!IsCapsulePiece(code))
    return false;
  switch (CodeKind(code)) {
    case KindLeftHalf:
      *partner = {0, 1, KindRightHalf};
      return true;
    case KindRightHalf:
      *partner = {0, -1, KindLeftHalf};
      return true;
    case KindLowerHalf:
      *partner = {-1, 0, KindUpperHalf};
      return true;
    case KindUpperHalf:
      *partner = {1, 0, KindLowerHalf};
      return true;
    default:
      return false;  // a single half stands alone
  }
}

// Truncation goes towards zero, so a y less than one cell above boardTop still gives row 0: with
// cells 20 high, 10 above gives -0.5, then 0.
int32_t BoardRowAt(float y, const JarContext& at) {
  return static_cast<int32_t>(std::trunc((y - at.boardTop) / at.cellHeight));
}

namespace {
bool OnBoard(int row, int column) {
  return row >= -HiddenRows && row < BoardRows && column >= 0 && column < BoardColumns;
}
bool InLayer(int row, int column) {
  return row >= 0 && row < BoardRows && column >= 0 && column < BoardColumns;
}
}  // namespace

// Writes outside the board are dropped, but hidden rows count as inside: LockCapsule puts an upper
// half at row -1.
void SetCell(Jar& jar, int row, int column, CellCode code) {
  if (OnBoard(row, column))
    jar.board[row + HiddenRows][column] = code;
}

// The layer has no hidden rows, so a write to row -1 is dropped.
void SetFallingCell(Jar& jar, int row, int column, CellCode code) {
  if (InLayer(row, column))
    jar.fallingLayer[row][column] = code;
}
