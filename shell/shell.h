// SPDX-License-Identifier: MIT
// Application shell: start-up, the frame loop and the scene switch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/game_state.h"

// The words of the language the options choose (Automatic: the system's): the
// game's own table of that language (lang/LANGUAGE/local.ini of the game's
// folder), unless the player's local.ini in the working directory is one they
// edited, whose words then win.
void ReadTextTable();
// The language (LanguageEnglish or LanguageGerman) of the first locale name in
// the list that names one of the game's languages or C; English when none does.
int32_t LanguageOfLocales(const std::vector<std::string>& locales);
void ReadSettings();  // settings.cfg in the working directory

// The names the screens show for keys (key_names.cpp): a key of the keyboard or
// a pad button; a set of a pad's buttons joined by '/'; and a text whose
// {left}, {pad.turn} ... (every action, and {pad.move} for the pad's way to
// move) are filled in with the player's keys.
std::string KeyLabel(int code);
std::string PadLabel(uint16_t buttons);
std::string WithPlayersKeys(std::string_view text);

// False when the window, the surface or the keyboard cannot be made, or a title
// picture is missing: the program then ends at once.
bool StartUp();
int MainLoop();   // pumps events and runs frames until Shutdown; the exit code
void RunFrame();  // one frame: frame rate, SpeedClass, gate tick, scene dispatch
void Shutdown();
// A match of two computer players from `seed` (at level 5, speed 1), of the
// strengths given left and right, begun at once without the title and the
// menus; a headless one draws only its end and ends the run with the match.
void BeginComputerMatch(uint32_t seed, const int32_t strength[2], bool headless);
// The title's end: the game's pictures and sounds loaded, the menu next.
void EndTitleSequence();

// Called once, at the start of the first Shutdown, while the drawing surface
// still stands: the entry point writes what a recorded or played run asked for.
extern void (*atRunEnd)();  // forgets the sound, releases surface and keyboard, ends the loop

// Called after each frame the loop runs, once it is drawn and presented; the
// entry point measures the picture there when asked to log the frames.
extern void (*afterFrame)();

// The last game played (last_game.cpp). Each frame, after the scene's
// handlers: a game that began in this frame starts its recording (from its
// start, as a version 4 demo), one in play adds the frame, and one that ended
// or left keeps its result and becomes the last game. A replay is not recorded;
// it counts its frames down instead, and at its end says whether its result
// is the one its link claims.
void FollowGame(int32_t sceneBefore);
// Whether a last game is kept, and its link's payload (after '#').
bool HaveLastGame();
std::string LastGameLink();
// The address the page of links has, with '#' (empty for a build that names
// none: a link is then its payload after '#', which any copy of the page opens).
std::string LinkPage();
// A replay from here on: its frames come from the platform; `frames` of them,
// and then the result it reached is compared with `claimed`.
// `inSession`: the session goes on afterwards (the last game watched again),
// else the program ends with the replay's result page.
void BeginReplay(uint64_t frames, const GameResult& claimed, bool inSession);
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
