// SPDX-License-Identifier: MIT
// Input: the keyboard snapshot, the key gate and the key codes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/platform.h"  // the keyboard codes (KeyCode)

struct KeyBindings;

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
// The gate's tick, about every three quarters of a second, so a held key acts
// again (in the first second, with no rate yet, on every frame): `frames`
// counts the frames since the gate last ticked or a key acted.
void TickKeyGate(bool& gate, uint32_t& frames);

// The closing screen's poll: Escape ends the program.
void ClosingScenePoll();

// The player's bindings (bindings.cpp). PollKeyboard calls the first two, in
// this order.
// Notes the pad's buttons of this frame's read, for the presses of "choose".
void NotePadButtons();
// game.KeyState from game.heldKeys: each action's own key is down while its
// key, one of its pad buttons or its touch control is.
void MapKeys();
// The game's own keys of a match player's actions (Left, Space, Up, Down,
// Escape ...) into `actions`, from the keyboard's keys and the buttons of the
// player's pad (side 0 the first pad, side 1 the second) by `keys`.
void MapMatchKeys(const KeyBindings& keys, int side, uint8_t actions[256]);
// A button of either pad.
bool IsPadButton(int code);
// The action other than `action` that has `code` (a key or a pad button) in
// `keys`, or -1 when none has it.
int32_t ActionHolding(const KeyBindings& keys, int32_t action, int code);
// Whether a key can be given an action in the keyboard's column (`pad`
// false) or a pad button in the pad's: not Escape, which cancels the taking,
// nor F, the frame counter's. F11 never reaches the game: it is the window's.
bool KeyCanBeTaken(int code, bool pad);
