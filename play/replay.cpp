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

// The keyboard as every home hands it to the game: a frame without focus
// loses it, and the first read after that takes it back and sees no key.
struct Keyboard {
  bool acquired = true;  // the game began with the keyboard its player had
};

// One poll of the keys; true when the read failed because the window had no
// focus (the game then pauses by itself).
bool Poll(PlayState& play, Keyboard& keyboard, const demo::Run& run) {
  std::memset(play.heldKeys, 0, sizeof play.heldKeys);
  std::memset(play.KeyState, 0, sizeof play.KeyState);
  const bool focused = !run.away;
  if (!focused)
    keyboard.acquired = false;
  if (!keyboard.acquired) {
    if (!focused)
      return true;
    keyboard.acquired = true;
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
PlayExit GameFrame(PlayState& play, Keyboard& keyboard, const demo::Run& run,
                   const PlayFrame& frame) {
  PlayEvents events;
  if (play.paused) {
    Poll(play, keyboard, run);
    PauseStep(play, events);
  } else {
    if (play.jar.levelEnded) {
      Poll(play, keyboard, run);
      EndOfLevelStep(play, frame, events);
    } else {
      const bool focusLost = Poll(play, keyboard, run);
      InputStep(play, frame, focusLost, events);
    }
    UpdateStep(play, frame, events);
    // The endless mode (level 0) counts destroyed germs and never clears.
    if (play.jar.level > 0 && play.jar.germsLeft <= 0)
      ClearedStep(play, events);
  }
  FallsStep(play, frame, events);
  return events.exit;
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

ReplayOutcome ReplayGame(const demo::Demo& demo, const GameResult& claimed) {
  if (demo.version != demo::GameStartVersion)
    return Refused(ReplayVerdict::Unreadable, "it is a run of the game, not one game from its start");
  PlayState play;
  std::string error;
  if (!ParseOptionsText(demo.options, &play.options, &error))
    return Refused(ReplayVerdict::Unreadable, "its options: " + error);
  GameStart start;
  if (!ParseGameStart(demo.start, &start, &error))
    return Refused(ReplayVerdict::Unreadable, error);
  if (!StartHolds(demo, start, &error))
    return Refused(ReplayVerdict::NotVerified, error);

  TickWraps wraps;
  uint32_t tick = demo.tick;
  PlayFrame frame = FrameOnScreen(demo.height, SecondsAt(wraps, demo.seconds, demo.tick, tick));
  Keyboard keyboard;
  PlayEvents begun;
  BeginPlayAt(play, start, frame, begun);

  ReplayOutcome outcome;
  bool left = false;
  for (const demo::Run& run : demo.runs) {
    for (uint32_t i = 0; i < run.frames; ++i) {
      if (left)
        return Refused(ReplayVerdict::NotVerified, "it goes on after its game was left");
      tick += run.stepMs;
      TickFrameClock(play, tick);
      frame.seconds = SecondsAt(wraps, demo.seconds, demo.tick, tick);
      const PlayExit exit = GameFrame(play, keyboard, run, frame);
      outcome.frames += 1;
      if (exit == PlayExit::Stays) {
        FollowResult(play, tick);
      } else {
        if (!play.gameEnded)
          NoteResult(play, tick);
        left = true;
      }
    }
  }
  outcome.reached = ResultSoFar(play, tick);
  if (outcome.reached == claimed) {
    outcome.verdict = ReplayVerdict::Verified;
  } else {
    outcome.verdict = ReplayVerdict::NotVerified;
    outcome.why = "it reaches another result than it claims";
  }
  return outcome;
}
