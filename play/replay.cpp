// SPDX-License-Identifier: MIT
// A game's replay with the rules alone, frame by frame in the game's order:
// the frame clock, the keys as the keyboard hands them (a window without the
// keyboard's focus reads none, and the read after it none either, while the
// keyboard is taken back), the game scene's steps, and the result.
#include "play/replay.h"

#include <algorithm>
#include <cstring>

#include "play/play.h"

namespace {

// One poll of the keys as every home hands them to the game: a frame without
// focus loses the keyboard, and the first read after that takes it back and
// sees no key. True when the read failed because the window had no focus (the
// game then pauses by itself).
bool Poll(PlayState& play, bool& acquired, const demo::Run& run) {
  std::memset(play.heldKeys, 0, sizeof play.heldKeys);
  std::memset(play.KeyState, 0, sizeof play.KeyState);
  const bool focused = !run.away;
  if (!focused)
    acquired = false;
  if (!acquired) {
    if (!focused)
      return true;
    acquired = true;
    return false;
  }
  for (size_t code = 0; code < 256; ++code) {
    if (run.keys.test(code) || run.second.test(code))
      play.heldKeys[code] = 0x80;
  }
  NotePadButtons(play);
  MapKeys(play);
  return false;
}

// One frame of the game scene, in the order the game's frame takes its
// handlers: those of the scene as it stood when the frame began, so a step
// that leaves the game still lets the frame's later steps run. How the frame
// left the game, if it did.
PlayExit GameFrame(PlayState& play, bool& keyboard, const demo::Run& run, const PlayFrame& frame) {
  // Each step reaches the frame through one pointer, which the steps hold
  // without an allocation.
  struct Frame {
    PlayState& play;
    bool& keyboard;
    const demo::Run& run;
    const PlayFrame& at;
    PlayEvents events;
  } f{play, keyboard, run, frame, {}};
  Frame* const in = &f;
  const GameSceneSteps steps{
      [in] {
        Poll(in->play, in->keyboard, in->run);
        PauseStep(in->play, in->events);
      },
      [in] {
        Poll(in->play, in->keyboard, in->run);
        EndOfLevelStep(in->play, in->at, in->events);
      },
      [in] {
        const bool focusLost = Poll(in->play, in->keyboard, in->run);
        InputStep(in->play, in->at, focusLost, in->events);
      },
      [in] { UpdateStep(in->play, in->at, in->events); },
      [in] { ClearedStep(in->play, in->events); },
      [in] { FallsStep(in->play, in->at, in->events); },
  };
  RunGameScene(play, steps);
  return f.events.exit;
}

ReplayOutcome Refused(ReplayVerdict verdict, std::string why) {
  ReplayOutcome outcome;
  outcome.verdict = verdict;
  outcome.why = std::move(why);
  return outcome;
}

}  // namespace

bool StartHolds(const demo::Demo& demo, const GameStart& start, std::string* why) {
  // A game begins at 0 points: the menus leave none behind.
  if (start.score != 0) {
    *why = "its start claims points: a game starts at 0";
    return false;
  }
  // The recording's clock is the start-up clock moved on by whole seconds to
  // the one in which the game began, so the game's first tick lies in that
  // second, and no later than the first frame it recorded.
  const uint32_t firstStep = demo.runs.empty() ? 999u : demo.runs.front().stepMs;
  if (start.tick - demo.tick > std::min(firstStep, 999u)) {
    *why = "its start is not in the frame in which its game began";
    return false;
  }
  return true;
}

ReplayVerdict StartReplay(const demo::Demo& demo, GameReplay* replay, std::string* why) {
  if (demo.version != demo::GameStartVersion) {
    *why = "it is a run of the game, not one game from its start";
    return ReplayVerdict::Unreadable;
  }
  *replay = GameReplay{};
  PlayState& play = replay->play;
  if (!ParseOptionsText(demo.options, &play.options, why)) {
    *why = "its options: " + *why;
    return ReplayVerdict::Unreadable;
  }
  GameStart start;
  if (!ParseGameStart(demo.start, &start, why))
    return ReplayVerdict::Unreadable;
  if (!StartHolds(demo, start, why))
    return ReplayVerdict::NotVerified;
  replay->startupSeconds = demo.seconds;
  replay->startupTick = demo.tick;
  replay->tick = demo.tick;
  replay->frame =
      FrameOnScreen(demo.height, SecondsAt(replay->wraps, demo.seconds, demo.tick, demo.tick));
  PlayEvents begun;
  BeginPlayAt(play, start, replay->frame, begun);
  return ReplayVerdict::Verified;
}

bool ReplayFrame(GameReplay& replay, const demo::Run& run) {
  if (replay.left)
    return false;
  PlayState& play = replay.play;
  replay.tick += run.stepMs;
  TickFrameClock(play, replay.tick);
  replay.frame.seconds =
      SecondsAt(replay.wraps, replay.startupSeconds, replay.startupTick, replay.tick);
  const PlayExit exit = GameFrame(play, replay.keyboardAcquired, run, replay.frame);
  replay.frames += 1;
  if (exit == PlayExit::Stays) {
    FollowResult(play, replay.tick);
  } else {
    if (!play.gameEnded)
      NoteResult(play, replay.tick);
    replay.left = true;
  }
  return true;
}

demo::Demo UpToItsEnd(const demo::Demo& recording) {
  GameReplay replay;
  std::string why;
  if (StartReplay(recording, &replay, &why) != ReplayVerdict::Verified)
    return recording;
  demo::Demo shown = recording;
  shown.runs.clear();
  bool over = false;
  uint32_t overAt = 0;  // the tick of the frame in which it was over
  for (const demo::Run& run : recording.runs) {
    shown.runs.push_back(run);
    demo::Run& kept = shown.runs.back();
    for (kept.frames = 0; kept.frames < run.frames; ++kept.frames) {
      if (!ReplayFrame(replay, run))
        return shown;  // frames after the game was left are no game's
      const PlayState& play = replay.play;
      // Nothing a key does after a loss, or after the one level of a day's
      // jar, changes the result: the next Return only leaves.
      if (!over && play.gameEnded && (play.jar.gameOver || play.daily.playing)) {
        over = true;
        overAt = replay.tick;
      }
      if (replay.left || (over && replay.tick - overAt >= EndShownMs)) {
        kept.frames += 1;
        return shown;
      }
    }
  }
  return shown;
}

ReplayOutcome ReplayGame(const demo::Demo& demo, const GameResult& claimed) {
  GameReplay replay;
  std::string why;
  const ReplayVerdict begun = StartReplay(demo, &replay, &why);
  if (begun != ReplayVerdict::Verified)
    return Refused(begun, why);
  for (const demo::Run& run : demo.runs) {
    for (uint32_t i = 0; i < run.frames; ++i) {
      if (!ReplayFrame(replay, run))
        return Refused(ReplayVerdict::NotVerified, "it goes on after its game was left");
    }
  }
  ReplayOutcome outcome;
  outcome.frames = replay.frames;
  outcome.reached = ResultSoFar(replay.play, replay.tick);
  if (outcome.reached == claimed) {
    outcome.verdict = ReplayVerdict::Verified;
  } else {
    outcome.verdict = ReplayVerdict::NotVerified;
    outcome.why = "it reaches another result than it claims";
  }
  return outcome;
}
