// SPDX-License-Identifier: MIT
// Application shell: start-up, the frame loop and the scene switch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Called once, at the start of the first Shutdown, while the drawing surface
// still stands: the entry point writes what a recorded or played run asked for.
extern void (*atRunEnd)();  // forgets the sound, releases surface and keyboard, ends the loop

// Called after each frame the loop runs, once it is drawn and presented; the
// entry point measures the picture there when asked to log the frames.
extern void (*afterFrame)();
