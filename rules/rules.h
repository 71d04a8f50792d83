// SPDX-License-Identifier: MIT
// Game rules: cell codes, the capsule, the check pass, the falling phase,
// levels, modes and scoring. Free functions over the global `game`.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

// ---- Cell codes: each colour owns six codes, kinds 1..6 ----
enum CellKind : int32_t {
  KindLeftHalf = 1,   // horizontal capsule, partner to the right
  KindRightHalf = 2,  // horizontal capsule, partner to the left
  KindLowerHalf = 3,  // vertical capsule, partner above
  KindUpperHalf = 4,  // vertical capsule, partner below
  KindSingle = 5,     // a half whose partner is gone
  KindGerm = 6,
};
constexpr CellCode HighestCode = 18;  // yellow's germ; every code above it is unknown

int32_t CodeColour(CellCode code);   // 1..3 for codes 1..18
int32_t CodeKind(CellCode code);     // 1..6 for codes 1..18
bool IsGerm(CellCode code);          // a non-zero multiple of 6
bool IsCapsulePiece(CellCode code);  // non-zero and not a multiple of 6
CellCode CodeFor(int32_t colour, int32_t kind);
bool CodesMatch(CellCode a, CellCode b);  // both pieces, of one colour
// Where a capsule half's partner lies, one step away, and the kind it has there.
struct Partner {
  int rowStep;
  int columnStep;
  CellKind kind;
};
// False for a single half, a germ and an empty cell: they have no partner.
bool PartnerOf(CellCode code, Partner* partner);

// ---- Chance: the classic 15-bit C library generator ----
void SeedRandom(uint32_t seed);
int32_t Random();          // 0..32767
int64_t CurrentSeconds();  // wall-clock seconds, derived from the platform's clocks
void ReseedFromClock();    // SeedRandom(CurrentSeconds())

// ---- Pixels and rows ----
// The board row in which back-buffer height y lies (0 at the jar's top edge),
// cut toward zero: the one rule for the capsule's row and the falling layer's shift.
int32_t BoardRowAt(float y);

// ---- Capsule control ----
// The board row that a capsule whose top edge is at back-buffer height y lies in.
// A settling capsule is held one pixel lower (settleY), so from the last pixel of
// a row it lies in the next one.
int32_t CapsuleRowAt(int32_t y);
void SpawnCapsule();
bool LeftBlocked();
bool RightBlocked();
void TurnClockwise();
void TurnAnticlockwise();
void FindLandingRow();
void LockCapsule();
void GameInput();  // the key handler of the running game
// The capsule grows into the row below by more than 1.5 pixels plus one frame's fall.
bool ReachesIntoRowBelow();
// The capsule step of GameUpdate: FollowCapsuleRow is its landing search, new row and
// settle count; MoveCapsule is its sinking, settling or lock.
void FollowCapsuleRow();
void MoveCapsule();
void LockSequence();  // lock, check pass, orphan rule and lift: the falling phase begins

// Whether the capsule or the falling layer moves in this frame at the player's
// pace: in every frame at 100 %, in three of four at 75 %, and so on. Counts the
// frame; call it once for each frame that would move.
bool PaceStep();

// ---- Check pass and falling phase ----
bool ClearRowRun();
bool ClearColumnRun();
void ResolveRuns();  // ClearRowRun until false, then ClearColumnRun until false
void MarkSingles();
void LiftPieces();
void FallStep();  // one frame of the falling phase; draws the falling layer

// ---- Levels, modes and scoring ----
constexpr int FirstGermRow = 5;  // levels and the endless mode put germs in rows 5..12 only
void NewGame();
int32_t SeedGerms(int32_t n);
void BreakLinesOfThree();  // the third of three equal germs in a line takes the next colour
void AddEndlessGerms();
int32_t EndlessGermCount(int32_t capsules, int32_t destroyed);  // germs one spawn adds
void GameUpdate();
