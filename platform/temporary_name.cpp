// SPDX-License-Identifier: MIT
// The form of a save's temporary file, the same on every system: the writers
// make their names with it and the tidy-up at start knows them by it.
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

// Machine-made on purpose: a player's own copies ("savegame.sav.backup",
// "best.sav.2024-05-01") never look like this.
constexpr const char* TemporaryMark = ".tarvanel-tmp-";
constexpr size_t UniqueLength = 6;

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string TemporaryFileName(const std::string& path, const char* unique) {
  return path + TemporaryMark + unique;
}

bool IsTemporaryFileName(const std::string& name, const std::string& fileName) {
  const std::string start = fileName + TemporaryMark;
  if (name.size() != start.size() + UniqueLength || !name.starts_with(start))
    return false;
  for (size_t at = start.size(); at < name.size(); ++at) {
    if (!IsLetterOrDigit(name[at]))
      return false;
  }
  return true;
}

}  // namespace platform
