// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/game_state.h"
#include "shell/shell.h"
#include "tests/temp_folder.h"

namespace {

std::string Entry(int number) {
  return game.text.entry[number];
}

class TextTableTest : public ::testing::Test {
 protected:
  void SetUp() override { game = GameState{}; }
  TempFolder folder;
};

TEST_F(TextTableTest, MissingOrEmptyFileShowsHashesEverywhere) {
  for (const char* contents : {static_cast<const char*>(nullptr), "", "[other]\nstring1=x\n"}) {
    game = GameState{};
    if (contents)
      TempFolder::Write("local.ini", contents);
    ReadTextTable();
    EXPECT_EQ(Entry(1), "####");
    EXPECT_EQ(Entry(22), "####");
    EXPECT_EQ(Entry(13), "####\n####");  // the joined entries join the defaults too
    EXPECT_EQ(Entry(27), "####\n####");
  }
}

TEST_F(TextTableTest, ReadsValuesByTheRulesOfInitialisationFiles) {
  TempFolder::Write("local.ini",
                    "\xEF\xBB\xBF; the game's words\r\n"
                    "string1=before any section\r\n"
                    "[other]\r\n"
                    "string9=another section\r\n"
                    "  [ MAIN ]  \r\n"
                    "String1 = New game \r\n"
                    "string2=\"  Continue  \"\r\n"
                    "STRING4='Endless'\r\n"
                    "string5=\"Information'\r\n"
                    "# string6=a comment\r\n"
                    "   ; string6=an indented comment\r\n"
                    "string7=\r\n"
                    "string8=first\r\n"
                    "string8=second\r\n"
                    "a line without an equals sign\r\n"
                    "string10=a = b\r\n"
                    "string11=\"\"\r\n"
                    "[main]\r\n"
                    "string12=a second main section is not read\r\n");
  ReadTextTable();
  const struct {
    int number;
    std::string expected;
  } cases[] = {
      {1, "New game"},        // key and section without regard to case, blanks trimmed
      {2, "  Continue  "},    // quotes go, the blanks inside them stay
      {4, "Endless"},         // single quotes too
      {5, "\"Information'"},  // quotes that do not match stay
      {6, "####"},            // comment lines are not read
      {7, ""},                // an empty value is a value
      {8, "first"},           // the first key wins
      {9, "####"},            // another section's key
      {10, "a = b"},          // only the first equals sign splits
      {11, ""},
      {12, "####"},  // the first [main] section is the one read
      {22, "####"},  // the score label's key is missing
  };
  for (const auto& c : cases) EXPECT_EQ(Entry(c.number), c.expected) << "string" << c.number;
}

TEST_F(TextTableTest, LongValuesAreCutTo254Bytes) {
  std::string longValue(300, 'x');
  longValue.replace(250, 10, "0123456789");
  TempFolder::Write("local.ini",
                    "[main]\nstring3=" + longValue + "\nstring13=" + longValue + "\nstring14=B\n");
  ReadTextTable();
  EXPECT_EQ(Entry(3), longValue.substr(0, 254));
  EXPECT_EQ(Entry(13), longValue.substr(0, 254) + "\nB");
}

TEST_F(TextTableTest, TwoPairsAreJoinedWithOneLineFeed) {
  TempFolder::Write("local.ini",
                    "[main]\nstring13=A\nstring14=B\nstring27=Goodbye\nstring28=\n"
                    "string15=Bytes \xE9t\xE9 stay as they are");  // no line break at the end
  ReadTextTable();
  EXPECT_EQ(Entry(13), "A\nB");
  EXPECT_EQ(Entry(27), "Goodbye\n");  // an empty second part leaves an empty second line
  EXPECT_EQ(Entry(14), "B");
  EXPECT_EQ(Entry(15), "Bytes \xE9t\xE9 stay as they are");
}

// The information page's five lines come from info1 .. info5; a word table
// without them (one written before the page taught the game, or none at all)
// gives the game's own English for each missing line.
TEST_F(TextTableTest, InformationLinesComeFromTheTableOrTheGamesOwnEnglish) {
  ReadTextTable();  // no local.ini
  const std::string builtIn = game.text.information;
  ASSERT_EQ(std::count(builtIn.begin(), builtIn.end(), '\n'), InformationLines - 1);
  std::vector<std::string> builtInLines;
  for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = builtIn.find('\n', start);
    builtInLines.push_back(builtIn.substr(start, end - start));
  }
  for (const std::string& line : builtInLines) EXPECT_FALSE(line.empty());

  TempFolder::Write("local.ini", "[main]\nstring1=Neues Spiel\n");
  ReadTextTable();
  EXPECT_EQ(game.text.information, builtIn);

  TempFolder::Write("local.ini",
                    "[main]\ninfo1=Eins\ninfo2=Zwei\ninfo3=Drei\ninfo4=\ninfo5=F\xC3\xBCnf\n");
  ReadTextTable();
  EXPECT_STREQ(game.text.information, "Eins\nZwei\nDrei\n\nF\xC3\xBCnf");

  TempFolder::Write("local.ini", "[main]\nINFO3 = " + std::string(300, 'x') + "\n");
  ReadTextTable();
  EXPECT_EQ(game.text.information, builtInLines[0] + "\n" + builtInLines[1] + "\n" +
                                       std::string(254, 'x') + "\n" + builtInLines[3] + "\n" +
                                       builtInLines[4]);
}

class SettingsTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(SettingsTest, ThreeNumbersGiveFullScreenAndSound) {
  const struct {
    const char* contents;  // nullptr: no settings.cfg at all
    bool fullScreen;
    bool soundOn;
  } cases[] = {
      {"1 0 1", true, true},
      {"0\n0\n0\n", false, false},
      {"2 0 -1", true, true},             // any non-zero value counts
      {"1", true, true},                  // failed reads keep the 1 that was read
      {"1 0", true, false},               // ... and the 0
      {"1 x 0", true, true},              // after a bad number nothing more is read
      {"0 0 99999999999", false, false},  // out of range: the previous value stays
      {"  +1\t0\n 0", true, false},
      {nullptr, false, true},  // missing: a window with sound on
      {"", false, true},
      {"garbage", false, true},
      {"fullscreen 1 1", false, true},
  };
  for (const auto& c : cases) {
    std::remove("settings.cfg");
    if (c.contents)
      TempFolder::Write("settings.cfg", c.contents);
    game.settings.fullScreen = !c.fullScreen;
    game.settings.soundOn = !c.soundOn;
    ReadSettings();
    const char* shown = c.contents ? c.contents : "(missing)";
    EXPECT_EQ(game.settings.fullScreen, c.fullScreen) << shown;
    EXPECT_EQ(game.settings.soundOn, c.soundOn) << shown;
  }
}

}  // namespace
