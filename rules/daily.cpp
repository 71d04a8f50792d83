// SPDX-License-Identifier: MIT
#include "rules/daily.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr int64_t SecondsPerDay = 86400;

// The civil calendar's days from 1970-01-01, proleptic Gregorian, counted in
// eras of 400 years (146097 days) that begin on 1 March, so that the leap day
// falls at the end of its year.
int32_t DayOfCivil(int32_t year, int32_t month, int32_t dayOfMonth) {
  year -= month <= 2 ? 1 : 0;
  const int32_t era = year / 400;  // years from 1970 on are never negative
  const int32_t yearOfEra = year - era * 400;
  const int32_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + dayOfMonth - 1;
  const int32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilOfDay(int32_t day, int32_t* year, int32_t* month, int32_t* dayOfMonth) {
  const int32_t shifted = day + 719468;
  const int32_t era = shifted / 146097;
  const int32_t dayOfEra = shifted - era * 146097;
  const int32_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int32_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  *dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  *month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

bool Digits(const std::string& text, size_t at, size_t count, int32_t* value) {
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return false;
  }
  std::from_chars(text.data() + at, text.data() + at + count, *value);
  return true;
}

}  // namespace

int32_t DayOfSeconds(int64_t seconds) {
  const int64_t day = seconds >= 0 ? seconds / SecondsPerDay : 0;
  return static_cast<int32_t>(day > LastDay ? LastDay : day);
}

std::string DateText(int32_t day) {
  int32_t year = 0, month = 0, dayOfMonth = 0;
  CivilOfDay(day < 0 ? 0 : (day > LastDay ? LastDay : day), &year, &month, &dayOfMonth);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(dayOfMonth));
  return text;
}

int32_t DayOfDate(const std::string& text) {
  int32_t year = 0, month = 0, dayOfMonth = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, &year) ||
      !Digits(text, 5, 2, &month) || !Digits(text, 8, 2, &dayOfMonth) || year < 1970) {
    return -1;
  }
  if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31)
    return -1;
  // A day past its month's end (30 February) comes back as another date.
  const int32_t day = DayOfCivil(year, month, dayOfMonth);
  return DateText(day) == text ? day : -1;
}

int32_t Weekday(int32_t day) {
  return (day + 3) % 7;  // 1970-01-01 was a Thursday
}

int32_t DailyLevel(int32_t day) {
  return 2 + 2 * Weekday(day);
}

uint32_t DailySeed(int32_t day) {
  // The day's number, mixed (a 32-bit finaliser of MurmurHash3's kind), so that
  // neighbouring days draw sequences that have nothing in common.
  auto seed = static_cast<uint32_t>(day) ^ 0x7A41C0DEu;
  seed ^= seed >> 16;
  seed *= 0x85EBCA6Bu;
  seed ^= seed >> 13;
  seed *= 0xC2B2AE35u;
  seed ^= seed >> 16;
  return seed;
}
