// SPDX-License-Identifier: MIT
// The key handler of the running game, and the capsule's keys of one jar.
#include "input/input.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

// The key gate of one player, over the keys handed in: a gated key acts only
// while the gate is clear, and acting closes it and restarts the gate's tick.
struct Gate {
  const uint8_t* keys;
  bool& closed;
  uint32_t& frames;  // since the gate last ticked or a key acted
  bool Down(int code) const { return keys[code & 0xFF] != 0; }
  bool Clear() const { return !closed; }
  void Act() const {
    frames = 0;
    closed = true;
  }
};

}  // namespace

void GameInput() {
  const uint32_t result = PollKeyboard();
  if (!KeyboardReady())
    return;
  // Another window took the keyboard: the game pauses by itself, silently. The
  // failed poll saw no key down, so nothing below acts in this frame.
  if (result == platform::KeyboardOtherAppHasPriority || result == platform::KeyboardNotAcquired) {
    game.paused = true;
  }
  JarInput(game.jar, game.KeyState, game.keyGate, game.gateFrames);
}

void JarInput(Jar& jar, const uint8_t keys[256], bool& keyGate, uint32_t& gateFrames) {
  const Gate gate{keys, keyGate, gateFrames};
  // The keys in their fixed order. A gated key acts only while the gate is clear
  // and closes it, so at most one gated key acts per frame; a held key acts again
  // when the gate ticks, about every three quarters of a second.
  if (gate.Down(KeyEscape) && gate.Clear() && !jar.levelEnded) {
    gate.Act();
    PlayGameEffect(EffectMenu);
    game.paused = true;
    game.menuItem = 0;
  }
  // A blocked Left or Right does not act, so it leaves the gate to the keys after it.
  if (gate.Down(KeyLeft) && gate.Clear() && jar.capsuleActive && !LeftBlocked(jar)) {
    gate.Act();
    if (jar.capsule.column > 0) {
      jar.capsule.column -= 1;
      PlayGameEffect(EffectMove);
    }
    FindLandingRow(jar);
  }
  // Mended: the save effect used to play before the write, whatever became of
  // it, so a save that failed sounded like one that was kept. The write comes
  // first, and the failure effect tells a save that was not made.
  if (gate.Down(KeyF5) && gate.Clear()) {
    gate.Act();
    PlayGameEffect(WriteSavedGame() ? EffectSave : EffectFail);
  }
  if (gate.Down(KeyF) && gate.Clear()) {
    gate.Act();
    game.frameRateShown = !game.frameRateShown;
  }
  // Down is outside the gate: the fast drop lasts exactly as long as it is held.
  if (gate.Down(KeyDown) && jar.capsuleActive)
    jar.fastDrop = 1;
  if (gate.Down(KeyRight) && gate.Clear() && jar.capsuleActive) {
    if (!RightBlocked(jar)) {
      gate.Act();
      const int32_t lastColumn = jar.capsule.horizontal ? BoardColumns - 2 : BoardColumns - 1;
      if (jar.capsule.column < lastColumn) {
        jar.capsule.column += 1;
        PlayGameEffect(EffectMove);
      }
    }
    FindLandingRow(jar);
  }
  // Space and Up sound even when the turn is refused.
  if (gate.Down(KeySpace) && gate.Clear() && jar.capsuleActive) {
    gate.Act();
    PlayGameEffect(EffectMove);
    TurnClockwise(jar);
  }
  if (gate.Down(KeyUp) && gate.Clear() && jar.capsuleActive) {
    gate.Act();
    PlayGameEffect(EffectMove);
    TurnAnticlockwise(jar);
  }
  // The gate opens once none of these keys is held.
  for (int code : {KeyF, KeySpace, KeyF5, KeyLeft, KeyRight, KeyUp, KeyEscape}) {
    if (gate.Down(code))
      return;
  }
  keyGate = false;
}
