// SPDX-License-Identifier: MIT
// The game's own keys: the codes of the key table that the rules read a
// player's keys from, that demos name and that every home of the platform fills.
#pragma once

// The game's keyboard codes: the indices of its 256-byte key table, which every
// home fills from its keyboard, pads or touch controls and the game reads. The
// main game reads only its nine keys; the further screens read Tab, and a key
// the player gives an action may be any key that demo/ names. The table
// a home hands in holds the keys as they are on the machine; the game turns
// them into its own keys by the player's bindings (input/bindings.cpp).
enum KeyCode : int {
  KeyEscape = 0x01,
  KeyTab = 0x0F,
  KeyReturn = 0x1C,
  KeyF = 0x21,
  KeySpace = 0x39,
  KeyF5 = 0x3F,
  KeyUp = 0xC8,
  KeyLeft = 0xCB,
  KeyRight = 0xCD,
  KeyDown = 0xD0,
  // A touch control holds one action whatever keys the player gave it: the
  // codes from 0xE0 up, in the order of the actions (Action in
  // state/game_state.h), which no keyboard key has.
  KeyTouchFirst = 0xE0,
  // A pad's buttons, from 0xF0 up; the left stick holds the D-pad's four.
  KeyPadUp = 0xF0,
  KeyPadDown = 0xF1,
  KeyPadLeft = 0xF2,
  KeyPadRight = 0xF3,
  KeyPadA = 0xF4,
  KeyPadB = 0xF5,
  KeyPadX = 0xF6,
  KeyPadY = 0xF7,
  KeyPadBack = 0xF8,
  KeyPadStart = 0xF9,
  KeyPadLeftShoulder = 0xFA,
  KeyPadRightShoulder = 0xFB,
  KeyPadLeftTrigger = 0xFC,
  KeyPadRightTrigger = 0xFD,
  KeyPadLeftStick = 0xFE,
  KeyPadRightStick = 0xFF,
};
constexpr int PadButtons = 16;  // KeyPadUp .. KeyPadRightStick
// The second pad's buttons, in the same order from 0x60 up (no keyboard key
// has those codes). The first pad plugged in holds KeyPadUp ..., the second
// these; a third and later pads hold the first pad's.
constexpr int KeySecondPadUp = 0x60;
