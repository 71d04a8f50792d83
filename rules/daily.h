// SPDX-License-Identifier: MIT
// Today's jar: a level-mode game that every player of a day plays alike. Its
// germs and capsules come from the date alone (the day in UTC), its level
// follows the day of the week, and its speed is fixed.
#pragma once

#include <cstdint>
#include <string>

// Days are counted from 1970-01-01 (UTC), which is day 0; the game knows the
// days of the years 1970 to 9999.
constexpr int32_t LastDay = 2932896;  // 9999-12-31
constexpr int32_t DailySpeed = 2;     // every day's jar runs at the middle speed

// The day of a wall-clock second (seconds since 1970, UTC).
int32_t DayOfSeconds(int64_t seconds);
// The day's date as "YYYY-MM-DD".
std::string DateText(int32_t day);
// The day of a date written "YYYY-MM-DD" (a real date of 1970 to 9999), or -1.
int32_t DayOfDate(const std::string& text);
// 0 Monday .. 6 Sunday.
int32_t Weekday(int32_t day);
// The day's level: 2 on Monday, two more each day up to 14 on Sunday.
int32_t DailyLevel(int32_t day);
// The seed the day's jar draws its one sequence from.
uint32_t DailySeed(int32_t day);
