// SPDX-License-Identifier: MIT
// The SDL home's window and renderer: the one record of what SDL made, shared
// by the files that draw, scale, read keys and play sound.
// Nothing outside platform/sdl and the homes includes it (the layer's own tests
// excepted).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::sdl {

struct Machine {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool softwareRenderer = false;  // SDL's software renderer draws the frames
  bool vsyncTrusted = false;      // presents wait for the vertical blank by themselves
  bool surfaceLost = false;       // a reset event arrived; the next present reports it
  bool focusLostEvent = false;    // the last focus event said the window lost the keyboard
  int backWidth = 0;              // back buffer, pixels
  int backHeight = 0;
};
Machine& Get();

// True for the video drivers that have no real display (dummy, offscreen):
// they never hand a window the keyboard focus and cannot wait for a vertical blank.
bool HeadlessVideoDriver();
// True once the run has asked for no window on a display (RunHeadless): only
// then may the window be made on one of those drivers.
bool HeadlessRun();

// Drawing resources made from the renderer: textures, text and their caches.
// Released before the renderer goes.
void ReleaseAllTextures();
void ReleaseAllFonts();
// Called once per present: ages the caches of stretched pictures and of text.
void AgeScaledCopies();
void AgeTextCache();
// Opens the face of one font that has not been used yet, if any; called in the
// spare time after a present so the faces are ready before the menus need them.
void OpenWaitingFont();
// How many stretched copies of pictures the software renderer holds.
size_t ScaledCopiesHeld();

// Text bytes to UTF-8: a valid UTF-8 value stays as it is, any other is read
// as Windows-1252.
bool IsValidUtf8(const std::string& bytes);
std::string TextToUtf8(const char* text);

// The frame scaled to a window of any size (window_scale.cpp).
// Draws into a texture of the back buffer's size while the window has another
// size, into the window itself while it has that size. Called when the renderer
// is made and whenever the window's size changes.
void FitFrameToWindow();
// Lets the texture go; before the renderer goes.
void ReleaseFrameTarget();
// Whether the frame is scaled to the window now.
bool FrameIsScaled();
// Shows the frame: scaled, aspect kept, centred and black around it when the
// window has another size than the back buffer.
void PresentFrame();
// Between the window and the desktop's full screen.
void SwitchFullScreen();
// F11 and Alt+Return switch to full screen and back; true when the event was one.
bool HandleWindowKey(const SDL_Event& event);
// Keeps the Return of Alt+Return out of the keyboard's table of this frame while
// it is held.
void HideWindowKeys(uint8_t table[256]);

}  // namespace platform::sdl
