// SPDX-License-Identifier: MIT
// Recorded and played-back runs: how the entry point steers the platform.
// Only the entry point and the SDL platform use this header.
#pragma once

#include "platform/demo/demo_file.h"

namespace platform {

// No window on a display and no sound card; frames run as fast as they can.
// Call before anything else of the platform. Without it the window refuses
// SDL's video drivers that show nothing (dummy, offscreen).
void RunHeadless();
// Plays a demo: the clocks, the keys, the focus, the screen size and the two
// switches come from it; the real keyboard is not read.
void PlayRun(const demo::Demo& demo);
// Records this run into a demo file, written as the run goes. False when the
// file cannot be made.
bool RecordRun(const char* path);
// Writes what is left of the recording and closes the file.
void FinishRecording();

}  // namespace platform
