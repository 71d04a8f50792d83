// SPDX-License-Identifier: MIT
// One game in play, as the rules run it without a screen: the frame clock, the
// keys as the bindings give them, the player's options as text, and the
// single-player game's frame, step by step in the order the game takes them.
// Every function acts on the PlayState it is handed; what comes from outside
// (the clock, where the jar stands in pixels, the keyboard's state) is handed
// in, and what the game must do beyond the play (effects, a save, the best
// score, leaving for the menu) is handed back in PlayEvents.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "play/game_start.h"
#include "play/play_state.h"
#include "rules/jar.h"

// ---- The frame clock (frame_clock.cpp) ----
// A frame-rate window closes once more than this many milliseconds have passed.
constexpr int32_t FrameRateWindowMs = 1000;
// The factor on every per-frame motion, from the frames counted in the last second.
float SpeedClassFor(float framesPerSecond);
// The start of every frame: the frame counted, the frame-rate window closed
// after more than a second (the tick `now` wraps after 49 days; the signed
// difference stays right across the wrap), the key gate's tick and SpeedClass.
void TickFrameClock(PlayState& play, uint32_t now);

// The wall clock's seconds from the start-up clock and the 32-bit millisecond
// tick, which wraps after 49.7 days: every frame reads it, so no wrap goes
// uncounted (a tick read at least once every 24 days).
struct TickWraps {
  uint32_t lastElapsed = 0;  // ms since start-up, modulo 2^32, at the last reading
  int64_t wraps = 0;
};
int64_t SecondsAt(TickWraps& wraps, int64_t startupSeconds, uint32_t startupTick, uint32_t tick);

// What a frame of play takes from outside: the wall clock and where the
// single-player jar stands in the back buffer's pixels.
struct PlayFrame {
  int64_t seconds = 0;        // wall-clock seconds of the frame
  float boardTop = 63.16f;    // pixels, y of the jar's top edge
  float cellHeight = 40.32f;  // pixels, one board cell
  float sy = 1.0f;            // pixels per layout unit, y
};
// The jar's place on a back buffer of `height` pixels, as the screen scale puts it.
PlayFrame FrameOnScreen(int height, int64_t seconds);
// The rules' context of a frame of play.
JarContext ContextOf(const PlayState& play, const PlayFrame& frame);

// ---- The keys (keys.cpp) ----
// The pad's buttons of this frame noted (for a first press), then the game's
// own keys (KeyState) filled from the machine's (heldKeys) by the bindings.
void NotePadButtons(PlayState& play);
void MapKeys(PlayState& play);
// A match player's keys of the game's own by their bindings: the keyboard's, and
// the first pad's (side 0) or the second pad's (side 1).
void MapMatchKeys(const PlayState& play, const KeyBindings& keys, int side, uint8_t actions[256]);
bool IsPadButton(int code);
// Whether a table of the machine's keys holds `action` by `keys`: its key of
// the keyboard, its touch control, or its buttons on either pad.
bool ActionHeldIn(const uint8_t machineKeys[256], const KeyBindings& keys, int32_t action);
// The other action that already has `code` (a key, or a pad button), or -1.
int32_t ActionHolding(const KeyBindings& keys, int32_t action, int code);
// Whether the Keys page may give `code` to an action: a pad's button for the
// pad's column, otherwise a key of the keyboard other than Escape and F.
bool KeyCanBeTaken(int code, bool pad);
// The key gate over the game's own keys: a gated key acts only while the gate
// is clear, and acting closes it; it opens once none of the keys is held.
bool KeyHeld(const PlayState& play, int code);
bool GateClear(const PlayState& play);
void ActOnGatedKey(PlayState& play);
void ReleaseGateUnlessDown(PlayState& play, std::initializer_list<int> releaseKeys);

// ---- The player's options as text (options_text.cpp) ----
std::string OptionsText(const PlayerOptions& options);
// Only the lines of OptionsText that differ from the defaults'.
std::string ChangedOptionsText(const PlayerOptions& options);
// Reads options.cfg's text; a damaged one gives the defaults, false and one line
// in `error` naming what is wrong.
bool ParseOptionsText(const std::string& text, PlayerOptions* options, std::string* error);
// The online options' lines ("online = on", "server = URL", "name = NAME"), and
// those lines read from a whole options text: a value that does not hold leaves
// that option at its default.
std::string OnlineOptionsText(const OnlineOptions& online);
OnlineOptions ParseOnlineOptions(const std::string& text);
// A name the day's ranking can show: 1 to 16 of the letters A-Z and a-z, the
// digits, the space, '-', '_' and '.', neither beginning nor ending with a space.
bool PlayerNameHolds(std::string_view name);

// ---- The single-player game (single_player.cpp) ----
// How a step leaves the game, for the game to carry out in its menus.
enum class PlayExit : int32_t {
  Stays,     // the game goes on
  Quit,      // the pause menu's quit: to the menu, no best score written
  GameOver,  // the lost game's prompt answered: a beaten best score is written
  DailyEnd,  // a day's jar's prompt answered, or the jar given up: its result page
};
struct PlayEvents {
  JarEvents jar;                 // effects in order, and the save asked for
  bool bestScoreWanted = false;  // a new level began: the mode's best score is read
  PlayExit exit = PlayExit::Stays;
};
// The pause menu's rows. Every game's are Resume, Save and Give up, but a
// day's jar's (daily.saveRow clear), which has no Save: its second row gives up.
enum class PauseRow : int32_t { Resume, Save, GiveUp };
bool PauseOffersSave(const PlayState& play);
int32_t PauseRowCount(const PlayState& play);
PauseRow PauseRowAt(const PlayState& play, int32_t row);  // row: 0 .. PauseRowCount - 1
// The pause and the frame counter a rules call asked for, made the game's.
void TakeJarAsks(PlayState& play, const JarEvents& events);
// A new level or game in the jar at its level and speed: the jar dealt, the big
// germs, the frame rate and the pause as a new game has them.
void StartLevel(PlayState& play, const PlayFrame& frame, PlayEvents& events);
// A new game chosen in the menus, at the jar's level and speed. It starts at
// 0 points: the frame whose Return left a lost game still updates its jar
// after the score went, and a capsule still in play that locks there and
// clears a run scores again.
void StartNewGame(PlayState& play, const PlayFrame& frame, PlayEvents& events);
// Today's jar of `day`: a level-mode game dealt from the date alone.
void StartDailyGame(PlayState& play, const PlayFrame& frame, int32_t day, bool practice,
                    PlayEvents& events);
// The game scene's steps, each after the keys were read: the pause menu, the
// end-of-level prompt, the running game's keys (`focusLost`: the keyboard's
// read failed because another window has it), the update, the cleared-level
// rule, and the falling phase of a shown frame.
void PauseStep(PlayState& play, PlayEvents& events);
void EndOfLevelStep(PlayState& play, const PlayFrame& frame, PlayEvents& events);
void InputStep(PlayState& play, const PlayFrame& frame, bool focusLost, PlayEvents& events);
void UpdateStep(PlayState& play, const PlayFrame& frame, PlayEvents& events);
void ClearedStep(PlayState& play, PlayEvents& events);
void FallsStep(PlayState& play, const PlayFrame& frame, PlayEvents& events);
// The game scene's handlers, run in a frame in the order the game takes them
// (RunGameScene): the pause menu's, or the level's end's or the keys', then
// the update and the cleared-level rule, then the frame's picture.
struct GameSceneSteps {
  std::function<void()> pause;
  std::function<void()> endOfLevel;  // the level's end and its prompt
  std::function<void()> gameInput;
  std::function<void()> gameUpdate;
  std::function<void()> levelCleared;
  std::function<void()> show;  // the falling phase of a shown frame, and the picture
};
// One frame of the game scene, with the handlers of the scene as it stood when
// the frame began: a step that pauses the game or leaves it steers the next
// frame, not this one.
void RunGameScene(const PlayState& play, const GameSceneSteps& steps);

// After each frame of a game: a level that ended notes the game's result, once;
// a level under way clears the note. `now` is the frame's tick.
void FollowResult(PlayState& play, uint32_t now);
// The result of the game in play: as its last level ended, or, while one is
// under way, not cleared after the time it has run.
GameResult ResultSoFar(const PlayState& play, uint32_t now);
// The game's result noted at the frame `now` (its level ended, or it was left).
void NoteResult(PlayState& play, uint32_t now);
// A game begun at its start, as it began: the jar dealt again from the same
// chance and the frame's state put back. A game starts at 0 points, whatever
// the start says.
void BeginPlayAt(PlayState& play, const GameStart& start, const PlayFrame& frame,
                 PlayEvents& events);
