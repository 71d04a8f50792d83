// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "shell/shell.h"
#include "state/game_state.h"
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

// The language the system asks for, from its list of locale names, the
// preferred first: the desktop's (LANGUAGE's list unless the locale is C or
// POSIX, then the locale), Windows' interface language, the browser's list.
TEST(LanguageOfLocalesTest, TheFirstLocaleOfOneOfTheGamesLanguagesDecides) {
  const struct {
    const char* environment;
    std::vector<std::string> locales;
    int32_t language;
  } cases[] = {
      {"LANG=de_DE.UTF-8", {"de_DE.UTF-8"}, LanguageGerman},
      {"LANG=de_AT", {"de_AT"}, LanguageGerman},
      {"LANG=C", {"C"}, LanguageEnglish},
      {"LANG=POSIX", {"POSIX"}, LanguageEnglish},
      {"LANG=C.UTF-8", {"C.UTF-8"}, LanguageEnglish},
      {"LANG=en_US", {"en_US"}, LanguageEnglish},
      {"LANG=fr_FR", {"fr_FR"}, LanguageEnglish},  // no French words: English
      {"LANGUAGE=fr:de LANG=fr_FR", {"fr", "de", "fr_FR"}, LanguageGerman},
      {"LANGUAGE=en:de LANG=de_DE", {"en", "de", "de_DE"}, LanguageEnglish},
      {"LANGUAGE=fr:C:de LANG=fr_FR", {"fr", "C", "de", "fr_FR"}, LanguageEnglish},
      {"LANGUAGE=de:fr LANG=C (LANGUAGE passed over)", {"C"}, LanguageEnglish},
      {"LANG=de_DE@euro", {"de_DE@euro"}, LanguageGerman},
      {"Windows in German", {"de-DE"}, LanguageGerman},
      {"a browser asking for French, then German", {"fr-FR", "DE"}, LanguageGerman},
      {"nothing named", {}, LanguageEnglish},
      {"an empty name", {"", "de"}, LanguageGerman},
      {"a name that only begins like German", {"deu", "dex_DE"}, LanguageEnglish},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocales(c.locales), c.language) << c.environment;
}

// The game's own word tables in the test's game folder (the double's game
// folder is the working folder), and the player's local.ini beside them.
class WordTableChoiceTest : public TextTableTest {
 protected:
  static constexpr const char* OwnEnglish =
      "[main]\nstring1=Start a game\nstring2=Continue game\nmore_title=More\n";
  static constexpr const char* OwnGerman =
      "[main]\nstring1=Neues Spiel\nstring2=Spiel fortsetzen\nmore_title=Mehr\n";

  void SetUp() override {
    TextTableTest::SetUp();
    fake::Reset();
    std::filesystem::create_directories("lang/en");
    std::filesystem::create_directories("lang/de");
    TempFolder::Write("lang/en/local.ini", OwnEnglish);
    TempFolder::Write("lang/de/local.ini", OwnGerman);
  }
};

// The English table the first release shipped, byte for byte, as its launcher
// copied it into a player's folder.
constexpr const char* FirstReleaseEnglish =
    R"(; Tarvanel's words, English. The game reads every key below from [main];
; the pairs 13+14 and 27+28 are shown as two lines. Each word is chosen to fit
; its fixed place on screen in the game's narrow bold font.
[main]
; main page rows: new game, saved game, endless mode, information, quit
string1=Start a game
string2=Continue game
string4=Endless mode
string5=Info & credits
string6=Leave
; new-game page: title, the three row labels, the two sound choices
string7=Choose your level and speed
string8=Level
string9=Speed
string10=Sound
string11=Off
string12=On
; new-game page: the two-line note
string13=Press Return to play,
string14=Escape to go back.
; information page: the line under the credits
string15=Press Escape to return to the menu
; pause menu: title, resume, save, quit to the menu
string18=Paused
string19=Resume game
string20=Save game
string21=Give up
; game screen labels: score, germs, speed, best score, level
string22=Total
string23=Germs
string24=Speed
string25=Best
string26=Level
; closing screen, two lines
string27=Thanks for playing Tarvanel!
string28=Press Escape to leave.
)";

TEST_F(WordTableChoiceTest, TheGamesOwnCopyFollowsTheLanguageAndAnEditedOneWins) {
  const struct {
    const char* what;
    std::optional<std::string> localIni;  // nothing: no local.ini
    int32_t language;
    std::vector<std::string> system;
    const char* string1;
    const char* string2;
    const char* moreTitle;
  } cases[] = {
      {"no local.ini, Deutsch",
       std::nullopt,
       LanguageGerman,
       {},
       "Neues Spiel",
       "Spiel fortsetzen",
       "Mehr"},
      {"no local.ini, English",
       std::nullopt,
       LanguageEnglish,
       {"de_DE"},
       "Start a game",
       "Continue game",
       "More"},
      {"no local.ini, Automatic on a German system",
       std::nullopt,
       LanguageAutomatic,
       {"de_AT.UTF-8"},
       "Neues Spiel",
       "Spiel fortsetzen",
       "Mehr"},
      {"no local.ini, Automatic on a French system",
       std::nullopt,
       LanguageAutomatic,
       {"fr_FR"},
       "Start a game",
       "Continue game",
       "More"},
      {"the shipped English copy unchanged, Deutsch",
       OwnEnglish,
       LanguageGerman,
       {},
       "Neues Spiel",
       "Spiel fortsetzen",
       "Mehr"},
      {"the shipped English copy unchanged, Automatic on a German system",
       OwnEnglish,
       LanguageAutomatic,
       {"de_DE.UTF-8"},
       "Neues Spiel",
       "Spiel fortsetzen",
       "Mehr"},
      {"a copy of the German table, English",
       OwnGerman,
       LanguageEnglish,
       {},
       "Start a game",
       "Continue game",
       "More"},
      {"the first release's copy, Deutsch",
       FirstReleaseEnglish,
       LanguageGerman,
       {},
       "Neues Spiel",
       "Spiel fortsetzen",
       "Mehr"},
      {"the first release's copy, English: this version's words",
       FirstReleaseEnglish,
       LanguageEnglish,
       {},
       "Start a game",
       "Continue game",
       "More"},
      {"an edited copy, Deutsch: its words, the rest German",
       "[main]\nstring1=Los geht's\n",
       LanguageGerman,
       {},
       "Los geht's",
       "Spiel fortsetzen",
       "Mehr"},
      {"an edited copy, English: its words, the rest English",
       "[main]\nstring1=Los geht's\nstring2=Weiter\n",
       LanguageEnglish,
       {},
       "Los geht's",
       "Weiter",
       "More"},
  };
  for (const auto& c : cases) {
    game = GameState{};
    fake::Get().systemLocales = c.system;
    std::filesystem::remove("local.ini");
    if (c.localIni)
      TempFolder::Write("local.ini", *c.localIni);
    game.options.language = c.language;
    ReadTextTable();
    EXPECT_EQ(Entry(1), c.string1) << c.what;
    EXPECT_EQ(Entry(2), c.string2) << c.what;
    EXPECT_STREQ(game.text.word[WordMoreTitle], c.moreTitle) << c.what;
    // Not in the game's tables here, but in the first release's: its copy is
    // not read once the game's table of the language is.
    EXPECT_EQ(Entry(4), "####") << c.what;
  }
}

// Without the game's own tables (a folder holding only a local.ini), the
// local.ini there is the words, whatever the language: the shipped copy too.
TEST_F(WordTableChoiceTest, WithoutTheGamesTablesLocalIniIsTheWords) {
  std::filesystem::remove_all("lang");
  TempFolder::Write("local.ini", OwnEnglish);
  for (const int32_t language : {LanguageAutomatic, LanguageEnglish, LanguageGerman}) {
    game.options.language = language;
    fake::Get().systemLocales = {"de_DE.UTF-8"};
    ReadTextTable();
    EXPECT_EQ(Entry(1), "Start a game") << language;
    EXPECT_STREQ(game.text.word[WordMoreTitle], "More") << language;
  }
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
