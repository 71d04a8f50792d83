// SPDX-License-Identifier: MIT
// Menus and screens: the title sequence, the main menu, the pause menu, the
// end-of-level flow and the closing screen.
#pragma once

#include <cstdint>
#include <string>

#include "play/play.h"
#include "state/game_state.h"

// Title sequence.
void TitleStep();
void DrawTitle();
// The title's end: the game's pictures and sounds loaded, the menu next.
void EndTitleSequence();

// The menu's pages (game.menuPage): the main page, the new-game options and the
// information page, then the pages beyond the More page.
enum MenuPage : int32_t {
  MainPage = 0,
  NewGamePage = 1,
  InformationPage = 2,
  MorePage = 3,
  OptionsPage = 4,
  KeysPage = 5,
  MatchSetupPage = 6,   // a match's levels, speeds and the computer's strength
  DailyPage = 7,        // the end of today's jar: its result and the way to share it
  LastGamePage = 8,     // the last game: watch it again, share it
  ReplayPage = 9,       // a replay's end: the result it reached beside the one claimed
  DailyStartPage = 10,  // before the day's first game: that it counts
  RankingPage = 11,     // today's ranking: its first places and the player's own
};
static_assert(DailyStartPage < MenuPages,
              "a game's start names every page a game can be chosen on");

// A gated key of the menu's pages acts only while the gate is clear; acting
// closes the gate and clicks.
bool MenuKeyActs(bool down);

// Main menu.
void MainPageHandler();
void OptionsPageHandler();
void DrawMenu();

// The More page and the pages it leads to (more_pages.cpp, keys_page.cpp).
void MorePagesHandler();
bool DrawMorePages();  // false when the page is not one of them
void KeysPageHandler();
void DrawKeysPage();

// Pause, level end and closing.
void PauseHandler();
void EndOfLevelHandler();  // also the information page's handler
void DrawClosingScreen();
// A new single-player game in game.jar at its level and speed: the jar dealt,
// the big germs, the frame rate and the pause as a new game has them, the
// mode's best score read, the game scene.
void NewSinglePlayerGame();
// The same for a game the player chose in the menus, which starts at 0 points
// (StartNewGame).
void NewChosenGame();
// The game scene's handlers: the running game's keys (polled, then JarInput
// on game.jar), its update (the big germs' animation, then UpdateJar) and the
// cleared-level rule; each plays what its rules asked for (ActOnJarEvents).
void GameInput();
void GameUpdate();
void LevelClearedRule();
// Plays the effects a rules call asked for and saves the game when it asked.
void ActOnJarEvents(const JarEvents& events);
// The same for a step of play, then reads the best score of a new level and
// carries out how the step left the game.
void ActOnPlayEvents(const PlayEvents& events);

// The match (match_pages.cpp): its set-up page, reached from the More page,
// and the match scene's handler (the computer's side is match/computer_side.cpp).
void OpenMatchSetup(bool againstComputer);
void MatchSetupHandler();
void DrawMatchSetupPage();
void MatchSceneHandler();
// Today's jar, the last game and replays (daily_pages.cpp).
// The day's jar: a level-mode game dealt from the date alone. The day's first
// game is its result (noted in daily.sav at once, and again at its end), and
// the page before it says so and starts it; later ones are practice, and start
// at once.
// `counts` false: a look at a day's jar (the command line's), practice always.
void StartDailyJar(int32_t day, bool counts = true);
// The daily game's end prompt was answered, or the game given up: its result
// page, not the next level.
void DailyEndSteps();
void DailyPagesHandler();  // the pages DailyPage .. DailyStartPage
void DrawDailyPages();
// The More page's line on today: its result (or that it waits) and the streak.
std::string TodayLine();
// The day's ranking in the menus (online_pages.cpp): the More page's line on
// today's result with the server (empty while Online is off or nothing was
// sent today), and the Options page's name row, typed a letter at a time.
std::string OnlineLine();
void StartTypingName();
void TypeName();
std::string NameShown();
// The ranking's page: asks for today's ranking, then shows the last one seen.
void OpenRankingPage();
void RankingPageHandler();
void DrawRankingPage();
// A result in words ("cleared in 2:31, 12300 points").
std::string ResultText(const GameResult& result);
// What is shared: the date (for a day's jar, else day < 0) and whether it was
// practice, the result, then the link with the page's address on a line of its
// own, for a chat to show as a link to open.
std::string ShareText(int32_t day, const GameResult& result, const std::string& link,
                      bool practice = false);
// At a replay's last frame: its result page, or in a headless run nothing more.
void ShowReplayResult();
