// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdio>

#include "persistence/number_reader.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

// The numbers of settings.cfg, read as stream extraction reads them: once one
// read has failed every later one fails too.
struct SettingsReader {
  FileReader file;
  bool failed = false;
};

// One formatted read into `value`. A read that fails leaves `value` as it was,
// so a short file repeats its last number.
bool ReadInto(SettingsReader& in, int& value) {
  int32_t read = 0;
  in.failed = in.failed || !ReadDecimal(in.file, &read);
  if (!in.failed)
    value = read;
  return !in.failed;
}

}  // namespace

void ReadSettings() {
  // A missing file, or one whose first number cannot be read, means an
  // 800 x 600 window with sound on.
  game.settings.fullScreen = false;
  game.settings.soundOn = true;

  // Text mode, as the file has always been read: on Windows a CR LF is one line end.
  std::FILE* file = platform::OpenFile("settings.cfg", "r");
  if (file == nullptr)
    return;
  SettingsReader in{FileReader{file, nullptr, 0}};
  int value = 0;
  if (ReadInto(in, value)) {
    game.settings.fullScreen = value != 0;
    ReadInto(in, value);  // the second number has no effect
    ReadInto(in, value);
    game.settings.soundOn = value != 0;
  }
  std::fclose(file);
}
