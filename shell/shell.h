// SPDX-License-Identifier: MIT
// Application shell: start-up, the frame loop and the scene switch.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// False when the window, the surface or the keyboard cannot be made, or a title
// picture is missing: the program then ends at once.
bool StartUp();
int MainLoop();   // pumps events and runs frames until Shutdown; the exit code
void RunFrame();  // one frame: frame rate, SpeedClass, gate tick, scene dispatch
// The game scene's picture: in a frame that can be shown the falling phase
// first (while no capsule is in play), then the game screen drawn.
void ShowGameFrame();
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
