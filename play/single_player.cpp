// SPDX-License-Identifier: MIT
// The single-player game's frame, step by step: the pause menu, the level's
// end and its prompt, the keys, the update, the cleared-level rule and the
// falling phase of a shown frame; a new level, today's jar, a game begun at
// its start, and the result the game reached.
#include "play/play.h"
#include "rules/daily.h"

namespace {

constexpr double HalfTurn = 3.1415927;

// A gated key of the game scene: acts only while the gate is clear, and clicks.
bool Acts(PlayState& play, bool down, PlayEvents& events) {
  if (!down || !GateClear(play))
    return false;
  ActOnGatedKey(play);
  events.jar.Play(EffectMenu);
  return true;
}

void ChoosePauseRow(PlayState& play, PlayEvents& events) {
  if (play.menuItem < 0 || play.menuItem >= PauseRowCount(play))
    return;
  switch (PauseRowAt(play, play.menuItem)) {
    case PauseRow::Resume:
      play.paused = false;
      break;
    case PauseRow::Save:  // save and resume; the game plays whether the save was made
      events.jar.saveAsked = true;
      play.paused = false;
      break;
    case PauseRow::GiveUp:
      play.menuItem = 0;
      if (!PauseOffersSave(play)) {
        // A day's jar given up ends as one lost: its result page, with the
        // points it reached.
        events.exit = PlayExit::DailyEnd;
        break;
      }
      // Quit to the menu: no best score is written.
      play.jar.score = 0;
      events.exit = PlayExit::Quit;
      // paused stays set until the next new game clears it.
      break;
  }
}

void NextLevel(PlayState& play, const PlayFrame& frame, PlayEvents& events) {
  if (play.jar.level <= 0)
    return;
  play.jar.level += 1;
  play.jar.levelEnded = false;
  if (play.jar.level > HighestLevel)
    play.jar.level = 1;  // level 15 is followed by level 1
  // The score is carried on: a new level does not reset it.
  StartLevel(play, frame, events);
}

// Swings a big germ's angle one frame's step, turning it back once it reaches 0
// or half a turn; it may pass either by up to one step.
void SwingGerm(PlayState& play, int index) {
  play.germAngle[index] =
      static_cast<float>(play.germAngle[index] +
                         play.SpeedClass * static_cast<float>(play.germAngleDir[index]) * 0.02);
  if (play.germAngle[index] >= HalfTurn && play.germAngleDir[index] == 1) {
    play.germAngleDir[index] = -1;
  }
  if (play.germAngle[index] <= 0 && play.germAngleDir[index] == -1) {
    play.germAngleDir[index] = 1;
  }
}

}  // namespace

bool PauseOffersSave(const PlayState& play) {
  return !play.daily.playing || play.daily.saveRow;
}

int32_t PauseRowCount(const PlayState& play) {
  return PauseOffersSave(play) ? 3 : 2;
}

PauseRow PauseRowAt(const PlayState& play, int32_t row) {
  if (!PauseOffersSave(play) && row >= 1)
    return PauseRow::GiveUp;
  return static_cast<PauseRow>(row);
}

void TakeJarAsks(PlayState& play, const JarEvents& events) {
  if (events.pauseAsked) {
    play.paused = true;
    play.menuItem = 0;
  }
  if (events.frameRateToggled)
    play.frameRateShown = !play.frameRateShown;
}

void StartLevel(PlayState& play, const PlayFrame& frame, PlayEvents& events) {
  NewGame(play.jar, ContextOf(play, frame));
  play.germAngle[Blue - 1] = 5.2359877f;
  play.germAngle[Red - 1] = 7.3303833f;
  play.germAngle[Yellow - 1] = 3.1415927f;
  for (int16_t& direction : play.germAngleDir) direction = 1;
  // These hold for the rest of this frame; the frame clock measures both again.
  play.framesPerSecond = 76.0f;
  play.SpeedClass = 1.0f;
  play.paused = false;
  events.bestScoreWanted = true;
}

void StartNewGame(PlayState& play, const PlayFrame& frame, PlayEvents& events) {
  play.jar.score = 0;
  StartLevel(play, frame, events);
}

void StartDailyGame(PlayState& play, const PlayFrame& frame, int32_t day, bool practice,
                    PlayEvents& events) {
  play.daily.playing = true;
  play.daily.practice = practice;
  play.daily.shared = false;
  play.daily.saveRow = false;
  play.daily.day = day;
  play.jar.level = DailyLevel(day);
  play.jar.speed = DailySpeed;
  play.jar.score = 0;
  // Every player's jar of the day draws the one sequence of the day's seed.
  SeedRandom(play.jar, DailySeed(day));
  play.jar.fixedChance = true;
  StartLevel(play, frame, events);
}

void PauseStep(PlayState& play, PlayEvents& events) {
  if (Acts(play, KeyHeld(play, KeyReturn) || KeyHeld(play, KeyRight), events))
    ChoosePauseRow(play, events);
  const int32_t rows = PauseRowCount(play);
  if (Acts(play, KeyHeld(play, KeyDown), events))
    play.menuItem = play.menuItem + 1 >= rows ? 0 : play.menuItem + 1;
  if (Acts(play, KeyHeld(play, KeyUp), events))
    play.menuItem = play.menuItem - 1 < 0 ? rows - 1 : play.menuItem - 1;
  if (Acts(play, KeyHeld(play, KeyEscape), events))
    play.paused = false;
  ReleaseGateUnlessDown(play, {KeyDown, KeyEscape, KeyRight, KeyReturn, KeyUp});
}

void EndOfLevelStep(PlayState& play, const PlayFrame& frame, PlayEvents& events) {
  // Return goes on. A cleared level that has since been lost ends the game.
  if (Acts(play, KeyHeld(play, KeyReturn), events)) {
    // Today's jar is one level: its result page, then the menu.
    if (play.daily.playing) {
      play.jar.score = 0;
      events.exit = PlayExit::DailyEnd;
    } else if (play.jar.gameOver) {
      // The caller writes a beaten best score, then the score goes.
      play.menuItem = 0;
      events.exit = PlayExit::GameOver;
    } else if (play.jar.levelCleared) {
      NextLevel(play, frame, events);
    }
  }
  ReleaseGateUnlessDown(play, {KeyReturn, KeyEscape});
}

void InputStep(PlayState& play, const PlayFrame& frame, bool focusLost, PlayEvents& events) {
  // Another window took the keyboard: the game pauses by itself, silently. The
  // failed read saw no key down, so nothing below acts in this frame.
  if (focusLost)
    play.paused = true;
  JarInput(play.jar, play.KeyState, play.keyGate, play.gateFrames, ContextOf(play, frame),
           events.jar);
  // A game whose pause menu has no Save is not saved by its key either.
  if (!PauseOffersSave(play))
    events.jar.saveAsked = false;
  TakeJarAsks(play, events.jar);
}

void UpdateStep(PlayState& play, const PlayFrame& frame, PlayEvents& events) {
  play.germPhase = static_cast<float>(play.germPhase + 0.25 * play.SpeedClass);
  if (play.germPhase > 4.0)
    play.germPhase = 1.0f;
  // Reduced motion: the big germs stand where they are.
  if (!play.options.reducedMotion) {
    SwingGerm(play, Yellow - 1);
    SwingGerm(play, Blue - 1);
    SwingGerm(play, Red - 1);
  }
  UpdateJar(play.jar, ContextOf(play, frame), events.jar);
}

void ClearedStep(PlayState& play, PlayEvents& events) {
  ClearedLevelRule(play.jar, events.jar);
}

void FallsStep(PlayState& play, const PlayFrame& frame, PlayEvents& events) {
  ShownFalls(play.jar, play.paused, ContextOf(play, frame), events.jar, &play.shownFalls);
}

void RunGameScene(const PlayState& play, const GameSceneSteps& steps) {
  if (play.paused) {
    steps.pause();
  } else {
    if (play.jar.levelEnded) {
      steps.endOfLevel();
    } else {
      steps.gameInput();
    }
    steps.gameUpdate();
    // The endless mode (level 0) counts destroyed germs and never clears.
    if (play.jar.level > 0 && play.jar.germsLeft <= 0)
      steps.levelCleared();
  }
  steps.show();
}

GameResult ResultSoFar(const PlayState& play, uint32_t now) {
  if (play.gameEnded)
    return play.result;
  return {false, static_cast<int32_t>(now - play.gameStartTick), play.jar.score};
}

void NoteResult(PlayState& play, uint32_t now) {
  play.gameEnded = true;
  play.result.cleared = play.jar.levelCleared && !play.jar.gameOver;
  play.result.timeMs = static_cast<int32_t>(now - play.gameStartTick);
  play.result.score = play.jar.score;
}

void FollowResult(PlayState& play, uint32_t now) {
  if (play.jar.levelEnded && !play.gameEnded)
    NoteResult(play, now);
  else if (!play.jar.levelEnded)
    play.gameEnded = false;  // the next level is under way
}

void BeginPlayAt(PlayState& play, const GameStart& start, const PlayFrame& frame,
                 PlayEvents& events) {
  play.menuItem = start.menuItem;
  play.soundOption = start.soundOption;
  // Every game begins at 0 points: a start that says otherwise claims points
  // its keys never made.
  play.jar.score = 0;
  play.germPhase = FloatOfBits(start.germPhaseBits);
  play.frameRateShown = start.frameRateShown;
  play.frame = start.frame;
  play.jar.level = start.level;
  play.jar.speed = start.speed;
  switch (start.mode) {
    case GameMode::Daily:
      StartDailyGame(play, frame, start.day, start.practice, events);
      play.daily.saveRow = start.saveRow;
      break;
    case GameMode::Endless:
    case GameMode::Level:
      StartLevel(play, frame, events);
      break;
  }
  // Shown, and compared at the end: the player's, not this machine's.
  play.bestScore = start.bestScore;
  play.windowStart = start.windowStart;
  play.windowFrames = start.windowFrames;
  play.fpsCount = start.fpsCount;
  play.gateFrames = start.gateFrames;
  play.keyGate = start.keyGate;
  play.padFrame = start.padFrame;
  play.padHeld = start.padHeld;
  play.padFrameBefore = start.padFrameBefore;
  play.padHeldBefore = start.padHeldBefore;
  play.gameStartTick = start.tick;
  play.gameEnded = false;
  play.result = GameResult{};
}
