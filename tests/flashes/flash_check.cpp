// SPDX-License-Identifier: MIT
// flash_check LOG...: reads the frame logs of runs (tarvanel --frame-log) and
// prints, for each screen they show, the most changes of luminance counted in
// one second and the flashes they make (two changes a flash). Exits 1 when a
// second anywhere holds more than three flashes, 2 when a log cannot be read.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/flashes/flash_count.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: flash_check FRAME-LOG...\n", stderr);
    return 2;
  }
  std::vector<flashes::ScreenResult> screens;  // over every log, by first appearance
  int mostInARun = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    flashes::FrameLog log;
    std::string error;
    if (!in || !flashes::ReadFrameLog(in, &log, &error)) {
      std::fprintf(stderr, "flash_check: %s: %s\n", argv[i], in ? error.c_str() : "cannot read");
      return 2;
    }
    for (const flashes::ScreenResult& result : flashes::CountByScreen(log)) {
      auto known = std::find_if(screens.begin(), screens.end(),
                                [&](const auto& screen) { return screen.screen == result.screen; });
      if (known == screens.end()) {
        screens.push_back(result);
      } else {
        known->frames += result.frames;
        known->mostChanges = std::max(known->mostChanges, result.mostChanges);
      }
    }
    mostInARun = std::max(mostInARun, flashes::MostChangesInRun(log));
  }
  std::printf("%-14s %7s  %s\n", "screen", "frames", "most changes in one second (flashes)");
  for (const flashes::ScreenResult& screen : screens) {
    std::printf("%-14s %7d  %d (%g)\n", screen.screen.c_str(), screen.frames, screen.mostChanges,
                screen.mostChanges / 2.0);
  }
  std::printf("%-14s %7s  %d (%g)\n", "any second", "", mostInARun, mostInARun / 2.0);
  if (mostInARun > flashes::MostChangesAllowed) {
    std::printf("FAIL: more than three flashes in one second\n");
    return 1;
  }
  std::printf("ok: no second holds more than three flashes\n");
  return 0;
}
