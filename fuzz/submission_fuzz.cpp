// SPDX-License-Identifier: MIT
// The ranking server's checks on anything sent to it: a name is held to its
// rule, and a link gets one verdict: refused with one line, or counted only
// when its replay reaches what it claims, on a day's jar of the day it names.
#include <cstdint>
#include <string>

#include "demo/replay_link.h"
#include "fuzz/fuzz_folder.h"
#include "play/replay.h"
#include "server/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  if (server::NameHolds(text, &why))
    FUZZ_CHECK(!text.empty() && text.size() <= 2 * server::LongestName && text.front() != ' ');
  else
    FUZZ_CHECK(!why.empty());
  // The seeds are links; the mutations also reach the bytes behind the base64url.
  for (const std::string& link :
       {text, std::string(demo::LinkMark) + demo::Base64Url(demo::Deflate(text))}) {
    server::LinkGlance glance;
    const bool daily = server::GlanceAtLink(link, &glance, &why);
    const int32_t day = daily ? glance.day : 20822;
    for (const int32_t submitted : {day, day + 1, day + 2}) {
      const server::Verdict verdict = server::VerifyDailyLink(link, submitted);
      if (!verdict.counts) {
        FUZZ_CHECK(!verdict.reason.empty() && verdict.reason.find('\n') == std::string::npos);
        continue;
      }
      // Counted: a day's link of today or yesterday, reaching exactly its claim.
      FUZZ_CHECK(daily && submitted != day + 2 && verdict.day == day);
      demo::Demo demo;
      demo::Claim claim;
      FUZZ_CHECK(demo::DecodeLink(link, &demo, &claim, &why));
      FUZZ_CHECK(verdict.result == claim);
      FUZZ_CHECK(ReplayGame(demo, claim).verdict == ReplayVerdict::Verified);
    }
  }
  return 0;
}
