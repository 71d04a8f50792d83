// SPDX-License-Identifier: MIT
// What happens around a running game when play stops: the pause menu, the
// level-cleared rule, the end-of-level prompt with its game-over and next-level
// steps, and the closing screen.
#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/menus.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "play/play.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

// Carries out how a step of play left the game, in the menus.
void LeaveGame(PlayExit exit) {
  switch (exit) {
    case PlayExit::Stays:
      break;
    case PlayExit::Quit:
      game.menuPage = 0;
      game.scene = SceneMenu;
      break;
    case PlayExit::GameOver:
      game.menuPage = 0;
      game.scene = SceneMenu;
      // Only a beaten best score is written; the next new game reads it back.
      if (game.jar.score > game.bestScore)
        WriteBestScore(game.jar.score);
      game.jar.score = 0;
      break;
    case PlayExit::DailyEnd:
      DailyEndSteps();
      break;
  }
}

}  // namespace

void ActOnJarEvents(const JarEvents& events) {
  PlayJarEffects(events);
  // Mended: the save effect used to play before the write, whatever became of
  // it, so a save that failed sounded like one that was kept. The write comes
  // first, and the failure effect tells a save that was not made.
  if (events.saveAsked)
    PlayGameEffect(WriteSavedGame() ? EffectSave : EffectFail);
}

void ActOnPlayEvents(const PlayEvents& events) {
  ActOnJarEvents(events.jar);
  if (events.bestScoreWanted) {
    ReadBestScore();  // a missing file leaves bestScore as it was
    game.scene = SceneGame;
  }
  LeaveGame(events.exit);
}

void NewSinglePlayerGame() {
  PlayEvents events;
  StartLevel(game, GameFrame(), events);
  ActOnPlayEvents(events);
}

void NewChosenGame() {
  PlayEvents events;
  StartNewGame(game, GameFrame(), events);
  ActOnPlayEvents(events);
}

void PauseHandler() {
  PollKeyboard();
  PlayEvents events;
  PauseStep(game, events);
  ActOnPlayEvents(events);
}

void EndOfLevelHandler() {
  PollKeyboard();
  if (game.scene == SceneGame) {
    PlayEvents events;
    EndOfLevelStep(game, GameFrame(), events);
    ActOnPlayEvents(events);
    return;
  }
  if (game.scene == SceneMenu) {
    // The information page: Escape leads back to the main page, with the
    // information row still highlighted, and leaves the gate open.
    if (IsKeyDown(KeyEscape) && GateClear()) {
      game.gateFrames = 0;
      PlayMenuEffect(EffectMenu);
      game.menuPage = 0;
    }
  }
  ReleaseGateUnlessDown({KeyReturn, KeyEscape});
}

void GameInput() {
  const uint32_t result = PollKeyboard();
  if (!KeyboardReady())
    return;
  const bool focusLost =
      result == platform::KeyboardOtherAppHasPriority || result == platform::KeyboardNotAcquired;
  PlayEvents events;
  InputStep(game, GameFrame(), focusLost, events);
  ActOnPlayEvents(events);
}

void GameUpdate() {
  PlayEvents events;
  UpdateStep(game, GameFrame(), events);
  ActOnPlayEvents(events);
}

void LevelClearedRule() {
  PlayEvents events;
  ClearedStep(game, events);
  ActOnPlayEvents(events);
}

void DrawClosingScreen() {
  if (!BeginFrame())
    return;
  const platform::Vec2 size{game.scale.sx, game.scale.sy};
  const platform::Vec2 at{272.0f * game.scale.sx, 172.0f * game.scale.sy};
  SpriteDraw(TexLogos, 0, 0, 256, 256, &size, nullptr, 0.0f, &at, 0xFFFFFFFF);
  DrawTextLarge(game.text.entry[27], ScaleX(150), ScaleY(400), ScaleX(800), ScaleY(600),
                0xFFFFFFFF);
  EndFrame();
}
