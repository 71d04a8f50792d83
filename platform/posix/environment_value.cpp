// SPDX-License-Identifier: MIT
// The values the game reads from the environment, on the desktop: the
// process's own.
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace platform {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace platform
