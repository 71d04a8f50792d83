// SPDX-License-Identifier: MIT
// Reading numbers from the player's files (the saved game, the best scores, the
// settings) the way stream extraction reads them, with a file of any bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A file read a byte at a time: the file itself, or the bytes a run kept of it
// (a run that writes none of the player's files keeps what it saved).
struct FileReader {
  std::FILE* file = nullptr;
  const std::string* bytes = nullptr;
  size_t at = 0;
  int Get() {
    if (file != nullptr)
      return std::fgetc(file);
    return bytes != nullptr && at < bytes->size() ? static_cast<unsigned char>((*bytes)[at++])
                                                  : EOF;
  }
  void Unget(int c) {
    if (c == EOF)
      return;
    if (file != nullptr)
      std::ungetc(c, file);
    else
      --at;
  }
};

// The characters stream extraction skips: space, tab, line feed, vertical tab,
// form feed and carriage return.
bool IsFileSpace(int c);
// Skips white space and reads the next character: EOF at the end of the file.
int NextNonSpace(FileReader& in);
// White space, an optional sign, then the longest run of digits; the first
// other character stays unread. False, with nothing stored, when no digit came
// or the number lies outside 32 signed bits.
bool ReadDecimal(FileReader& in, int32_t* value);
