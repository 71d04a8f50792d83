// SPDX-License-Identifier: MIT
// The keys of one jar, and the key gate that spaces a held key's repeats.
#include "rules/key_codes.h"
#include "rules/rules.h"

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

void TickKeyGate(bool& gate, uint32_t& frames, float framesPerSecond) {
  if (0.75f * framesPerSecond <= static_cast<float>(frames)) {
    frames = 0;
    gate = false;
  }
}

void JarInput(Jar& jar, const uint8_t keys[256], bool& keyGate, uint32_t& gateFrames,
              const JarContext& at, JarEvents& events) {
  const Gate gate{keys, keyGate, gateFrames};
  // The keys in their fixed order. A gated key acts only while the gate is clear
  // and closes it, so at most one gated key acts per frame; a held key acts again
  // when the gate ticks, about every three quarters of a second.
  if (gate.Down(KeyEscape) && gate.Clear() && !jar.levelEnded) {
    gate.Act();
    events.Play(EffectMenu);
    events.pauseAsked = true;
  }
  // A blocked Left or Right does not act, so it leaves the gate to the keys after it.
  if (gate.Down(KeyLeft) && gate.Clear() && jar.capsuleActive && !LeftBlocked(jar, at)) {
    gate.Act();
    if (jar.capsule.column > 0) {
      jar.capsule.column -= 1;
      events.Play(EffectMove);
    }
    FindLandingRow(jar);
  }
  // The caller saves, and plays the effect that tells whether the save was
  // made. The key closes the gate, so no other key of this frame changes what
  // the save keeps.
  if (gate.Down(KeyF5) && gate.Clear()) {
    gate.Act();
    events.saveAsked = true;
  }
  if (gate.Down(KeyF) && gate.Clear()) {
    gate.Act();
    events.frameRateToggled = !events.frameRateToggled;
  }
  // Down is outside the gate: the fast drop lasts exactly as long as it is held.
  if (gate.Down(KeyDown) && jar.capsuleActive)
    jar.fastDrop = 1;
  if (gate.Down(KeyRight) && gate.Clear() && jar.capsuleActive) {
    if (!RightBlocked(jar, at)) {
      gate.Act();
      const int32_t lastColumn = jar.capsule.horizontal ? BoardColumns - 2 : BoardColumns - 1;
      if (jar.capsule.column < lastColumn) {
        jar.capsule.column += 1;
        events.Play(EffectMove);
      }
    }
    FindLandingRow(jar);
  }
  // Space and Up sound even when the turn is refused.
  if (gate.Down(KeySpace) && gate.Clear() && jar.capsuleActive) {
    gate.Act();
    events.Play(EffectMove);
    TurnClockwise(jar, at);
  }
  if (gate.Down(KeyUp) && gate.Clear() && jar.capsuleActive) {
    gate.Act();
    events.Play(EffectMove);
    TurnAnticlockwise(jar, at);
  }
  // The gate opens once none of these keys is held.
  for (int code : {KeyF, KeySpace, KeyF5, KeyLeft, KeyRight, KeyUp, KeyEscape}) {
    if (gate.Down(code))
      return;
  }
  keyGate = false;
}
