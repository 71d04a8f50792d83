// SPDX-License-Identifier: MIT
// The demo reader on any text: it either refuses the file with one message that
// names a line, or reads a demo that, written out again, reads back the same,
// header, options, start and runs.
#include <cstdint>
#include <string>

#include "demo/demo_file.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  demo::Demo read;
  std::string error;
  if (!demo::ParseDemo(text, &read, &error)) {
    FUZZ_CHECK(error.rfind("demo line ", 0) == 0);
    FUZZ_CHECK(error.find('\n') == std::string::npos);
    return 0;
  }
  std::string again = demo::FormatHeader(read);
  for (const demo::Run& run : read.runs) again += demo::FormatRun(run, read.version);
  demo::Demo back;
  FUZZ_CHECK(demo::ParseDemo(again, &back, &error));
  FUZZ_CHECK(back.width == read.width && back.height == read.height);
  FUZZ_CHECK(back.fullScreen == read.fullScreen && back.soundOn == read.soundOn);
  FUZZ_CHECK(back.seconds == read.seconds && back.tick == read.tick);
  FUZZ_CHECK(back.version == read.version);
  FUZZ_CHECK(back.options == read.options && back.start == read.start);
  FUZZ_CHECK(back.runs == read.runs);
  // And written again, the text is the same: nothing is lost on each round.
  std::string third = demo::FormatHeader(back);
  for (const demo::Run& run : back.runs) third += demo::FormatRun(run, back.version);
  FUZZ_CHECK(third == again);
  return 0;
}
