// SPDX-License-Identifier: MIT
// The player's keys: the keys and pad buttons the platform hands in become the
// game's own keys (Left, Space, Return ...) by the bindings of the Keys page,
// so every screen reads an action as it always read its key.
#include <cstring>

#include "input/input.h"
#include "state/game_state.h"

namespace {

constexpr uint8_t Down = 0x80;

// The buttons held on the pad whose first code is `first`.
uint16_t ButtonsHeldFrom(int first) {
  uint16_t held = 0;
  for (int code = first; code < first + PadButtons; ++code) {
    if (game.heldKeys[code] != 0)
      held = static_cast<uint16_t>(held | PadBit(code));
  }
  return held;
}

// Outside a match every pad is the player's.
uint16_t PadButtonsHeld() {
  return static_cast<uint16_t>(ButtonsHeldFrom(KeyPadUp) | ButtonsHeldFrom(KeySecondPadUp));
}

// The buttons that went down since the frame before. A frame that read no keys
// (the title, a poll that failed) tells nothing of what was down then, so after
// it no button counts as newly pressed until it is let go.
uint16_t PadButtonsPressed() {
  if (game.padFrameBefore != game.padFrame - 1)
    return 0;
  return static_cast<uint16_t>(game.padHeld & ~game.padHeldBefore);
}

}  // namespace

void NotePadButtons() {
  if (game.padFrame != game.frame) {
    game.padFrameBefore = game.padFrame;
    game.padHeldBefore = game.padHeld;
    game.padFrame = game.frame;
  }
  game.padHeld = PadButtonsHeld();
}

void MapKeys() {
  std::memset(game.KeyState, 0, sizeof game.KeyState);
  // The frame counter's key is no action's: it is always F.
  game.KeyState[KeyF] = game.heldKeys[KeyF];
  const KeyBindings& keys = game.options.keys;
  const uint16_t padHeld = game.padHeld;  // as NotePadButtons found them
  for (int action = 0; action < ActionCount; ++action) {
    // A pad button chooses only in the first frame of its press: a player still
    // holding A from turning the last capsule would otherwise pass the level's
    // prompt the moment the key gate opens, which a keyboard player holding
    // Space cannot do.
    const uint16_t pad = action == ActionChoose ? PadButtonsPressed() : padHeld;
    if (game.heldKeys[keys.keyboard[action] & 0xFF] != 0 ||
        game.heldKeys[KeyTouchFirst + action] != 0 || (pad & keys.pad[action]) != 0) {
      game.KeyState[ActionKeys[action]] = Down;
    }
  }
}

void MapMatchKeys(const KeyBindings& keys, int side, uint8_t actions[256]) {
  std::memset(actions, 0, 256);
  const uint16_t padHeld = ButtonsHeldFrom(side == 0 ? KeyPadUp : KeySecondPadUp);
  for (int action = 0; action < MatchActions; ++action) {
    const int key = keys.keyboard[action] & 0xFF;
    if ((key != 0 && game.heldKeys[key] != 0) || (padHeld & keys.pad[action]) != 0)
      actions[ActionKeys[action]] = Down;
  }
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
