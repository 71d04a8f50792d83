// SPDX-License-Identifier: MIT
// The SDL home's keys: the keyboard, the pads, and each frame's input as
// BeginFrameInput fixed it (live, recorded or played back from a demo).
// Nothing outside platform/sdl and the homes includes it (the layer's own tests
// excepted).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace demo {
struct Demo;
}

namespace platform::sdl {

// Whether the window may read the keyboard now: while a demo is played back,
// as its frame says.
bool WindowHasKeyboardFocus();
// Whether the window has the machine's keyboard focus now, whatever a demo says.
bool MachineHasKeyboardFocus();
// Called by the event pump when the window loses the keyboard focus: no key,
// held or tapped, survives it.
void KeyboardFocusLost();
// Called by the event pump for every key that goes down (an SDL scancode).
void NoteKeyDown(int scancode);
// A touch control of the page holds or lets go of one action (its place in
// the game's list of actions), whatever keys the player gave it.
void HoldTouchControl(int action, bool down);
// The frame's keys: those held now and those tapped since the last call.
void TakeFrameKeys(uint8_t table[256]);

// The keyboard table: SDL's key state (indexed by scancode) into the 256-byte
// table indexed by the game's keyboard codes: the keys of GameKeys (keyboard.cpp).
void TranslateKeys(const uint8_t* sdlState, int sdlKeys, uint8_t table[256]);

// Gamepads (gamepad.cpp): each pad holds its buttons' codes (KeyPadUp ..).
// Starts SDL's game controller part; pads plugged in now or later are then
// announced as events. Not while a demo is played back.
void StartGamepads();
void StopGamepads();
// Opens and lets go of pads as they come and go, and notes presses that may
// not last until the next frame. True for a pad's event.
bool HandleGamepadEvent(const SDL_Event& event);
// Adds the buttons the pads hold (or pressed since the last frame) to the table.
void AddGamepadKeys(uint8_t table[256]);
int GamepadsOpen();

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
// A demo is being played back and the machine's frames come after it: someone
// watches it, whose keys the game reads apart (WatcherKeys).
bool Watched();
// The demo being played back, or null.
const demo::Demo* PlayedDemo();

}  // namespace platform::sdl
