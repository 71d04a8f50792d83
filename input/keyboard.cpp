// SPDX-License-Identifier: MIT
#include <cstring>

#include "input/input.h"
#include "platform/platform.h"
#include "play/play.h"
#include "state/game_state.h"

namespace {
bool keyboardReady = false;
}  // namespace

bool SetUpKeyboard() {
  keyboardReady = platform::OpenKeyboard();
  return keyboardReady;
}

void ReleaseKeyboard() {
  if (!keyboardReady)
    return;
  platform::CloseKeyboard();
  keyboardReady = false;
}

uint32_t PollKeyboard() {
  std::memset(game.heldKeys, 0, sizeof game.heldKeys);
  std::memset(game.KeyState, 0, sizeof game.KeyState);
  if (!keyboardReady)
    return platform::KeyboardOk;
  uint32_t result = platform::ReadKeyboard(game.heldKeys);
  if (result != platform::KeyboardOk) {
    // A failed read sees no key down this frame; the keyboard is acquired again
    // now and the next frame's poll reads the keys.
    std::memset(game.heldKeys, 0, sizeof game.heldKeys);
    do {
      result = platform::AcquireKeyboard();
    } while (result == platform::KeyboardInputLost);
    return result;
  }
  NotePadButtons(game);
  MapKeys(game);
  return result;
}

bool KeyboardReady() {
  return keyboardReady;
}

bool IsKeyDown(int code) {
  return KeyHeld(game, code);
}

bool GateClear() {
  return GateClear(static_cast<const PlayState&>(game));
}

void ActOnGatedKey() {
  ActOnGatedKey(game);
}

void ReleaseGateUnlessDown(std::initializer_list<int> releaseKeys) {
  ReleaseGateUnlessDown(game, releaseKeys);
}

void ClosingScenePoll() {
  PollKeyboard();
  // Escape ends the program whatever the gate holds.
  if (IsKeyDown(KeyEscape))
    AskToEnd();
  ReleaseGateUnlessDown({KeyDown, KeyEscape, KeyRight, KeyReturn, KeyUp});
}
