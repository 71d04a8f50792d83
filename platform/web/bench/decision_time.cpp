// SPDX-License-Identifier: MIT
// The computer's decision timed in the page itself, for the browser benchmark
// (tests/web/web_bench.cjs): the browser's engine and a phone's slowed processor
// are what the desktop's benchmark cannot show. Linked into the page only; the
// game never calls it.
#include <emscripten.h>

#include <climits>
#include <cstdint>

#include "computer/computer.h"
#include "computer/jar_view.h"
#include "state/game_state.h"

// Called once a display frame while a match is watched: when a capsule has just
// come into the jar of side 0 or 1, decides it `repeats` times at `strength` (the
// computer's own search, hands as quick as the fall) and returns the milliseconds of
// one decision; otherwise -1. Reads the match; changes nothing of the game.
// NOLINTNEXTLINE(readability-identifier-naming): the page calls it by this name.
extern "C" EMSCRIPTEN_KEEPALIVE double tarvanel_time_decision(int side, int strength, int repeats) {
  static int32_t lastY[2] = {INT32_MAX, INT32_MAX};
  if (side < 0 || side > 1 || strength < ComputerEasy || strength >= ComputerStrengthCount ||
      repeats < 1)
    return -1.0;
  const VisibleJar view = ViewOfJar(game.match.sides[side].jar);
  const bool fresh = view.capsuleActive && view.y < lastY[side];
  lastY[side] = view.capsuleActive ? view.y : INT32_MAX;
  if (!fresh)
    return -1.0;
  volatile int32_t sink = 0;  // keeps the decisions from being optimised away
  const double start = emscripten_get_now();
  for (int i = 0; i < repeats; ++i)
    sink = sink + ChoosePlacement(view, static_cast<ComputerStrength>(strength)).column;
  return (emscripten_get_now() - start) / repeats;
}
