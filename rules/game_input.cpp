// SPDX-License-Identifier: MIT
// The key handler of the running game.
#include "input/input.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "rules/rules.h"
#include "sound/sound.h"

void GameInput() {
  const uint32_t result = PollKeyboard();
  if (!KeyboardReady())
    return;
  // Another window took the keyboard: the game pauses by itself, silently. The
  // failed poll saw no key down, so nothing below acts in this frame.
  if (result == platform::KeyboardOtherAppHasPriority || result == platform::KeyboardNotAcquired) {
    game.paused = true;
  }

  // The keys in their fixed order. A gated key acts only while the gate is clear
  // and closes it, so at most one gated key acts per frame; a held key acts again
  // when the gate ticks, about every three quarters of a second.
  if (IsKeyDown(KeyEscape) && GateClear() && !game.levelEnded) {
    ActOnGatedKey();
    PlayGameEffect(EffectMenu);
    game.paused = true;
    game.menuItem = 0;
  }
  // A blocked Left or Right does not act, so it leaves the gate to the keys after it.
  if (IsKeyDown(KeyLeft) && GateClear() && game.capsuleActive && !LeftBlocked()) {
    ActOnGatedKey();
    if (game.capsule.column > 0) {
      game.capsule.column -= 1;
      PlayGameEffect(EffectMove);
    }
    FindLandingRow();
  }
  // Mended: the save effect used to play before the write, whatever became of
  // it, so a save that failed sounded like one that was kept. The write comes
  // first, and the failure effect tells a save that was not made.
  if (IsKeyDown(KeyF5) && GateClear()) {
    ActOnGatedKey();
    PlayGameEffect(WriteSavedGame() ? EffectSave : EffectFail);
  }
  if (IsKeyDown(KeyF) && GateClear()) {
    ActOnGatedKey();
    game.frameRateShown = !game.frameRateShown;
  }
  // Down is outside the gate: the fast drop lasts exactly as long as it is held.
  if (IsKeyDown(KeyDown) && game.capsuleActive)
    game.fastDrop = 1;
  if (IsKeyDown(KeyRight) && GateClear() && game.capsuleActive) {
    if (!RightBlocked()) {
      ActOnGatedKey();
      const int32_t lastColumn = game.capsule.horizontal ? BoardColumns - 2 : BoardColumns - 1;
      if (game.capsule.column < lastColumn) {
        game.capsule.column += 1;
        PlayGameEffect(EffectMove);
      }
    }
    FindLandingRow();
  }
  // Space and Up sound even when the turn is refused.
  if (IsKeyDown(KeySpace) && GateClear() && game.capsuleActive) {
    ActOnGatedKey();
    PlayGameEffect(EffectMove);
    TurnClockwise();
  }
  if (IsKeyDown(KeyUp) && GateClear() && game.capsuleActive) {
    ActOnGatedKey();
    PlayGameEffect(EffectMove);
    TurnAnticlockwise();
  }
  ReleaseGateUnlessDown({KeyF, KeySpace, KeyF5, KeyLeft, KeyRight, KeyUp, KeyEscape});
}
