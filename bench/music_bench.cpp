// SPDX-License-Identifier: MIT
// The music's share of one core: one second of each track rendered by libxmp
// as the mixer renders it (22050 Hz stereo, blocks of 512 sample frames) per
// iteration, so the CPU time of one iteration over one second is the share.
#include <benchmark/benchmark.h>
#include <xmp.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr int Block = 512;

void RenderSecond(benchmark::State& state, const char* track) {
  const std::string path = std::string(TARVANEL_BENCH_GAME_DIR) + "/music/" + track + ".xm";
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    state.SkipWithError("the module does not load");
    xmp_free_context(context);
    return;
  }
  xmp_start_player(context, Rate, 0);
  std::vector<short> buffer(Block * 2);
  for (auto _ : state) {
    for (int frames = 0; frames < Rate; frames += Block)
      xmp_play_buffer(context, buffer.data(), static_cast<int>(buffer.size() * sizeof(short)), 0);
    benchmark::DoNotOptimize(buffer.data());
  }
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
}

BENCHMARK_CAPTURE(RenderSecond, track1, "track1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderSecond, track2, "track2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderSecond, track3, "track3")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
