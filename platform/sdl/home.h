// SPDX-License-Identifier: MIT
// What differs between the platform's homes: desktop_home.cpp on the desktop,
// platform/web/web_home.cpp in the browser. Each home defines these.
// Nothing outside platform/sdl and the homes includes it (the layer's own tests
// excepted).
#pragma once

#include <string>

namespace platform::sdl {

// The file of the bold Arial face (Liberation Sans Bold): on the desktop the one
// fontconfig gives, looked up once; empty when there is none.
const std::string& BoldArialFile();
// Whether a GPU can draw the frames; without one the software renderer does.
bool GpuDevicePresent();
// The audio driver of a headless run, or null to keep the usual one: SDL's dummy
// on the desktop. The browser keeps its own, since the dummy driver mixes on a
// thread of its own, which a page does not have.
const char* HeadlessAudioDriver();

}  // namespace platform::sdl
