// SPDX-License-Identifier: MIT
// The best-score reader on any file: it takes a leading 32-bit decimal number
// or nothing, and what the writer writes it reads back.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder folder;
  game = GameState{};
  fake::Reset();  // the test double's record of written files starts empty for each input
  game.jar.level = size > 0 && (data[0] & 1) ? 0 : 4;
  FuzzFolder::Put(game.jar.level >= 1 ? "best.sav" : "best2.sav", data, size);
  constexpr int32_t Untouched = -123456789;
  game.bestScore = Untouched;
  ReadBestScore();

  // The same number found another way: blanks, a sign, the digits to the first
  // other character, all within 32 bits.
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    negative = text[at++] == '-';
  size_t end = at;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  int64_t expected = Untouched;
  if (end > at) {
    std::string digits = (negative ? "-" : "") + text.substr(at, end - at);
    int32_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc{} && result.ptr == digits.data() + digits.size())
      expected = value;
  }
  FUZZ_CHECK(game.bestScore == expected);

  WriteBestScore(game.bestScore);
  // It wrote the file of its mode, and the test double holds this input's write alone.
  FUZZ_CHECK(fake::Get().filesWritten ==
             std::vector<std::string>{game.jar.level >= 1 ? "best.sav" : "best2.sav"});
  const int32_t written = game.bestScore;
  game.bestScore = 0;
  ReadBestScore();
  FUZZ_CHECK(game.bestScore == written);
  return 0;
}
