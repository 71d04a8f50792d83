// SPDX-License-Identifier: MIT
// The replay link reader on any text: it refuses the link with one line, or
// reads a demo within the format's limits whose link reads back the same.
#include <cstdint>
#include <string>

#include "demo/replay_link.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The seeds are links; the mutations also reach the bytes behind the base64url.
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& link :
       {text, std::string(demo::LinkMark) + demo::Base64Url(demo::Deflate(text))}) {
    demo::Demo read;
    demo::Claim claim;
    std::string error;
    if (!demo::DecodeLink(link, &read, &claim, &error)) {
      FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
      FUZZ_CHECK(read.runs.empty());
      continue;
    }
    uint64_t frames = 0;
    for (const demo::Run& run : read.runs) frames += run.frames;
    FUZZ_CHECK(frames <= demo::MostGameFrames);
    FUZZ_CHECK(read.width >= 16 && read.width <= 8192 && read.height >= 16 && read.height <= 8192);
    demo::Demo back;
    demo::Claim claimedBack;
    FUZZ_CHECK(demo::DecodeLink(demo::EncodeLink(read, claim), &back, &claimedBack, &error));
    FUZZ_CHECK(back.runs == read.runs && back.options == read.options && back.start == read.start &&
               claimedBack == claim);
  }
  return 0;
}
