// SPDX-License-Identifier: MIT
// The player's keys: the keys and pad buttons the platform hands in become the
// game's own keys (Left, Space, Return ...) by the bindings of the Keys page,
// so every screen reads an action as it always read its key; and the key gate.
#include <cstring>

#include "play/play.h"

namespace {

constexpr uint8_t Down = 0x80;

// The buttons held on the pad whose first code is `first`.
uint16_t ButtonsHeldFrom(const PlayState& play, int first) {
  uint16_t held = 0;
  for (int code = first; code < first + PadButtons; ++code) {
    if (play.heldKeys[code] != 0)
      held = static_cast<uint16_t>(held | PadBit(code));
  }
  return held;
}

// Outside a match every pad is the player's.
uint16_t PadButtonsHeld(const PlayState& play) {
  return static_cast<uint16_t>(ButtonsHeldFrom(play, KeyPadUp) |
                               ButtonsHeldFrom(play, KeySecondPadUp));
}

// The buttons that went down since the frame before. A frame that read no keys
// (the title, a poll that failed) tells nothing of what was down then, so after
// it no button counts as newly pressed until it is let go.
uint16_t PadButtonsPressed(const PlayState& play) {
  if (play.padFrameBefore != play.padFrame - 1)
    return 0;
  return static_cast<uint16_t>(play.padHeld & ~play.padHeldBefore);
}

}  // namespace

void NotePadButtons(PlayState& play) {
  if (play.padFrame != play.frame) {
    play.padFrameBefore = play.padFrame;
    play.padHeldBefore = play.padHeld;
    play.padFrame = play.frame;
  }
  play.padHeld = PadButtonsHeld(play);
}

void MapKeys(PlayState& play) {
  std::memset(play.KeyState, 0, sizeof play.KeyState);
  // The frame counter's key is no action's: it is always F.
  play.KeyState[KeyF] = play.heldKeys[KeyF];
  const KeyBindings& keys = play.options.keys;
  const uint16_t padHeld = play.padHeld;  // as NotePadButtons found them
  for (int action = 0; action < ActionCount; ++action) {
    // A pad button chooses only in the first frame of its press: a player still
    // holding A from turning the last capsule would otherwise pass the level's
    // prompt the moment the key gate opens, which a keyboard player holding
    // Space cannot do.
    const uint16_t pad = action == ActionChoose ? PadButtonsPressed(play) : padHeld;
    if (play.heldKeys[keys.keyboard[action] & 0xFF] != 0 ||
        play.heldKeys[KeyTouchFirst + action] != 0 || (pad & keys.pad[action]) != 0) {
      play.KeyState[ActionKeys[action]] = Down;
    }
  }
}

void MapMatchKeys(const PlayState& play, const KeyBindings& keys, int side, uint8_t actions[256]) {
  std::memset(actions, 0, 256);
  const uint16_t padHeld = ButtonsHeldFrom(play, side == 0 ? KeyPadUp : KeySecondPadUp);
  for (int action = 0; action < MatchActions; ++action) {
    const int key = keys.keyboard[action] & 0xFF;
    if ((key != 0 && play.heldKeys[key] != 0) || (padHeld & keys.pad[action]) != 0)
      actions[ActionKeys[action]] = Down;
  }
}

bool ActionHeldIn(const uint8_t machineKeys[256], const KeyBindings& keys, int32_t action) {
  const auto index = static_cast<size_t>(action);
  if (machineKeys[keys.keyboard[index] & 0xFF] != 0 || machineKeys[KeyTouchFirst + action] != 0)
    return true;
  for (int button = 0; button < PadButtons; ++button) {
    const bool bound = (keys.pad[index] & PadBit(KeyPadUp + button)) != 0;
    if (bound && (machineKeys[KeyPadUp + button] != 0 || machineKeys[KeySecondPadUp + button] != 0))
      return true;
  }
  return false;
}

bool IsPadButton(int code) {
  return (code >= KeyPadUp && code < KeyPadUp + PadButtons) ||
         (code >= KeySecondPadUp && code < KeySecondPadUp + PadButtons);
}

int32_t ActionHolding(const KeyBindings& keys, int32_t action, int code) {
  for (int32_t other = 0; other < ActionCount; ++other) {
    if (other == action)
      continue;
    if (!IsPadButton(code)) {
      if (keys.keyboard[other] == code)
        return other;
      continue;
    }
    // A pad has few buttons: its turning button also chooses, as A does, for
    // choosing is only ever asked where nothing turns.
    const bool turnAndChoose = (action == ActionTurn && other == ActionChoose) ||
                               (action == ActionChoose && other == ActionTurn);
    if ((keys.pad[other] & PadBit(code)) != 0 && !turnAndChoose)
      return other;
  }
  return -1;
}

bool KeyCanBeTaken(int code, bool pad) {
  if (pad)
    return IsPadButton(code);
  return code > 0 && code < KeyTouchFirst && !IsPadButton(code) && code != KeyEscape &&
         code != KeyF;
}

bool KeyHeld(const PlayState& play, int code) {
  return play.KeyState[code & 0xFF] != 0;
}

bool GateClear(const PlayState& play) {
  return !play.keyGate;
}

void ActOnGatedKey(PlayState& play) {
  play.gateFrames = 0;
  play.keyGate = true;
}

void ReleaseGateUnlessDown(PlayState& play, std::initializer_list<int> releaseKeys) {
  for (int code : releaseKeys) {
    if (KeyHeld(play, code))
      return;
  }
  play.keyGate = false;
}
