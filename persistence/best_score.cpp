// SPDX-License-Identifier: MIT
// The best score of each mode: best.sav for the level mode, best2.sav for the
// endless mode, each holding the score as bare decimal digits.
#include <cstdint>
#include <cstdio>
#include <string>

#include "persistence/number_reader.h"
#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

// The mode is told by the level at the moment of the read or the write.
const char* BestScoreFile() {
  return game.jar.level >= 1 ? LevelBestFile : EndlessBestFile;
}

}  // namespace

void ReadBestScore() {
  PlayerFile file;
  // A missing file keeps the best score last read, even the other mode's.
  if (!OpenPlayerFile(BestScoreFile(), &file))
    return;
  int32_t value = 0;
  if (ReadDecimal(file.reader, &value))
    game.bestScore = value;
}

void WriteBestScore(int32_t score) {
  // No line end, nothing but the digits. bestScore itself is brought in by the
  // next read, at the next game or level start. A failure stays silent.
  ReplaceFile(BestScoreFile(), std::to_string(score));
}
