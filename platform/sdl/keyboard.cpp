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
uint8_t tapped[256] = {};  // keys that went down since the last frame's snapshot

// The game's nine keys: keyboard code and SDL scancode.
struct GameKey {
  int code;
  SDL_Scancode scancode;
};
constexpr GameKey GameKeys[] = {
    {KeyEscape, SDL_SCANCODE_ESCAPE}, {KeyReturn, SDL_SCANCODE_RETURN},
    {KeyF, SDL_SCANCODE_F},           {KeySpace, SDL_SCANCODE_SPACE},
    {KeyF5, SDL_SCANCODE_F5},         {KeyUp, SDL_SCANCODE_UP},
    {KeyLeft, SDL_SCANCODE_LEFT},     {KeyRight, SDL_SCANCODE_RIGHT},
    {KeyDown, SDL_SCANCODE_DOWN},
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
  SDL_Window* window = Get().window;
  if (PlayingBack())
    return window != nullptr && CurrentFrameInput().focused;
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

void TakeFrameKeys(uint8_t table[256]) {
  int sdlKeys = 0;
  const Uint8* sdlState = SDL_GetKeyboardState(&sdlKeys);
  TranslateKeys(sdlState, sdlKeys, table);
  for (int code = 0; code < 256; ++code) table[code] |= tapped[code];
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
