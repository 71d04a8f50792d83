// SPDX-License-Identifier: MIT
#include "shell/game_state.h"

// Holds the shared game state and writes single jar cells, silently dropping any write outside the
// target grid.
GameState game;

namespace {
bool OnBoard(int row, int column) {
  return row >= -HiddenRows && row < BoardRows && column >= 0 && column < BoardColumns;
}
bool InLayer(int row, int column) {
  return row >= 0 && row < BoardRows && column >= 0 && column < BoardColumns;
}
}  // namespace

// Rows start at -HiddenRows, stored at index 0, so row 0 lands at index HiddenRows.
void SetCell(Jar& jar, int row, int column, CellCode code) {
  if (OnBoard(row, column))
    jar.board[row + HiddenRows][column] = code;
}

// This layer has no hidden rows: a negative row is dropped.
void SetFallingCell(Jar& jar, int row, int column, CellCode code) {
  if (InLayer(row, column))
    jar.fallingLayer[row][column] = code;
}
