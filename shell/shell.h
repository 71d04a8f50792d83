// SPDX-License-Identifier: MIT
// Application shell: start-up, the frame loop and the scene switch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void ReadTextTable();  // local.ini in the working directory
void ReadSettings();   // settings.cfg in the working directory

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

// Called once, at the start of the first Shutdown, while the drawing surface
// still stands: the entry point writes what a recorded or played run asked for.
extern void (*atRunEnd)();  // forgets the sound, releases surface and keyboard, ends the loop
