// SPDX-License-Identifier: MIT
// options.cfg: what the player chose on the Options page, written whole by the
// game whenever an option changes (the text itself: play/options_text.cpp).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "platform/platform.h"
#include "play/play.h"
#include "state/game_state.h"

namespace {

// More than any options file the game writes; a bigger one is not ours.
constexpr size_t LargestOptionsFile = 64 * 1024;

}  // namespace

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
    // Nor does it go online: only the player turns that on.
    game.online = OnlineOptions{};
    return;
  }
  // A file of ours is never this big: reading stops soon after its limit.
  const bool read = ReadPlayerFile(OptionsFile, &text, LargestOptionsFile);
  if (!read) {
    game.options = PlayerOptions{};
    std::fprintf(stderr, "tarvanel: no %s yet, the default options hold\n", OptionsFile);
  } else if (text.size() > LargestOptionsFile) {
    game.options = PlayerOptions{};
    std::fprintf(stderr, "tarvanel: %s is too big, the default options hold\n", OptionsFile);
  } else if (!ParseOptionsText(text, &game.options, &error)) {
    std::fprintf(stderr, "tarvanel: %s: %s, the default options hold\n", OptionsFile,
                 error.c_str());
  }
  game.online =
      read && text.size() <= LargestOptionsFile ? ParseOnlineOptions(text) : OnlineOptions{};
  // A recorded run notes the options it begins with where they are not the
  // defaults.
  text = ChangedOptionsText(game.options);
  platform::RunOptions(&text);
}

bool WriteOptions() {
  if (ReplaceFile(OptionsFile, OptionsText(game.options) + OnlineOptionsText(game.online)))
    return true;
  std::fprintf(stderr, "tarvanel: cannot write %s: %s\n", OptionsFile, std::strerror(errno));
  return false;
}
