// SPDX-License-Identifier: MIT
// Recorded and played-back runs: how the entry point steers the platform.
// Only the entry point, the shell's replays and the platform's homes use this
// header.
#pragma once

#include <cstdint>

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
// While a demo's frames replace the machine's and the machine's come after
// them (PlayRun with `thenLive`, WatchRun): the keys the one watching holds in
// this frame, as BeginFrameInput found them on the machine (keyboard, pads,
// touch controls; none while the window has no focus). All up otherwise: a
// headless run has no one watching.
void WatcherKeys(uint8_t keys[256]);
// The demo being played back ends here: the next frame comes as the frame
// after its last one would (the machine's, or the end of a run that has none
// to come).
void EndPlayback();
// Records this run into a demo file, written as the run goes. False when the
// file cannot be made.
bool RecordRun(const char* path);
// Writes what is left of the recording and closes the file.
void FinishRecording();

}  // namespace platform
