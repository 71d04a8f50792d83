// SPDX-License-Identifier: MIT
// Game rules: cell codes, the capsule, the check pass, the falling phase,
// levels, modes and scoring. Free functions over the jar they are handed; what
// is not a jar's (the screen scale, SpeedClass, the pace) they read from `game`.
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
void SeedRandom(Jar& jar, uint32_t seed);
int32_t Random(Jar& jar);  // 0..32767
// One step of the generator on a state of its own (a match's columns): 0..32767.
int32_t NextRandom(uint32_t* state);
int64_t CurrentSeconds();  // wall-clock seconds, derived from the platform's clocks
// SeedRandom(jar, CurrentSeconds()), unless the jar is of fixed chance
void ReseedFromClock(Jar& jar);

// ---- Pixels and rows ----
// The board row in which back-buffer height y lies (0 at the jar's top edge),
// cut toward zero: the one rule for the capsule's row and the falling layer's shift.
int32_t BoardRowAt(float y);

// ---- Capsule control ----
// The board row that a capsule whose top edge is at back-buffer height y lies in.
// A settling capsule is held one pixel lower (settleY), so from the last pixel of
// a row it lies in the next one.
int32_t CapsuleRowAt(int32_t y);
void SpawnCapsule(Jar& jar);
bool LeftBlocked(const Jar& jar);
bool RightBlocked(const Jar& jar);
void TurnClockwise(Jar& jar);
void TurnAnticlockwise(Jar& jar);
void FindLandingRow(Jar& jar);
void LockCapsule(Jar& jar);
void GameInput();  // the key handler of the running game: polls the keys, then JarInput
// One frame's keys for a jar: `keys` is a table of the game's own keys (KeyCode)
// as one player holds them, `keyGate` that player's key gate and `gateFrames` its
// frames since it last ticked (a key that acts restarts them). Escape pauses,
// F5 saves the game and F shows the frame counter, as in the single-player game;
// a table without those keys leaves them alone.
void JarInput(Jar& jar, const uint8_t keys[256], bool& keyGate, uint32_t& gateFrames);
// The capsule grows into the row below by more than 1.5 pixels plus one frame's fall.
bool ReachesIntoRowBelow(const Jar& jar);
// The capsule step of GameUpdate: FollowCapsuleRow is its landing search, new row and
// settle count; MoveCapsule is its sinking, settling or lock.
void FollowCapsuleRow(Jar& jar);
void MoveCapsule(Jar& jar);
void LockSequence(Jar& jar);  // lock, check pass, orphan rule and lift: the falling phase begins

// Whether the capsule or the falling layer moves in this frame at the player's
// pace: in every frame at 100 %, in three of four at 75 %, and so on. Counts the
// frame; call it once for each frame that would move.
bool PaceStep(Jar& jar);

// ---- Check pass and falling phase ----
bool ClearRowRun(Jar& jar);
bool ClearColumnRun(Jar& jar);
void ResolveRuns(Jar& jar);  // ClearRowRun until false, then ClearColumnRun until false
void MarkSingles(Jar& jar);
void LiftPieces(Jar& jar);
// One frame of the falling phase: LandFallingPieces lands what has reached
// support and, once the layer is empty, spawns the next capsule; then
// SinkFallingLayer lowers the layer. The game screen draws the layer between the two.
void LandFallingPieces(Jar& jar);
void SinkFallingLayer(Jar& jar);
void FallStep(Jar& jar);  // both, undrawn

// ---- Levels, modes and scoring ----
constexpr int FirstGermRow = 5;  // levels and the endless mode put germs in rows 5..12 only
// A new game in the jar at its level and speed. It also sets up what the game
// screen shares (the big germs, pause off, the best score read, the game scene).
void NewGame(Jar& jar);
int32_t SeedGerms(Jar& jar, int32_t n);
void BreakLinesOfThree(Jar& jar);  // the third of three equal germs in a line takes the next colour
void AddEndlessGerms(Jar& jar);
int32_t EndlessGermCount(int32_t capsules, int32_t destroyed);  // germs one spawn adds
// The running game's update: the big germs' animation, then UpdateJar(game.jar).
void GameUpdate();
// One frame of a jar: the blocked spawn, the capsule's step, the vanishing of
// the big germ of a colour that is gone (paced by game.germPhase).
void UpdateJar(Jar& jar);
