// SPDX-License-Identifier: MIT
// Input: the keyboard snapshot, the key gate and the key codes.
#pragma once

#include <cstdint>
#include <initializer_list>

// Keyboard codes of the keys the game reads (no other key is ever read).
enum KeyCode : int {
  KeyEscape = 0x01,
  KeyReturn = 0x1C,
  KeyF = 0x21,
  KeySpace = 0x39,
  KeyF5 = 0x3F,
  KeyUp = 0xC8,
  KeyLeft = 0xCB,
  KeyRight = 0xCD,
  KeyDown = 0xD0,
};

bool SetUpKeyboard();  // false when the keyboard cannot be opened
void ReleaseKeyboard();
// Fills game.KeyState (all zeros after a failed read) and returns the read's result
// (platform::KeyboardOk or a failure code).
uint32_t PollKeyboard();
bool KeyboardReady();      // the keyboard was set up and not released
bool IsKeyDown(int code);  // from the last poll

// A gated key acts only while the gate is clear; acting sets it and restarts the tick.
bool GateClear();
void ActOnGatedKey();
// End of a handler: clear the gate when none of the handler's release keys is down.
void ReleaseGateUnlessDown(std::initializer_list<int> releaseKeys);

// The closing screen's poll: Escape ends the program.
void ClosingScenePoll();
