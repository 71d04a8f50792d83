// SPDX-License-Identifier: MIT
// What happens around a running game when play stops: the pause menu, the
// level-cleared rule, the end-of-level prompt with its game-over and next-level
// steps, and the closing screen.
#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/menus.h"
#include "persistence/persistence.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

constexpr int32_t PauseRows = 3;
constexpr int32_t HighestLevel = 15;

// A gated key of the game scene: acts only while the gate is clear, and clicks
// when the game's sound is on.
bool Acts(bool down) {
  if (!down || !GateClear())
    return false;
  ActOnGatedKey();
  PlayGameEffect(EffectMenu);
  return true;
}

void ChoosePauseRow() {
  switch (game.menuItem) {
    case 0:  // resume
      game.paused = false;
      break;
    case 1:  // save and resume; a save that was not made sounds the failure
      PlayGameEffect(WriteSavedGame() ? EffectSave : EffectFail);
      game.paused = false;
      break;
    case 2:  // quit to the menu: no best score is written
      game.menuPage = 0;
      game.scene = SceneMenu;
      game.jar.score = 0;
      game.menuItem = 0;
      // paused stays set until the next new game clears it.
      break;
    default:
      break;
  }
}

void GameOverSteps() {
  game.menuPage = 0;
  game.scene = SceneMenu;
  // Only a beaten best score is written; the next new game reads it back.
  if (game.jar.score > game.bestScore)
    WriteBestScore(game.jar.score);
  game.jar.score = 0;
  game.menuItem = 0;
}

void NextLevelSteps() {
  if (game.jar.level <= 0)
    return;
  game.jar.level += 1;
  game.jar.levelEnded = false;
  if (game.jar.level > HighestLevel)
    game.jar.level = 1;  // level 15 is followed by level 1
  // The score is carried on: a new level does not reset it.
  NewGame(game.jar);
}

}  // namespace

void PauseHandler() {
  PollKeyboard();
  if (Acts(IsKeyDown(KeyReturn) || IsKeyDown(KeyRight)))
    ChoosePauseRow();
  if (Acts(IsKeyDown(KeyDown)))
    game.menuItem = game.menuItem + 1 >= PauseRows ? 0 : game.menuItem + 1;
  if (Acts(IsKeyDown(KeyUp)))
    game.menuItem = game.menuItem - 1 < 0 ? PauseRows - 1 : game.menuItem - 1;
  if (Acts(IsKeyDown(KeyEscape)))
    game.paused = false;
  ReleaseGateUnlessDown({KeyDown, KeyEscape, KeyRight, KeyReturn, KeyUp});
}

void EndOfLevelHandler() {
  PollKeyboard();
  if (game.scene == SceneGame) {
    // The end-of-level prompt: Return goes on. A cleared level that has since
    // been lost ends the game.
    if (Acts(IsKeyDown(KeyReturn))) {
      if (game.jar.gameOver) {
        GameOverSteps();
      } else if (game.jar.levelCleared) {
        NextLevelSteps();
      }
    }
  } else if (game.scene == SceneMenu) {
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

void LevelClearedRule() {
  // The endless mode never ends this way.
  if (game.jar.level <= 0 || game.jar.germsLeft > 0)
    return;
  game.jar.levelEnded = true;
  game.jar.levelCleared = true;
  // The rule fires on every frame of the prompt; the fanfare sounds once.
  if (game.jar.victoryPending)
    PlayGameEffect(EffectVictory);
  game.jar.victoryPending = false;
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
