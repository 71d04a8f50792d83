// SPDX-License-Identifier: MIT
// Menus and screens: the title sequence, the main menu, the pause menu, the
// end-of-level flow and the closing screen.
#pragma once

#include <cstdint>

// Title sequence.
void TitleStep();
void DrawTitle();

// The menu's pages (game.menuPage): the main page, the new-game options and the
// information page, then the pages beyond the More page.
enum MenuPage : int32_t {
  MainPage = 0,
  NewGamePage = 1,
  InformationPage = 2,
  MorePage = 3,
  OptionsPage = 4,
  KeysPage = 5,
  MatchSetupPage = 6,  // a match's levels, speeds and the computer's strength
};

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
void LevelClearedRule();
void DrawClosingScreen();

// The match (match_pages.cpp): its set-up page, reached from the More page,
// and the match scene's handler; the computer's side (match_computer.cpp).
void OpenMatchSetup(bool againstComputer);
void MatchSetupHandler();
void DrawMatchSetupPage();
void MatchSceneHandler();
// The computer's presses for `side` in this frame, as a table of the game's
// own keys; ComputerMatchBegins readies the computer for a new round.
void ComputerSideKeys(int side, uint8_t keys[256]);
void ComputerMatchBegins();
