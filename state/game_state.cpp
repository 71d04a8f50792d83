// SPDX-License-Identifier: MIT
#include "state/game_state.h"

#include "platform/platform.h"
#include "rules/daily.h"

// Holds the one global game record, with helpers that end a run, tell the time and bundle the
// current values for the rules.
GameState game;

void (*endOfRun)() = nullptr;

void AskToEnd() {
  if (endOfRun != nullptr) {
    endOfRun();
    // With a hook set, quitRequested is not touched here.
    return;
  }
  game.quitRequested = true;
}

int64_t CurrentSeconds() {
  return SecondsAt(game.tickWraps, platform::StartupSeconds(), platform::StartupTicks(),
                   platform::Ticks());
}

int32_t Today() {
  return DayOfSeconds(CurrentSeconds());
}

PlayFrame GameFrame() {
  return {CurrentSeconds(), game.scale.boardTop, game.scale.cellHeight, game.scale.sy};
}

JarContext GameContext() {
  return ContextOf(game, GameFrame());
}
