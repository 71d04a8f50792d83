// SPDX-License-Identifier: MIT
// Today's jar, the last game and its replay, played through whole frames of
// the game on the platform's test double.
#include "rules/daily.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "demo/replay_link.h"
#include "menu_fixture.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "rules/rules.h"
#include "shell/shell.h"

namespace {

constexpr int64_t Monday = 1798416000;  // 2026-12-28 00:00:00 UTC

class DailyTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    fake::Get().startupSeconds = Monday + 3600;
    fake::Get().ticks = 100000;
    fake::Get().startupTicks = 100000;
    game.menuPage = MainPage;
  }
  // Whole frames of the game, as the main loop runs them, with these keys held.
  static void Frames(int count, std::initializer_list<int> keys = {}) {
    for (int i = 0; i < count; ++i) {
      fake::PressKeys(keys);
      fake::Get().ticks += 16 + (game.frame % 3 != 0 ? 1 : 0);
      platform::BeginFrameInput();
      RunFrame();
    }
  }
  // A key pressed for a frame and let go again.
  static void Press(int key) {
    Frames(1, {key});
    Frames(3);
  }
  // More, its fourth row.
  static void StartTodaysJar() {
    Press(KeyTab);
    for (int row = 0; row < 3; ++row) Press(KeyDown);
    Press(KeyReturn);
  }
  // The spawn cells blocked: the game is lost at the next update.
  static void LoseTheGame() {
    SetCell(game.jar, 0, 3, CodeFor(Blue, KindGerm));
    Frames(5);
  }
  static bool SameJar(const Jar& a, const Jar& b) {
    return std::memcmp(a.board, b.board, sizeof a.board) == 0 &&
           a.nextLeftColour == b.nextLeftColour && a.nextRightColour == b.nextRightColour &&
           a.capsule.leftColour == b.capsule.leftColour &&
           a.capsule.rightColour == b.capsule.rightColour;
  }
};

TEST_F(DailyTest, TheDaysFirstGameIsItsResultAndLaterOnesArePractice) {
  std::snprintf(game.text.word[WordShareDaily], TextEntryBytes, "{date}: {result}");
  StartTodaysJar();
  ASSERT_EQ(game.scene, SceneGame);
  EXPECT_EQ(game.jar.level, 2);  // Monday's, the easiest
  EXPECT_EQ(game.jar.speed, DailySpeed);
  EXPECT_TRUE(game.jar.fixedChance);
  EXPECT_FALSE(game.daily.practice);
  // Counted from its start: a game closed now is the day's loss.
  EXPECT_EQ(FileText("daily.sav"), "tarvanel-daily 1\n2026-12-28 lost 0 0\n");
  const Jar first = game.jar;

  Frames(60, {KeyLeft});
  game.jar.score = 700;
  LoseTheGame();
  const std::string lost =
      "tarvanel-daily 1\n2026-12-28 lost " + std::to_string(game.result.timeMs) + " 700\n";
  EXPECT_GT(game.result.timeMs, 1000);
  EXPECT_EQ(FileText("daily.sav"), lost);

  // The end does not lead to the next level: to the day's result page.
  Press(KeyReturn);
  EXPECT_EQ(game.scene, SceneMenu);
  EXPECT_EQ(game.menuPage, DailyPage);
  EXPECT_EQ(game.jar.level, 2);
  Press(KeyReturn);  // share
  ASSERT_EQ(fake::Get().shared.size(), 1u);
  const std::string& text = fake::Get().shared[0];
  EXPECT_NE(text.find("2026-12-28"), std::string::npos) << text;
  demo::Demo linked;
  demo::Claim claim;
  std::string error;
  ASSERT_TRUE(demo::DecodeLink(text.substr(text.find('#')), &linked, &claim, &error)) << error;
  EXPECT_EQ(claim, (demo::Claim{false, game.result.timeMs, 700}));
  Press(KeyDown);
  Press(KeyReturn);  // back to the menu
  EXPECT_EQ(game.menuPage, MainPage);
  EXPECT_FALSE(game.jar.fixedChance);

  // The same day again: the same jar, as practice, and the day's result stands.
  StartTodaysJar();
  EXPECT_TRUE(game.daily.practice);
  EXPECT_TRUE(SameJar(game.jar, first));
  LoseTheGame();
  Press(KeyReturn);
  EXPECT_EQ(FileText("daily.sav"), lost);

  // The next day counts again, with a jar of its own and a level harder.
  fake::Get().startupSeconds += 86400;
  Press(KeyEscape);  // the result page, back to the menu
  StartTodaysJar();
  EXPECT_FALSE(game.daily.practice);
  EXPECT_EQ(game.jar.level, 4);
  EXPECT_FALSE(SameJar(game.jar, first));
  EXPECT_EQ(DailyStreak(Today()), 2);
  EXPECT_NE(FileText("daily.sav").find("2026-12-29 lost 0 0\n"), std::string::npos);

  // The More page tells today's result and the days played in a row.
  std::snprintf(game.text.word[WordToday], TextEntryBytes, "today {result}.");
  std::snprintf(game.text.word[WordStreak], TextEntryBytes, "in a row: {days}");
  std::snprintf(game.text.word[WordNotCleared], TextEntryBytes, "lost after {time}, {score}");
  game.scene = SceneMenu;
  game.menuPage = MorePage;
  fake::ClearRecords();
  DrawMenu();
  bool told = false;
  for (const fake::TextCall& call : Texts())
    told = told || call.text == "today lost after 0:00, 0.  in a row: 2";
  EXPECT_TRUE(told);
}

TEST_F(DailyTest, TheLastGameIsWatchedAgainToItsResultAndTheSessionComesBack) {
  // Watches the last game from the More page to its replay's page; true when
  // the replay reached the result the game claimed.
  auto watch = [] {
    Press(KeyTab);
    for (int row = 0; row < 4; ++row) Press(KeyDown);  // More's fifth row
    Press(KeyReturn);
    EXPECT_EQ(game.menuPage, LastGamePage);
    const GameState before = game;
    const size_t written = fake::Get().filesWritten.size();
    Press(KeyReturn);  // watch
    EXPECT_TRUE(game.replaying);
    Frames(3000);
    EXPECT_EQ(game.menuPage, ReplayPage);
    EXPECT_EQ(fake::Get().filesWritten.size(), written);
    const bool verified = ReplayVerified();
    Press(KeyEscape);
    EXPECT_FALSE(game.replaying);
    EXPECT_EQ(game.menuPage, LastGamePage);
    EXPECT_EQ(game.frame, before.frame + 4);  // the session goes on where it was
    Press(KeyEscape);
    Press(KeyEscape);
    return verified;
  };

  // A level-mode game from the new-game page, moved, turned and dropped until
  // its capsules block the jar's mouth.
  Press(KeyReturn);
  Press(KeyReturn);
  ASSERT_EQ(game.scene, SceneGame);
  for (int key : {KeyLeft, KeySpace, KeyRight, KeyUp, KeyLeft}) Frames(25, {key, KeyDown});
  for (int frame = 0; frame < 3000 && !game.jar.gameOver; ++frame) Frames(1, {KeyDown});
  ASSERT_TRUE(game.jar.gameOver);
  Press(KeyReturn);  // the game-over prompt: to the menu
  ASSERT_TRUE(HaveLastGame());
  const GameResult played = LastGameResult();
  EXPECT_FALSE(played.cleared);
  EXPECT_GT(played.timeMs, 5000);
  EXPECT_TRUE(watch());

  // A game whose jar was changed behind its frames' back ends where its
  // replay does not.
  Press(KeyReturn);
  Press(KeyReturn);
  Frames(30, {KeyDown});
  LoseTheGame();
  Press(KeyReturn);
  ASSERT_EQ(game.scene, SceneMenu);
  EXPECT_FALSE(watch());
}

TEST_F(DailyTest, TheSharedTextIsInThePlayersLanguage) {
  namespace fs = std::filesystem;
  for (const char* language : {"en", "de"}) {
    fs::create_directories(std::string("lang/") + language);
    fs::copy_file(fs::path(TARVANEL_SOURCE_DIR) / "lang" / language / "local.ini",
                  std::string("lang/") + language + "/local.ini");
  }
  const GameResult cleared{true, 151234, 12300};
  const GameResult lost{false, 9000, 40};
  const struct {
    int32_t language;
    const char* daily;
    const char* other;
  } cases[] = {
      {LanguageEnglish, "Tarvanel, today's jar of 2026-12-31: cleared in 2:31, 12300 points.",
       "Tarvanel: not cleared after 0:09, 40 points."},
      {LanguageGerman, "Tarvanel, Glas des Tages vom 2026-12-31: geschafft in 2:31, 12300 Punkte.",
       "Tarvanel: nicht geschafft nach 0:09, 40 Punkte."},
  };
  for (const auto& c : cases) {
    game.options.language = c.language;
    ReadTextTable();
    EXPECT_EQ(ShareText(DayOfDate("2026-12-31"), cleared, "1.abc"),
              std::string(c.daily) + "\n" + LinkPage() + "1.abc");
    EXPECT_EQ(ShareText(-1, lost, ""), c.other);
  }
}

}  // namespace
