// SPDX-License-Identifier: MIT
// Writing a file all at once (each system's way lives with the platform), and
// tidying what a save cut short left behind.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

// Whether this run writes the player's files. It belongs to the run, not to
// GameState: a replay watched within the session puts the whole state back
// when it ends, and a run that plays a demo back keeps the files alone to its
// last frame.
bool playerFilesWritten = true;
// What a run that writes none of the player's files saved, by the file's name.
std::map<std::string, std::string> keptFiles;

}  // namespace

void WritePlayerFiles(bool write) {
  playerFilesWritten = write;
  keptFiles.clear();
}

bool ReplaceFile(const char* path, const std::string& bytes) {
  // A demo played back or a replay plays a game again, perhaps someone else's:
  // whatever it saves stays out of this player's files, and it goes on as if
  // the save was made.
  if (game.replaying)
    return true;
  if (!playerFilesWritten) {
    keptFiles[path] = bytes;
    return true;
  }
  if (!platform::ReplaceFileContents(path, bytes))
    return false;
  // The new file is in place; where files need one more step to last (the
  // browser's storage), the platform takes it.
  platform::FileWritten(path);
  return true;
}

bool OpenPlayerFile(const char* path, PlayerFile* file) {
  file->Close();
  const auto kept = keptFiles.find(path);
  if (kept != keptFiles.end()) {
    file->reader = FileReader{nullptr, &kept->second, 0};
    return true;
  }
  file->reader = FileReader{platform::OpenFile(path, "rb"), nullptr, 0};
  return file->reader.file != nullptr;
}

bool ReadPlayerFile(const char* path, std::string* text, size_t limit) {
  const auto kept = keptFiles.find(path);
  if (kept == keptFiles.end())
    return platform::ReadFileContents(path, text, limit);
  *text = kept->second.substr(0, limit == SIZE_MAX ? std::string::npos : limit + 1);
  return true;
}

void TidyLeftoverSaves() {
  // A run that leaves the player's files alone takes none of theirs away either.
  if (!playerFilesWritten)
    return;
  namespace fs = std::filesystem;
  constexpr auto OldEnough = std::chrono::minutes(1);
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
    const std::u8string wide = entry.path().filename().u8string();
    const std::string name(wide.begin(), wide.end());
    // Mended: any name of six to 24 letters, digits or dashes after a player's
    // file counted as a temporary one, and the player's own copies beside it
    // ("savegame.sav.backup", "best.sav.2024-05-01") were removed. Only the
    // form the file writers give their temporary files goes now; the bare
    // "savegame.sav.XXXXXX" of older builds is too close to a player's names to
    // take, so such a leftover stays (it harms nothing).
    bool leftover = false;
    for (const char* player : PlayerFiles)
      leftover = leftover || platform::IsTemporaryFileName(name, player);
    std::error_code entryError;
    if (!leftover || !entry.is_regular_file(entryError))
      continue;
    const auto written = entry.last_write_time(entryError);
    if (!entryError && now - written > OldEnough)
      fs::remove(entry.path(), entryError);
  }
}
