// SPDX-License-Identifier: MIT
// The text-table reader on any local.ini: every entry it fills is a string that
// ends inside its slot.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_folder.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "shell/shell.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder folder;
  FuzzFolder::Put("local.ini", data, size);
  game = GameState{};
  ReadTextTable();
  for (const char* entry : game.text.entry)
    FUZZ_CHECK(std::memchr(entry, '\0', TextEntryBytes) != nullptr);
  return 0;
}
