// SPDX-License-Identifier: MIT
// savegame.sav: one game in progress, 271 lines each ending in CR LF.
//
// Lines 1 to 19 hold the capsule, the falling layer's height, level, germs,
// score, the colour flags, the next capsule and the options; then come the board
// and the falling layer, 126 values each. Five flags are raw bytes 00 or 01, not
// digits, and the float is written as the game has always written it.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "persistence/number_reader.h"
#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

// Each grid section is 14 groups of 9 values; value c of group g stands for the
// linear position 8 g + c, so the last value of a group repeats the first of the
// next, and positions 104..112 lie past the 104 cells of the grid.
constexpr int SectionGroups = 14;
constexpr int GroupValues = 9;
constexpr int GridCells = BoardRows * BoardColumns;  // 104

// ---- Writing ----

void PutLine(std::string& out, const std::string& text) {
  out += text;
  out += "\r\n";
}

void PutFlag(std::string& out, bool flag) {
  out += static_cast<char>(flag ? 1 : 0);
  out += "\r\n";
}

void PutInt(std::string& out, int32_t value) {
  PutLine(out, std::to_string(value));
}

// ---- Reading: the rules of stream extraction ----
//
// Every read skips white space first. Once a read has failed (end of file, or
// text that is not a number), every later read fails too, so the fields after
// it keep what NewGame gave them.
struct SavedReader {
  FileReader& file;
  bool failed = false;
};

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

// The next character after white space, or EOF; marks the reader failed at EOF.
int NextCharacter(SavedReader& in) {
  const int c = NextNonSpace(in.file);
  if (c == EOF)
    in.failed = true;
  return c;
}

// A flag is the next single byte after white space; any byte but 00 sets it.
void ReadFlag(SavedReader& in, bool& field) {
  if (in.failed)
    return;
  const int c = NextCharacter(in);
  if (in.failed)
    return;
  field = c != 0;
}

bool ReadIntValue(SavedReader& in, int32_t* value) {
  if (in.failed)
    return false;
  if (!ReadDecimal(in.file, value)) {
    in.failed = true;
    return false;
  }
  return true;
}

void ReadInt(SavedReader& in, int32_t& field) {
  int32_t value = 0;
  if (ReadIntValue(in, &value))
    field = value;
}

// An optional sign, digits with an optional decimal point, and an optional
// exponent. A text that starts like a number and is not one ("1e", ".") fails,
// and so does a value beyond the range of a float.
void ReadFloat(SavedReader& in, float& field) {
  if (in.failed)
    return;
  int c = NextCharacter(in);
  if (in.failed)
    return;
  std::string text;
  if (c == '+' || c == '-') {
    text += static_cast<char>(c);
    c = in.file.Get();
  }
  bool mantissaDigits = false;
  for (; IsDigit(c); c = in.file.Get()) {
    text += static_cast<char>(c);
    mantissaDigits = true;
  }
  if (c == '.') {
    text += '.';
    for (c = in.file.Get(); IsDigit(c); c = in.file.Get()) {
      text += static_cast<char>(c);
      mantissaDigits = true;
    }
  }
  bool complete = mantissaDigits;
  if (mantissaDigits && (c == 'e' || c == 'E')) {
    text += 'e';
    c = in.file.Get();
    if (c == '+' || c == '-') {
      text += static_cast<char>(c);
      c = in.file.Get();
    }
    bool exponentDigits = false;
    for (; IsDigit(c); c = in.file.Get()) {
      text += static_cast<char>(c);
      exponentDigits = true;
    }
    complete = exponentDigits;
  }
  in.file.Unget(c);
  if (!complete) {
    in.failed = true;
    return;
  }
  const float value = std::strtof(text.c_str(), nullptr);
  if (!std::isfinite(value)) {
    in.failed = true;
    return;
  }
  field = value;
}

// A float in `digits` significant digits, written as the game has always written
// it with six: trailing zeros and point dropped, plain when the decimal exponent
// lies from -4 up to below `digits`, else a mantissa and a three-digit exponent.
std::string FloatText(float value, int digits) {
  const double number = value;
  char text[64];
  // The digits decide the decimal exponent, rounding included (999999.5 in six
  // digits becomes 1e+006).
  std::snprintf(text, sizeof text, "%.*e", digits - 1, number);
  const char* e = std::strchr(text, 'e');
  const int exponent = std::atoi(e + 1);
  std::string result;
  std::string exponentText;
  if (exponent >= -4 && exponent < digits) {
    std::snprintf(text, sizeof text, "%.*f", digits - 1 - exponent, number);
    result = text;
  } else {
    result.assign(text, static_cast<size_t>(e - text));
    std::snprintf(text, sizeof text, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    exponentText = text;
  }
  if (result.find('.') != std::string::npos) {
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.')
      result.pop_back();
  }
  return result + exponentText;
}

}  // namespace

std::string FormatSavedFloat(float value) {
  // A value the reader could not read back would spoil every line after it;
  // the validation pass never leaves fallY infinite, so this is only a guard.
  if (!std::isfinite(value))
    return "0";
  // Mended: six digits alone could round fallY up across the edge of a board
  // row, and the game continued from the file had its falling pieces one row
  // lower than the game that was saved, where some of them lay inside the
  // board and were lost. Six digits stay wherever they give back the same
  // float, so such files read as they always did; otherwise as many more are
  // written as it takes, nine at most, which always suffice for a float.
  std::string text;
  for (int digits = 6; digits <= 9; ++digits) {
    text = FloatText(value, digits);
    if (std::strtof(text.c_str(), nullptr) == value)
      break;
  }
  return text;
}

bool WriteSavedGame() {
  std::string out;
  out.reserve(1400);
  PutFlag(out, game.jar.capsuleActive);
  PutInt(out, game.jar.capsule.y);
  PutInt(out, game.jar.capsule.column);
  PutLine(out, FormatSavedFloat(game.jar.fallY));
  PutInt(out, game.jar.level);
  PutInt(out, game.jar.germsLeft);
  PutInt(out, game.jar.score);
  for (bool present : game.jar.germColourPresent) PutFlag(out, present);
  PutFlag(out, game.jar.capsule.horizontal);
  PutInt(out, game.jar.capsule.leftColour);
  PutInt(out, game.jar.capsule.rightColour);
  PutInt(out, game.jar.capsule.upperColour);
  PutInt(out, game.jar.capsule.lowerColour);
  PutInt(out, game.jar.nextLeftColour);
  PutInt(out, game.jar.nextRightColour);
  PutInt(out, game.jar.speed);
  PutInt(out, game.soundOption);

  // The board's hidden row is not kept; the nine places past the grid are 0.
  for (int g = 0; g < SectionGroups; ++g) {
    for (int c = 0; c < GroupValues; ++c) {
      const int position = 8 * g + c;
      PutInt(out, position < GridCells ? Cell(game.jar, position / 8, position % 8) : 0);
    }
  }
  // The falling layer's nine places past the grid repeat the board's first nine.
  for (int g = 0; g < SectionGroups; ++g) {
    for (int c = 0; c < GroupValues; ++c) {
      const int position = 8 * g + c;
      PutInt(out, position < GridCells
                      ? FallingCell(game.jar, position / 8, position % 8)
                      : Cell(game.jar, (position - GridCells) / 8, (position - GridCells) % 8));
    }
  }
  // A save that cannot be made leaves the old file. Mended: it used to tell
  // nobody, and the player, who heard the save effect, believed the game kept.
  // The caller now plays the failure, and the reason goes to stderr.
  if (ReplaceFile(SavedGameFile, out))
    return true;
  std::fprintf(stderr, "tarvanel: cannot save %s: %s\n", SavedGameFile, std::strerror(errno));
  return false;
}

bool LoadSavedGame() {
  PlayerFile file;
  if (!OpenPlayerFile(SavedGameFile, &file))
    return false;
  game.continuedGame = true;  // no replay begins in the middle of a game
  SavedReader in{file.reader};
  ReadFlag(in, game.jar.capsuleActive);
  ReadInt(in, game.jar.capsule.y);
  ReadInt(in, game.jar.capsule.column);
  ReadFloat(in, game.jar.fallY);
  ReadInt(in, game.jar.level);
  ReadInt(in, game.jar.germsLeft);
  ReadInt(in, game.jar.score);
  for (bool& present : game.jar.germColourPresent) ReadFlag(in, present);
  ReadFlag(in, game.jar.capsule.horizontal);
  ReadInt(in, game.jar.capsule.leftColour);
  ReadInt(in, game.jar.capsule.rightColour);
  ReadInt(in, game.jar.capsule.upperColour);
  ReadInt(in, game.jar.capsule.lowerColour);
  ReadInt(in, game.jar.nextLeftColour);
  ReadInt(in, game.jar.nextRightColour);
  ReadInt(in, game.jar.speed);
  ReadInt(in, game.soundOption);

  // Each cell is stored as often as it is read; the later value stays. The
  // values past the grid are read (they keep the stream in step) and dropped.
  for (int section = 0; section < 2; ++section) {
    for (int g = 0; g < SectionGroups; ++g) {
      for (int c = 0; c < GroupValues; ++c) {
        const int position = 8 * g + c;
        int32_t value = 0;
        if (!ReadIntValue(in, &value) || position >= GridCells)
          continue;
        if (section == 0) {
          SetCell(game.jar, position / 8, position % 8, value);
        } else {
          SetFallingCell(game.jar, position / 8, position % 8, value);
        }
      }
    }
  }
  file.Close();

  // The best score belongs to the loaded game's mode.
  ReadBestScore();
  // Mended: a damaged file used to put any number it held into the board and the
  // capsule, and the rules then indexed arrays with them. Now every field is
  // brought back into its range before the first frame runs.
  ValidateJar(game.jar, GameContext());
  game.soundOption = std::clamp(game.soundOption, 0, 1);
  return true;
}
