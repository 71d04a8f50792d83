// SPDX-License-Identifier: MIT
// options.cfg: what the player chose on the Options page, one "name = value" a
// line, written whole by the game whenever an option changes.
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

// More than any options file the game writes; a bigger one is not ours.
constexpr long LargestOptionsFile = 64 * 1024;

constexpr const char* LanguageNames[] = {"automatic", "english", "deutsch"};
constexpr const char* MotionNames[] = {"full", "reduced"};
constexpr int32_t Paces[] = {100, 75, 50, 25};

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool Number(std::string_view word, int32_t* value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

template <size_t N>
int Choice(const char* const (&names)[N], std::string_view word) {
  for (size_t i = 0; i < N; ++i) {
    if (word == names[i])
      return static_cast<int>(i);
  }
  return -1;
}

// Option names are lower-case words joined by dots or underscores.
bool IsOptionName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
  });
}

// One line's value into the options; false when the value is not one the
// option can take. Names the game does not know are passed over, so that a file
// written by a later version still gives this one its options.
bool TakeValue(std::string_view name, std::string_view value, PlayerOptions* options) {
  int32_t number = 0;
  if (name == "language") {
    const int choice = Choice(LanguageNames, value);
    options->language = choice;
    return choice >= 0;
  }
  if (name == "music" || name == "effects") {
    int32_t& volume = name == "music" ? options->musicVolume : options->effectsVolume;
    return Number(value, &volume) && volume >= 0 && volume <= 10;
  }
  if (name == "pace") {
    if (!Number(value, &number))
      return false;
    options->pace = number;
    for (int32_t pace : Paces) {
      if (pace == number)
        return true;
    }
    return false;
  }
  if (name == "motion") {
    const int choice = Choice(MotionNames, value);
    options->reducedMotion = choice == 1;
    return choice >= 0;
  }
  return true;
}

}  // namespace

std::string OptionsText(const PlayerOptions& options) {
  std::ostringstream out;
  out << "language = " << LanguageNames[options.language] << '\n'
      << "music = " << options.musicVolume << '\n'
      << "effects = " << options.effectsVolume << '\n'
      << "pace = " << options.pace << '\n'
      << "motion = " << MotionNames[options.reducedMotion ? 1 : 0] << '\n';
  return out.str();
}

std::string ChangedOptionsText(const PlayerOptions& options) {
  const std::string defaults = OptionsText(PlayerOptions{});
  std::istringstream lines(OptionsText(options));
  std::string changed;
  for (std::string line; std::getline(lines, line);) {
    if (defaults.find(line + '\n') == std::string::npos)
      changed += line + '\n';
  }
  return changed;
}

bool ParseOptionsText(const std::string& text, PlayerOptions* options, std::string* error) {
  *options = PlayerOptions{};
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#')
      continue;
    const size_t equals = content.find('=');
    const std::string_view name =
        equals == std::string_view::npos ? content : Trim(content.substr(0, equals));
    if (equals == std::string_view::npos || !IsOptionName(name) ||
        !TakeValue(name, Trim(content.substr(equals + 1)), options)) {
      *options = PlayerOptions{};
      *error = "line " + std::to_string(number) + " (\"" + std::string(content.substr(0, 60)) +
               "\") is not an option";
      return false;
    }
  }
  return true;
}

void LoadOptions() {
  std::string error;
  // A played-back run brings the options it was recorded with, and the
  // player's own are not read.
  std::string text;
  if (platform::RunOptions(&text)) {
    if (!ParseOptionsText(text, &game.options, &error))
      std::fprintf(stderr, "tarvanel: the demo's options: %s, the defaults hold\n", error.c_str());
    // What a played-back run shows does not hang on the machine it plays on:
    // Automatic is English there, the words the game always showed.
    if (game.options.language == LanguageAutomatic)
      game.options.language = LanguageEnglish;
    return;
  }
  std::FILE* file = platform::OpenFile(OptionsFile, "rb");
  if (file != nullptr) {
    char block[4096];
    size_t read = 0;
    while (text.size() <= LargestOptionsFile &&
           (read = std::fread(block, 1, sizeof block, file)) > 0) {
      text.append(block, read);
    }
    std::fclose(file);
  }
  if (file == nullptr) {
    game.options = PlayerOptions{};
    std::fprintf(stderr, "tarvanel: no %s yet, the default options hold\n", OptionsFile);
  } else if (text.size() > LargestOptionsFile) {
    game.options = PlayerOptions{};
    std::fprintf(stderr, "tarvanel: %s is too big, the default options hold\n", OptionsFile);
  } else if (!ParseOptionsText(text, &game.options, &error)) {
    std::fprintf(stderr, "tarvanel: %s: %s, the default options hold\n", OptionsFile,
                 error.c_str());
  }
  // A recorded run notes the options it begins with where they are not the
  // defaults.
  text = ChangedOptionsText(game.options);
  platform::RunOptions(&text);
}

bool WriteOptions() {
  if (ReplaceFile(OptionsFile, OptionsText(game.options)))
    return true;
  std::fprintf(stderr, "tarvanel: cannot write %s: %s\n", OptionsFile, std::strerror(errno));
  return false;
}
