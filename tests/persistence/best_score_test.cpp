// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "persistence/persistence.h"
#include "tests/persistence/work_folder.h"

namespace {

using BestScore = InWorkFolder;

TEST_F(BestScore, ReadsALeadingDecimalNumberAndNothingElse) {
  struct Case {
    const char* content;
    int32_t expected;  // -1: bestScore keeps its 321
  };
  const Case cases[] = {
      {"  42\r\n", 42},
      {"42abc", 42},
      {"1530", 1530},
      {"\t\n+7", 7},
      {"-17", -17},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", -1},  // past 32 bits
      {"99999999999999999999", -1},
      {"", -1},
      {"abc", -1},
      {"- 5", -1},
      {"+", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    WriteFile("best.sav", c.content);
    game.jar.level = 4;
    game.bestScore = 321;
    ReadBestScore();
    EXPECT_EQ(game.bestScore, c.expected == -1 ? 321 : c.expected);
  }
}

TEST_F(BestScore, EachModeReadsItsOwnFile) {
  WriteFile("best.sav", "500");
  WriteFile("best2.sav", "80");
  game.jar.level = 15;
  ReadBestScore();
  EXPECT_EQ(game.bestScore, 500);
  game.jar.level = 0;
  ReadBestScore();
  EXPECT_EQ(game.bestScore, 80);
  game.jar.level = -3;  // anything below 1 is the endless mode
  game.bestScore = 0;
  ReadBestScore();
  EXPECT_EQ(game.bestScore, 80);
}

// With no best2.sav yet, an endless game shows the level mode's best score.
TEST_F(BestScore, MissingFileKeepsTheOtherModesScore) {
  WriteFile("best.sav", "500");
  game.jar.level = 1;
  ReadBestScore();
  game.jar.level = 0;
  ReadBestScore();
  EXPECT_EQ(game.bestScore, 500);
}

TEST_F(BestScore, WriterStoresBareDigitsInTheModesFile) {
  game.jar.level = 2;
  game.bestScore = 10;
  WriteBestScore(1530);
  EXPECT_EQ(ReadFile("best.sav"), "1530");
  EXPECT_EQ(game.bestScore, 10);  // brought in by the next read, not by the writer
  EXPECT_FALSE(Exists("best2.sav"));

  game.jar.level = 0;
  WriteBestScore(600);
  EXPECT_EQ(ReadFile("best2.sav"), "600");
  WriteBestScore(-25);
  EXPECT_EQ(ReadFile("best2.sav"), "-25");
  EXPECT_EQ(ReadFile("best.sav"), "1530");
  EXPECT_FALSE(Exists("best.sav.tmp"));
  EXPECT_FALSE(Exists("best2.sav.tmp"));
  // Each finished write is reported, so the browser can make it last.
  EXPECT_EQ(fake::Get().filesWritten,
            (std::vector<std::string>{"best.sav", "best2.sav", "best2.sav"}));
}

}  // namespace
