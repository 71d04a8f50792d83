// SPDX-License-Identifier: MIT
// The cell codes: six consecutive codes per colour, the kind is the offset.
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
