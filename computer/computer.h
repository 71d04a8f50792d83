// SPDX-License-Identifier: MIT
// The computer player: it looks at a jar as a player sees it, decides where
// each capsule goes, and presses the game's own keys to bring it there.
//
// How a match uses it, once per jar played by the computer:
//
//   ComputerPlayer player = StartComputer(ComputerMedium, seed);
//   in every frame in which the jar's key handler runs (not while paused):
//     VisibleJar view = ViewOfJar(jar);   // what its player sees (jar_view.h)
//     uint8_t keys[256];
//     ComputerKeys(player, view, keys);
//     JarInput(jar, keys, gate, gateFrames, at, events);  // as a person's keys
//
// Give each computer of a match its own seed (the match's seed and the player's
// number, say): two computers of one strength and one seed on equal jars would
// press alike.
//
// The computer never touches the jar: everything it does reaches the game as
// keys held in a frame (KeyLeft, KeyRight, KeySpace, KeyUp, KeyDown), so the key
// gate, the pause and a demo treat it as they treat a person. Its choices and
// its blunders come from its own generator, seeded from the match's seed, so the
// same seed and the same jar give the same presses every time.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/jar.h"  // CellCode, BoardRows, BoardColumns

enum ComputerStrength : int32_t {
  ComputerEasy = 0,    // a few presses a second, a short view, frequent blunders
  ComputerMedium = 1,  // a person's pace, a full view of the jar, rare blunders
  ComputerHard = 2,    // fast, no blunders, and it plans with the preview too
  ComputerStrengthCount
};

// Everything a player sees of a jar: the cells, the capsule in play and the
// preview. Nothing of the rules' inner counts, nor the jar's random generator.
struct VisibleJar {
  CellCode cells[BoardRows][BoardColumns] = {};  // rows 0 (top) .. 12, cell codes as the jar's
  bool capsuleActive = false;                    // a capsule is in play (false while pieces fall)
  bool horizontal = true;                        // the capsule's halves side by side
  int32_t column = SpawnColumn;  // horizontal: left half's column 0..6; vertical: 0..7
  int32_t row = 0;               // row of the lower (or both) halves, 0..12
  int32_t y = 0;                 // back-buffer pixels of the capsule's top edge; grows as it sinks
  int32_t firstColour = 1;       // 1..3: left half (horizontal) or upper half (vertical)
  int32_t secondColour = 1;      // 1..3: right half or lower half
  int32_t nextLeftColour = 1;    // 1..3, the preview
  int32_t nextRightColour = 1;
};

// Where a capsule is to lock: its orientation, colours and column. The capsule
// is brought there at its own row and then dropped straight down.
struct Placement {
  bool horizontal = true;
  int32_t column = SpawnColumn;  // horizontal: left half's column; vertical: the column
  int32_t firstColour = 1;       // left or upper half
  int32_t secondColour = 1;      // right or lower half
  int32_t presses = 0;           // moves and turns that bring the capsule there
  int32_t value = 0;             // the search's score; higher is better
  bool operator==(const Placement& other) const {
    return horizontal == other.horizontal && column == other.column &&
           firstColour == other.firstColour && secondColour == other.secondColour;
  }
};

// How slow the hands are beside the capsule's fall, in whole frames (so the
// search is the same on every machine): before the first press, between two
// presses, and in each row of the fall. Rows of 0 frames: hands quicker than
// the fall.
struct PressTiming {
  int32_t framesBeforeFirstPress = 0;
  int32_t framesPerPress = 0;
  int32_t framesPerRow = 0;
};

// Every placement the capsule of `view` can reach from where it is (walls and
// pieces in the way respected, as the rules move and turn it, while it sinks at
// `timing`), each scored by locking it on a copy of the cells and letting runs
// clear and pieces fall; best first. Empty when no capsule is in play. Pure:
// reads nothing but its arguments.
std::vector<Placement> RankPlacements(const VisibleJar& view, ComputerStrength strength,
                                      const PressTiming& timing = {});
// The best of them; the capsule where it is when none can be reached.
Placement ChoosePlacement(const VisibleJar& view, ComputerStrength strength,
                          const PressTiming& timing = {});

// What a locked capsule does to the jar, as the search foresees it.
struct LockOutcome {
  CellCode cells[BoardRows][BoardColumns] = {};  // the jar once every piece has come to rest
  int32_t germsCleared = 0;
  int32_t runsCleared = 0;  // runs of the lock and of every fall it set off
  int32_t chainSteps = 0;   // check passes that cleared something: 1 for the lock alone
};
// Locks `placement` dropped straight down from `row` onto `cells` and plays out
// its clears and falls. Pure.
LockOutcome SimulateLock(const CellCode (&cells)[BoardRows][BoardColumns], int32_t row,
                         const Placement& placement);

// The computer's own generator (SplitMix64), never the jar's.
struct ComputerRandom {
  uint64_t state = 0;
};
uint32_t NextComputerRandom(ComputerRandom& random);

// The key-pressing player: plain data, one per jar it plays.
struct ComputerPlayer {
  ComputerStrength strength = ComputerMedium;
  ComputerRandom random;
  // The capsule being played: its target, and how the driver stands with it.
  bool sawCapsule = false;  // the previous frame's view had a capsule in play
  int32_t lastY = 0;        // that capsule's y; a new capsule starts higher
  Placement target;
  bool dropping = false;   // at the target: Down is held until the capsule locks
  int32_t heldKey = 0;     // KeyCode held by the press in progress, 0 for none
  int32_t holdFrames = 0;  // frames the press is still held
  int32_t waitFrames = 0;  // frames of thinking or of keys let go before the next press
  int64_t presses = 0;     // key presses made so far (a held key counts once)
  // How fast the capsule sinks, as watched: frames it spent in its last row.
  int32_t lastRow = 0;
  int32_t framesInRow = 0;
  int32_t framesPerRow = 13;  // until seen, as fast as the fastest speed
};

ComputerPlayer StartComputer(ComputerStrength strength, uint64_t seed);
// One frame: fills `keys` (the game's own key codes, 0x80 for held, 0 for up)
// with what the computer holds in this frame, from what it sees in `view`.
void ComputerKeys(ComputerPlayer& player, const VisibleJar& view, uint8_t keys[256]);
