#include <gtest/gtest.h>

#include "persistence/persistence.h"
#include "shell/game_state.h"

namespace {

// Unknown codes become empty, and a half without its partner stands alone.
TEST(ValidateGameState, MendsUnknownCodesAndLonelyHalves) {
  game = GameState{};
  game.capsuleActive = false;
  game.fallY = game.scale.boardTop;
  struct Case {
    int row, column;
    CellCode before, after;
  };
  const Case board[] = {
      {5, 2, 1, 5},                   // left half, nothing to its right
      {6, 2, 7, 7},                   // left half ...
      {6, 3, 8, 8},                   // ... with its right half
      {7, 0, 2, 5},                   // right half against the wall
      {0, 4, 3, 5},                   // lower half in the top row
      {12, 6, 16, 17},                // upper half on the floor
      {8, 5, 1, 5},                   // left half beside a germ
      {8, 6, 6, 6},    {9, 1, 4, 4},  // upper half ...
      {10, 1, 3, 3},                  // ... over its lower half
      {10, 4, 10, 11},                // upper half over another upper half
      {11, 4, 10, 11},                // upper half over the floor's empty cell
      {11, 7, 19, 0},  {11, 6, -4, 0},
  };
  const Case layer[] = {
      {2, 2, 13, 13}, {2, 3, 14, 14}, {4, 4, 9, 11}, {5, 5, 2, 5}, {1, 1, 1000, 0},
  };
  for (const Case& c : board) SetCell(c.row, c.column, c.before);
  for (const Case& c : layer) SetFallingCell(c.row, c.column, c.before);
  ValidateGameState();
  for (const Case& c : board)
    EXPECT_EQ(Cell(c.row, c.column), c.after) << "board " << c.row << "," << c.column;
  for (const Case& c : layer)
    EXPECT_EQ(FallingCell(c.row, c.column), c.after) << "layer " << c.row << "," << c.column;
}

TEST(ValidateGameState, BringsTheCapsuleBackIntoTheJar) {
  game = GameState{};
  game.capsuleActive = true;
  game.capsule.horizontal = true;
  game.capsule.column = 7;
  game.capsule.leftColour = 0;
  game.capsule.rightColour = 4;
  game.capsule.upperColour = 2;  // left over from an earlier turn: kept
  game.capsule.y = -500;
  game.nextLeftColour = -1;
  game.nextRightColour = 12;
  game.fallY = 1e30f;
  SetFallingCell(3, 3, 6);
  ValidateGameState();
  EXPECT_EQ(game.capsule.column, 6);
  EXPECT_EQ(game.capsule.leftColour, 1);
  EXPECT_EQ(game.capsule.rightColour, 3);
  EXPECT_EQ(game.capsule.upperColour, 2);
  EXPECT_EQ(game.capsule.y, 63);
  EXPECT_EQ(game.nextLeftColour, 1);
  EXPECT_EQ(game.nextRightColour, 3);
  EXPECT_EQ(FallingCell(3, 3), 0);  // no falling layer beside a capsule in play
  EXPECT_LE(game.fallY, 63.16f + 14 * 40.32f);

  // Standing in row 8: the row follows y at once, for the first frame's keys.
  game.capsule.horizontal = false;
  game.capsule.column = 5;
  game.capsule.y = 400;
  ValidateGameState();
  EXPECT_EQ(game.capsule.row, 8);
  EXPECT_EQ(game.capsule.y, 400);

  // Lodged inside the pieces: back where capsules enter.
  SetCell(7, 5, 12);
  ValidateGameState();
  EXPECT_EQ(game.capsule.column, 3);
  EXPECT_EQ(game.capsule.y, 63);
  EXPECT_EQ(game.capsule.upperColour, 2);
  EXPECT_EQ(game.capsule.lowerColour, 1);  // was 0, the standing pair must be coloured
}

// A piece of the falling layer may stand anywhere over row 12 when the game is
// saved; it lands there in the next frame. Deeper, it is raised.
TEST(ValidateGameState, FallingLayerKeepsItsLastRowAndIsRaisedFromBelow) {
  for (float savedFallY : {553.16f, 587.0f, 5000.0f}) {
    game = GameState{};
    game.capsuleActive = false;
    SetFallingCell(0, 4, 11);
    game.fallY = savedFallY;
    ValidateGameState();
    const int shift = static_cast<int>((game.fallY - 63.16f) / 40.32f);
    if (savedFallY < 587.3f) {
      EXPECT_EQ(game.fallY, savedFallY);
    } else {
      EXPECT_EQ(shift, 12) << savedFallY;
      EXPECT_GT(game.fallY, 587.0f);
    }
    EXPECT_EQ(FallingCell(0, 4), 11);
  }
}

}  // namespace
