// SPDX-License-Identifier: MIT
// Shared helpers of the computer player's tests: jars written as rows of text,
// and a whole game played alone by a computer on the real rules.
//
// A cell is a two-character token, as in the rules' tests: ".." is empty;
// otherwise a colour letter (b blue, r red, y yellow) and the kind: '<' left
// half, '>' right half, 'v' lower half, '^' upper half, 'o' single half, '*'
// germ. A row is eight tokens separated by blanks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "computer/computer.h"

using Rows = std::vector<std::string>;

// A view of a jar whose bottom rows are `rows`, with a fresh capsule at the
// spawn (top row, column 3, lying flat) of colours `left` and `right`.
VisibleJar ViewWithBottom(const Rows& rows, int32_t left, int32_t right);
// The jar's rows firstRow..12 as text.
Rows CellsText(const CellCode (&cells)[BoardRows][BoardColumns], int firstRow);

// What the real rules make of `placement` locked onto a jar whose bottom rows
// are `rows`, dropped from the top row: the jar once the falling phase is over
// (rows firstRow..12) and the germs it destroyed.
struct RulesLock {
  Rows cells;
  int32_t germsCleared = 0;
};
RulesLock LockByTheRules(const Rows& rows, const Placement& placement, int firstRow);

// A real game of level `level` at `speed` (1..3) in `jar`, headless, its germs
// and capsules drawn from `jarSeed` (a jar of fixed chance, as a match's).
void StartRealGame(Jar& jar, int32_t level, int32_t speed, uint32_t jarSeed);
// One frame at 60 frames a second of the frame loop's own: the clock, and the
// key gate's tick for the players whose gates are given.
void TickFrame(std::initializer_list<bool*> keyGates);
// One frame of a jar with `keys` held by its player, whose key gate is
// `keyGate`: the jar's key handler, its update and its falling phase.
void JarFrame(Jar& jar, const uint8_t keys[256], bool& keyGate);
// Both, for a game of one jar.
void RunGameFrame(Jar& jar, const uint8_t keys[256], bool& keyGate);

// How a game played alone by a computer ended.
struct AloneResult {
  bool cleared = false;  // every germ of the level was destroyed
  bool lost = false;     // the jar was blocked
  int64_t frames = 0;
  int64_t presses = 0;                 // key presses the computer made
  std::vector<int64_t> keyDownFrames;  // each key going down, by the frame it went down in
  std::string keyRecord;               // each frame's keys going down, for comparing two games
};
// Plays one level of the real game (its rules, its key handler and gate) with
// the computer at the keys, headless, until the level ends or `frameBudget`
// frames have run. The jar's germs and capsules come from `jarSeed`, the
// computer's choices from `computerSeed`.
AloneResult PlayAlone(ComputerStrength strength, int32_t level, int32_t speed, uint32_t jarSeed,
                      uint64_t computerSeed, int64_t frameBudget);
