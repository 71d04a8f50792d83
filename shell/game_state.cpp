#include "shell/game_state.h"

GameState game;

namespace {
bool OnBoard(int row, int column) {
  return row >= -HiddenRows && row < BoardRows && column >= 0 && column < BoardColumns;
}
bool InLayer(int row, int column) {
  return row >= 0 && row < BoardRows && column >= 0 && column < BoardColumns;
}
}  // namespace

CellCode Cell(int row, int column) {
  return OnBoard(row, column) ? game.board[row + HiddenRows][column] : 0;
}

void SetCell(int row, int column, CellCode code) {
  if (OnBoard(row, column)) game.board[row + HiddenRows][column] = code;
}

CellCode FallingCell(int row, int column) {
  return InLayer(row, column) ? game.fallingLayer[row][column] : 0;
}

void SetFallingCell(int row, int column, CellCode code) {
  if (InLayer(row, column)) game.fallingLayer[row][column] = code;
}
