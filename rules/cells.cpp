// SPDX-License-Identifier: MIT
// The cell codes: six consecutive codes per colour, the kind is the offset.
#include <cmath>

#include "rules/rules.h"

int32_t CodeColour(CellCode code) {
  return 1 + (code - 1) / 6;
}

int32_t CodeKind(CellCode code) {
  return code - 6 * (CodeColour(code) - 1);
}

bool IsGerm(CellCode code) {
  return code != 0 && code % 6 == 0;
}

bool IsCapsulePiece(CellCode code) {
  return code != 0 && code % 6 != 0;
}

CellCode CodeFor(int32_t colour, int32_t kind) {
  return 6 * (colour - 1) + kind;
}

// A germ, a half and a single half of one colour all match each other.
bool CodesMatch(CellCode a, CellCode b) {
  return a != 0 && b != 0 && CodeColour(a) == CodeColour(b);
}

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

void SetCell(Jar& jar, int row, int column, CellCode code) {
  if (OnBoard(row, column))
    jar.board[row + HiddenRows][column] = code;
}

void SetFallingCell(Jar& jar, int row, int column, CellCode code) {
  if (InLayer(row, column))
    jar.fallingLayer[row][column] = code;
}
