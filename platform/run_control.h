// SPDX-License-Identifier: MIT
// Recorded and played-back runs: how the entry point steers the platform.
// Only the entry point, the shell's replays and the platform's homes use this
// header.
#pragma once

#include "demo/demo_file.h"

namespace platform {

// No window on a display and no sound card; frames run as fast as they can.
// Call before anything else of the platform. Without it the window refuses
// SDL's video drivers that show nothing (dummy, offscreen).
void RunHeadless();
// Plays a demo: the clocks, the keys, the focus, the screen size and the two
// switches come from it; the real keyboard is not read. The run ends with the
// demo's last frame, unless `thenLive`: the machine's keys come next.
void PlayRun(const demo::Demo& demo, bool thenLive = false);
// Plays a demo's frames from the next frame on, in a running session: their
// ticks, keys and focus replace the machine's; after the last of them the
// frames come as they came before (the machine's, recorded when recording).
void WatchRun(const demo::Demo& demo);
// Records this run into a demo file, written as the run goes. False when the
// file cannot be made.
bool RecordRun(const char* path);
// Writes what is left of the recording and closes the file.
void FinishRecording();

}  // namespace platform
