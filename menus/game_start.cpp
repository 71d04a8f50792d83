// SPDX-License-Identifier: MIT
#include "menus/game_start.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/menus.h"
#include "demo/parse_number.h"
#include "platform/platform.h"
#include "rules/daily.h"
#include "rules/rules.h"
#include "state/game_state.h"
#include "menus/last_game.h"
#include "menus/words.h"
#include "sound/sound.h"

namespace {

// A float's bits and back (std::bit_cast is not in every home's library yet).
uint32_t BitsOf(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
float FloatOf(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

GameStart CurrentGameStart(GameMode mode) {
  GameStart start;
  start.mode = mode;
  start.day = game.daily.day;
  start.practice = game.daily.practice;
  start.level = game.jar.level;
  start.speed = game.jar.speed;
  start.score = game.jar.score;
  start.bestScore = game.bestScore;
  start.tick = platform::Ticks();
  start.frame = game.frame;
  start.windowStart = game.windowStart;
  start.windowFrames = game.windowFrames;
  start.fpsCount = game.fpsCount;
  start.gateFrames = game.gateFrames;
  start.keyGate = game.keyGate;
  start.padFrame = game.padFrame;
  start.padHeld = game.padHeld;
  start.padFrameBefore = game.padFrameBefore;
  start.padHeldBefore = game.padHeldBefore;
  start.menuItem = game.menuItem;
  start.menuPage = game.menuPage;
  start.soundOption = game.soundOption;
  start.germPhaseBits = BitsOf(game.germPhase);
  start.frameRateShown = game.frameRateShown;
  return start;
}

void BeginGameAt(const GameStart& start) {
  // What the title's end would have loaded, the menus passed by.
  if (!game.gameTexturesLoaded)
    EndTitleSequence();
  // The keyboard is acquired as the player's was when they chose the game.
  PollKeyboard();
  game.menuItem = start.menuItem;
  game.menuPage = start.menuPage;
  game.soundOption = start.soundOption;
  game.jar.score = start.score;
  game.germPhase = FloatOf(start.germPhaseBits);
  game.frameRateShown = start.frameRateShown;
  game.frame = start.frame;
  game.jar.level = start.level;
  game.jar.speed = start.speed;
  switch (start.mode) {
    case GameMode::Daily:
      StartDailyJar(start.day);
      game.daily.practice = start.practice;  // as it was for its player
      break;
    case GameMode::Endless:
    case GameMode::Level:
      NewSinglePlayerGame();
      break;
  }
  // Shown, and compared at the end: the player's, not this machine's.
  game.bestScore = start.bestScore;
  game.windowStart = start.windowStart;
  game.windowFrames = start.windowFrames;
  game.fpsCount = start.fpsCount;
  game.gateFrames = start.gateFrames;
  game.keyGate = start.keyGate;
  game.padFrame = start.padFrame;
  game.padHeld = start.padHeld;
  game.padFrameBefore = start.padFrameBefore;
  game.padHeldBefore = start.padHeldBefore;
  game.gameStartTick = start.tick;
  game.gameEnded = false;
  game.result = GameResult{};
}
