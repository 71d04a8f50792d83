// SPDX-License-Identifier: MIT
// The rules' steps as the game takes them, for tests above the rules: on the
// single player's jar, with the game's context, and what they ask for done.
#pragma once

#include "menus/menus.h"
#include "rules/rules.h"
#include "state/game_state.h"

inline void GameFallStep() {
  JarEvents events;
  FallStep(game.jar, GameContext(), events);
  ActOnJarEvents(events);
}

inline void GameResolveRuns() {
  JarEvents events;
  ResolveRuns(game.jar, GameContext(), events);
  ActOnJarEvents(events);
}
