// SPDX-License-Identifier: MIT
#include "platform/demo/demo_file.h"

#include <charconv>
#include <sstream>

namespace demo {

// Turns the text of a demo into a Demo and back. ParseDemo takes the text line by line through
// fixed stages, the name line, the screen, the clock and then the runs, and stops with a numbered
// message at the first line that does not fit. FormatHeader and FormatRun write the same lines in
// the form ParseDemo accepts. Both directions share this table: a key's place in it is its bit in
// a run's keys, so reordering it changes what stored bits mean.
const KeyName Keys[9] = {
    {"Escape", 0x01}, {"Return", 0x1C}, {"F", 0x21},    {"Space", 0x39}, {"F5", 0x3F},
    {"Up", 0xC8},     {"Down", 0xD0},   {"Left", 0xCB}, {"Right", 0xCD},
};

namespace {

// The screen a demo may ask for: a back buffer beyond 8192 pixels a side costs
// gigabytes of memory, and one below 16 holds no game.
constexpr int SmallestSide = 16;
constexpr int LargestSide = 8192;
// The latest start-up second a demo may name, some 35,000 years on: the game's
// clock adds its elapsed seconds to it, and a bigger one would overflow that sum.
constexpr int64_t LatestSecond = int64_t{1} << 40;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A whole word as a decimal number of type T; no sign unless T is signed.
template <typename T>
bool Number(const std::string& word, T* value) {
  const char* end = word.data() + word.size();
  // Overflow comes back as an error code, while "12x" stops with ptr before the end, so both are
  // refused; from_chars skips no blanks and takes no plus sign.
  auto [ptr, ec] = std::from_chars(word.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The demo is reset first and filled as lines pass, so after a failure it holds whatever came
// before the bad line. The error text is written only on failure.
bool ParseDemo(const std::string& text, Demo* demo, std::string* error) {
  *demo = Demo{};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  enum { WantMagic, WantScreen, WantClock, WantRuns } stage = WantMagic;
  auto fail = [&](const std::string& why) {
    *error = "demo line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::vector<std::string> words = Words(line);
    // The empty test must come first, since words[0] does not exist on a blank line. Skipped lines
    // still count in `number`, so messages match the line an editor shows.
    if (words.empty() || words[0][0] == '#')
      continue;
    switch (stage) {
      case WantMagic:
        if (words.size() != 2 || words[0] != "tarvanel-demo" || words[1] != "1") {
          return fail("expected \"tarvanel-demo 1\"");
        }
        stage = WantScreen;
        break;
      case WantScreen: {
        int fullScreen = 0, soundOn = 0;
        // The word count is tested first; the short circuit keeps words[1] to words[4] from being
        // read on a shorter line.
        if (words.size() != 5 || words[0] != "screen" || !Number(words[1], &demo->width) ||
            !Number(words[2], &demo->height) || !Number(words[3], &fullScreen) ||
            !Number(words[4], &soundOn) || fullScreen < 0 || fullScreen > 1 || soundOn < 0 ||
            soundOn > 1) {
          return fail("expected \"screen WIDTH HEIGHT FULLSCREEN SOUNDON\"");
        }
        if (demo->width < SmallestSide || demo->height < SmallestSide ||
            demo->width > LargestSide || demo->height > LargestSide) {
          return fail("a screen of " + words[1] + " x " + words[2] + " pixels, expected " +
                      std::to_string(SmallestSide) + " to " + std::to_string(LargestSide) +
                      " a side");
        }
        demo->fullScreen = fullScreen == 1;
        demo->soundOn = soundOn == 1;
        stage = WantClock;
        break;
      }
      case WantClock:
        if (words.size() != 3 || words[0] != "clock" || !Number(words[1], &demo->seconds) ||
            !Number(words[2], &demo->tick) || demo->seconds < 0) {
          return fail("expected \"clock SECONDS TICK\"");
        }
        if (demo->seconds > LatestSecond) {
          return fail("a start-up second of " + words[1] + ", expected at most " +
                      std::to_string(LatestSecond));
        }
        stage = WantRuns;
        break;
      case WantRuns: {
        Run run;
        // A third word is required, so a run without keys has to say so with a dash, as in "10 16
        // -".
        if (words.size() < 3 || !Number(words[0], &run.frames) || !Number(words[1], &run.stepMs)) {
          return fail("expected \"FRAMES MILLISECONDS KEYS...\" with two counts of 0 or more");
        }
        for (size_t i = 2; i < words.size(); ++i) {
          // The dash means no keys only when it stands alone; in "10 16 - Up" it falls through to
          // the key search and is refused.
          if (words[i] == "-" && words.size() == 3)
            continue;
          if (words[i] == "away") {
            run.away = true;
            continue;
          }
          bool known = false;
          for (int k = 0; k < 9; ++k) {
            if (words[i] == Keys[k].name) {
              // "Up Left" sets bits 5 and 7, giving 32 + 128 = 160. A key named twice sets the
              // same bit again.
              run.keys = static_cast<uint16_t>(run.keys | (1u << k));
              known = true;
            }
          }
          if (!known)
            return fail("unknown key \"" + words[i] + "\"");
        }
        demo->runs.push_back(run);
        break;
      }
    }
  }
  // The stage reached tells which header line never came. A header without runs ends in WantRuns
  // and is accepted.
  if (stage == WantMagic)
    return fail("empty demo, expected \"tarvanel-demo 1\"");
  if (stage == WantScreen)
    return fail("missing \"screen\" line");
  if (stage == WantClock)
    return fail("missing \"clock\" line");
  return true;
}

std::string FormatHeader(const Demo& demo) {
  std::ostringstream out;
  out << "tarvanel-demo 1\n"
      << "screen " << demo.width << ' ' << demo.height << ' ' << (demo.fullScreen ? 1 : 0) << ' '
      << (demo.soundOn ? 1 : 0) << '\n'
      << "clock " << demo.seconds << ' ' << demo.tick << '\n';
  return out.str();
}

std::string FormatRun(const Run& run) {
  std::string line = std::to_string(run.frames) + ' ' + std::to_string(run.stepMs);
  bool any = false;
  for (int k = 0; k < 9; ++k) {
    if (run.keys & (1u << k)) {
      line += ' ';
      line += Keys[k].name;
      any = true;
    }
  }
  if (run.away) {
    line += " away";
    any = true;
  }
  // Without the dash the line would have two words, and ParseDemo asks for at least three.
  if (!any)
    line += " -";
  return line + '\n';
}

}  // namespace demo
