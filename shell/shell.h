// Application shell: start-up, the frame loop and the scene switch.
#pragma once

void ReadTextTable();  // local.ini in the working directory
void ReadSettings();   // settings.cfg in the working directory

// False when the window, the surface or the keyboard cannot be made, or a title
// picture is missing: the program then ends at once.
bool StartUp();
int MainLoop();   // pumps events and runs frames until Shutdown; the exit code
void RunFrame();  // one frame: frame rate, SpeedClass, gate tick, scene dispatch
void Shutdown();  // forgets the sound, releases surface and keyboard, ends the loop
