// SPDX-License-Identifier: MIT
// The one reader of a number in the game's own text files (demos, options.cfg,
// daily.sav, a demo's game start): the whole word must be the number, in
// decimal, with no sign unless T is signed, so "12x", " 12" and "" are refused.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

template <typename T>
bool ParseNumber(std::string_view word, T* value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, *value);
  return ec == std::errc() && ptr == end;
}
