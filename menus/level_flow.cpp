// SPDX-License-Identifier: MIT
// What happens around a running game when play stops: the pause menu, the
// level-cleared rule, the end-of-level prompt with its game-over and next-level
// steps, and the closing screen.
#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/menus.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

constexpr int32_t PauseRows = 3;
constexpr double HalfTurn = 3.1415927;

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
  NewSinglePlayerGame();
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
      // Today's jar is one level: its result page, then the menu.
      if (game.daily.playing) {
        DailyEndSteps();
      } else if (game.jar.gameOver) {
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

namespace {

// Swings a big germ's angle one frame's step, turning it back once it reaches 0 or
// half a turn; it may pass either by up to one step.
void SwingGerm(int index) {
  game.germAngle[index] =
      static_cast<float>(game.germAngle[index] +
                         game.SpeedClass * static_cast<float>(game.germAngleDir[index]) * 0.02);
  if (game.germAngle[index] >= HalfTurn && game.germAngleDir[index] == 1) {
    game.germAngleDir[index] = -1;
  }
  if (game.germAngle[index] <= 0 && game.germAngleDir[index] == -1) {
    game.germAngleDir[index] = 1;
  }
}

}  // namespace

void NewSinglePlayerGame() {
  NewGame(game.jar, GameContext());
  game.germAngle[Blue - 1] = 5.2359877f;
  game.germAngle[Red - 1] = 7.3303833f;
  game.germAngle[Yellow - 1] = 3.1415927f;
  for (int16_t& direction : game.germAngleDir) direction = 1;
  // These hold for the rest of this frame; the main loop measures both again.
  game.framesPerSecond = 76.0f;
  game.SpeedClass = 1.0f;
  game.paused = false;
  ReadBestScore();  // a missing file leaves bestScore as it was
  game.scene = SceneGame;
}

void ActOnJarEvents(const JarEvents& events) {
  PlayJarEffects(events);
  if (events.pauseAsked) {
    game.paused = true;
    game.menuItem = 0;
  }
  // Mended: the save effect used to play before the write, whatever became of
  // it, so a save that failed sounded like one that was kept. The write comes
  // first, and the failure effect tells a save that was not made.
  if (events.saveAsked)
    PlayGameEffect(WriteSavedGame() ? EffectSave : EffectFail);
  if (events.frameRateToggled)
    game.frameRateShown = !game.frameRateShown;
}

void GameInput() {
  const uint32_t result = PollKeyboard();
  if (!KeyboardReady())
    return;
  // Another window took the keyboard: the game pauses by itself, silently. The
  // failed poll saw no key down, so nothing below acts in this frame.
  if (result == platform::KeyboardOtherAppHasPriority || result == platform::KeyboardNotAcquired) {
    game.paused = true;
  }
  JarEvents events;
  JarInput(game.jar, game.KeyState, game.keyGate, game.gateFrames, GameContext(), events);
  ActOnJarEvents(events);
}

void GameUpdate() {
  game.germPhase = static_cast<float>(game.germPhase + 0.25 * game.SpeedClass);
  if (game.germPhase > 4.0)
    game.germPhase = 1.0f;
  // Reduced motion: the big germs stand where they are.
  if (!game.options.reducedMotion) {
    SwingGerm(Yellow - 1);
    SwingGerm(Blue - 1);
    SwingGerm(Red - 1);
  }
  JarEvents events;
  UpdateJar(game.jar, GameContext(), events);
  ActOnJarEvents(events);
}

void LevelClearedRule() {
  JarEvents events;
  ClearedLevelRule(game.jar, events);
  ActOnJarEvents(events);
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
