// SPDX-License-Identifier: MIT
#include <fstream>

#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

// One formatted read into `value`. A read that fails leaves `value` as it was,
// and once one read has failed every later one fails too: a short file repeats
// its last number.
void ReadInto(std::ifstream& file, int& value) {
  int read = 0;
  if (file >> read)
    value = read;
}

}  // namespace

void ReadSettings() {
  // A missing file, or one whose first number cannot be read, means an
  // 800 x 600 window with sound on.
  game.settings.fullScreen = false;
  game.settings.soundOn = true;

  std::ifstream file("settings.cfg");
  if (!file)
    return;
  int value = 0;
  if (!(file >> value))
    return;
  game.settings.fullScreen = value != 0;
  ReadInto(file, value);  // the second number has no effect
  ReadInto(file, value);
  game.settings.soundOn = value != 0;
}
