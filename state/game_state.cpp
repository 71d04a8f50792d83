// SPDX-License-Identifier: MIT
#include "state/game_state.h"

#include "platform/platform.h"
#include "rules/daily.h"

GameState game;

void (*endOfRun)() = nullptr;

void AskToEnd() {
  if (endOfRun != nullptr) {
    endOfRun();
    return;
  }
  game.quitRequested = true;
}

int64_t CurrentSeconds() {
  // The milliseconds since start-up in 64 bits: the tick's 32 wrap after 49.7
  // days, and every frame reads the clock, so no wrap goes uncounted.
  TickWraps& wraps = game.tickWraps;
  const uint32_t elapsed = platform::Ticks() - platform::StartupTicks();
  if (elapsed < wraps.lastElapsed && wraps.lastElapsed - elapsed > 0x80000000u)
    wraps.wraps += 1;
  wraps.lastElapsed = elapsed;
  const int64_t ms = (wraps.wraps << 32) + elapsed;
  return platform::StartupSeconds() + ms / 1000;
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
