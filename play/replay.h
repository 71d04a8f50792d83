// SPDX-License-Identifier: MIT
// A game's replay with the rules alone: a version 4 demo (a game from its
// start, as a link carries it) played frame by frame as the game plays it, and
// whether it reaches the result it claims. It trusts nothing the demo says of
// itself: a game starts at 0 points, and its time is what the replay measures.
#pragma once

#include <cstdint>
#include <string>

#include "demo/demo_file.h"
#include "play/game_start.h"
#include "play/play.h"
#include "play/play_state.h"

enum class ReplayVerdict : int32_t {
  Verified,     // the replay reached exactly what is claimed
  NotVerified,  // it reached something else, or the demo claims what no game has
  Unreadable,   // it is no game's demo: no start, or start lines or options the game has not
};

struct ReplayOutcome {
  ReplayVerdict verdict = ReplayVerdict::Unreadable;
  GameResult reached;  // what the replay reached by its last frame
  int64_t frames = 0;  // frames played
  std::string why;     // one line: why it is not verified, or unreadable
};

// Whether a game's start claims nothing its replay cannot check: it begins at
// 0 points, and its first tick lies where a recording puts it (in the second
// the demo's clock names, no later than its first frame). False, with one line
// in `why`, for a start that was edited.
bool StartHolds(const demo::Demo& demo, const GameStart& start, std::string* why);

// Replays `demo` and compares what it reaches with `claimed`.
ReplayOutcome ReplayGame(const demo::Demo& demo, const GameResult& claimed);

// A replay under way, frame by frame: the game in play, and the clock and the
// keyboard as its frames left them.
struct GameReplay {
  PlayState play;
  int64_t startupSeconds = 0;  // the demo's clock
  uint32_t startupTick = 0;
  TickWraps wraps;
  uint32_t tick = 0;  // ms tick of the last frame played
  PlayFrame frame;
  bool keyboardAcquired = true;  // the game began with the keyboard its player had
  bool left = false;             // a frame left the game for the menu
  int64_t frames = 0;            // frames played
};
// Begins the replay of `demo` at its start: Verified when it can begin;
// otherwise the verdict it gets, with one line in `why`.
ReplayVerdict StartReplay(const demo::Demo& demo, GameReplay* replay, std::string* why);
// Plays one frame of `run`, as the game plays it; false, playing nothing, once
// the game was left.
bool ReplayFrame(GameReplay& replay, const demo::Run& run);

// How long a watched replay goes on showing its game's end (the game-over or
// the level's picture) before its verdict, in the recording's milliseconds.
constexpr uint32_t EndShownMs = 2000;
// The frames of a game's recording that a watched replay plays: up to the
// frame in which its game was over for good (lost, or a day's jar's one level
// ended) and then EndShownMs of that end at most, or up to the frame that left
// the game; all of them for a game still in play at the recording's end, or
// one whose replay cannot begin. What the player did after the end (the wait
// on the game-over prompt) is not watched: it changes nothing the replay shows.
demo::Demo UpToItsEnd(const demo::Demo& recording);
