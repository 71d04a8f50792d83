// SPDX-License-Identifier: MIT
// Writing a file all at once: each system's way lives with the platform.
#include "persistence/persistence.h"
#include "platform/platform.h"

bool ReplaceFile(const char* path, const std::string& bytes) {
  return platform::ReplaceFileContents(path, bytes);
}
