// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "state/game_state.h"

// The jar keeps a hidden row above row 0; everything beyond the jar reads empty
// and is never another array's memory.
TEST(BoardStorage, CellsBeyondTheJarReadEmptyAndIgnoreWrites) {
  game = GameState{};
  for (int column = 0; column < BoardColumns; ++column) {
    SetCell(game.jar, -1, column, 6);
    SetCell(game.jar, 12, column, 12);
    SetFallingCell(game.jar, 12, column, 1);
  }
  EXPECT_EQ(Cell(game.jar, -1, 0), 6);
  EXPECT_EQ(Cell(game.jar, 12, 7), 12);
  const int outside[][2] = {{13, 0}, {-2, 0}, {0, -1}, {0, 8}, {12, 8}, {14, 3}};
  for (const auto& cell : outside) {
    EXPECT_EQ(Cell(game.jar, cell[0], cell[1]), 0) << cell[0] << "," << cell[1];
    EXPECT_EQ(FallingCell(game.jar, cell[0], cell[1]), 0) << cell[0] << "," << cell[1];
    SetCell(game.jar, cell[0], cell[1], 5);
    SetFallingCell(game.jar, cell[0], cell[1], 5);
  }
  EXPECT_EQ(FallingCell(game.jar, -1, 0), 0);
  EXPECT_EQ(Cell(game.jar, 0, 0), 0);  // the writes outside the jar landed nowhere
  EXPECT_EQ(FallingCell(game.jar, 0, 0), 0);
}
