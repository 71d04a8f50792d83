// SPDX-License-Identifier: MIT
// The last game played, kept from its start as a version 4 demo, and replays.
#pragma once

#include <cstdint>
#include <string>

#include "demo/demo_file.h"
#include "play/game_start.h"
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
// and then the result it reached is compared with `claimed`. The one watching
// leaves it at any frame with Escape (the page's Back, a pad's B), or from its
// result page, to where the watching began:
// `inSession`: the session as it stood (the last game watched again), else
// the main menu (a link given at start; the game's pictures are loaded here).
// `startHolds`: its start claims nothing the replay cannot check (StartHolds);
// a replay whose start was edited is never verified.
void BeginReplay(uint64_t frames, const GameResult& claimed, bool inSession, bool startHolds);
// The replay of a game from its start given at start-up (a link, or a demo file
// of one game), whose frames `shown` (UpToItsEnd of `recording`) the platform
// plays from the next frame on: begun in this frame, for the main menu to come
// back to.
void BeginReplayAtStart(const demo::Demo& recording, const demo::Demo& shown,
                        const GameResult& claimed, const GameStart& start);
// At the start of each frame: once a replay has run all its frames, its page.
void ReplayFrameStart();
// Whether a replay is running or over, what its link claims, and whether the
// result it reached (game.result, or how the game stands) is that one.
bool Replaying();
GameResult ReplayClaimed();
bool ReplayVerified();
// The result the replay reached, as ReplayVerified compares it.
GameResult ReplayReached();
// The replay left (its page, or before its end): the session as it was before
// the watching, or the main menu after a link's replay.
void EndReplay();
// How the replay of a link given at start ended: false when it has not played
// to its end (it plays, or was left before); else the result it reached, the
// link's claim and whether they agree.
bool LinkReplayEnd(GameResult* reached, GameResult* claimed, bool* verified);
// The last game's result, and watching it again from the next frame on.
GameResult LastGameResult();
int32_t LastGameDay();  // the day of a last game that was today's jar, else -1
void WatchLastGame();
// The recording of a game still in play taken as the last game (a run that
// ends mid-game).
void FinishLastGame();
