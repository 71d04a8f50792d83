// SPDX-License-Identifier: MIT
// The game's one source of chance: the classic 15-bit C library generator.
//
// Each jar has its own (Jar::randomState). It is reseeded only from the wall
// clock its frame is handed, so a recorded run replays exactly on every
// machine, and a jar of fixed chance is never reseeded: it draws the one
// sequence of its seed.
#include "rules/rules.h"

void SeedRandom(Jar& jar, uint32_t seed) {
  jar.randomState = seed;
}

int32_t NextRandom(uint32_t* state) {
  *state = *state * 214013u + 2531011u;  // wraps mod 2^32
  return static_cast<int32_t>((*state >> 16) & 0x7FFF);
}

int32_t Random(Jar& jar) {
  return NextRandom(&jar.randomState);
}

// Every place that draws reseeds first, so capsules spawned within one second get
// the same next colours: that is how the game has always behaved.
void ReseedFromClock(Jar& jar, int64_t seconds) {
  if (jar.fixedChance)
    return;
  SeedRandom(jar, static_cast<uint32_t>(seconds));
}
