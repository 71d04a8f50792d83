// SPDX-License-Identifier: MIT
#include "demo/demo_file.h"

#include <charconv>
#include <sstream>

#include "demo/parse_number.h"

namespace demo {

// The codes are the game's keyboard codes (the keyboard's scan codes); the
// touch controls take the codes from 0xE0 up and a pad's buttons those from
// 0xF0 up, which no keyboard key has.
const KeyName Keys[] = {
    // Version 1: the game's own nine keys, in this order.
    {"Escape", 0x01},
    {"Return", 0x1C},
    {"F", 0x21},
    {"Space", 0x39},
    {"F5", 0x3F},
    {"Up", 0xC8},
    {"Down", 0xD0},
    {"Left", 0xCB},
    {"Right", 0xCD},
    // Version 2: every other key a player can give an action, and Tab.
    {"1", 0x02},
    {"2", 0x03},
    {"3", 0x04},
    {"4", 0x05},
    {"5", 0x06},
    {"6", 0x07},
    {"7", 0x08},
    {"8", 0x09},
    {"9", 0x0A},
    {"0", 0x0B},
    {"Minus", 0x0C},
    {"Equals", 0x0D},
    {"Backspace", 0x0E},
    {"Tab", 0x0F},
    {"Q", 0x10},
    {"W", 0x11},
    {"E", 0x12},
    {"R", 0x13},
    {"T", 0x14},
    {"Y", 0x15},
    {"U", 0x16},
    {"I", 0x17},
    {"O", 0x18},
    {"P", 0x19},
    {"LeftBracket", 0x1A},
    {"RightBracket", 0x1B},
    {"LeftControl", 0x1D},
    {"A", 0x1E},
    {"S", 0x1F},
    {"D", 0x20},
    {"G", 0x22},
    {"H", 0x23},
    {"J", 0x24},
    {"K", 0x25},
    {"L", 0x26},
    {"Semicolon", 0x27},
    {"Apostrophe", 0x28},
    {"Grave", 0x29},
    {"LeftShift", 0x2A},
    {"Backslash", 0x2B},
    {"Z", 0x2C},
    {"X", 0x2D},
    {"C", 0x2E},
    {"V", 0x2F},
    {"B", 0x30},
    {"N", 0x31},
    {"M", 0x32},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"RightShift", 0x36},
    {"KeypadMultiply", 0x37},
    {"LeftAlt", 0x38},
    {"F1", 0x3B},
    {"F2", 0x3C},
    {"F3", 0x3D},
    {"F4", 0x3E},
    {"F6", 0x40},
    {"F7", 0x41},
    {"F8", 0x42},
    {"F9", 0x43},
    {"F10", 0x44},
    {"Keypad7", 0x47},
    {"Keypad8", 0x48},
    {"Keypad9", 0x49},
    {"KeypadMinus", 0x4A},
    {"Keypad4", 0x4B},
    {"Keypad5", 0x4C},
    {"Keypad6", 0x4D},
    {"KeypadPlus", 0x4E},
    {"Keypad1", 0x4F},
    {"Keypad2", 0x50},
    {"Keypad3", 0x51},
    {"Keypad0", 0x52},
    {"KeypadPeriod", 0x53},
    {"F12", 0x58},
    {"KeypadEnter", 0x9C},
    {"RightControl", 0x9D},
    {"KeypadDivide", 0xB5},
    {"RightAlt", 0xB8},
    {"Home", 0xC7},
    {"PageUp", 0xC9},
    {"End", 0xCF},
    {"PageDown", 0xD1},
    {"Insert", 0xD2},
    {"Delete", 0xD3},
    // The touch controls, each holding one action whatever keys the player
    // gave it, in the order of the game's actions.
    {"TouchLeft", 0xE0},
    {"TouchRight", 0xE1},
    {"TouchTurn", 0xE2},
    {"TouchTurnBack", 0xE3},
    {"TouchDrop", 0xE4},
    {"TouchPause", 0xE5},
    {"TouchSave", 0xE6},
    {"TouchChoose", 0xE7},
    {"TouchMore", 0xE8},
    // A pad's buttons.
    {"PadUp", 0xF0},
    {"PadDown", 0xF1},
    {"PadLeft", 0xF2},
    {"PadRight", 0xF3},
    {"PadA", 0xF4},
    {"PadB", 0xF5},
    {"PadX", 0xF6},
    {"PadY", 0xF7},
    {"PadBack", 0xF8},
    {"PadStart", 0xF9},
    {"PadLeftShoulder", 0xFA},
    {"PadRightShoulder", 0xFB},
    {"PadLeftTrigger", 0xFC},
    {"PadRightTrigger", 0xFD},
    {"PadLeftStick", 0xFE},
    {"PadRightStick", 0xFF},
    // Version 3: the second pad's buttons, in the first pad's order.
    {"Pad2Up", 0x60},
    {"Pad2Down", 0x61},
    {"Pad2Left", 0x62},
    {"Pad2Right", 0x63},
    {"Pad2A", 0x64},
    {"Pad2B", 0x65},
    {"Pad2X", 0x66},
    {"Pad2Y", 0x67},
    {"Pad2Back", 0x68},
    {"Pad2Start", 0x69},
    {"Pad2LeftShoulder", 0x6A},
    {"Pad2RightShoulder", 0x6B},
    {"Pad2LeftTrigger", 0x6C},
    {"Pad2RightTrigger", 0x6D},
    {"Pad2LeftStick", 0x6E},
    {"Pad2RightStick", 0x6F},
};
const int KeyCount = static_cast<int>(sizeof Keys / sizeof Keys[0]);
const int SecondVersionKeys = KeyCount - 16;

VersionHolds Holds(int version) {
  VersionHolds holds;
  holds.keys = version >= 3 ? KeyCount : version == 2 ? SecondVersionKeys : FirstVersionKeys;
  holds.secondKeys = version >= 3;
  holds.options = version >= 2;
  holds.start = version == GameStartVersion;
  holds.countdowns = version >= CountdownVersion;
  return holds;
}

Run HeldIn(const Run& run, int version) {
  const VersionHolds holds = Holds(version);
  Run held{run.frames, run.stepMs, {}, run.away, {}};
  for (int k = 0; k < holds.keys; ++k) {
    const auto code = static_cast<size_t>(Keys[k].code);
    held.keys.set(code, run.keys.test(code) || (!holds.secondKeys && run.second.test(code)));
    held.second.set(code, holds.secondKeys && run.second.test(code));
  }
  return held;
}

bool RecordFrames(GameRecording* recording, const Run& run) {
  std::vector<Run>& runs = recording->demo.runs;
  Run* last = runs.empty() ? nullptr : &runs.back();
  const bool joined = last != nullptr && last->stepMs == run.stepMs && last->keys == run.keys &&
                      last->second == run.second && last->away == run.away;
  if (recording->frames + run.frames > MostGameFrames || (!joined && runs.size() >= MostGameRuns))
    return false;
  if (joined)
    last->frames += run.frames;
  else
    runs.push_back(run);
  recording->frames += run.frames;
  return true;
}

const char* KeyNameOf(int code) {
  for (const KeyName& key : Keys) {
    if (key.code == code)
      return key.name;
  }
  return nullptr;
}

int KeyCodeOf(const std::string& name) {
  for (const KeyName& key : Keys) {
    if (name == key.name)
      return key.code;
  }
  return -1;
}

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

// A line without the carriage returns at its end, however many: a file of any
// system's line ends reads as one of line feeds.
std::string WithoutReturns(std::string line) {
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The text of an "option" or "start" line after its word, as the reader keeps
// it and the writer writes it: without the blanks before it or the carriage
// returns after it; empty when it holds nothing but blanks.
std::string LineText(const std::string& text) {
  const size_t at = text.find_first_not_of(" \t");
  const std::string kept = WithoutReturns(at == std::string::npos ? "" : text.substr(at));
  return Words(kept).empty() ? "" : kept;
}

}  // namespace

bool ParseDemo(const std::string& text, Demo* demo, std::string* error) {
  *demo = Demo{};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  uint64_t gameFrames = 0;
  enum { WantMagic, WantScreen, WantClock, WantRuns } stage = WantMagic;
  auto fail = [&](const std::string& why) {
    *error = "demo line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    line = WithoutReturns(line);
    std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#')
      continue;
    switch (stage) {
      case WantMagic:
        if (words.size() != 2 || words[0] != "tarvanel-demo" ||
            !ParseNumber(words[1], &demo->version) || demo->version < 1 ||
            demo->version > LatestVersion) {
          return fail("expected \"tarvanel-demo 1\", 2, 3, 4 or 5");
        }
        stage = WantScreen;
        break;
      case WantScreen: {
        int fullScreen = 0, soundOn = 0;
        if (words.size() != 5 || words[0] != "screen" || !ParseNumber(words[1], &demo->width) ||
            !ParseNumber(words[2], &demo->height) || !ParseNumber(words[3], &fullScreen) ||
            !ParseNumber(words[4], &soundOn) || fullScreen < 0 || fullScreen > 1 || soundOn < 0 ||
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
        if (words.size() != 3 || words[0] != "clock" || !ParseNumber(words[1], &demo->seconds) ||
            !ParseNumber(words[2], &demo->tick) || demo->seconds < 0) {
          return fail("expected \"clock SECONDS TICK\"");
        }
        if (demo->seconds > LatestSecond) {
          return fail("a start-up second of " + words[1] + ", expected at most " +
                      std::to_string(LatestSecond));
        }
        stage = WantRuns;
        break;
      case WantRuns: {
        const VersionHolds holds = Holds(demo->version);
        // Version 2: an options line, before the first frames.
        if (holds.options && words[0] == "option") {
          if (!demo->runs.empty())
            return fail("an option after the first frames");
          const std::string kept = LineText(line.substr(line.find("option") + 6));
          if (!kept.empty())
            demo->options += kept + '\n';
          continue;
        }
        // Version 4: a line of the game's start, before the first frames.
        if (holds.start && words[0] == "start") {
          if (!demo->runs.empty())
            return fail("a start line after the first frames");
          const std::string kept = LineText(line.substr(line.find("start") + 5));
          if (!kept.empty())
            demo->start += kept + '\n';
          continue;
        }
        Run run;
        if (words.size() < 3 || !ParseNumber(words[0], &run.frames) ||
            !ParseNumber(words[1], &run.stepMs)) {
          return fail("expected \"FRAMES MILLISECONDS KEYS...\" with two counts of 0 or more");
        }
        std::bitset<256>* keys = &run.keys;
        for (size_t i = 2; i < words.size(); ++i) {
          if (words[i] == "-" && words.size() == 3)
            continue;
          if (words[i] == "away") {
            run.away = true;
            continue;
          }
          // Version 3: the second player's keys follow a bar.
          if (words[i] == "|" && holds.secondKeys && keys == &run.keys) {
            keys = &run.second;
            continue;
          }
          int k = 0;
          while (k < holds.keys && words[i] != Keys[k].name) ++k;
          if (k == holds.keys)
            return fail("unknown key \"" + words[i] + "\"");
          keys->set(static_cast<size_t>(Keys[k].code));
        }
        // A game from its start holds at most MostGameFrames frames.
        gameFrames += run.frames;
        if (holds.start && gameFrames > MostGameFrames) {
          return fail("a game of more than " + std::to_string(MostGameFrames) +
                      " frames, longer than a replay holds");
        }
        demo->runs.push_back(run);
        break;
      }
    }
  }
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
  out << "tarvanel-demo " << demo.version << "\n"
      << "screen " << demo.width << ' ' << demo.height << ' ' << (demo.fullScreen ? 1 : 0) << ' '
      << (demo.soundOn ? 1 : 0) << '\n'
      << "clock " << demo.seconds << ' ' << demo.tick << '\n';
  const VersionHolds holds = Holds(demo.version);
  if (holds.start) {
    std::istringstream start(demo.start);
    for (std::string line; std::getline(start, line);) {
      if (const std::string text = LineText(line); !text.empty())
        out << "start " << text << '\n';
    }
  }
  if (holds.options) {
    std::istringstream options(demo.options);
    for (std::string line; std::getline(options, line);) {
      if (const std::string text = LineText(line); !text.empty())
        out << "option " << text << '\n';
    }
  }
  return out.str();
}

std::string FormatRun(const Run& written, int version) {
  const Run run = HeldIn(written, version);
  std::string line = std::to_string(run.frames) + ' ' + std::to_string(run.stepMs);
  bool any = false;
  for (const KeyName& key : Keys) {
    if (run.keys.test(static_cast<size_t>(key.code))) {
      line += ' ';
      line += key.name;
      any = true;
    }
  }
  if (run.second.any()) {
    line += " |";
    for (const KeyName& key : Keys) {
      if (run.second.test(static_cast<size_t>(key.code))) {
        line += ' ';
        line += key.name;
      }
    }
    any = true;
  }
  if (run.away) {
    line += " away";
    any = true;
  }
  if (!any)
    line += " -";
  return line + '\n';
}

}  // namespace demo
