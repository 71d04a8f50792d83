// SPDX-License-Identifier: MIT
// The environment on a POSIX system (the desktop and the browser's Emscripten),
// where SDL reads its settings with getenv, and the system's random numbers.
// The values the game asks for are each home's own (environment_value.cpp on
// the desktop; the browser, which has no environment, asks the page).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"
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

namespace platform {

bool SecureRandomBytes(uint8_t* bytes, size_t count) {
  // getentropy gives at most 256 bytes a call: the kernel's random source on
  // Linux, the browser's crypto.getRandomValues under Emscripten.
  for (size_t done = 0; done < count;) {
    const size_t part = std::min<size_t>(count - done, 256);
    if (getentropy(bytes + done, part) != 0)
      return false;
    done += part;
  }
  return true;
}

}  // namespace platform
