// SPDX-License-Identifier: MIT
// What the files of the SDL platform layer share among themselves.
//
// The window, the renderer and the flags the event pump raises live here, so
// the drawing, keyboard and sound files can read them. Nothing outside
// platform/sdl includes this header (the layer's own tests excepted).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace demo {
struct Demo;
}

namespace platform::sdl {

// The game's keyboard codes, the indices of its 256-byte key table, that the
// keyboard and the pads fill.
namespace key {
constexpr int Escape = 0x01;
constexpr int Return = 0x1C;
constexpr int F = 0x21;
constexpr int Space = 0x39;
constexpr int F5 = 0x3F;
constexpr int Up = 0xC8;
constexpr int Left = 0xCB;
constexpr int Right = 0xCD;
constexpr int Down = 0xD0;
}  // namespace key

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

// Whether the window may read the keyboard now.
bool WindowHasKeyboardFocus();
// Called by the event pump when the window loses the keyboard focus: no key,
// held or tapped, survives it.
void KeyboardFocusLost();
// Called by the event pump for every key that goes down (an SDL scancode).
void NoteKeyDown(int scancode);
// The frame's keys: those held now and those tapped since the last call.
void TakeFrameKeys(uint8_t table[256]);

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

// What differs between the platform's homes (desktop_home.cpp on the desktop,
// platform/web in the browser, platform/windows on Windows):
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
// Sets an environment variable the SDL libraries read (null unsets it).
void SetEnvironment(const char* name, const char* value);

// Picture files (PNG or JPEG, known by content) read a row at a time as
// ARGB8888, top to bottom. Open gives null for a file that cannot be read.
struct PictureFile;
PictureFile* OpenPictureFile(const char* path);
void PictureFileSize(const PictureFile* picture, int* width, int* height, bool* hasAlpha);
// False once the picture has no more rows or a row is damaged.
bool ReadPictureRow(PictureFile* picture, uint32_t* row);
void ClosePictureFile(PictureFile* picture);
// The rows not yet read as an ARGB8888 surface of the whole picture (rows
// already read stay blank), or null.
SDL_Surface* ReadPictureSurface(PictureFile* picture);
// The whole picture as an ARGB8888 surface, or null.
SDL_Surface* LoadPictureFile(const char* path);
// Writes ARGB8888 pixels (rows of width * 4 bytes) as a PNG file.
bool SavePng(const char* path, const uint32_t* argb, int width, int height);

// Holds ALSA's own error messages back (true) or lets them through again
// (false), around SDL's opening of the sound card.
void HoldBackAlsaMessages(bool holdBack);

// How many effect voices are sounding now, over all effects.
int VoicesPlaying();

// The keyboard table: SDL's key state (indexed by scancode) into the 256-byte
// table indexed by the game's keyboard codes. Only the game's nine keys are read.
void TranslateKeys(const uint8_t* sdlState, int sdlKeys, uint8_t table[256]);

// Text bytes to UTF-8: a valid UTF-8 value stays as it is, any other is read
// as Windows-1252.
bool IsValidUtf8(const std::string& bytes);
std::string TextToUtf8(const char* text);

// Gamepads (gamepad.cpp): each pad holds some of the game's keys.
// Starts SDL's game controller part; pads plugged in now or later are then
// announced as events. Not while a demo is played back.
void StartGamepads();
void StopGamepads();
// Opens and lets go of pads as they come and go, and notes presses that may
// not last until the next frame. True for a pad's event.
bool HandleGamepadEvent(const SDL_Event& event);
// Adds the keys the pads hold (or pressed since the last frame) to the table.
void AddGamepadKeys(uint8_t table[256]);
int GamepadsOpen();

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
// Keeps the Return of Alt+Return out of the game's key table while it is held.
void HideWindowKeys(uint8_t table[256]);

// This frame's input as BeginFrameInput fixed it (scripted_run.cpp).
struct FrameInput {
  bool sampled = false;    // a frame has begun since start-up
  uint32_t tick = 0;       // the frame's millisecond tick
  bool focused = true;     // the window has the keyboard focus
  uint8_t keys[256] = {};  // keys held, by the game's keyboard codes
};
const FrameInput& CurrentFrameInput();
// A demo is being played back: its input replaces the machine's.
bool PlayingBack();
// The demo being played back, or null.
const demo::Demo* PlayedDemo();

}  // namespace platform::sdl
