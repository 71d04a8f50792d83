// SPDX-License-Identifier: MIT
// The computer's decision for one capsule, on positions from real play.
//
// The hard computer plays levels 5, 10 and 15 of real jars (the rules, their
// key handler, the test double for the platform) and every capsule it meets is
// kept as the position it saw. Each timed round decides one kept position, in
// turn, at the benchmark's strength, with its hands as quick as the fall (every
// place the capsule can reach, the widest search). The figures are this
// thread's processor time per decision: the median and the 90th percentile
// beside the mean that Google Benchmark reports.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "bench/computer_alone.h"
#include "computer/computer.h"
#include "computer/jar_view.h"
#include "rules/rules.h"

namespace {

constexpr int FramesPerJar = 6000;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<VisibleJar> PositionsFromPlay() {
  std::vector<VisibleJar> positions;
  // The single player's jar at the 800 x 600 layout, at 60 frames a second.
  JarContext at;
  at.framesPerSecond = 60.0f;
  for (int level : {5, 10, 15}) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      AloneJar alone = StartAloneJar(ComputerHard, level, seed, seed, at);
      const Jar& jar = alone.jar;
      int32_t lastY = 1 << 30;
      for (int frame = 0; frame < FramesPerJar && !jar.levelEnded && jar.germsLeft > 0; ++frame) {
        const VisibleJar view = ViewOfJar(jar);
        if (view.capsuleActive && view.y < lastY)
          positions.push_back(view);
        lastY = view.capsuleActive ? view.y : 1 << 30;
        PlayAloneFrame(alone, view, at);
      }
    }
  }
  return positions;
}

void DecisionPerCapsule(benchmark::State& state) {
  static const std::vector<VisibleJar> positions = PositionsFromPlay();
  const auto strength = static_cast<ComputerStrength>(state.range(0));
  std::vector<double> seconds;
  size_t next = 0;
  for (auto _ : state) {
    const VisibleJar& view = positions[next];
    next = (next + 1) % positions.size();
    const double start = ThreadSeconds();
    const Placement placement = ChoosePlacement(view, strength);
    const double end = ThreadSeconds();
    benchmark::DoNotOptimize(placement);
    state.SetIterationTime(end - start);
    seconds.push_back(end - start);
  }
  std::sort(seconds.begin(), seconds.end());
  const auto at = [&seconds](double share) {
    const auto index = static_cast<size_t>(share * static_cast<double>(seconds.size()));
    return seconds[std::min(seconds.size() - 1, index)];
  };
  state.counters["median_us"] = at(0.5) * 1e6;
  state.counters["p90_us"] = at(0.9) * 1e6;
  state.counters["positions"] = static_cast<double>(positions.size());
}
BENCHMARK(DecisionPerCapsule)
    ->ArgName("strength")
    ->DenseRange(ComputerEasy, ComputerHard)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
