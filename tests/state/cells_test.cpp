// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "shell/game_state.h"

// The jar keeps a hidden row above row 0; everything beyond the jar reads empty
// and is never another array's memory.
TEST(BoardStorage, CellsBeyondTheJarReadEmptyAndIgnoreWrites) {
  game = GameState{};
  for (int column = 0; column < BoardColumns; ++column) {
    SetCell(-1, column, 6);
    SetCell(12, column, 12);
    SetFallingCell(12, column, 1);
  }
  EXPECT_EQ(Cell(-1, 0), 6);
  EXPECT_EQ(Cell(12, 7), 12);
  const int outside[][2] = {{13, 0}, {-2, 0}, {0, -1}, {0, 8}, {12, 8}, {14, 3}};
  for (const auto& cell : outside) {
    EXPECT_EQ(Cell(cell[0], cell[1]), 0) << cell[0] << "," << cell[1];
    EXPECT_EQ(FallingCell(cell[0], cell[1]), 0) << cell[0] << "," << cell[1];
    SetCell(cell[0], cell[1], 5);
    SetFallingCell(cell[0], cell[1], 5);
  }
  EXPECT_EQ(FallingCell(-1, 0), 0);
  EXPECT_EQ(Cell(0, 0), 0);  // the writes outside the jar landed nowhere
  EXPECT_EQ(FallingCell(0, 0), 0);
}
