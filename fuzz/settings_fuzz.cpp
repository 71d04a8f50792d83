// SPDX-License-Identifier: MIT
// The settings reader on any settings.cfg: it never fails, and a file it cannot
// read gives a window with sound.
#include <cstdint>

#include "fuzz/fuzz_folder.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "shell/shell.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder folder;
  FuzzFolder::Put("settings.cfg", data, size);
  game = GameState{};
  ReadSettings();
  if (size == 0)
    FUZZ_CHECK(!game.settings.fullScreen && game.settings.soundOn);
  return 0;
}
