// SPDX-License-Identifier: MIT
// The wall clock a game's frames read across the millisecond tick's wrap, and
// the options a recording notes coming back as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "play/play.h"

namespace {

TEST(SecondsAt, TheWallClockCountsPastTheTicksWrap) {
  // Frames ten days apart over sixty days, from a start-up tick 5 s before the
  // 32-bit tick wraps: past 49.7 days the tick has wrapped a second time.
  constexpr int64_t StartupSeconds = 1765800000;
  constexpr uint32_t StartupTick = 0xFFFFFFFFu - 4999u;
  constexpr int64_t DayMs = 86400000;
  struct Row {
    int64_t msSinceStartup;
    int64_t seconds;
  };
  const Row rows[] = {
      {0, StartupSeconds},
      {4999, StartupSeconds + 4},  // the last millisecond before the wrap
      {5000, StartupSeconds + 5},  // the tick is 0
      {10 * DayMs, StartupSeconds + 10 * 86400},
      {20 * DayMs, StartupSeconds + 20 * 86400},
      {30 * DayMs, StartupSeconds + 30 * 86400},
      {40 * DayMs, StartupSeconds + 40 * 86400},
      {50 * DayMs + 123, StartupSeconds + 50 * 86400},
      {60 * DayMs + 999, StartupSeconds + 60 * 86400},
      {60 * DayMs + 1000, StartupSeconds + 60 * 86400 + 1},
  };
  TickWraps wraps;
  int wrongByPlainDifference = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.msSinceStartup);
    const uint32_t tick = static_cast<uint32_t>(StartupTick + row.msSinceStartup);
    EXPECT_EQ(SecondsAt(wraps, StartupSeconds, StartupTick, tick), row.seconds);
    // The plain 32-bit difference loses 2^32 ms at each wrap of the elapsed time.
    const int64_t plain = StartupSeconds + (tick - StartupTick) / 1000;
    wrongByPlainDifference += plain != row.seconds;
  }
  // The rows past 49.7 days are those the plain difference gets wrong.
  EXPECT_EQ(wrongByPlainDifference, 3);
}

TEST(ChangedOptionsText, EveryChangeComesBack) {
  // A recording notes only the options that differ from the defaults; read
  // back, they must be the options it began with. A match player's default
  // key given to the single player is no default of the single player's.
  struct Case {
    const char* what;
    void (*change)(PlayerOptions&);
  };
  const Case cases[] = {
      {"the defaults", [](PlayerOptions&) {}},
      {"left on A, player one's left",
       [](PlayerOptions& o) { o.keys.keyboard[ActionLeft] = 0x1E; }},
      {"drop on S, player one's drop",
       [](PlayerOptions& o) { o.keys.keyboard[ActionDrop] = 0x1F; }},
      {"turn on W, player one's turn",
       [](PlayerOptions& o) { o.keys.keyboard[ActionTurn] = 0x11; }},
      {"pause on E, player one's pause",
       [](PlayerOptions& o) { o.keys.keyboard[ActionPause] = 0x12; }},
      {"player one's left on Left, the single player's",
       [](PlayerOptions& o) {
         o.matchKeys[0].keyboard[ActionLeft] = KeyLeft;
         o.matchKeys[1].keyboard[ActionLeft] = 0x1E;
       }},
      {"a slower pace and reduced motion",
       [](PlayerOptions& o) {
         o.pace = 50;
         o.reducedMotion = true;
       }},
      {"the turn on the pad's B, pausing on Start alone",
       [](PlayerOptions& o) {
         o.keys.pad[ActionTurn] = PadBit(KeyPadB);
         o.keys.pad[ActionPause] = PadBit(KeyPadStart);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerOptions options;
    c.change(options);
    PlayerOptions back;
    std::string error;
    const std::string changed = ChangedOptionsText(options);
    ASSERT_TRUE(ParseOptionsText(changed, &back, &error)) << error << "\n" << changed;
    EXPECT_EQ(OptionsText(back), OptionsText(options)) << changed;
  }
}

}  // namespace
