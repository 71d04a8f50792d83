// SPDX-License-Identifier: MIT
#include "tests/flashes/flash_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t FrameMs = 16;  // the demos' pace, 62.5 frames a second

// `frames` frames at `light`, added to `series`.
void Hold(std::vector<double>* series, int frames, double light) {
  series->insert(series->end(), static_cast<size_t>(frames), light);
}

// `count` flashes, dark then light then dark again, each state held `frames` frames.
std::vector<double> Flashes(int count, int frames, double dark, double light) {
  std::vector<double> series;
  for (int i = 0; i < count; ++i) {
    Hold(&series, frames, dark);
    Hold(&series, frames, light);
  }
  Hold(&series, 120, dark);
  return series;
}

// A fade from black to `light` and back, each way over `frames` frames, with
// a hold between: the title's logo.
std::vector<double> Fade(int frames, double light) {
  std::vector<double> series;
  for (int i = 0; i <= frames; ++i) series.push_back(light * i / frames);
  Hold(&series, 60, light);
  for (int i = frames; i >= 0; --i) series.push_back(light * i / frames);
  return series;
}

int MostChangesInOneSecond(const std::vector<double>& series) {
  std::vector<uint32_t> ticks;
  for (size_t frame : flashes::ChangeFrames(series))
    ticks.push_back(5000 + static_cast<uint32_t>(frame) * FrameMs);
  return flashes::MostInOnePeriod(ticks);
}

struct SeriesCase {
  const char* what;
  std::vector<double> luminance;
  int mostChanges;
  bool passes;
};

TEST(FlashCount, CountsOpposingChangesOfATenthWithTheDarkerBelowFourFifths) {
  const std::vector<SeriesCase> cases = {
      {"a steady picture", std::vector<double>(300, 0.4), 0, true},
      {"the logo fading in and out over a second each way", Fade(62, 0.6), 1, true},
      {"four flashes in a second", Flashes(4, 7, 0.05, 0.6), 8, false},
      {"three flashes in a second", Flashes(3, 7, 0.05, 0.6), 6, true},
      {"four flashes spread over two seconds", Flashes(4, 16, 0.05, 0.6), 4, true},
      {"quick changes of less than a tenth", Flashes(10, 3, 0.30, 0.38), 0, true},
      {"quick changes between two light states", Flashes(10, 3, 0.85, 1.0), 0, true},
  };
  for (const SeriesCase& c : cases) {
    const int most = MostChangesInOneSecond(c.luminance);
    EXPECT_EQ(most, c.mostChanges) << c.what;
    EXPECT_EQ(most <= flashes::MostChangesAllowed, c.passes) << c.what;
  }
}

TEST(FlashCount, ADriftUnderATenthDoesNotHideAChangeThatFollows) {
  // Down by 0.08, then up by 0.12 from there: one change, lightening, counted
  // where it reaches a tenth above the lowest state.
  std::vector<double> series;
  Hold(&series, 10, 0.50);
  Hold(&series, 10, 0.42);
  Hold(&series, 10, 0.54);
  EXPECT_EQ(flashes::ChangeFrames(series), std::vector<size_t>{20});
}

TEST(FlashCount, APeriodIsOneSecondOfTicksAcrossTheirWrap) {
  EXPECT_EQ(flashes::MostInOnePeriod({}), 0);
  EXPECT_EQ(flashes::MostInOnePeriod({0, 999, 1000, 1999}), 2);
  EXPECT_EQ(flashes::MostInOnePeriod({0xFFFFFF00u, 0xFFFFFFF0u, 16, 200}), 4);
}

// A frame log of a 12 x 12 grid (each region a 144th of the screen, each of
// the smallest blocks 2 x 2 regions): `frames` frames of `screen`, in which
// the regions listed in `lit` (as {column, row}) go from 0.05 to `light` and
// back every 7 frames, starting dark.
void AddFrames(std::string* log, int* number, const char* screen, int frames,
               const std::vector<std::pair<int, int>>& lit, double light) {
  for (int i = 0; i < frames; ++i, ++*number) {
    *log += std::to_string(*number) + " " + std::to_string(5000 + *number * 16) + " " + screen;
    const bool on = (i / 7) % 2 == 1;
    for (int row = 0; row < 12; ++row) {
      for (int column = 0; column < 12; ++column) {
        const bool flashing =
            std::find(lit.begin(), lit.end(), std::pair{column, row}) != lit.end();
        *log += " " + std::to_string(flashing && on ? light : 0.05);
      }
    }
    *log += "\n";
  }
}

flashes::FrameLog Parsed(const std::string& text) {
  std::istringstream in(
      "# frame tick screen, then the mean relative luminance of 12 x 12 regions\n" + text);
  flashes::FrameLog log;
  std::string error;
  EXPECT_TRUE(flashes::ReadFrameLog(in, &log, &error)) << error;
  return log;
}

TEST(FlashCount, AChangeCountsWhereItMovesABlockOfAQuarterOfTheFieldByATenth) {
  std::string text;
  int number = 1;
  AddFrames(&text, &number, "title", 63, {}, 0.0);
  // A quarter of a block changing by 0.3 moves the block by 0.075 only.
  AddFrames(&text, &number, "main-menu", 63, {{0, 0}}, 0.35);
  // A whole block changing by 0.55: four flashes.
  AddFrames(&text, &number, "game", 63, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0.60);
  // A block's area between two blocks, half in each: the block that lies
  // between them sees all of it.
  AddFrames(&text, &number, "pause", 63, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}, 0.20);
  const flashes::FrameLog log = Parsed(text);
  ASSERT_EQ(log.frames.size(), 4u * 63u);

  const std::vector<flashes::ScreenResult> screens = flashes::CountByScreen(log);
  ASSERT_EQ(screens.size(), 4u);
  const char* names[] = {"title", "main-menu", "game", "pause"};
  const int most[] = {0, 0, 8, 8};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(screens[i].screen, names[i]);
    EXPECT_EQ(screens[i].frames, 63) << names[i];
    EXPECT_EQ(screens[i].mostChanges, most[i]) << names[i];
  }
}

TEST(FlashCount, ASecondReachesAcrossTheChangeOfScreen) {
  // Two flashes at the end of the game and two more as the pause menu comes:
  // neither screen alone holds more than three, the second between them does.
  std::string text;
  int number = 1;
  AddFrames(&text, &number, "game", 35, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 0.60);
  AddFrames(&text, &number, "pause", 35, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 0.60);
  const flashes::FrameLog log = Parsed(text);
  const std::vector<flashes::ScreenResult> screens = flashes::CountByScreen(log);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].mostChanges, 4);
  EXPECT_EQ(screens[1].mostChanges, 4);
  EXPECT_EQ(flashes::MostChangesInRun(log), 8);
}

TEST(FlashCount, AMalformedLogIsRefusedNamingItsLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 16 title 0.1\n", "frame log line 1: a frame before the grid size"},
      {"# of 2 x 1 regions\n1 16 title 0.1\n", "frame log line 2: not 2 regions"},
      {"# of 2 x 1 regions\n\n1 16 title 0.1 dark\n",
       "frame log line 3: not a frame: 1 16 title 0.1 dark"},
      {"# of 2 by 1 regions\n", "frame log line 1: no grid size in the first line"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    flashes::FrameLog log;
    std::string error;
    EXPECT_FALSE(flashes::ReadFrameLog(in, &log, &error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
