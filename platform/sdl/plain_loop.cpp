// SPDX-License-Identifier: MIT
// The frames of a program that owns its thread (the desktop, Windows): a plain
// loop. The browser runs them from its display frames instead (platform/web).
#include "platform/platform.h"

namespace platform {

void RunFrames(bool (*frame)(), void (*ended)()) {
  while (frame()) {
  }
  ended();
}

}  // namespace platform
