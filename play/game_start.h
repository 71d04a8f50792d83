// SPDX-License-Identifier: MIT
// A game's start as a replay needs it: the "start" lines of a version 4 demo.
//
// A game begins in the frame in which the player chose it; its later frames
// depend on the keys and ticks they are given and on what that frame left: the
// mode, level and speed, the clock the generator reseeds from, the frame-rate
// window that sets SpeedClass, the key gate and its tick, the pad's last
// presses, the pause menu's row, the germs' picture cycle and the best score
// shown. Those are the start lines; the jar itself is dealt again from them.
#pragma once

#include <cstdint>
#include <string>

enum class GameMode : int32_t { Level, Endless, Daily };

struct GameStart {
  GameMode mode = GameMode::Level;
  int32_t day = 0;        // the daily jar's day
  bool practice = false;  // the day had its result already
  // The day's jar's pause menu has Save: a game recorded before it lost it,
  // whose start has no line to say so.
  bool saveRow = true;
  int32_t level = 1;  // 1..15; the endless mode's is 0
  int32_t speed = 1;  // 1..3
  int32_t score = 0;
  int32_t bestScore = 0;
  uint32_t tick = 0;  // ms tick of the frame in which the game began
  int64_t frame = 0;  // game.frame then
  int32_t windowStart = 0;
  int32_t windowFrames = 0;
  int32_t fpsCount = 0;
  uint32_t gateFrames = 0;
  bool keyGate = false;
  int64_t padFrame = -1;
  uint16_t padHeld = 0;
  int64_t padFrameBefore = -1;
  uint16_t padHeldBefore = 0;
  int32_t menuItem = 0;
  int32_t menuPage = 0;  // the page the game was chosen on, where the pause menu's quit leads
  int32_t soundOption = 1;
  uint32_t germPhaseBits = 0;  // the float's bits, so it comes back exactly
  bool frameRateShown = false;
};

// The menu's pages lie below this; a game's start names the one it was chosen on.
constexpr int32_t MenuPages = 11;

// A float's bits and back, so that a value comes back exactly (std::bit_cast is
// not in every home's library yet).
uint32_t BitsOfFloat(float value);
float FloatOfBits(uint32_t bits);

std::string GameStartText(const GameStart& start);
// False, with one line in `error`, for lines that are no start this game has.
bool ParseGameStart(const std::string& text, GameStart* start, std::string* error);
