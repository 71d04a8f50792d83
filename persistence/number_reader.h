// SPDX-License-Identifier: MIT
// Reading numbers from the player's files (the saved game, the best scores, the
// settings) the way stream extraction reads them, with a file of any bytes.
#pragma once

#include <cstdint>
#include <cstdio>

// The characters stream extraction skips: space, tab, line feed, vertical tab,
// form feed and carriage return.
bool IsFileSpace(int c);
// Skips white space and reads the next character: EOF at the end of the file.
int NextNonSpace(std::FILE* file);
// White space, an optional sign, then the longest run of digits; the first
// other character stays unread. False, with nothing stored, when no digit came
// or the number lies outside 32 signed bits.
bool ReadDecimal(std::FILE* file, int32_t* value);
