// SPDX-License-Identifier: MIT
#include "play/game_start.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

#include "demo/parse_number.h"
#include "rules/daily.h"
#include "rules/jar.h"

namespace {

// Turns a GameStart into "name = value" lines and reads them back. GameStartText writes the fields
// in a fixed order, while ParseGameStart takes the lines in any order, checks each value's range
// and stops at the first bad line. What concerns several lines at once, that a mode was named and
// that the level suits it, is checked after the last line. The germs' phase travels as the integer
// of its bits, through BitsOfFloat and FloatOfBits.
constexpr const char* ModeNames[] = {"level", "endless", "daily"};

// Strips the carriage return too, so lines ending in CR LF read the same. Once a first character
// is found a last one exists: for "  a b " they are at 2 and 4, giving length 3.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Copying the bytes avoids the undefined behaviour of reading a float through an integer pointer.
// 1.0f gives 1065353216.
uint32_t BitsOfFloat(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatOfBits(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string GameStartText(const GameStart& s) {
  std::ostringstream out;
  out << "mode = " << ModeNames[static_cast<int>(s.mode)] << '\n';
  // Only a daily game writes these three lines; for other modes the reader keeps the defaults,
  // saveRow true among them.
  if (s.mode == GameMode::Daily)
    out << "day = " << DateText(s.day) << "\npractice = " << (s.practice ? 1 : 0)
        << "\nsave_row = " << (s.saveRow ? 1 : 0) << '\n';
  out << "level = " << s.level << "\nspeed = " << s.speed << "\nscore = " << s.score
      << "\nbest = " << s.bestScore << "\ntick = " << s.tick << "\nframe = " << s.frame
      << "\nrate = " << s.windowStart << ' ' << s.windowFrames << ' ' << s.fpsCount
      << "\ngate = " << s.gateFrames << ' ' << (s.keyGate ? 1 : 0) << "\npad = " << s.padFrame
      << ' ' << s.padHeld << ' ' << s.padFrameBefore << ' ' << s.padHeldBefore
      << "\nrow = " << s.menuItem << ' ' << s.menuPage << "\nsound = " << s.soundOption
      << "\ngerms = " << s.germPhaseBits << "\nframe_rate_shown = " << (s.frameRateShown ? 1 : 0)
      << '\n';
  return out.str();
}

// Starts from the defaults, so a line left out keeps its field's default, and of two lines with
// one name the later wins. `error` is written only on failure.
bool ParseGameStart(const std::string& text, GameStart* start, std::string* error) {
  *start = GameStart{};
  std::istringstream in(text);
  bool modeSeen = false;
  for (std::string line; std::getline(in, line);) {
    const std::string_view content = Trim(line);
    if (content.empty())
      continue;
    const size_t equals = content.find('=');
    const std::string_view name = Trim(content.substr(0, equals));
    // Without an equals sign, npos + 1 wraps to 0 and the whole line is taken as the value; no
    // exception is thrown, and the npos test below refuses the line.
    std::istringstream value(std::string(Trim(content.substr(equals + 1))));
    std::string words[4];
    int count = 0;
    while (count < 4 && value >> words[count]) ++count;
    // Four words are the most a line holds, the pad's; a fifth lands here and refuses the line.
    std::string extra;
    bool good = equals != std::string_view::npos && !(value >> extra) && count >= 1;
    GameStart& s = *start;
    int keyGate = 0, shown = 0;
    if (!good) {
    } else if (name == "mode") {
      good = false;
      // The index is the enum's value, so ModeNames must keep the order of GameMode.
      for (int m = 0; m < 3; ++m) {
        if (words[0] == ModeNames[m]) {
          s.mode = static_cast<GameMode>(m);
          good = modeSeen = true;
        }
      }
    } else if (name == "day") {
      // A negative day marks a date that DayOfDate did not accept.
      s.day = DayOfDate(words[0]);
      good = s.day >= 0;
    } else if (name == "practice") {
      int practice = 0;
      good = ParseNumber(words[0], &practice) && practice >= 0 && practice <= 1;
      s.practice = practice == 1;
    } else if (name == "save_row") {
      int saveRow = 0;
      good = ParseNumber(words[0], &saveRow) && saveRow >= 0 && saveRow <= 1;
      s.saveRow = saveRow == 1;
    } else if (name == "level") {
      good = ParseNumber(words[0], &s.level) && s.level >= 0 && s.level <= HighestLevel;
    } else if (name == "speed") {
      good = ParseNumber(words[0], &s.speed) && s.speed >= 1 && s.speed <= HighestSpeed;
    } else if (name == "score") {
      good = ParseNumber(words[0], &s.score) && s.score >= 0 && s.score <= HighestCount;
    } else if (name == "best") {
      good = ParseNumber(words[0], &s.bestScore) && s.bestScore >= 0 && s.bestScore <= HighestCount;
    } else if (name == "tick") {
      good = ParseNumber(words[0], &s.tick);
    } else if (name == "frame") {
      good = ParseNumber(words[0], &s.frame) && s.frame >= 0;
    } else if (name == "rate") {
      good = count == 3 && ParseNumber(words[0], &s.windowStart) &&
             ParseNumber(words[1], &s.windowFrames) && ParseNumber(words[2], &s.fpsCount);
    } else if (name == "gate") {
      // The flag is read as a number first, so that anything but 0 or 1 is refused instead of
      // becoming true.
      good = count == 2 && ParseNumber(words[0], &s.gateFrames) &&
             ParseNumber(words[1], &keyGate) && keyGate >= 0 && keyGate <= 1;
      s.keyGate = keyGate == 1;
    } else if (name == "pad") {
      good = count == 4 && ParseNumber(words[0], &s.padFrame) &&
             ParseNumber(words[1], &s.padHeld) && ParseNumber(words[2], &s.padFrameBefore) &&
             ParseNumber(words[3], &s.padHeldBefore);
    } else if (name == "row") {
      good = count == 2 && ParseNumber(words[0], &s.menuItem) &&
             ParseNumber(words[1], &s.menuPage) && s.menuItem >= 0 && s.menuItem <= 4 &&
             s.menuPage >= 0 && s.menuPage < MenuPages;
    } else if (name == "sound") {
      good = ParseNumber(words[0], &s.soundOption) && s.soundOption >= 0 && s.soundOption <= 1;
    } else if (name == "germs") {
      good = ParseNumber(words[0], &s.germPhaseBits);
      // The bits could spell any float, so infinities, NaN and phases outside 1 to 4 are refused:
      // 1065353216 is 1.0 and passes, 0 is 0.0 and does not.
      const float phase = FloatOfBits(s.germPhaseBits);
      good = good && std::isfinite(phase) && phase >= 1.0f && phase <= 4.0f;
    } else if (name == "frame_rate_shown") {
      good = ParseNumber(words[0], &shown) && shown >= 0 && shown <= 1;
      s.frameRateShown = shown == 1;
    } else {
      good = false;
    }
    // The defaults are put back so that the caller never sees a half-read start.
    if (!good) {
      *start = GameStart{};
      *error = "the game's start \"" + std::string(content.substr(0, 60)) +
               "\" is not one this game has";
      return false;
    }
  }
  // Waits for the end because the level line may come before the mode's. An endless start must say
  // "level = 0": without that line the default 1 remains and the start is refused.
  const bool levelFits = start->mode == GameMode::Endless ? start->level == 0 : start->level >= 1;
  if (!modeSeen || !levelFits) {
    *start = GameStart{};
    *error = "the game's start names no mode, or a level its mode has not";
    return false;
  }
  return true;
}
