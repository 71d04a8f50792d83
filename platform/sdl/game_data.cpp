// SPDX-License-Identifier: MIT
// The game's own data files, found where each home keeps them.
#include <string>

#include "platform/platform.h"
#include "platform/sdl/home.h"

namespace platform {

std::string GameDataFile(const char* path) {
  return sdl::GameFile(path);
}

}  // namespace platform
