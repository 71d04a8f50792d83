// SPDX-License-Identifier: MIT
// The best score of each mode: best.sav for the level mode, best2.sav for the
// endless mode, each holding the score as bare decimal digits.
#include <cstdint>
#include <cstdio>
#include <string>

#include "persistence/persistence.h"
#include "shell/game_state.h"

namespace {

// The mode is told by the level at the moment of the read or the write.
const char* BestScoreFile() {
  return game.level >= 1 ? "best.sav" : "best2.sav";
}

bool IsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space, an optional sign, then digits up to the first other
// character; a number outside 32 signed bits counts as unreadable.
bool ReadDecimal(std::FILE* file, int32_t* value) {
  int c = std::fgetc(file);
  while (IsSpace(c)) c = std::fgetc(file);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::fgetc(file);
  }
  int64_t magnitude = 0;
  bool anyDigit = false;
  bool tooLarge = false;
  for (; c >= '0' && c <= '9'; c = std::fgetc(file)) {
    anyDigit = true;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) {
      tooLarge = true;
      magnitude = int64_t{INT32_MAX} + 1;  // keeps the sum small while the run goes on
    }
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (!anyDigit || tooLarge || signedValue > INT32_MAX || signedValue < INT32_MIN)
    return false;
  *value = static_cast<int32_t>(signedValue);
  return true;
}

}  // namespace

void ReadBestScore() {
  std::FILE* file = std::fopen(BestScoreFile(), "rb");
  // A missing file keeps the best score last read, even the other mode's.
  if (file == nullptr)
    return;
  int32_t value = 0;
  if (ReadDecimal(file, &value))
    game.bestScore = value;
  std::fclose(file);
}

void WriteBestScore(int32_t score) {
  // No line end, nothing but the digits. bestScore itself is brought in by the
  // next read, at the next game or level start. A failure stays silent.
  ReplaceFile(BestScoreFile(), std::to_string(score));
}
