// SPDX-License-Identifier: MIT
// The frame clock: the frame count, the frame-rate window, SpeedClass and the
// key gate's tick; and the context a frame of play hands the rules.
#include "play/play.h"

float SpeedClassFor(float framesPerSecond) {
  // The game's motion is tuned for 46 to 80 frames a second; slower machines
  // take bigger steps. Above 80 the step stays 1.0: a smaller one would stop
  // the title sequence for ever (at 0.5 the logo's fade-out halts at 3.0).
  if (framesPerSecond > 80.0f)
    return 1.0f;
  if (framesPerSecond > 45.0f)
    return 1.0f;
  if (framesPerSecond > 35.0f)
    return 2.0f;
  return 3.0f;
}

void TickFrameClock(PlayState& play, uint32_t now) {
  play.frame += 1;
  play.gateFrames += 1;
  if (static_cast<int32_t>(now - static_cast<uint32_t>(play.windowStart)) > FrameRateWindowMs) {
    play.fpsCount = play.windowFrames;
    play.windowFrames = 0;
    play.windowStart = static_cast<int32_t>(now);
  }
  play.framesPerSecond = static_cast<float>(play.fpsCount);
  play.windowFrames += 1;  // this frame counts in the window now open
  TickKeyGate(play.keyGate, play.gateFrames, play.framesPerSecond);
  play.SpeedClass = SpeedClassFor(play.framesPerSecond);
}

int64_t SecondsAt(TickWraps& wraps, int64_t startupSeconds, uint32_t startupTick, uint32_t tick) {
  const uint32_t elapsed = tick - startupTick;
  if (elapsed < wraps.lastElapsed && wraps.lastElapsed - elapsed > 0x80000000u)
    wraps.wraps += 1;
  wraps.lastElapsed = elapsed;
  const int64_t ms = wraps.wraps * (int64_t{1} << 32) + elapsed;
  return startupSeconds + ms / 1000;
}

PlayFrame FrameOnScreen(int height, int64_t seconds) {
  // As the screen scale works them out: from the stored factor, kept as floats.
  const float sy = static_cast<float>(height) / 600;
  return {seconds, static_cast<float>(sy * 63.16), static_cast<float>(sy * 40.32), sy};
}

JarContext ContextOf(const PlayState& play, const PlayFrame& frame) {
  JarContext at;
  at.speedClass = play.SpeedClass;
  at.pace = play.options.pace;
  at.boardTop = frame.boardTop;
  at.cellHeight = frame.cellHeight;
  at.sy = frame.sy;
  at.seconds = frame.seconds;
  at.germPhase = play.germPhase;
  at.framesPerSecond = play.framesPerSecond;
  return at;
}
