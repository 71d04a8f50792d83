// SPDX-License-Identifier: MIT
// Application shell: start-up, the frame loop and the scene switch.
#pragma once

void ReadTextTable();  // local.ini in the working directory
void ReadSettings();   // settings.cfg in the working directory

// False when the window, the surface or the keyboard cannot be made, or a title
// picture is missing: the program then ends at once.
bool StartUp();
int MainLoop();   // pumps events and runs frames until Shutdown; the exit code
void RunFrame();  // one frame: frame rate, SpeedClass, gate tick, scene dispatch
void Shutdown();

// Called once, at the start of the first Shutdown, while the drawing surface
// still stands: the entry point writes what a recorded or played run asked for.
extern void (*atRunEnd)();  // forgets the sound, releases surface and keyboard, ends the loop

// Called after each frame the loop runs, once it is drawn and presented; the
// entry point measures the picture there when asked to log the frames.
extern void (*afterFrame)();
