// SPDX-License-Identifier: MIT
// The last game played, kept from its start as a version 4 demo, and replays.
#pragma once

#include <cstdint>
#include <string>

#include "state/game_state.h"

// Each frame, after the scene's
// handlers: a game that began in this frame starts its recording (from its
// start, as a version 4 demo), one in play adds the frame, and one that ended
// or left keeps its result and becomes the last game. A replay is not recorded;
// it counts its frames down instead, and at its end says whether its result
// is the one its link claims.
void FollowGame(int32_t sceneBefore);
// Whether a last game is kept, and its link's payload (after '#').
bool HaveLastGame();
std::string LastGameLink();
// The address of the page that opens links, with '#': the build's homepage,
// else the game's own page.
std::string LinkPage();
// A replay from here on: its frames come from the platform; `frames` of them,
// and then the result it reached is compared with `claimed`.
// `inSession`: the session goes on afterwards (the last game watched again),
// else the program ends with the replay's result page.
// `startHolds`: its start claims nothing the replay cannot check (StartHolds);
// a replay whose start was edited is never verified.
void BeginReplay(uint64_t frames, const GameResult& claimed, bool inSession, bool startHolds);
// At the start of each frame: once a replay has run all its frames, its page.
void ReplayFrameStart();
// Whether a replay is running or over, what its link claims, and whether the
// result it reached (game.result, or how the game stands) is that one.
bool Replaying();
GameResult ReplayClaimed();
bool ReplayVerified();
// The result the replay reached, as ReplayVerified compares it.
GameResult ReplayReached();
// The replay's page left: the session as it was before the watching, or the
// end of the program after a link's replay.
void EndReplay();
// The last game's result, and watching it again from the next frame on.
GameResult LastGameResult();
int32_t LastGameDay();  // the day of a last game that was today's jar, else -1
void WatchLastGame();
// The recording of a game still in play taken as the last game (a run that
// ends mid-game).
void FinishLastGame();
