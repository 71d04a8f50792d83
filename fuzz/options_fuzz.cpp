// SPDX-License-Identifier: MIT
// The options reader on any options.cfg: it never fails; what it takes is in
// range and reads back the same once written, and what it refuses leaves the
// defaults.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "persistence/persistence.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PlayerOptions options;
  std::string error;
  if (!ParseOptionsText(text, &options, &error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(OptionsText(options) == OptionsText(PlayerOptions{}));
    return 0;
  }
  FUZZ_CHECK(options.language >= LanguageAutomatic && options.language <= LanguageGerman);
  FUZZ_CHECK(options.musicVolume >= 0 && options.musicVolume <= 10);
  FUZZ_CHECK(options.effectsVolume >= 0 && options.effectsVolume <= 10);
  FUZZ_CHECK(options.pace == 100 || options.pace == 75 || options.pace == 50 || options.pace == 25);
  PlayerOptions again;
  FUZZ_CHECK(ParseOptionsText(OptionsText(options), &again, &error));
  FUZZ_CHECK(OptionsText(again) == OptionsText(options));
  return 0;
}
