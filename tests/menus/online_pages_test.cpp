// SPDX-License-Identifier: MIT
// The day's ranking in the menus: the Options page's Online row and the name
// typed there, and the More page's line on today's result with the server.
#include <string>

#include "menus/menus.h"
#include "online/online.h"
#include "persistence/player_files.h"
#include "platform/fake/fake_platform.h"
#include "rules/daily.h"
#include "state/game_state.h"
#include "tests/menus/menu_fixture.h"

namespace {

// Key presses go through MorePagesHandler on the shared game state, and the tests then read back
// what was kept in the options file, what DrawMenu wrote on the screen and what the client asked
// of the server. The test double stands in for screen and network, so a ranking answer is laid
// down before the client asks for it. Results already judged are written straight into
// onlineClient.
constexpr int KeyA = 0x1E;
constexpr int KeyD = 0x20;
constexpr int KeyLeftShift = 0x2A;
constexpr int KeyBackspace = 0x0E;
constexpr int KeyX = 0x2D;

class OnlinePagesTest : public MenuTest {
 protected:
  // The client is a global that outlives a test, so it is made new here; otherwise one test's
  // submission could show in the next.
  void SetUp() override {
    MenuTest::SetUp();
    onlineClient = OnlineClient{};
    game.menuPage = OptionsPage;
  }
  // A key pressed and let go on the page, a frame each.
  static void Press(std::initializer_list<int> keys) {
    Frame(MorePagesHandler, keys);
    // The empty frame lets the key go, so that the same key twice running, as with three
    // Backspaces, counts as separate presses.
    Frame(MorePagesHandler, {});
  }
  // Puts a test's own wording in the table, so the expected texts do not hang on a language file.
  // Text longer than TextEntryBytes - 1 bytes is cut.
  static void SetWord(::Word word, const char* text) {
    std::snprintf(game.text.word[word], TextEntryBytes, "%s", text);
  }
  // Down is pressed until the row is reached and nothing else ends the loop, so the open page must
  // have that row.
  static void ChooseRow(int32_t row) {
    while (game.moreItem != row) Press({KeyDown});
  }
  // Draws afresh after clearing the records, so only the present state counts. A part of a drawn
  // text is enough to match.
  static bool Shows(const std::string& text) {
    fake::ClearRecords();
    DrawMenu();
    for (const fake::TextCall& call : Texts()) {
      if (call.text.find(text) != std::string::npos)
        return true;
    }
    return false;
  }
};

TEST_F(OnlinePagesTest, OnlineIsTurnedOnAndANameTypedOnTheOptionsPage) {
  // Rows count from 0.
  constexpr int32_t OnlineRow = 7;
  constexpr int32_t NameRow = 8;
  ChooseRow(OnlineRow);
  Press({KeyRight});
  EXPECT_TRUE(game.online.on);
  EXPECT_NE(FileText(OptionsFile).find("online = on\n"), std::string::npos);
  Press({KeyLeft});
  EXPECT_FALSE(game.online.on);
  EXPECT_NE(FileText(OptionsFile).find("online = off\n"), std::string::npos);

  // "Ada", a slip taken back; Return keeps it.
  ChooseRow(NameRow);
  Press({KeyReturn});
  ASSERT_TRUE(game.typingName);
  // Shift is held for the first letter only: A, Ad, Adx, back to Ad, then Ada. The first list
  // spells out its type because bare braces give the loop none to deduce.
  for (std::initializer_list<int> keys :
       {std::initializer_list<int>{KeyLeftShift, KeyA}, {KeyD}, {KeyX}, {KeyBackspace}, {KeyA}})
    Press(keys);
  EXPECT_TRUE(Shows("Ada_"));
  Press({KeyReturn});
  EXPECT_FALSE(game.typingName);
  EXPECT_EQ(game.online.name, "Ada");
  EXPECT_NE(FileText(OptionsFile).find("name = Ada\n"), std::string::npos);
  EXPECT_EQ(game.menuPage, OptionsPage) << "the Return that ended the typing does nothing more";

  // Escape leaves the name as it was; a name the ranking cannot show is not kept.
  Press({KeyReturn});
  Press({KeyD});
  Press({KeyEscape});
  EXPECT_EQ(game.online.name, "Ada");
  // Escape ends the typing only; the page itself stays open.
  EXPECT_EQ(game.menuPage, OptionsPage);
  Press({KeyReturn});
  // Three Backspaces take away all of Ada, so Return meets an empty name and the old one stays.
  for (int i = 0; i < 3; ++i) Press({KeyBackspace});
  Press({KeyReturn});
  EXPECT_EQ(game.online.name, "Ada");
}

TEST_F(OnlinePagesTest, TheMorePageTellsWhereTodaysResultStands) {
  SetWord(WordOnlinePlace, "Today: {place} of {of}");
  // The first ending is the general one, the others serve 1, 2 and 3. 21 takes "st" by its last
  // digit, but 11, 12, 13 and 112 keep "th".
  SetWord(WordOrdinals, "th st nd rd");
  game.menuPage = MorePage;
  game.online = {true, "http://127.0.0.1:8080", "Ada"};
  onlineClient.loaded = true;
  // A reference to the client's own record, so each change below shows at the next draw.
  Submission& submission = onlineClient.submission;
  submission.day = Today();
  struct Case {
    Standing standing;
    int32_t place;
    const char* shown;
  } cases[] = {
      {Standing::Verified, 1, "Today: 1st of 340"},
      {Standing::Verified, 2, "Today: 2nd of 340"},
      {Standing::Verified, 3, "Today: 3rd of 340"},
      {Standing::Verified, 4, "Today: 4th of 340"},
      {Standing::Verified, 11, "Today: 11th of 340"},
      {Standing::Verified, 12, "Today: 12th of 340"},
      {Standing::Verified, 13, "Today: 13th of 340"},
      {Standing::Verified, 21, "Today: 21st of 340"},
      {Standing::Verified, 112, "Today: 112th of 340"},
  };
  for (const Case& c : cases) {
    submission.standing = c.standing;
    submission.place = c.place;
    submission.of = 340;
    EXPECT_TRUE(Shows(c.shown)) << c.shown;
  }
  // With a single ending in the table every place takes it; the place is still 112 from the last
  // case.
  SetWord(WordOrdinals, ".");
  EXPECT_TRUE(Shows("Today: 112. of 340"));
  submission.standing = Standing::Refused;
  submission.reason = "practice";
  SetWord(WordOnlineRefused, "not counted: {reason}");
  EXPECT_TRUE(Shows("not counted: practice"));
  // Nothing of it while Online is off, or for another day's result.
  game.online.on = false;
  EXPECT_FALSE(Shows("not counted"));
  // Online goes back on first, so that only the day can hide the line.
  game.online.on = true;
  submission.day = Today() - 1;
  EXPECT_FALSE(Shows("not counted"));
}

TEST_F(OnlinePagesTest, TheRankingPageShowsTheDaysFirstPlacesAndThePlayersOwn) {
  SetWord(WordRankingRow, "{place} {name}: {result}");
  SetWord(WordOrdinals, "th st nd rd");
  SetWord(WordOnlinePlace, "Today: {place} of {of}");
  SetWord(WordRankingOff, "Online is off");
  game.menuPage = MorePage;
  game.moreItem = 5;
  Press({KeyReturn});
  ASSERT_EQ(game.menuPage, RankingPage);
  EXPECT_TRUE(Shows("Online is off"));
  OnlineStep(1000);
  EXPECT_TRUE(fake::Get().requests.empty()) << "nothing asked while Online is off";

  game.online = {true, "http://127.0.0.1:8080", "Cy"};
  onlineClient.loaded = true;
  const std::string ranking = "GET http://127.0.0.1:8080/api/ranking/" + DateText(Today());
  // The answer is filed under method and address together, so this key must match the client's
  // request exactly.
  fake::Get().serverAnswers[ranking] = {
      platform::RequestState::Answered, 200,
      R"({"day": ")" + DateText(Today()) + R"(", "of": 3, "results": [
        {"place": 1, "name": "Ada", "cleared": true, "time_ms": 61000, "score": 900, "link": "g/1"},
        {"place": 2, "name": "Bo", "cleared": false, "time_ms": 30000, "score": 100, "link": "g/2"},
        {"place": 3, "name": "Cy", "cleared": false, "time_ms": 20000, "score": 50, "link": "g/3"}]})"};
  onlineClient.submission = {Today(), "1.link", "Cy", Standing::Verified, "3", 3, 3, ""};
  // The page was opened while Online was off; it is left and opened again before the client's next
  // step.
  Press({KeyEscape});
  Press({KeyReturn});
  OnlineStep(2000);
  ASSERT_EQ(fake::Get().requests.size(), 1u);
  EXPECT_EQ(fake::Get().requests[0].method + " " + fake::Get().requests[0].address, ranking);
  // The step before sent the request; this one lets the client take the answer before the page is
  // drawn.
  OnlineStep(2016);
  for (const char* text : {"1st Ada", "2nd Bo", "3rd Cy", "Today: 3rd of 3"})
    EXPECT_TRUE(Shows(text)) << text;
  Press({KeyEscape});
  EXPECT_EQ(game.menuPage, MorePage);
}

}  // namespace
