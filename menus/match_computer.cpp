// SPDX-License-Identifier: MIT
// The computer's side of a match. For now it presses nothing: its capsules
// fall where they spawn. The computer player takes this place.
#include <cstring>

#include "menus/menus.h"

void ComputerKeys(int /*side*/, uint8_t keys[256]) {
  std::memset(keys, 0, 256);
}

void ComputerMatchBegins() {}
