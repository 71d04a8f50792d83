// SPDX-License-Identifier: MIT
// The daily.sav reader on any text: a damaged file gives an empty history with
// one line; what it takes is in range, in rising order, and reads back the same.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "persistence/persistence.h"
#include "rules/daily.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static DailyState daily;
  std::string error;
  if (!ParseDailyText(text, &daily, &error)) {
    FUZZ_CHECK(daily.days == 0 && !error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  FUZZ_CHECK(daily.days >= 0 && daily.days <= DailyHistoryDays);
  for (int32_t i = 0; i < daily.days; ++i) {
    const DailyResult& result = daily.history[i];
    FUZZ_CHECK(result.day >= 0 && result.day <= LastDay);
    FUZZ_CHECK(i == 0 || result.day > daily.history[i - 1].day);
    FUZZ_CHECK(result.timeMs >= 0 && result.score >= 0 && result.score <= HighestCount);
  }
  static DailyState again;
  FUZZ_CHECK(ParseDailyText(DailyText(daily), &again, &error));
  FUZZ_CHECK(DailyText(again) == DailyText(daily));
  return 0;
}
