// SPDX-License-Identifier: MIT
// What the computer's two halves share: the capsule's poses at its row, and
// the ways between them that the rules allow (search.cpp), which both the
// search and the key driver follow.
#pragma once

#include <cstdint>

#include "computer/computer.h"

namespace computer {

// The jar with the hidden row above it, as the rules keep it: cell[0] is row -1.
struct Grid {
  int8_t cell[BoardRows + 1][BoardColumns];
  int8_t Get(int row, int column) const {
    return row >= -1 && row < BoardRows && column >= 0 && column < BoardColumns
               ? cell[row + 1][column]
               : 0;
  }
  void Set(int row, int column, int8_t code) { cell[row + 1][column] = code; }
};
// A view's cells as a grid: unknown codes read as empty, and every half without
// its partner as a single half (the rules' orphan rule), as a jar in play holds them.
Grid GridOf(const CellCode (&cells)[BoardRows][BoardColumns]);

// The capsule's orientation, colours and column at its row.
struct Pose {
  bool horizontal;
  int8_t column;
  int8_t first;   // left or upper half's colour
  int8_t second;  // right or lower half's colour
};

// The values of a jar that ends the round: its mouth blocked, or every germ gone.
// A placement valued at or under Death / 2 loses the round (at once or next).
constexpr int Death = -1000000;
constexpr int Cleared = 100000;

enum Move : int8_t { MoveNone = -1, MoveLeft, MoveRight, MoveTurn, MoveTurnBack, MoveCount };
constexpr int PoseKeys = 32;  // horizontal or not, halves swapped or not, eight columns

// Every pose reachable from `start` at `row` by moves and turns, with the
// presses each takes, the first move on the way there and the row the capsule
// has sunk to by then (it keeps sinking while the hands are busy; `timing` says
// how fast). A capsule overlaps the row below, as a sinking capsule does nearly
// always, unless it rests on a piece or the floor.
struct Reach {
  bool reached[PoseKeys];
  int8_t presses[PoseKeys];
  int8_t firstMove[PoseKeys];
  int8_t row[PoseKeys];
  Pose pose[PoseKeys];
};
void ReachFrom(const Grid& grid, int row, Pose start, const PressTiming& timing, Reach* reach);
// The index of `pose` into Reach, relative to the start's colours.
int PoseKey(Pose start, Pose pose);
// The capsule of a view as a pose of the search.
Pose PoseOfView(const VisibleJar& view);
// A capsule the rules could have: colours 1..3, inside the jar. Anything else is
// no capsule to the computer.
bool Valid(bool horizontal, int32_t column, int32_t first, int32_t second, int32_t row);
// A capsule resting on a piece or the floor does not overlap the row below.
bool Resting(const Grid& grid, int row, Pose pose);

}  // namespace computer
