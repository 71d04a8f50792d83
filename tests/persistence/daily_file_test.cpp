// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "rules/daily.h"
#include "tests/persistence/work_folder.h"

namespace {

using DailyHistory = InWorkFolder;

// The form the file must have: a header line, then one line per day with date, outcome, time and
// score, the dates rising.
constexpr const char* TwoDays =
    "tarvanel-daily 1\n"
    "2026-12-30 lost 83412 2300\n"
    "2026-12-31 cleared 151234 12300\n";

TEST_F(DailyHistory, KeepsEachDayAndReadsItBackTheSame) {
  WriteFile("daily.sav", TwoDays);
  LoadDailyHistory();
  ASSERT_EQ(game.daily.days, 2);
  EXPECT_EQ(game.daily.history[0], (DailyResult{DayOfDate("2026-12-30"), false, 83412, 2300}));
  EXPECT_EQ(game.daily.history[1], (DailyResult{DayOfDate("2026-12-31"), true, 151234, 12300}));
  // A later result of a day takes its place; a new day goes in its order.
  NoteDailyResult({DayOfDate("2026-12-30"), true, 99000, 5000});
  // Earlier than both stored days, so it has to go in at the front instead of being appended.
  NoteDailyResult({DayOfDate("2026-12-29"), false, 1000, 0});
  // No save is asked for here: NoteDailyResult writes the file itself.
  EXPECT_EQ(ReadFile("daily.sav"),
            "tarvanel-daily 1\n"
            "2026-12-29 lost 1000 0\n"
            "2026-12-30 cleared 99000 5000\n"
            "2026-12-31 cleared 151234 12300\n");
  EXPECT_EQ(fake::Get().filesWritten.back(), DailyFile);
}

TEST_F(DailyHistory, ADamagedFileGivesAnEmptyHistoryAndOneLine) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not ours", "best 12\n"},
      {"an impossible date", "tarvanel-daily 1\n2026-02-30 lost 1 1\n"},
      {"an unknown outcome", "tarvanel-daily 1\n2026-12-30 won 1 1\n"},
      {"a negative time", "tarvanel-daily 1\n2026-12-30 lost -1 1\n"},
      {"a score past the highest", "tarvanel-daily 1\n2026-12-30 lost 1 1000000000\n"},
      {"a word too many", "tarvanel-daily 1\n2026-12-30 lost 1 1 x\n"},
      {"days out of order", "tarvanel-daily 1\n2026-12-31 lost 1 1\n2026-12-30 lost 1 1\n"},
      {"a day twice", "tarvanel-daily 1\n2026-12-31 lost 1 1\n2026-12-31 lost 1 1\n"},
      {"too big", "tarvanel-daily 1\n" + std::string(70000, '\n')},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.what);
    WriteFile("daily.sav", bad.text);
    // A stale count, so a load that refuses the file but leaves the old history standing is
    // caught.
    game.daily.days = 3;
    testing::internal::CaptureStderr();
    LoadDailyHistory();
    const std::string said = testing::internal::GetCapturedStderr();
    // One bad line costs the whole file: in "days out of order" the line for 2026-12-31 is good by
    // itself, yet no day is kept.
    EXPECT_EQ(game.daily.days, 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  // No file is no day played, and nothing to say.
  std::remove("daily.sav");
  testing::internal::CaptureStderr();
  LoadDailyHistory();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(game.daily.days, 0);
}

TEST_F(DailyHistory, TheStreakCountsTheDaysPlayedInARowUpToTodayOrYesterday) {
  WriteFile("daily.sav",
            "tarvanel-daily 1\n2026-12-26 lost 1 1\n2026-12-28 lost 1 1\n"
            "2026-12-29 cleared 1 1\n2026-12-30 lost 1 1\n");
  LoadDailyHistory();
  // The 28th, 29th and 30th make 3, lost days counting like cleared ones; the gap on the 27th
  // keeps the 26th out.
  EXPECT_EQ(DailyStreak(DayOfDate("2026-12-30")), 3);
  EXPECT_EQ(DailyStreak(DayOfDate("2026-12-31")), 3);  // today not played yet
  EXPECT_EQ(DailyStreak(DayOfDate("2027-01-01")), 0);  // a day missed
}

TEST_F(DailyHistory, AFullHistoryLetsItsOldestDayGo) {
  // Fills the history to its limit with consecutive days, day 100 at index 0, so that the next new
  // day has no free place.
  for (int32_t day = 100; day < 100 + DailyHistoryDays; ++day) {
    game.daily.history[day - 100] = {day, false, 1, 1};
  }
  game.daily.days = DailyHistoryDays;
  NoteDailyResult({1000, true, 5, 5});
  EXPECT_EQ(game.daily.days, DailyHistoryDays);
  // Day 100 has gone and the others have moved down one place, which leaves the last index for day
  // 1000.
  EXPECT_EQ(game.daily.history[0].day, 101);
  EXPECT_EQ(game.daily.history[DailyHistoryDays - 1].day, 1000);
  DailyState back;
  std::string error;
  ASSERT_TRUE(ParseDailyText(ReadFile("daily.sav"), &back, &error)) << error;
  EXPECT_EQ(back.days, DailyHistoryDays);
}

// The levels rise by two per weekday: Monday 2, Tuesday 4, Thursday 8, Friday 10, Sunday 14. Day 0
// is a Thursday, so (day + 3) % 7 counts from Monday: 20815 + 3 = 7 * 2974, remainder 0, level 2.
TEST(DailyCalendar, DatesDaysWeekdaysAndLevels) {
  const struct {
    const char* date;
    int32_t day;
    int32_t level;  // Monday is the easiest
  } days[] = {
      {"1970-01-01", 0, 8},         // a Thursday
      {"2000-02-29", 11016, 4},     // a leap day, a Tuesday
      {"2026-12-28", 20815, 2},     // a Monday
      {"2027-01-03", 20821, 14},    // a Sunday
      {"9999-12-31", LastDay, 10},  // the last day the game knows
  };
  for (const auto& d : days) {
    SCOPED_TRACE(d.date);
    EXPECT_EQ(DayOfDate(d.date), d.day);
    EXPECT_EQ(DateText(d.day), d.date);
    EXPECT_EQ(DailyLevel(d.day), d.level);
  }
  // Dates must exist, have all their digits, start no earlier than 1970 and have nothing after
  // them. Valid days begin at 0, which leaves -1 free to mean failure.
  for (const char* bad :
       {"2026-02-29", "2026-13-01", "2026-1-01", "1969-12-31", "2026-12-3x", "", "2026-12-31 "}) {
    EXPECT_EQ(DayOfDate(bad), -1) << bad;
  }
  // Days change at midnight UTC: 20818 * 86400 = 1798675200, and one second less still belongs to
  // day 20817.
  EXPECT_EQ(DayOfSeconds(1798675199), 20817);  // 2026-12-30 23:59:59 UTC
  EXPECT_EQ(DayOfSeconds(1798675200), 20818);  // 2026-12-31 00:00:00 UTC
  EXPECT_NE(DailySeed(20818), DailySeed(20819));
}

}  // namespace
