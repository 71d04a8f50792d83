// SPDX-License-Identifier: MIT
// What differs between the platform's homes: desktop_home.cpp on the desktop,
// platform/web/web_home.cpp in the browser, platform/windows on Windows. Each
// home defines these.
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
// The file of the game's own data (a picture, a sound) by its name relative to
// the game's folder: the name itself on the desktop and in the browser; on
// Windows the player's folder first, else the folder of the program.
std::string GameFile(const char* path);
// Whether a display to open the window on may be there: on the desktop, an X or
// Wayland display named in the environment.
bool DisplayNamed();
// Names the class of the game's window, before video starts: X11's WM_CLASS and
// Wayland's app id on the desktop, the registered window class on Windows.
void NameWindowClass(const char* className);
// The back buffer has taken a new size: the browser's canvas takes it too, so
// the page shows the frame at its own shape; a desktop window keeps its size.
void FollowBackBuffer(int width, int height);
// Sets an environment variable the SDL libraries read (null unsets it): the
// same on the desktop and in the browser (platform/posix/environment.cpp).
void SetEnvironment(const char* name, const char* value);

}  // namespace platform::sdl
