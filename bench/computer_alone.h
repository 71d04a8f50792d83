// SPDX-License-Identifier: MIT
// A jar of the computer's alone, as the benchmarks play one: a day-like jar of
// fixed chance at a level, and one frame of it with the computer's keys.
#pragma once

#include <cstdint>

#include "computer/computer.h"
#include "rules/rules.h"

struct AloneJar {
  Jar jar;
  ComputerPlayer player;
  bool keyGate = false;
  uint32_t gateFrames = 0;
};

// A jar of the level's germs from `seed` at the slowest speed, and a computer
// of the strength to play it from `computerSeed`.
inline AloneJar StartAloneJar(ComputerStrength strength, int32_t level, uint32_t seed,
                              uint64_t computerSeed, const JarContext& at) {
  AloneJar alone;
  alone.jar.fixedChance = true;
  SeedRandom(alone.jar, seed);
  alone.jar.level = level;
  alone.jar.speed = 1;
  NewGame(alone.jar, at);
  alone.player = StartComputer(strength, computerSeed);
  return alone;
}

// One frame: the computer's keys from what it sees, the key gate, the jar's
// keys and update, then the falls while no capsule is in play.
inline void PlayAloneFrame(AloneJar& alone, const VisibleJar& view, const JarContext& at) {
  uint8_t keys[256];
  ComputerKeys(alone.player, view, keys);
  alone.gateFrames += 1;
  TickKeyGate(alone.keyGate, alone.gateFrames, at.framesPerSecond);
  JarEvents events;
  JarInput(alone.jar, keys, alone.keyGate, alone.gateFrames, at, events);
  UpdateJar(alone.jar, at, events);
  if (!alone.jar.capsuleActive && !alone.jar.levelEnded)
    FallStep(alone.jar, at, events);
}
