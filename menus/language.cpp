// SPDX-License-Identifier: MIT
// Which of the game's languages the system asks for, when the player leaves
// the choice to it (Options → Language → Automatic).
#include <cctype>
#include <string>
#include <vector>

#include "menus/last_game.h"
#include "menus/words.h"
#include "state/game_state.h"

namespace {

// The language part of a locale name: "de" of "de_AT.UTF-8", "de-DE" or
// "de@euro", in small letters.
std::string LanguagePart(const std::string& locale) {
  std::string part = locale.substr(0, locale.find_first_of("_-.@"));
  for (char& letter : part)
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return part;
}

}  // namespace

int32_t LanguageOfLocales(const std::vector<std::string>& locales) {
  for (const std::string& locale : locales) {
    const std::string language = LanguagePart(locale);
    if (language == "de")
      return LanguageGerman;
    // C and POSIX ask for the untranslated words, which are the English ones.
    if (language == "en" || language == "c" || language == "posix")
      return LanguageEnglish;
    // A language the game has no words for: the next one asked for may be ours.
  }
  return LanguageEnglish;
}
