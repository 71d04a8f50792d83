// SPDX-License-Identifier: MIT
// text_check LOG...: reads the text logs of runs (tarvanel --text-log) and
// fails when, in any frame, two texts overlap or a text leaves its panel.
#include <cstdio>
#include <fstream>

#include "tests/text_layout/text_layout.h"

int main(int argc, char** argv) {
  constexpr size_t Shown = 20;  // faults written out of each log
  int failed = 0;
  for (int index = 1; index < argc; ++index) {
    std::ifstream in(argv[index]);
    std::vector<LoggedItem> items;
    std::string error;
    if (!in || !ReadTextLog(in, &items, &error)) {
      std::fprintf(stderr, "%s: %s\n", argv[index], in ? error.c_str() : "cannot be read");
      return 2;
    }
    if (items.empty()) {
      std::fprintf(stderr, "%s: no text was drawn\n", argv[index]);
      return 2;
    }
    const std::vector<std::string> faults = LayoutFaults(items);
    for (size_t fault = 0; fault < faults.size() && fault < Shown; ++fault)
      std::printf("%s: %s\n", argv[index], faults[fault].c_str());
    if (faults.size() > Shown)
      std::printf("%s: and %zu more\n", argv[index], faults.size() - Shown);
    failed += faults.empty() ? 0 : 1;
  }
  return failed == 0 ? 0 : 1;
}
