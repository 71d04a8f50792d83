// SPDX-License-Identifier: MIT
// The game's one source of chance: the classic 15-bit C library generator.
//
// Its state lives in game.randomState, and it is reseeded only from the
// platform's clocks, so a recorded run replays exactly on every machine.
#include "platform/platform.h"
#include "rules/rules.h"

void SeedRandom(uint32_t seed) {
  game.randomState = seed;
}

int32_t Random() {
  game.randomState = game.randomState * 214013u + 2531011u;  // wraps mod 2^32
  return static_cast<int32_t>((game.randomState >> 16) & 0x7FFF);
}

// The wall-clock second at start-up plus the whole seconds the tick has run since:
// both clocks come from one source.
int64_t CurrentSeconds() {
  const uint32_t elapsed = platform::Ticks() - platform::StartupTicks();
  return platform::StartupSeconds() + elapsed / 1000;
}

// Every place that draws reseeds first, so capsules spawned within one second get
// the same next colours: that is how the game has always behaved.
void ReseedFromClock() {
  SeedRandom(static_cast<uint32_t>(CurrentSeconds()));
}
