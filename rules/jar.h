// SPDX-License-Identifier: MIT
// One jar and its types: the record every rule acts on, what a jar's frame
// takes from outside it (JarContext) and what it hands back (JarEvents).
//
// The rules never reach past these: the caller says how fast the frame runs
// and where the jar stands in pixels, and it plays the effects, pauses, saves
// and shows the frame counter when a frame asks for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using CellCode = int32_t;  // 0 empty, 1..18 pieces (see rules/rules.h)

// Colours of germs and capsule halves; colour-indexed arrays use index colour - 1.
enum Colour : int32_t { Blue = 1, Red = 2, Yellow = 3 };

constexpr int BoardRows = 13;    // visible rows 0 (top) .. 12 (bottom)
constexpr int BoardColumns = 8;  // columns 0 (left wall) .. 7 (right wall)
constexpr int HiddenRows = 1;    // row -1 above the jar, stored as board[0]

// The level mode's levels 1..HighestLevel (the endless mode's is 0) and the speeds.
constexpr int32_t HighestLevel = 15;
constexpr int32_t HighestSpeed = 3;

// A new capsule lies across the two spawn columns of the top row.
constexpr int SpawnColumn = 3;  // its left half; its right half is in SpawnColumn + 1

// The score and the endless mode's count of destroyed germs stop here instead of
// wrapping round to a negative number in a game that goes on for ever.
constexpr int32_t HighestCount = 999999999;

// The piece under the player's control until it locks.
struct Capsule {
  bool horizontal = false;  // halves side by side, else one above the other
  int32_t column = 0;       // horizontal: left half's column 0..6; vertical: 0..7
  int32_t row = 0;          // row of the lower (or both) cells, from y each update
  int32_t y = 0;            // back-buffer pixels: top edge of the lower cells
  int32_t leftColour = 0;   // 1..3 while horizontal
  int32_t rightColour = 0;  // 1..3 while horizontal
  int32_t upperColour = 0;  // 1..3 while vertical, else 0
  int32_t lowerColour = 0;  // 1..3 while vertical, else 0
  bool operator==(const Capsule&) const = default;
};

// What one chain (a capsule's lock and every fall it sets off) cleared, for a
// match's attacks: how many runs, and the colours of the first four, in order.
constexpr int32_t MostAttackHalves = 4;
struct ChainRuns {
  int32_t runs = 0;
  int32_t colours[MostAttackHalves] = {};
  bool operator==(const ChainRuns&) const = default;
};

// One jar and everything the rules keep for it: its cells, the capsule in play
// and the next one, the falling layer, its counts, score and speed, and its own
// random generator. Plain data: a jar begins at zero, with the menu's first
// level and speed and the fast drop's factor (a constant of the game), and a
// new game or round gives it the rest.
struct Jar {
  CellCode board[BoardRows + HiddenRows][BoardColumns] = {};  // rows -1..12; use Cell()
  CellCode fallingLayer[BoardRows][BoardColumns] = {};        // pieces falling after a lock
  Capsule capsule;
  int32_t nextLeftColour = 0;       // 1..3, preview of the next capsule's left half
  int32_t nextRightColour = 0;      // 1..3, its right half
  bool capsuleActive = false;       // a capsule is in play (false in the falling phase)
  int32_t landingRow = 0;           // first occupied row at or below the capsule; 13 = floor
  bool settling = false;            // the capsule rests above landingRow, waiting to lock
  int32_t settleCounter = 0;        // updates counted while settling
  float settleY = 0.0f;             // back-buffer pixels at which a settling capsule is held
  int32_t fastDrop = 0;             // 1 in a frame in which Down is held
  int32_t fastDropFactor = 5;       // multiplier of the fast-drop step, always 5
  int32_t level = 1;                // 1..15 level mode, 0 endless mode; the menu's first
  int32_t speed = 1;                // 1..3; the menu's first
  int32_t score = 0;                // points of the running game, 0..HighestCount
  int32_t germsLeft = 0;            // level mode: germs in the jar; endless: germs destroyed
  bool germColourPresent[3] = {};   // by colour: germs seen by the last pass
  int32_t colourGoneStage[3] = {};  // -1 present; 0, 1, 2 big germ vanishing
  float fallY = 0.0f;               // back-buffer pixels of the falling layer's row 0
  int32_t fallShift = 0;            // whole rows the falling layer has descended
  float fallVelocity = 0.0f;        // pixels the falling layer descends next frame
  bool runCleared = false;          // a run was cleared since the falling phase reset it
  int32_t capsulesSinceClear = 0;
  bool levelEnded = false;      // the level ended, won or lost
  bool levelCleared = false;    // it ended because its germs were all destroyed
  bool gameOver = false;        // the game is lost
  bool victoryPending = false;  // the level-cleared effect has not played yet
  int32_t paceCredit = 0;       // percent: the capsule or the pieces move once it reaches 100
  uint32_t randomState = 0;     // state of the jar's random generator
  // The jar draws one sequence from its seed, never reseeded from the clock.
  bool fixedChance = false;
  ChainRuns chain;  // the runs cleared since the last lock
};

// A cell of the jar, rows -1..12. Rows outside that range and columns outside
// 0..7 read as empty; writes there are dropped. The readers are inline: the
// rules read the jar many times a frame.
inline CellCode Cell(const Jar& jar, int row, int column) {
  return row >= -HiddenRows && row < BoardRows && column >= 0 && column < BoardColumns
             ? jar.board[row + HiddenRows][column]
             : 0;
}
void SetCell(Jar& jar, int row, int column, CellCode code);
// A cell of the falling layer, rows 0..12; outside reads empty, writes are dropped.
inline CellCode FallingCell(const Jar& jar, int row, int column) {
  return row >= 0 && row < BoardRows && column >= 0 && column < BoardColumns
             ? jar.fallingLayer[row][column]
             : 0;
}
void SetFallingCell(Jar& jar, int row, int column, CellCode code);

// What a jar's frame takes from outside: how fast the frame runs, the player's
// pace, where the jar stands in the back buffer's pixels (the capsule and the
// falling layer move in them), the wall clock the generator reseeds from and
// the big germs' picture cycle, which times a vanishing germ.
struct JarContext {
  float speedClass = 1.0f;       // factor on every per-frame motion: 1, 2 or 3
  int32_t pace = 100;            // percent: 100, 75, 50, 25
  float boardTop = 63.16f;       // pixels, y of the jar's top edge
  float cellHeight = 40.32f;     // pixels, one board cell
  float sy = 1.0f;               // pixels per layout unit, y
  int64_t seconds = 0;           // wall-clock seconds of the frame
  float germPhase = 1.0f;        // 1.0 .. 4.0
  float framesPerSecond = 0.0f;  // frames of the last second, which the key gate's tick follows
};

// The nine effects a game plays.
enum EffectId : int {
  EffectMenu,
  EffectMove,
  EffectDie,
  EffectFail,
  EffectSave,
  EffectVictory,
  EffectGameOver,
  EffectSovp,
  EffectGermDie,
  EffectCount
};

// What the rules ask of their caller, in the order they asked: effects to
// play, and the pause, the save and the frame counter a player's keys ask for.
// A frame can ask for no more effects than the jar has pieces to land and runs
// to clear, well under MostJarEffects.
constexpr int MostJarEffects = 256;
struct JarEvents {
  int32_t count = 0;
  std::array<uint8_t, MostJarEffects> effects{};  // EffectId, in order
  bool pauseAsked = false;                        // Escape: the pause menu, its first row chosen
  bool saveAsked = false;         // F5: the single-player game saved as it now stands
  bool frameRateToggled = false;  // F: the frame counter shown or hidden
  void Play(EffectId id) {
    if (count < MostJarEffects)
      effects[static_cast<size_t>(count++)] = static_cast<uint8_t>(id);
  }
};
