// SPDX-License-Identifier: MIT
// Menus and screens: the title sequence, the main menu, the pause menu, the
// end-of-level flow and the closing screen.
#pragma once

// Title sequence.
void TitleStep();
void DrawTitle();

// Main menu.
void MainPageHandler();
void OptionsPageHandler();
void DrawMenu();

// Pause, level end and closing.
void PauseHandler();
void EndOfLevelHandler();  // also the information page's handler
void LevelClearedRule();
void DrawClosingScreen();
