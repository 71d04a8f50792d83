// SPDX-License-Identifier: MIT
// The keyboard snapshot over SDL's key state.
//
// The game reads the keyboard the way it always has: a 256-byte table indexed
// by its keyboard codes, filled once per handler, and a result that says when
// the keyboard had to be taken back because another window had the focus. The
// keyboard starts unacquired, so the first poll acquires it and sees all keys up;
// losing the focus unacquires it, and the first poll after the focus returns
// again sees all keys up.
//
// SDL's key state says only what is held at the moment it is read, and a quick
// tap (an automation tool's takes about 12 ms) goes down and up again between
// two frames. So every key-down event is also noted, and the next frame's
// snapshot counts the key as held: each tap acts exactly once, like a press held
// for one frame.
#include <SDL.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/window.h"

namespace platform {

namespace {

bool keyboardOpen = false;
bool acquired = false;
uint8_t tapped[256] = {};     // keys that went down since the last frame's snapshot
uint8_t touchHeld[256] = {};  // the touch controls' codes (KeyTouchFirst ..) held now

// The keys of the game's table: keyboard code and SDL scancode. The nine keys
// the game has always read come first; the rest are the keys a player may give
// an action, and Tab for the More page. F11 stays out: it is the window's.
struct GameKey {
  int code;
  SDL_Scancode scancode;
};
constexpr GameKey GameKeys[] = {
    {KeyEscape, SDL_SCANCODE_ESCAPE},
    {KeyReturn, SDL_SCANCODE_RETURN},
    {KeyF, SDL_SCANCODE_F},
    {KeySpace, SDL_SCANCODE_SPACE},
    {KeyF5, SDL_SCANCODE_F5},
    {KeyUp, SDL_SCANCODE_UP},
    {KeyLeft, SDL_SCANCODE_LEFT},
    {KeyRight, SDL_SCANCODE_RIGHT},
    {KeyDown, SDL_SCANCODE_DOWN},
    {0x02, SDL_SCANCODE_1},
    {0x03, SDL_SCANCODE_2},
    {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4},
    {0x06, SDL_SCANCODE_5},
    {0x07, SDL_SCANCODE_6},
    {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8},
    {0x0A, SDL_SCANCODE_9},
    {0x0B, SDL_SCANCODE_0},
    {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS},
    {0x0E, SDL_SCANCODE_BACKSPACE},
    {KeyTab, SDL_SCANCODE_TAB},
    {0x10, SDL_SCANCODE_Q},
    {0x11, SDL_SCANCODE_W},
    {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R},
    {0x14, SDL_SCANCODE_T},
    {0x15, SDL_SCANCODE_Y},
    {0x16, SDL_SCANCODE_U},
    {0x17, SDL_SCANCODE_I},
    {0x18, SDL_SCANCODE_O},
    {0x19, SDL_SCANCODE_P},
    {0x1A, SDL_SCANCODE_LEFTBRACKET},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET},
    {0x1D, SDL_SCANCODE_LCTRL},
    {0x1E, SDL_SCANCODE_A},
    {0x1F, SDL_SCANCODE_S},
    {0x20, SDL_SCANCODE_D},
    {0x22, SDL_SCANCODE_G},
    {0x23, SDL_SCANCODE_H},
    {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K},
    {0x26, SDL_SCANCODE_L},
    {0x27, SDL_SCANCODE_SEMICOLON},
    {0x28, SDL_SCANCODE_APOSTROPHE},
    {0x29, SDL_SCANCODE_GRAVE},
    {0x2A, SDL_SCANCODE_LSHIFT},
    {0x2B, SDL_SCANCODE_BACKSLASH},
    {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X},
    {0x2E, SDL_SCANCODE_C},
    {0x2F, SDL_SCANCODE_V},
    {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N},
    {0x32, SDL_SCANCODE_M},
    {0x33, SDL_SCANCODE_COMMA},
    {0x34, SDL_SCANCODE_PERIOD},
    {0x35, SDL_SCANCODE_SLASH},
    {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY},
    {0x38, SDL_SCANCODE_LALT},
    {0x3B, SDL_SCANCODE_F1},
    {0x3C, SDL_SCANCODE_F2},
    {0x3D, SDL_SCANCODE_F3},
    {0x3E, SDL_SCANCODE_F4},
    {0x40, SDL_SCANCODE_F6},
    {0x41, SDL_SCANCODE_F7},
    {0x42, SDL_SCANCODE_F8},
    {0x43, SDL_SCANCODE_F9},
    {0x44, SDL_SCANCODE_F10},
    {0x47, SDL_SCANCODE_KP_7},
    {0x48, SDL_SCANCODE_KP_8},
    {0x49, SDL_SCANCODE_KP_9},
    {0x4A, SDL_SCANCODE_KP_MINUS},
    {0x4B, SDL_SCANCODE_KP_4},
    {0x4C, SDL_SCANCODE_KP_5},
    {0x4D, SDL_SCANCODE_KP_6},
    {0x4E, SDL_SCANCODE_KP_PLUS},
    {0x4F, SDL_SCANCODE_KP_1},
    {0x50, SDL_SCANCODE_KP_2},
    {0x51, SDL_SCANCODE_KP_3},
    {0x52, SDL_SCANCODE_KP_0},
    {0x53, SDL_SCANCODE_KP_PERIOD},
    {0x58, SDL_SCANCODE_F12},
    {0x9C, SDL_SCANCODE_KP_ENTER},
    {0x9D, SDL_SCANCODE_RCTRL},
    {0xB5, SDL_SCANCODE_KP_DIVIDE},
    {0xB8, SDL_SCANCODE_RALT},
    {0xC7, SDL_SCANCODE_HOME},
    {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCF, SDL_SCANCODE_END},
    {0xD1, SDL_SCANCODE_PAGEDOWN},
    {0xD2, SDL_SCANCODE_INSERT},
    {0xD3, SDL_SCANCODE_DELETE},
};

}  // namespace

namespace sdl {

void TranslateKeys(const uint8_t* sdlState, int sdlKeys, uint8_t table[256]) {
  std::memset(table, 0, 256);
  for (const GameKey& key : GameKeys) {
    if (key.scancode < sdlKeys && sdlState[key.scancode] != 0)
      table[key.code] = 0x80;
  }
}

bool WindowHasKeyboardFocus() {
  if (PlayingBack())
    return Get().window != nullptr && CurrentFrameInput().focused;
  return MachineHasKeyboardFocus();
}

bool MachineHasKeyboardFocus() {
  SDL_Window* window = Get().window;
  if (window == nullptr || Get().focusLostEvent)
    return false;
  // The dummy and offscreen drivers never hand a window the keyboard focus;
  // there the focus events alone decide.
  return SDL_GetKeyboardFocus() == window || HeadlessVideoDriver();
}

void KeyboardFocusLost() {
  acquired = false;
  std::memset(tapped, 0, sizeof tapped);
}

void NoteKeyDown(int scancode) {
  for (const GameKey& key : GameKeys) {
    if (key.scancode == scancode)
      tapped[key.code] = 0x80;
  }
}

void HoldTouchControl(int action, bool down) {
  if (action < 0 || action >= KeyPadUp - KeyTouchFirst)
    return;
  touchHeld[KeyTouchFirst + action] = down ? 0x80 : 0;
  if (down)
    tapped[KeyTouchFirst + action] = 0x80;
}

void TakeFrameKeys(uint8_t table[256]) {
  int sdlKeys = 0;
  const Uint8* sdlState = SDL_GetKeyboardState(&sdlKeys);
  TranslateKeys(sdlState, sdlKeys, table);
  for (int code = 0; code < 256; ++code) table[code] |= tapped[code] | touchHeld[code];
  std::memset(tapped, 0, sizeof tapped);
}

}  // namespace sdl

bool OpenKeyboard() {
  if (sdl::Get().window == nullptr)
    return false;
  keyboardOpen = true;
  acquired = false;
  return true;
}

void CloseKeyboard() {
  keyboardOpen = false;
  acquired = false;
}

uint32_t ReadKeyboard(uint8_t state[256]) {
  if (!sdl::WindowHasKeyboardFocus())
    acquired = false;
  if (!keyboardOpen || !acquired) {
    std::memset(state, 0, 256);
    return KeyboardNotAcquired;
  }
  // Within a frame the keys stand as the frame found them.
  const sdl::FrameInput& frame = sdl::CurrentFrameInput();
  if (frame.sampled) {
    std::memcpy(state, frame.keys, 256);
    return KeyboardOk;
  }
  int sdlKeys = 0;
  const Uint8* sdlState = SDL_GetKeyboardState(&sdlKeys);
  sdl::TranslateKeys(sdlState, sdlKeys, state);
  return KeyboardOk;
}

uint32_t AcquireKeyboard() {
  if (!sdl::WindowHasKeyboardFocus())
    return KeyboardOtherAppHasPriority;
  acquired = keyboardOpen;
  return KeyboardOk;
}

}  // namespace platform
