// SPDX-License-Identifier: MIT
// Input: the keyboard snapshot, the key gate and the key codes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/platform.h"  // the keyboard codes (KeyCode)
#include "play/play.h"

bool SetUpKeyboard();  // false when the keyboard cannot be opened
void ReleaseKeyboard();
// Reads the machine's keys into game.heldKeys and gives game.KeyState the
// game's own keys by the player's bindings (all zeros after a failed read);
// returns the read's result (platform::KeyboardOk or a failure code).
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

// The bindings themselves, the pad's first presses and the key gate on a
// PlayState are play/'s (play/play.h); these read and write game's.
