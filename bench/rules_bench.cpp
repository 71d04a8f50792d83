// SPDX-License-Identifier: MIT
// One frame of the game's rules on a crowded level-15 jar in the middle of a
// cascade: the key handler, the update and one step of the falling phase.
//
// A seeded player plays level 15 through the game's own frame loop until a
// lock sends a heap of pieces falling (nine or more, with the jar still full of
// germs); that moment is kept.
// Each timed round starts from it and runs the rules frame by frame until the
// next capsule is in play, so the figure is the mean of every frame of the
// cascade: the layer sinking, pieces landing, check passes and clears. The time
// is this thread's processor time, so a busy machine does not inflate it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <random>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "rules/rules.h"
#include "shell/shell.h"
#include "state/game_state.h"
#include "tests/game_steps.h"

namespace {

constexpr int LayerPiecesWanted = 9;  // pieces falling at the kept moment
constexpr int GermsWanted = 50;       // of the level's 60
constexpr int SearchFramesLimit = 2000000;
constexpr int CascadeFramesLimit = 5000;

int LayerPieces() {
  int pieces = 0;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      pieces += FallingCell(game.jar, row, column) != 0;
  }
  return pieces;
}

int GermsOnBoard() {
  int germs = 0;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      germs += IsGerm(Cell(game.jar, row, column));
  }
  return germs;
}

void StartLevel15() {
  game.scene = SceneGame;
  game.jar.level = 15;
  game.jar.speed = 3;
  NewSinglePlayerGame();
}

// Plays until a falling phase begins with a heap of pieces in the layer.
bool FindCascade(GameState* kept) {
  fake::Reset();
  game = GameState{};
  ComputeScreenScale(false);
  // The falling phase advances only in frames that are drawn: the search draws
  // into the test double, the timed rounds do not draw at all.
  CreateDisplayDevice();
  LoadGameTextures();
  SetUpKeyboard();
  StartLevel15();
  std::mt19937 player(15);
  constexpr int Keys[] = {KeyLeft, KeyRight, KeyUp, KeySpace, KeyDown};
  bool wasActive = game.jar.capsuleActive;
  for (int frame = 0; frame < SearchFramesLimit; ++frame) {
    fake::Get().ticks += 16;
    if (player() % 4 == 0) {
      fake::PressKeys({Keys[player() % 5]});
    } else {
      fake::ReleaseAllKeys();
    }
    RunFrame();
    fake::ClearRecords();
    if (game.jar.levelEnded || game.paused)
      StartLevel15();
    // The lock and the first step of the fall happen in one frame: what is left
    // in the layer has nothing under it.
    if (wasActive && !game.jar.capsuleActive && LayerPieces() >= LayerPiecesWanted &&
        GermsOnBoard() >= GermsWanted) {
      *kept = game;
      ReleaseDisplayDevice();
      return true;
    }
    wasActive = game.jar.capsuleActive;
  }
  return false;
}

// Processor time of this thread: other programs on a shared machine do not count.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The rules' part of a game frame, in the frame loop's order.
void RulesFrame() {
  GameInput();
  GameUpdate();
  if (!game.jar.capsuleActive)
    GameFallStep();
}

void RulesFrameInACascade(benchmark::State& state) {
  static GameState kept;
  static const bool found = FindCascade(&kept);
  if (!found) {
    state.SkipWithError("no cascade found");
    return;
  }
  fake::ReleaseAllKeys();
  int cascadeFrames = 0;
  double frames = 0.0;
  for (auto _ : state) {
    game = kept;
    cascadeFrames = 0;
    const double start = ThreadSeconds();
    do {
      RulesFrame();
      ++cascadeFrames;
    } while (!game.jar.capsuleActive && cascadeFrames < CascadeFramesLimit);
    const double end = ThreadSeconds();
    benchmark::DoNotOptimize(game.jar.board);
    state.SetIterationTime(end - start);
    frames += cascadeFrames;
  }
  // The figure that counts: processor time per frame of the cascade.
  state.counters["frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cascade_frames"] = cascadeFrames;
  state.counters["germs"] = GermsOnBoard();
}
BENCHMARK(RulesFrameInACascade)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
