// SPDX-License-Identifier: MIT
// What tarvanel-verify spends on a game: the replay of a three-minute game's
// link with the rules alone, and one frame of the rules on a jar in play.
//
// The game is fixtures/three_minutes.link, which `tarvanel --make-link` printed
// for fixtures/three_minutes.demo: the endless mode from the main menu, played
// by the hard computer for 10,800 frames (their steps of 7 to 34 ms, with
// pauses and lost focus), still under way at its end.
// Both figures are this thread's processor time, so a busy machine does not
// inflate them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo/replay_link.h"
#include "play/play.h"
#include "play/replay.h"
#include "rules/rules.h"

namespace {

constexpr int64_t GameFrames = 10800;
// The rules frames are taken from this frame of the game on, where its jar is
// well filled, as many as in ten seconds.
constexpr int64_t RulesFrom = 6000;
constexpr size_t RulesFrames = 600;

struct Linked {
  bool read = false;
  demo::Demo demo;
  demo::Claim claim;
};

const Linked& ThreeMinutes() {
  static const Linked linked = [] {
    Linked l;
    std::ifstream in(std::string(TARVANEL_BENCH_FIXTURES) + "/three_minutes.link");
    std::string link;
    std::getline(in, link);
    std::string error;
    l.read = demo::DecodeLink(link, &l.demo, &l.claim, &error);
    return l;
  }();
  return linked;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void ReplayOfAThreeMinuteGame(benchmark::State& state) {
  const Linked& game = ThreeMinutes();
  if (!game.read) {
    state.SkipWithError("fixtures/three_minutes.link cannot be read");
    return;
  }
  const ReplayOutcome first = ReplayGame(game.demo, game.claim);
  if (first.verdict != ReplayVerdict::Verified || first.frames != GameFrames) {
    state.SkipWithError("the fixture's game does not verify in 10,800 frames");
    return;
  }
  for (auto _ : state) {
    const double start = ThreadSeconds();
    ReplayOutcome outcome = ReplayGame(game.demo, game.claim);
    state.SetIterationTime(ThreadSeconds() - start);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["frames"] = static_cast<double>(first.frames);
  state.counters["frame"] = benchmark::Counter(
      static_cast<double>(first.frames),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ReplayOfAThreeMinuteGame)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of the rules as the game hands it: the keys the player held and
// the context the frame clock gave, both as the replay had them.
struct RulesFrameInput {
  uint8_t keys[256];
  JarContext at;
};

struct JarInPlay {
  bool found = false;
  PlayState play;  // the game as it stood before the first of the frames
  std::vector<RulesFrameInput> frames;
};

// Replays the game to RulesFrom, then keeps the jar and the next frames in
// which the jar's key handler ran (not paused, the level under way).
const JarInPlay& AJarInPlay() {
  static const JarInPlay kept = [] {
    JarInPlay jar;
    const Linked& game = ThreeMinutes();
    GameReplay replay;
    std::string why;
    if (!game.read || StartReplay(game.demo, &replay, &why) != ReplayVerdict::Verified)
      return jar;
    for (const demo::Run& run : game.demo.runs) {
      for (uint32_t i = 0; i < run.frames && jar.frames.size() < RulesFrames; ++i) {
        const bool inPlay = !replay.play.paused && !replay.play.jar.levelEnded;
        if (replay.frames == RulesFrom)
          jar.play = replay.play;
        ReplayFrame(replay, run);
        if (replay.frames > RulesFrom && inPlay) {
          RulesFrameInput frame;
          std::copy(std::begin(replay.play.KeyState), std::end(replay.play.KeyState), frame.keys);
          frame.at = ContextOf(replay.play, replay.frame);
          jar.frames.push_back(frame);
        }
      }
    }
    jar.found = jar.frames.size() == RulesFrames;
    return jar;
  }();
  return kept;
}

void RulesFrameOfAJarInPlay(benchmark::State& state) {
  const JarInPlay& kept = AJarInPlay();
  if (!kept.found) {
    state.SkipWithError("the fixture's game has no jar in play at its frame 6000");
    return;
  }
  Jar jar;
  bool keyGate = false;
  uint32_t gateFrames = 0;
  JarShown shown;
  for (auto _ : state) {
    jar = kept.play.jar;
    keyGate = kept.play.keyGate;
    gateFrames = kept.play.gateFrames;
    const double start = ThreadSeconds();
    for (const RulesFrameInput& frame : kept.frames) {
      JarEvents events;
      JarInput(jar, frame.keys, keyGate, gateFrames, frame.at, events);
      UpdateJar(jar, frame.at, events);
      ShownFalls(jar, false, frame.at, events, &shown);
      benchmark::DoNotOptimize(events);
    }
    state.SetIterationTime(ThreadSeconds() - start);
    benchmark::DoNotOptimize(jar);
  }
  state.counters["frame"] = benchmark::Counter(
      static_cast<double>(kept.frames.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // How full the jar stands at the first frame.
  int filled = 0;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      filled += Cell(kept.play.jar, row, column) != 0;
  }
  state.counters["cells_filled"] = filled;
}
BENCHMARK(RulesFrameOfAJarInPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
