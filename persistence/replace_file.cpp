// SPDX-License-Identifier: MIT
// Writing a file all at once (each system's way lives with the platform), and
// tidying what a save cut short left behind.
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "persistence/persistence.h"
#include "platform/platform.h"

namespace {

// A save's temporary file is named after the player's file, a dot and a few
// letters, digits or dashes of its own (mkostemp's six on POSIX systems, the
// process and a count on Windows).
bool IsTemporaryOf(const std::string& name, const std::string& player) {
  if (!name.starts_with(player))
    return false;
  const std::string own = name.substr(player.size());
  if (own.size() < 6 || own.size() > 24)
    return false;
  for (const char c : own) {
    const bool allowed =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!allowed)
      return false;
  }
  return true;
}

}  // namespace

bool ReplaceFile(const char* path, const std::string& bytes) {
  if (!platform::ReplaceFileContents(path, bytes))
    return false;
  // The new file is in place; where files need one more step to last (the
  // browser's storage), the platform takes it.
  platform::FileWritten(path);
  return true;
}

void TidyLeftoverSaves() {
  namespace fs = std::filesystem;
  constexpr auto OldEnough = std::chrono::minutes(1);
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
    const std::u8string wide = entry.path().filename().u8string();
    const std::string name(wide.begin(), wide.end());
    bool leftover = false;
    for (const std::string player : {"savegame.sav.", "best.sav.", "best2.sav."})
      leftover = leftover || IsTemporaryOf(name, player);
    std::error_code entryError;
    if (!leftover || !entry.is_regular_file(entryError))
      continue;
    const auto written = entry.last_write_time(entryError);
    if (!entryError && now - written > OldEnough)
      fs::remove(entry.path(), entryError);
  }
}
