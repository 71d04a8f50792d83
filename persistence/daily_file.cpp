// SPDX-License-Identifier: MIT
// daily.sav: the result of each day's first game of today's jar.
//
//   tarvanel-daily 1
//   2026-12-30 lost 83412 2300
//   2026-12-31 cleared 151234 12300
//
// One line a day, oldest first, each day at most once: the date, "cleared" or
// "lost", the milliseconds the game lasted and the score.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "demo/parse_number.h"
#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "platform/platform.h"
#include "rules/daily.h"
#include "state/game_state.h"

namespace {

// Keeps the daily results in game.daily, where the first `days` entries of `history` count, and
// mirrors them in a text file. LoadDailyHistory fills them through ParseDailyText, and
// NoteDailyResult changes them and rewrites the file whole through DailyText. DailyResultOf and
// DailyStreak look only at memory. Loading has to come before noting, because the write replaces
// the file with what memory holds.
constexpr const char* FirstLine = "tarvanel-daily 1";
// A file of ours holds at most DailyHistoryDays lines of some 40 bytes.
constexpr size_t LargestDailyFile = 64 * 1024;

}  // namespace

std::string DailyText(const DailyState& daily) {
  std::string text = std::string(FirstLine) + '\n';
  for (int32_t i = 0; i < daily.days; ++i) {
    const DailyResult& result = daily.history[i];
    text += DateText(result.day) + (result.cleared ? " cleared " : " lost ") +
            std::to_string(result.timeMs) + ' ' + std::to_string(result.score) + '\n';
  }
  return text;
}

bool ParseDailyText(const std::string& text, DailyState* daily, std::string* error) {
  daily->days = 0;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    // Drops the days already taken from earlier lines, so a damaged file never leaves half a
    // history.
    daily->days = 0;
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (number == 1) {
      if (line != FirstLine)
        return fail("expected \"" + std::string(FirstLine) + "\"");
      continue;
    }
    if (line.empty())
      continue;
    std::istringstream words(line);
    std::string date, outcome, time, score, more;
    words >> date >> outcome >> time >> score;
    DailyResult result;
    result.day = DayOfDate(date);
    result.cleared = outcome == "cleared";
    // Reading into `more` succeeds only when a fifth word follows, which refuses the line.
    if (result.day < 0 || (outcome != "cleared" && outcome != "lost") ||
        !ParseNumber(time, &result.timeMs) || !ParseNumber(score, &result.score) ||
        result.timeMs < 0 || result.score < 0 || result.score > HighestCount || (words >> more)) {
      return fail("expected \"YYYY-MM-DD cleared|lost MILLISECONDS SCORE\"");
    }
    // Equal days fail as well, so a date given twice is caught here. Comparing with the last entry
    // is enough, as those before it passed the same test.
    if (daily->days > 0 && result.day <= daily->history[daily->days - 1].day)
      return fail("the days are not in rising order");
    if (daily->days == DailyHistoryDays)
      return fail("more than " + std::to_string(DailyHistoryDays) + " days");
    daily->history[daily->days++] = result;
  }
  // Only a file without a single line ends here. The first line alone is valid and means no days.
  if (number == 0)
    return fail("empty file");
  return true;
}

void LoadDailyHistory() {
  game.daily.days = 0;
  std::string text;
  if (!ReadPlayerFile(DailyFile, &text, LargestDailyFile))
    return;  // no day played yet
  std::string error;
  // ReadPlayerFile may return a little more than the limit, which is how a file that is too big
  // shows.
  if (text.size() > LargestDailyFile) {
    std::fprintf(stderr, "tarvanel: %s is too big, the days start afresh\n", DailyFile);
  } else if (!ParseDailyText(text, &game.daily, &error)) {
    std::fprintf(stderr, "tarvanel: %s: %s, the days start afresh\n", DailyFile, error.c_str());
  }
}

bool WriteDailyHistory() {
  if (ReplaceFile(DailyFile, DailyText(game.daily)))
    return true;
  std::fprintf(stderr, "tarvanel: cannot write %s: %s\n", DailyFile, std::strerror(errno));
  return false;
}

const DailyResult* DailyResultOf(int32_t day) {
  for (int32_t i = 0; i < game.daily.days; ++i) {
    if (game.daily.history[i].day == day)
      return &game.daily.history[i];
  }
  return nullptr;
}

int32_t DailyStreak(int32_t today) {
  // With days 10, 11 and 12 played, the streak on day 13 is 3 before that day's game and 4 after
  // it. On day 14 with 13 missed, counting starts at 13 and gives 0.
  int32_t day = DailyResultOf(today) != nullptr ? today : today - 1;
  int32_t streak = 0;
  while (DailyResultOf(day) != nullptr) {
    ++streak;
    --day;
  }
  return streak;
}

void NoteDailyResult(const DailyResult& result) {
  DailyState& daily = game.daily;
  // Ends at the first entry not earlier than the result, or at `days` when all are earlier.
  int32_t at = 0;
  while (at < daily.days && daily.history[at].day < result.day) ++at;
  if (at < daily.days && daily.history[at].day == result.day) {
    daily.history[at] = result;
  } else {
    if (daily.days == DailyHistoryDays) {
      if (at == 0)
        return;  // older than every day kept
      std::copy(daily.history + 1, daily.history + at, daily.history);
      --at;
      --daily.days;
    }
    // The ranges overlap and move up, so copying starts from the last entry. While there is room,
    // result 11 among days 10 and 12 gets `at` 1: 12 moves to index 2 and 11 takes index 1.
    std::copy_backward(daily.history + at, daily.history + daily.days,
                       daily.history + daily.days + 1);
    daily.history[at] = result;
    ++daily.days;
  }
  WriteDailyHistory();
}
