// SPDX-License-Identifier: MIT
#include "persistence/number_reader.h"

// Parses signed decimal numbers from a byte source: ReadDecimal skips white space through
// NextNonSpace, gathers digits in 64 bits and puts back the character that ended them.
bool IsFileSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int NextNonSpace(FileReader& in) {
  int c = in.Get();
  while (IsFileSpace(c)) c = in.Get();
  return c;
}

bool ReadDecimal(FileReader& in, int32_t* value) {
  int c = NextNonSpace(in);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = in.Get();
  }
  int64_t magnitude = 0;
  bool anyDigit = false;
  bool tooLarge = false;
  // A number that is too large is still read to its last digit, so the next read starts after it.
  for (; c >= '0' && c <= '9'; c = in.Get()) {
    anyDigit = true;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) {
      tooLarge = true;
      magnitude = int64_t{INT32_MAX} + 1;  // keeps the sum small while the run goes on
    }
  }
  in.Unget(c);
  const int64_t signedValue = negative ? -magnitude : magnitude;
  // -2147483648 passes, while 2147483648 without the sign does not.
  if (!anyDigit || tooLarge || signedValue > INT32_MAX || signedValue < INT32_MIN)
    return false;
  *value = static_cast<int32_t>(signedValue);
  return true;
}
