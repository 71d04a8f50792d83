// SPDX-License-Identifier: MIT
// Game rules: cell codes, the capsule, the check pass, the falling phase,
// levels, modes and scoring. Free functions over the jar they are handed; what
// is not a jar's (the speed class, the pace, the jar's place in pixels, the
// clock) comes in a JarContext, and what they ask of the game (effects, a
// pause, a save) goes out in JarEvents.
#pragma once

#include <cstdint>

#include "rules/jar.h"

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

// Defined here, for the check pass asks them of every cell it scans.
// 1..3 for codes 1..18
inline int32_t CodeColour(CellCode code) {
  return 1 + (code - 1) / 6;
}
// 1..6 for codes 1..18
inline int32_t CodeKind(CellCode code) {
  return code - 6 * (CodeColour(code) - 1);
}
// A non-zero multiple of 6.
inline bool IsGerm(CellCode code) {
  return code != 0 && code % 6 == 0;
}
// Non-zero and not a multiple of 6.
inline bool IsCapsulePiece(CellCode code) {
  return code != 0 && code % 6 != 0;
}
inline CellCode CodeFor(int32_t colour, int32_t kind) {
  return 6 * (colour - 1) + kind;
}
// Both pieces, of one colour: a germ, a half and a single half of one colour
// all match each other.
inline bool CodesMatch(CellCode a, CellCode b) {
  return a != 0 && b != 0 && CodeColour(a) == CodeColour(b);
}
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
// SeedRandom(jar, seconds) with the frame's wall-clock seconds, unless the jar
// is of fixed chance.
void ReseedFromClock(Jar& jar, int64_t seconds);

// ---- Pixels and rows ----
// The board row in which back-buffer height y lies (0 at the jar's top edge),
// cut toward zero: the one rule for the capsule's row and the falling layer's shift.
int32_t BoardRowAt(float y, const JarContext& at);

// ---- Capsule control ----
// The board row that a capsule whose top edge is at back-buffer height y lies in.
// A settling capsule is held one pixel lower (settleY), so from the last pixel of
// a row it lies in the next one.
int32_t CapsuleRowAt(int32_t y, const JarContext& at);
void SpawnCapsule(Jar& jar, const JarContext& at);
bool LeftBlocked(const Jar& jar, const JarContext& at);
bool RightBlocked(const Jar& jar, const JarContext& at);
void TurnClockwise(Jar& jar, const JarContext& at);
void TurnAnticlockwise(Jar& jar, const JarContext& at);
void FindLandingRow(Jar& jar);
void LockCapsule(Jar& jar);
// One frame's keys for a jar: `keys` is a table of the game's own keys (KeyCode)
// as one player holds them, `keyGate` that player's key gate and `gateFrames` its
// frames since it last ticked (a key that acts restarts them). Escape asks for
// the pause, F5 for a save and F for the frame counter, as in the single-player
// game; a table without those keys leaves them alone.
void JarInput(Jar& jar, const uint8_t keys[256], bool& keyGate, uint32_t& gateFrames,
              const JarContext& at, JarEvents& events);
// A player's key gate opens again once it has been closed for three quarters
// of the frames of the last second (`frames` counts them, and restarts).
void TickKeyGate(bool& gate, uint32_t& frames, float framesPerSecond);
// The capsule grows into the row below by more than 1.5 pixels plus one frame's fall.
bool ReachesIntoRowBelow(const Jar& jar, const JarContext& at);
// The capsule step of UpdateJar: FollowCapsuleRow is its landing search, new row and
// settle count; MoveCapsule is its sinking, settling or lock.
void FollowCapsuleRow(Jar& jar, const JarContext& at);
void MoveCapsule(Jar& jar, const JarContext& at, JarEvents& events);
// Lock, check pass, orphan rule and lift: the falling phase begins.
void LockSequence(Jar& jar, const JarContext& at, JarEvents& events);

// Whether the capsule or the falling layer moves in this frame at the player's
// pace: in every frame at 100 %, in three of four at 75 %, and so on. Counts the
// frame; call it once for each frame that would move.
bool PaceStep(Jar& jar, int32_t pace);

// ---- Check pass and falling phase ----
bool ClearRowRun(Jar& jar, const JarContext& at, JarEvents& events);
bool ClearColumnRun(Jar& jar, const JarContext& at, JarEvents& events);
// ClearRowRun until false, then ClearColumnRun until false.
void ResolveRuns(Jar& jar, const JarContext& at, JarEvents& events);
// The orphan rule: a half whose partner is gone becomes a single half.
void MarkSingles(Jar& jar);
void LiftPieces(Jar& jar);
// Counts one cleared run of `colour` (1..3) into the chain, for a match's attacks.
void NoteChainRun(ChainRuns* chain, int32_t colour);
// One frame of the falling phase: LandFallingPieces lands what has reached
// support and, once the layer is empty, spawns the next capsule; then
// SinkFallingLayer lowers the layer. The game screen shows the layer as it is
// between the two.
void LandFallingPieces(Jar& jar, const JarContext& at, JarEvents& events);
void SinkFallingLayer(Jar& jar, const JarContext& at);
void FallStep(Jar& jar, const JarContext& at, JarEvents& events);  // both

// ---- Levels, modes and scoring ----
constexpr int FirstGermRow = 5;  // levels and the endless mode put germs in rows 5..12 only
// The values every new level starts from, none of them drawn by chance.
void StartLevelValues(Jar& jar);
// A new game in the jar at its level and speed: its germs, its capsule and the
// next one.
void NewGame(Jar& jar, const JarContext& at);
int32_t SeedGerms(Jar& jar, int32_t n, int64_t seconds);
void BreakLinesOfThree(Jar& jar);  // the third of three equal germs in a line takes the next colour
void AddEndlessGerms(Jar& jar, const JarContext& at);
int32_t EndlessGermCount(int32_t capsules, int32_t destroyed);  // germs one spawn adds
// One frame of a jar: the blocked spawn, the capsule's step, the vanishing of
// the big germ of a colour that is gone (paced by the big germs' picture cycle).
void UpdateJar(Jar& jar, const JarContext& at, JarEvents& events);
// A level whose germs are all gone ends, cleared; the fanfare sounds once.
void ClearedLevelRule(Jar& jar, JarEvents& events);

// ---- A loaded jar ----
// Brings every field of a jar that a damaged file can reach back into range,
// and restores what the rules take for granted (ValidateJar, validate_jar.cpp).
void ValidateJar(Jar& jar, const JarContext& at);

// ---- One frame of one jar ----
// What one frame of the single-player game does with its jar, in order: the
// keys (unless the level has ended: then its prompt has them), the update, the
// cleared-level rule, and, in a frame that is shown and in which no capsule is
// in play, the falling phase. The caller plays what `events` asks for; the
// frame's picture shows the jar as `shown` left it (the falls' layer where its
// pieces landed, before it sank, and the preview as it stood).
struct JarShown {
  bool fallsRan = false;       // the falling phase ran in this frame
  float fallY = 0.0f;          // where the layer was shown
  int32_t nextLeftColour = 0;  // the preview shown
  int32_t nextRightColour = 0;
};
// The falling phase of a shown frame: it runs unless the game is paused, the
// level has ended or a capsule is in play.
void ShownFalls(Jar& jar, bool paused, const JarContext& at, JarEvents& events, JarShown* shown);
