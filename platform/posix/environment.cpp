// SPDX-License-Identifier: MIT
// The environment on a POSIX system (the desktop and the browser's Emscripten),
// where SDL reads its settings with getenv.
#include <cstdlib>

#include "platform/sdl/home.h"

namespace platform::sdl {

void SetEnvironment(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace platform::sdl
