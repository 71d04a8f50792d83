// SPDX-License-Identifier: MIT
// tarvanel-verify: replays a game's link (or a demo file of one game) with the
// rules alone and says whether it reaches what it claims.
//
//   tarvanel-verify LINK
//   tarvanel-verify FILE.demo [--claim cleared|lost TIME_MS SCORE]
//
// Prints what the replay reached and the verdict; exits 0 when verified, 1 when
// not, 2 when the link or file is no game's.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "demo/demo_file.h"
#include "demo/parse_number.h"
#include "demo/replay_link.h"
#include "play/replay.h"

namespace {

constexpr int Verified = 0;
constexpr int NotVerified = 1;
constexpr int Unreadable = 2;
// A demo file of one game is far smaller; a bigger one is not read whole.
constexpr std::streamsize LargestDemoFile = 64 * 1024 * 1024;

int Usage() {
  std::fputs(
      "usage: tarvanel-verify LINK\n"
      "       tarvanel-verify FILE.demo [--claim cleared|lost TIME_MS SCORE]\n",
      stderr);
  return Unreadable;
}

std::string ResultLine(const GameResult& result) {
  return std::string(result.cleared ? "cleared" : "lost") + " " + std::to_string(result.timeMs) +
         " ms " + std::to_string(result.score) + " points";
}

bool ReadFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  text->assign(static_cast<size_t>(LargestDemoFile) + 1, '\0');
  in.read(text->data(), LargestDemoFile + 1);
  text->resize(static_cast<size_t>(in.gcount()));
  return text->size() <= static_cast<size_t>(LargestDemoFile);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6)
    return Usage();
  const std::string subject = argv[1];
  demo::Demo demo;
  demo::Claim claim;
  bool claimed = false;
  std::string error;
  std::string text;
  if (demo::LooksLikeLink(subject) && !ReadFile(argv[1], &text)) {
    if (argc != 2)
      return Usage();
    if (!demo::DecodeLink(subject, &demo, &claim, &error)) {
      std::printf("unreadable: %s\n", error.c_str());
      return Unreadable;
    }
    claimed = true;
  } else {
    if (!ReadFile(argv[1], &text)) {
      std::printf("unreadable: %s cannot be read whole\n", argv[1]);
      return Unreadable;
    }
    if (!demo::ParseDemo(text, &demo, &error)) {
      std::printf("unreadable: %s\n", error.c_str());
      return Unreadable;
    }
    if (argc == 6) {
      if (std::strcmp(argv[2], "--claim") != 0)
        return Usage();
      const bool cleared = std::strcmp(argv[3], "cleared") == 0;
      if (!cleared && std::strcmp(argv[3], "lost") != 0)
        return Usage();
      claim.cleared = cleared;
      if (!ParseNumber(argv[4], &claim.timeMs) || claim.timeMs < 0 ||
          !ParseNumber(argv[5], &claim.score) || claim.score < 0)
        return Usage();
      claimed = true;
    }
  }
  const ReplayOutcome outcome = ReplayGame(demo, claim);
  if (outcome.verdict == ReplayVerdict::Unreadable) {
    std::printf("unreadable: %s\n", outcome.why.c_str());
    return Unreadable;
  }
  std::printf("reached: %s in %lld frames\n", ResultLine(outcome.reached).c_str(),
              static_cast<long long>(outcome.frames));
  if (!claimed) {
    std::puts("not verified: nothing is claimed");
    return NotVerified;
  }
  std::printf("claimed: %s\n", ResultLine(claim).c_str());
  if (outcome.verdict == ReplayVerdict::Verified) {
    std::puts("verified");
    return Verified;
  }
  std::printf("not verified: %s\n", outcome.why.c_str());
  return NotVerified;
}
