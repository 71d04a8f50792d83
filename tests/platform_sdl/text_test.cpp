// SPDX-License-Identifier: MIT
// The squeezed bold fonts and the text primitive on SDL's software renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/window.h"
#include "tests/platform_sdl/sdl_fixtures.h"

namespace {

using fixtures::Frame;

constexpr uint32_t White = 0xFFFFFFFF;

struct MadeFont {
  platform::Font font;
  MadeFont(int height, int width) : font(platform::CreateFont(height, width)) {}
  ~MadeFont() { platform::ReleaseFont(font); }
};

// Runs of consecutive ink rows: one per drawn line (for texts without
// letters that reach down into the next line).
std::vector<std::pair<int, int>> InkBands(const Frame& frame) {
  std::vector<std::pair<int, int>> bands;
  for (int row : frame.InkRows(0, frame.width)) {
    if (!bands.empty() && bands.back().second == row - 1) {
      bands.back().second = row;
    } else {
      bands.emplace_back(row, row);
    }
  }
  return bands;
}

Frame DrawAndRead(platform::Font font, const char* text, int left, int top, int right, int bottom,
                  uint32_t argb = White) {
  fixtures::BeginFrame();
  platform::DrawText(font, text, left, top, right, bottom, argb);
  return fixtures::ReadFrame();
}

// The three fonts of the game at 800 x 600: lines follow one another at
// exactly the font's height.
TEST(SdlText, LinesFollowEachOtherAtTheFontHeight) {
  const int sizes[][2] = {{40, 12}, {50, 20}, {35, 12}, {51, 15}, {39, 12}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    MadeFont font(size[0], size[1]);
    ASSERT_NE(font.font, 0);
    const Frame frame = DrawAndRead(font.font, "HEH\nHEH\nHEH", 100, 50, 700, 590);
    const auto bands = InkBands(frame);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].first - bands[0].first, size[0]);
    EXPECT_EQ(bands[2].first - bands[1].first, size[0]);
    EXPECT_LT(bands[0].first - 50, size[0] / 3);  // capitals sit near the top of the cell
  }
}

TEST(SdlText, TheWidthSqueezesTheText) {
  // Liberation Sans Bold averages about 16.6 pixels at a 40-pixel line, so 12
  // is a squeeze of about 0.72 and 24 a stretch of about 1.45.
  MadeFont narrow(40, 12);
  MadeFont wide(40, 24);
  const char* text = "the quick brown fox jumps";
  const Frame narrowFrame = DrawAndRead(narrow.font, text, 0, 0, 800, 100);
  const Frame wideFrame = DrawAndRead(wide.font, text, 0, 0, 800, 100);
  const int narrowWidth = narrowFrame.LastInkColumn() - narrowFrame.FirstInkColumn();
  const int wideWidth = wideFrame.LastInkColumn() - wideFrame.FirstInkColumn();
  EXPECT_NEAR(static_cast<double>(wideWidth) / narrowWidth, 2.0, 0.06);
  // 25 characters of ordinary English text at an average of 12 pixels.
  EXPECT_NEAR(narrowWidth, 25 * 12, 25 * 12 / 6);
}

TEST(SdlText, ALineFeedStartsASecondLineEvenAfterAShortFirst) {
  MadeFont font(40, 12);
  EXPECT_EQ(InkBands(DrawAndRead(font.font, "OK", 100, 100, 700, 500)).size(), 1u);
  const auto bands = InkBands(DrawAndRead(font.font, "OK\nNEXT", 100, 100, 700, 500));
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_GE(bands[1].first, 140);
  EXPECT_LT(bands[1].second, 180);
  // A carriage return before the feed is part of the same break.
  EXPECT_EQ(InkBands(DrawAndRead(font.font, "OK\r\nNEXT", 100, 100, 700, 500)).size(), 2u);
}

TEST(SdlText, ALongTextWrapsInsideItsRectangleAndNothingShowsBelowIt) {
  MadeFont font(40, 12);
  const char* text =
      "NEW GAME HIGH SCORE MENU LEVEL SPEED SOUND NEW GAME HIGH SCORE MENU LEVEL SPEED SOUND";
  const Frame frame = DrawAndRead(font.font, text, 100, 100, 300, 180);
  const auto bands = InkBands(frame);
  ASSERT_EQ(bands.size(), 2u);  // two lines fit into 80 pixels
  EXPECT_GE(bands[0].first, 100);
  EXPECT_GE(bands[1].first, 140);
  EXPECT_FALSE(frame.InkIn(0, 180, 800, 600));  // the rest is cut at the bottom
  EXPECT_FALSE(frame.InkIn(300, 0, 800, 600));  // and no line passes the right edge
  EXPECT_FALSE(frame.InkIn(0, 0, 100, 600));
  // Broken at spaces: the first line holds whole words, so it ends short of the edge
  // or exactly at a word.
  const Frame wide = DrawAndRead(font.font, text, 100, 100, 700, 500);
  EXPECT_LT(InkBands(wide).size(), bands.size() + 4);
  EXPECT_GE(InkBands(wide).size(), 2u);
}

// Separate runs of inked columns between rows top and bottom: one per stem of
// a row of ones.
int InkRuns(const Frame& frame, int top, int bottom) {
  int runs = 0;
  bool inRun = false;
  for (int x = 0; x < frame.width; ++x) {
    const bool ink = frame.InkIn(x, top, x + 1, bottom);
    runs += ink && !inRun ? 1 : 0;
    inRun = ink;
  }
  return runs;
}

// A word no break can shorten, such as a long number, is drawn narrower to fit
// its rectangle rather than cut at the right edge; a shorter word or a line of
// several words keeps the font's own width.
TEST(SdlText, AWordWiderThanItsRectangleIsSqueezedToFitIt) {
  MadeFont font(40, 12);
  const Frame natural = DrawAndRead(font.font, "111111111", 100, 100, 700, 200);
  const int naturalWidth = natural.LastInkColumn() - natural.FirstInkColumn() + 1;
  ASSERT_EQ(InkRuns(natural, 116, 122), 9);
  ASSERT_GT(naturalWidth, 100);

  const Frame fitted = DrawAndRead(font.font, "111111111", 100, 100, 180, 200);
  EXPECT_EQ(InkRuns(fitted, 116, 122), 9);  // every digit is there
  EXPECT_GE(fitted.FirstInkColumn(), 100);
  EXPECT_LT(fitted.LastInkColumn(), 180);
  EXPECT_GT(fitted.LastInkColumn(), 170);  // and it fills the rectangle

  // A word that fits keeps its width wherever the rectangle ends.
  const Frame fits = DrawAndRead(font.font, "111111111", 100, 100, 100 + naturalWidth + 4, 200);
  EXPECT_EQ(fits.pixels, natural.pixels);
  // Only the one long word of a text is squeezed; a line of shorter words wraps.
  const Frame mixed = DrawAndRead(font.font, "11 111111111 11", 100, 100, 180, 300);
  const auto bands = InkBands(mixed);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_LT(mixed.LastInkColumn(), 180);
}

TEST(SdlText, ColourAndAlphaModulateTheText) {
  MadeFont font(50, 20);
  const Frame solid = DrawAndRead(font.font, "\xE2\x96\x88\xE2\x96\x88", 10, 10, 400, 100,
                                  0xFF00FF00);  // two full blocks
  const Frame faded =
      DrawAndRead(font.font, "\xE2\x96\x88\xE2\x96\x88", 10, 10, 400, 100, 0x80FFFFFF);
  int x = 0;
  for (x = 10; x < 400 && solid.Green(x, 35) < 250; ++x) {
  }
  ASSERT_LT(x, 400);
  x += 3;
  EXPECT_GT(solid.Green(x, 35), 250);
  EXPECT_LT(solid.Red(x, 35), 5);
  EXPECT_NEAR(faded.Red(x, 35), 128, 4);
}

TEST(SdlText, BytesThatAreNotUtf8AreReadAsWindows1252) {
  MadeFont font(40, 12);
  // "été" and "€…" in Windows-1252 and in UTF-8 draw alike.
  const Frame latin = DrawAndRead(font.font, "\xE9t\xE9 \x80\x85", 10, 10, 700, 100);
  const Frame utf8 =
      DrawAndRead(font.font, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xE2\x80\xA6", 10, 10, 700, 100);
  EXPECT_TRUE(latin.InkIn(0, 0, 800, 600));
  EXPECT_EQ(latin.pixels, utf8.pixels);

  struct Case {
    const char* bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"plain", true},
      {"\xC3\xA9", true},
      {"\xF0\x9F\x92\x8A", true},
      {"\xE9", false},
      {"\xC3", false},
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // surrogate half
      {"\xF4\x90\x80\x80", false},  // past Unicode
      {"\x80", false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(platform::sdl::IsValidUtf8(test.bytes), test.utf8) << test.bytes;
  }
  EXPECT_EQ(platform::sdl::TextToUtf8("\x93Ok\x94"), "\xE2\x80\x9COk\xE2\x80\x9D");
}

TEST(SdlText, NothingIsDrawnWithoutAFontOrARectangle) {
  MadeFont font(40, 12);
  EXPECT_FALSE(DrawAndRead(0, "TEXT", 10, 10, 700, 100).InkIn(0, 0, 800, 600));
  EXPECT_FALSE(DrawAndRead(font.font, "TEXT", 10, 10, 10, 100).InkIn(0, 0, 800, 600));
  EXPECT_FALSE(DrawAndRead(font.font, "TEXT", 10, 100, 700, 100).InkIn(0, 0, 800, 600));
  EXPECT_FALSE(DrawAndRead(font.font, "", 10, 10, 700, 100).InkIn(0, 0, 800, 600));
  EXPECT_EQ(platform::CreateFont(0, 12), 0);
}

}  // namespace
