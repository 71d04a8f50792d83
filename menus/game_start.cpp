// SPDX-License-Identifier: MIT
#include "menus/game_start.h"

#include "input/input.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/play.h"
#include "state/game_state.h"

// Takes the snapshot that BeginGameAt can begin from. It holds the values of the moment of the
// call, the tick read from the platform's clock, so a later call would record a score and frame
// already moved on.
GameStart CurrentGameStart(GameMode mode) {
  GameStart start;
  start.mode = mode;
  start.day = game.daily.day;
  start.practice = game.daily.practice;
  start.saveRow = game.daily.saveRow;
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
  // The phase is kept as the float's bits, so no rounding can change it.
  start.germPhaseBits = BitsOfFloat(game.germPhase);
  start.frameRateShown = game.frameRateShown;
  return start;
}

void BeginGameAt(const GameStart& start) {
  // What the title's end would have loaded, the menus passed by.
  if (!game.gameTexturesLoaded)
    EndTitleSequence();
  // The keyboard is acquired as the player's was when they chose the game.
  PollKeyboard();
  game.menuPage = start.menuPage;
  // What BeginPlayAt reports in these events goes no further than this function, while
  // BeginDailyGame hands its own to ActOnPlayEvents.
  PlayEvents events;
  BeginPlayAt(game, start, GameFrame(), events);
  game.scene = SceneGame;
}
