// SPDX-License-Identifier: MIT
// Whole frames of the real game with SDL's software renderer and no display:
// a drawn game frame at 800 x 600 and at 1920 x 1080, the 800 x 600 frame
// scaled to a larger window, and the end of the title sequence (16 pictures and
// 9 sounds loaded) up to the first menu frame.
//
// Runs in the game folder with SDL's dummy video and audio drivers; presents
// are not paced, so a frame costs exactly its own work. The drawn frames are
// measured in processor time of the whole process (the mixer's thread
// included), the title's end in wall-clock time, since it reads files.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "platform/run_control.h"
#include "platform/sdl/window.h"
#include "rules/rules.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "state/game_state.h"
#include "tests/game_steps.h"

namespace {

constexpr int WarmUpFrames = 120;
constexpr int RoundFrames = 240;  // a game frame round restarts from the kept game

bool gameOpen = false;

void CloseGame() {
  if (!gameOpen)
    return;
  Shutdown();
  platform::DestroyGameWindow();
  gameOpen = false;
}

// The game's start-up, with the back buffer of the given size and the title
// pictures loaded; the screen scale is the one a full screen of that size gets.
bool OpenGame(int width, int height) {
  CloseGame();
  game = GameState{};
  ReadTextTable();
  game.settings.fullScreen = width != 800 || height != 600;
  game.settings.soundOn = true;
  ScreenScaleFor(width, height);
  game.startSeconds = platform::StartupSeconds();
  game.startTick = platform::StartupTicks();

  // The dummy driver's desktop is 1024 x 768, so the full-screen size is asked
  // for as a plain window of that size: the back buffer is the same.
  const platform::WindowSpec window{"Tarvanel", "TARVANEL", width, height, false, nullptr};
  if (!platform::CreateGameWindow(window))
    return false;
  gameOpen = true;
  if (!CreateDisplayDevice() || game.quitRequested || !SetUpKeyboard())
    return false;
  game.active = true;
  platform::ShowGameWindow();
  platform::SetPresentPacing(false);
  return true;
}

// A level-15 game some frames in, drawn every frame, restarted from the same
// moment every few seconds of play so that no round ends on the end screen.
void DrawnGameFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  if (!OpenGame(width, height)) {
    state.SkipWithError("the game cannot start here");
    return;
  }
  LoadGameTextures();
  DropLoadingPicture();
  SetUpSound();
  game.gameTexturesLoaded = true;
  game.scene = SceneGame;
  game.jar.level = 15;
  game.jar.speed = 3;
  NewSinglePlayerGame();
  for (int frame = 0; frame < WarmUpFrames; ++frame) {
    RunFrame();
    game.paused = false;  // the first poll finds the keyboard not yet acquired
  }
  const GameState kept = game;

  int roundFrame = 0;
  for (auto _ : state) {
    RunFrame();
    if (++roundFrame == RoundFrames) {
      roundFrame = 0;
      game = kept;
    }
  }
  state.counters["fps_cpu"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  CloseGame();
}
BENCHMARK(DrawnGameFrame)
    ->Args({800, 600})
    ->Args({1920, 1080})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

// The present of one 800 x 600 frame in a window of another size: the frame
// scaled to the window (smooth, or the nearest texel at a whole-number scale),
// black around it. At 800 x 600 the frame goes to the window as it is, the
// cost every present has without scaling.
void ScaledPresent(benchmark::State& state) {
  if (!OpenGame(800, 600)) {
    state.SkipWithError("the game cannot start here");
    return;
  }
  SDL_SetWindowSize(platform::sdl::Get().window, static_cast<int>(state.range(0)),
                    static_cast<int>(state.range(1)));
  while (platform::PumpOneEvent() != platform::Event::None) {
  }
  RunFrame();  // a title frame in the back buffer
  for (auto _ : state) platform::Present();
  CloseGame();
}
BENCHMARK(ScaledPresent)
    ->Args({800, 600})
    ->Args({1600, 1200})
    ->Args({1920, 1080})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The frame in which the title sequence ends (the game's pictures and sounds are
// loaded) and the first frame of the menu after it, from a fresh surface.
void TitleEndToFirstMenuFrame(benchmark::State& state) {
  if (!OpenGame(800, 600)) {
    state.SkipWithError("the game cannot start here");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ForgetSound();
    ReleaseDisplayDevice();
    game.gameTexturesLoaded = false;
    game.settings.soundOn = true;
    CreateDisplayDevice();
    game.active = true;
    game.scene = SceneTitle;
    game.titleStep = 4;
    game.menuPage = 0;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    RunFrame();  // loads 16 pictures and 9 sounds, draws nothing
    RunFrame();  // the first menu frame, presented
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (game.scene != SceneMenu)
      state.SkipWithError("the title did not give way to the menu");
  }
  CloseGame();
}
BENCHMARK(TitleEndToFirstMenuFrame)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::RunHeadless();  // SDL's dummy video and audio drivers
  // The game reads its pictures, sounds and words from the working directory.
  if (access("textures/back.txe", R_OK) != 0 && chdir(TARVANEL_BENCH_GAME_DIR) != 0) {
    std::fprintf(stderr, "frame_bench: run it in the game folder\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
