// SPDX-License-Identifier: MIT
// Shared helpers of the computer player's tests: jars written as rows of text,
// a lock played out by the real rules, and a whole game played alone by a
// computer on the real rules.
//
// A cell is a two-character token, as in the rules' tests: ".." is empty;
// otherwise a colour letter (b blue, r red, y yellow) and the kind: '<' left
// half, '>' right half, 'v' lower half, '^' upper half, 'o' single half, '*'
// germ. A row is eight tokens separated by blanks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "rules/jar.h"

using Rows = std::vector<std::string>;
using Cells = CellCode[BoardRows][BoardColumns];

// The frame the tests play in: the single player's jar at the 800 x 600
// layout, 60 frames a second, the full pace.
JarContext PlayContext();

// A view of a jar whose bottom rows are `rows`, with a fresh capsule at the
// spawn (top row, column 3, lying flat) of colours `left` and `right`.
VisibleJar ViewWithBottom(const Rows& rows, int32_t left, int32_t right);
// The jar's rows firstRow..12 as text.
Rows CellsText(const Cells& cells, int firstRow);

// What the real rules make of `placement` dropped straight down from `row`
// onto `cells` (its own cells there free) and locked where it comes to rest:
// the lock and its check pass, then the falling phase frame by frame in `at`,
// the layer starting at `fallVelocity`, until the next capsule comes.
struct RulesLock {
  Cells cells = {};  // the jar once the next capsule has come
  int32_t germsCleared = 0;
  int32_t runsCleared = 0;
  int32_t chainSteps = 0;  // check passes that cleared a run: the lock's, then one per landing
  bool settled = false;    // the falls ended and the next capsule came
};
RulesLock LockByTheRules(const Cells& cells, int32_t row, const Placement& placement,
                         const JarContext& at, float fallVelocity = 0.0f);
// The same for the jar whose bottom rows are `rows`, the capsule dropped from the top row.
RulesLock LockByTheRules(const Rows& rows, const Placement& placement);

// A real game of level `level` at `speed` (1..3) in `jar`, its germs and
// capsules drawn from `jarSeed` (a jar of fixed chance, as a match's).
void StartRealGame(Jar& jar, int32_t level, int32_t speed, uint32_t jarSeed);

// A player's key gate and its frames since it last ticked.
struct PlayerGate {
  bool closed = false;
  uint32_t frames = 0;
};
// One frame of a jar with `keys` held by its player: the player's gate ticks
// at 60 frames a second, then the jar's key handler, its update and its
// falling phase. Returns what the frame asked of the game.
JarEvents JarFrame(Jar& jar, const uint8_t keys[256], PlayerGate& gate);

// How a game played alone by a computer ended.
struct AloneResult {
  bool cleared = false;  // every germ of the level was destroyed
  bool lost = false;     // the jar was blocked
  int64_t frames = 0;
  int64_t presses = 0;                 // key presses the computer made
  std::vector<int64_t> keyDownFrames;  // each key going down, by the frame it went down in
  std::vector<int> keysPressed;        // each key going down, by its code
  std::string keyRecord;               // each frame's keys going down, for comparing two games
  int64_t asked = 0;  // frames that asked the game for a pause, a save or the frame counter
};
// Plays one level of the real game (its rules, its key handler and gate) with
// the computer at the keys until the level ends or `frameBudget` frames have
// run. The jar's germs and capsules come from `jarSeed`, the computer's
// choices from `computerSeed`.
AloneResult PlayAlone(ComputerStrength strength, int32_t level, int32_t speed, uint32_t jarSeed,
                      uint64_t computerSeed, int64_t frameBudget);
