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
