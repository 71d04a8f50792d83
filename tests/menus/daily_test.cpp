// SPDX-License-Identifier: MIT
// Today's jar, the last game and its replay, played through whole frames of
// the game on the platform's test double.
#include "rules/daily.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "demo/replay_link.h"
#include "gamescreen/gamescreen.h"
#include "menu_fixture.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "online/online.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "platform/run_control.h"
#include "play/replay.h"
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
  // More, its fourth row: the page before the day's first game, or a
  // practice game at once.
  static void OpenTodaysJar() {
    Press(KeyTab);
    for (int row = 0; row < 3; ++row) Press(KeyDown);
    Press(KeyReturn);
  }
  // The same, past the page before the day's first game.
  static void StartTodaysJar() {
    OpenTodaysJar();
    if (game.menuPage == DailyStartPage)
      Press(KeyReturn);
  }
  // The texts of the frame the game draws now.
  static std::vector<std::string> Drawn() {
    fake::ClearRecords();
    if (game.scene == SceneGame)
      DrawGameScreen();
    else
      DrawMenu();
    std::vector<std::string> texts;
    for (const fake::TextCall& call : Texts()) texts.push_back(call.text);
    return texts;
  }
  static bool Shows(const std::string& text) {
    const std::vector<std::string> texts = Drawn();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  static std::string WordOf(::Word word) { return game.text.word[word]; }
  static void SetWord(::Word word, const char* text) {
    std::snprintf(game.text.word[word], TextEntryBytes, "%s", text);
  }
  // The top of the highlight bar (sel.txe) in this frame, -1 without one.
  static int BarTop() {
    Drawn();
    for (const fake::SpriteCall& sprite : Sprites()) {
      if (sprite.path == "textures/sel.txe")
        return static_cast<int>(sprite.translation.y);
    }
    return -1;
  }
  // The spawn cells blocked: the game is lost at the next update.
  static void LoseTheGame() {
    SetCell(game.jar, 0, 3, CodeFor(Blue, KindGerm));
    Frames(5);
  }
  // A level-mode game from the new-game page, its capsules dropped until they
  // block the jar's mouth; then `wait` frames on the game-over prompt before
  // Return leaves it. It is the last game.
  static void LoseAGameAndWait(int wait) {
    Press(KeyReturn);
    Press(KeyReturn);
    ASSERT_EQ(game.scene, SceneGame);
    for (int key : {KeyLeft, KeySpace, KeyRight}) Frames(25, {key, KeyDown});
    for (int frame = 0; frame < 3000 && !game.jar.gameOver; ++frame) Frames(1, {KeyDown});
    ASSERT_TRUE(game.jar.gameOver);
    Frames(wait);
    Press(KeyReturn);
    ASSERT_EQ(game.scene, SceneMenu);
    ASSERT_TRUE(HaveLastGame());
  }
  // More, its fifth row: the last game's page.
  static void OpenTheLastGame() {
    Press(KeyTab);
    for (int row = 0; row < 4; ++row) Press(KeyDown);
    Press(KeyReturn);
    ASSERT_EQ(game.menuPage, LastGamePage);
  }
  // Frames until the replay's page is up, at most `most`; how many it took.
  static int FramesToTheVerdict(int most) {
    int frames = 0;
    while (frames < most && !(game.scene == SceneMenu && game.menuPage == ReplayPage)) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  // Whether the last frame drawn showed the replay's mark.
  static bool MarkShown() {
    for (const fake::TextCall& call : Texts()) {
      if (call.text == game.text.word[WordReplayMark])
        return true;
    }
    return false;
  }
  // One frame in which the one watching presses `key`, then lets it go.
  static void WatcherPresses(int key) {
    fake::Get().watcherKeys[key] = 0x80;
    Frames(1);
    fake::Get().watcherKeys[key] = 0;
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

TEST_F(DailyTest, TheDaysFirstGameWaitsOnAPageThatSaysItCounts) {
  SetWord(WordDailyLevel, "level {level}, speed {speed}");
  OpenTodaysJar();
  ASSERT_EQ(game.scene, SceneMenu);
  ASSERT_EQ(game.menuPage, DailyStartPage);
  EXPECT_FALSE(FileExists("daily.sav"));  // nothing counts before the game starts
  for (const std::string& text :
       {WordOf(WordDailyJar), std::string("2026-12-28"), std::string("level 2, speed 2"),
        WordOf(WordDailyCounts), WordOf(WordDailyPlay)})
    EXPECT_TRUE(Shows(text)) << text;
  EXPECT_NE(BarTop(), -1);  // its one row, chosen

  // Only Return starts it; the game's keys do nothing here.
  for (int key : {KeyDown, KeyUp, KeyLeft, KeyRight, KeySpace}) Press(key);
  EXPECT_EQ(game.menuPage, DailyStartPage);
  // Escape goes back to the More page, on its row of today's jar.
  Press(KeyEscape);
  EXPECT_EQ(game.menuPage, MorePage);
  EXPECT_EQ(game.moreItem, 3);
  Press(KeyReturn);
  ASSERT_EQ(game.menuPage, DailyStartPage);

  // A pad's A chooses, as Return does (the phone's OK is Return's own key).
  Press(KeyPadA);
  ASSERT_EQ(game.scene, SceneGame);
  EXPECT_TRUE(game.daily.playing);
  EXPECT_FALSE(game.daily.practice);
  EXPECT_EQ(FileText("daily.sav"), "tarvanel-daily 1\n2026-12-28 lost 0 0\n");
  // Its screen says what it is, beside the jar.
  EXPECT_TRUE(Shows(WordOf(WordDailyJar)));
  EXPECT_TRUE(Shows("2026-12-28"));
  EXPECT_FALSE(Shows(WordOf(WordPracticeMark)));

  // Given up, its result page; the next game that day is practice at once,
  // and says so.
  Press(KeyEscape);
  Press(KeyDown);
  Press(KeyReturn);
  ASSERT_EQ(game.menuPage, DailyPage);
  Press(KeyEscape);
  OpenTodaysJar();
  ASSERT_EQ(game.scene, SceneGame);
  EXPECT_TRUE(game.daily.practice);
  EXPECT_TRUE(Shows("2026-12-28"));
  EXPECT_TRUE(Shows(WordOf(WordPracticeMark)));

  // A game of the main menu shows no such label.
  game.daily = DailyState{};
  game.scene = SceneMenu;
  game.menuPage = MainPage;
  Press(KeyReturn);
  Press(KeyReturn);
  ASSERT_EQ(game.scene, SceneGame);
  EXPECT_FALSE(Shows(WordOf(WordDailyJar)));
}

// The pause menu of a day's jar has no Save (a saved day's jar, continued,
// could not be counted), and F5 saves it no more; every other game's is as it
// was, and so is a day's jar replayed from a link made before.
TEST_F(DailyTest, ADaysJarHasNoSaveInItsPauseMenuAndOtherGamesKeepIt) {
  enum class Game { Level, Daily, OlderLink };
  const struct {
    const char* name;
    Game kind;
    std::vector<std::string> rows;  // the pause menu's row texts, top to bottom
  } cases[] = {
      {"a level game", Game::Level, {"string19", "string20", "string21"}},
      {"today's jar", Game::Daily, {"string19", "string21"}},
      {"today's jar from an older link", Game::OlderLink, {"string19", "string20", "string21"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("savegame.sav");
    game.scene = SceneMenu;
    game.menuPage = MainPage;
    game.menuItem = 0;
    game.daily.playing = false;
    const int savesBefore = Requests("sounds/save.wav");
    if (c.kind == Game::Level) {
      Press(KeyReturn);
      Press(KeyReturn);
    } else {
      StartTodaysJar();
      game.daily.saveRow = c.kind == Game::OlderLink;
    }
    ASSERT_EQ(game.scene, SceneGame);
    const bool saves = c.rows.size() == 3;

    // F5 in play.
    Press(KeyF5);
    EXPECT_EQ(FileExists("savegame.sav"), saves);
    EXPECT_EQ(Requests("sounds/save.wav") - savesBefore, saves ? 1 : 0);

    Press(KeyEscape);
    ASSERT_TRUE(game.paused);
    // The rows, each 50 units under the one before, from 340.
    std::vector<std::string> rows;
    std::vector<int> tops;
    Drawn();
    for (const fake::TextCall& call : Texts()) {
      if (call.text == "string19" || call.text == "string20" || call.text == "string21") {
        rows.push_back(call.text);
        tops.push_back(call.top);
      }
    }
    EXPECT_EQ(rows, c.rows);
    for (size_t row = 0; row < tops.size(); ++row)
      EXPECT_EQ(tops[row], 340 + 50 * static_cast<int>(row));
    // Down past the last row wraps to the first.
    for (size_t row = 1; row <= c.rows.size(); ++row) {
      Press(KeyDown);
      EXPECT_EQ(game.menuItem, static_cast<int32_t>(row % c.rows.size()));
      EXPECT_EQ(BarTop(), 340 + 50 * static_cast<int>(row % c.rows.size()));
    }
    Press(KeyUp);  // the last row: give up
    game.jar.score = 700;
    Press(KeyReturn);
    EXPECT_EQ(game.scene, SceneMenu);
    if (c.kind == Game::Daily) {
      // Given up, a day's jar ends on its result page with the points it had.
      EXPECT_EQ(game.menuPage, DailyPage);
      EXPECT_EQ(game.result.score, 700);
      EXPECT_FALSE(game.result.cleared);
    } else {
      EXPECT_EQ(game.menuPage, MainPage);
      EXPECT_EQ(game.jar.score, 0);
    }
  }
}

TEST_F(DailyTest, TheResultPageTellsTheResultAndLeadsToShareWatchAndBack) {
  SetWord(WordResultTime, "time {time}");
  SetWord(WordResultScore, "points {score}");
  SetWord(WordStreak, "in a row {days}");
  // A cleared first game, a lost one the next day, and a practice game that
  // day given up.
  enum class End { Cleared, Lost, GivenUp };
  const struct {
    const char* name;
    End end;
    bool practice;
  } cases[] = {
      {"cleared", End::Cleared, false},
      {"lost", End::Lost, false},
      {"practice given up", End::GivenUp, true},
  };
  int32_t day = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.practice)
      fake::Get().startupSeconds += 86400;  // a new day, whose first game counts
    StartTodaysJar();
    ASSERT_EQ(game.scene, SceneGame);
    ASSERT_EQ(game.daily.practice, c.practice);
    day = game.daily.day;
    Frames(125);  // two seconds
    game.jar.score = 1200;
    switch (c.end) {
      case End::Cleared:
        for (int row = 0; row < BoardRows; ++row) {
          for (int column = 0; column < BoardColumns; ++column) SetCell(game.jar, row, column, 0);
        }
        game.jar.germsLeft = 0;
        Frames(5);
        ASSERT_TRUE(game.jar.levelCleared);
        Press(KeyReturn);
        break;
      case End::Lost:
        LoseTheGame();
        Press(KeyReturn);
        break;
      case End::GivenUp:
        Press(KeyEscape);
        Press(KeyDown);
        Press(KeyReturn);
        break;
    }
    ASSERT_EQ(game.scene, SceneMenu);
    ASSERT_EQ(game.menuPage, DailyPage);
    EXPECT_EQ(game.result.cleared, c.end == End::Cleared);
    EXPECT_EQ(game.result.score, 1200);
    EXPECT_GE(game.result.timeMs, 2000);
    const std::vector<std::string> texts = Drawn();
    const auto shown = [&](const std::string& text) {
      return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(shown(WordOf(c.end == End::Cleared ? WordResultCleared : WordResultNotCleared)));
    EXPECT_TRUE(shown("time 0:0" + std::to_string(game.result.timeMs / 1000)));
    EXPECT_TRUE(shown("points 1200"));
    EXPECT_TRUE(shown("in a row " + std::to_string(DailyStreak(day))));
    EXPECT_EQ(shown(WordOf(WordPracticeMark)), c.practice);
    EXPECT_TRUE(shown(DateText(day)));
    for (::Word row : {WordShare, WordWatch, WordBackToMenu}) EXPECT_TRUE(shown(WordOf(row)));
    // The day's result: the first game's, which practice leaves as it was.
    const DailyResult* kept = DailyResultOf(day);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->cleared, c.end == End::Cleared);
    EXPECT_EQ(kept->score, 1200);

    // The bar moves down the rows, Share, Watch, Back, by as much as the rows
    // stand apart.
    const auto rowTop = [](::Word row) {
      for (const fake::TextCall& call : Texts()) {
        if (call.text == WordOf(row))
          return call.top;
      }
      return -1;
    };
    const int shareTop = BarTop();
    const int rowsApart = rowTop(WordWatch) - rowTop(WordShare);
    EXPECT_GT(rowsApart, 0);
    Press(KeyDown);
    EXPECT_EQ(BarTop(), shareTop + rowsApart);
    // Watch: the game again (its jar was changed behind its back here, so it
    // ends elsewhere), and this page after it.
    Press(KeyReturn);
    EXPECT_TRUE(game.replaying);
    for (int frame = 0; frame < 3000 && game.menuPage != ReplayPage; ++frame) Frames(1);
    ASSERT_EQ(game.menuPage, ReplayPage);
    Press(KeyEscape);
    EXPECT_FALSE(game.replaying);
    EXPECT_EQ(game.menuPage, DailyPage);
    Press(KeyDown);
    Press(KeyReturn);  // back
    EXPECT_EQ(game.menuPage, MainPage);
    EXPECT_EQ(game.jar.score, 0);
    EXPECT_FALSE(game.daily.playing);
  }
}

// The day's game the ranking has verified is shared by its short link; a
// practice game, or one not verified, by its whole replay link.
TEST_F(DailyTest, AVerifiedDaysGameIsSharedByItsShortLink) {
  StartTodaysJar();
  Frames(30);
  LoseTheGame();
  Press(KeyReturn);
  ASSERT_EQ(game.menuPage, DailyPage);
  game.online = {true, "http://127.0.0.1:8080", "Ada"};
  onlineClient = OnlineClient{};
  onlineClient.loaded = true;
  onlineClient.submission = {
      game.daily.day, LastGameLink(), "Ada", Standing::Pending, "7", 0, 0, ""};
  Press(KeyReturn);  // share while the server still checks it
  ASSERT_EQ(fake::Get().shared.size(), 1u);
  EXPECT_NE(fake::Get().shared[0].find(LinkPage() + LastGameLink()), std::string::npos);
  onlineClient.submission.standing = Standing::Verified;
  Press(KeyReturn);  // and once it counts
  ASSERT_EQ(fake::Get().shared.size(), 2u);
  const std::string& text = fake::Get().shared[1];
  EXPECT_EQ(text.substr(text.find('\n') + 1), "http://127.0.0.1:8080/g/7");
  EXPECT_EQ(text.find(LastGameLink()), std::string::npos);
  onlineClient = OnlineClient{};
}

// Mended: the clipboard got a bare "#1.eNp...", which no chat opens, and the
// page said "Shared" when the text was only copied. The link carries the page's
// address, and the page says what became of the text.
TEST_F(DailyTest, TheSharedLinkCarriesThePagesAddressAndThePageSaysWhatBecameOfIt) {
  StartTodaysJar();
  Frames(30);
  LoseTheGame();
  Press(KeyReturn);
  ASSERT_EQ(game.menuPage, DailyPage);
  const struct {
    platform::ShareResult result;
    ::Word note;
  } cases[] = {
      {platform::ShareResult::Copied, WordCopied},
      {platform::ShareResult::Shared, WordShared},
      {platform::ShareResult::Failed, WordShareFailed},
  };
  for (const auto& c : cases) {
    fake::Get().shareResult = c.result;
    fake::Get().shared.clear();
    EXPECT_FALSE(game.daily.shared && Shows(WordOf(c.note)));
    Press(KeyReturn);  // share
    ASSERT_EQ(fake::Get().shared.size(), 1u);
    const std::string& text = fake::Get().shared[0];
    const std::string link = text.substr(text.find('\n') + 1);
    EXPECT_EQ(link.rfind("https://", 0), 0u) << text;
    EXPECT_EQ(link, LinkPage() + LastGameLink());
    EXPECT_EQ(link.find('\n'), std::string::npos);
    EXPECT_TRUE(Shows(WordOf(c.note))) << c.note;
    for (::Word other : {WordCopied, WordShared, WordShareFailed})
      EXPECT_EQ(Shows(WordOf(other)), other == c.note);
  }
}

// A lost game's replay ends two seconds after its game over with its verdict,
// however long its player stayed on the game-over prompt: it used to play that
// wait too, and no key of the one watching ended it. The Replay mark shows
// while it plays, and only then.
TEST_F(DailyTest, ALostGamesReplayEndsAtItsGameOverWithItsVerdict) {
  LoseAGameAndWait(2000);  // more than half a minute on the prompt
  const GameResult played = LastGameResult();
  EXPECT_FALSE(played.cleared);
  OpenTheLastGame();
  fake::ClearRecords();
  Frames(1);
  EXPECT_FALSE(MarkShown()) << "no mark outside a replay";
  Press(KeyReturn);  // watch
  ASSERT_TRUE(game.replaying);
  int toGameOver = 0;
  int unmarked = 0;  // frames of the replay drawn without the mark
  while (toGameOver < 5000 && !game.jar.gameOver) {
    fake::ClearRecords();
    Frames(1);
    ++toGameOver;
    unmarked += game.scene == SceneGame && !MarkShown();
  }
  ASSERT_TRUE(game.jar.gameOver);
  EXPECT_EQ(unmarked, 0);
  fake::ClearRecords();
  Frames(1);
  EXPECT_TRUE(MarkShown()) << "the mark stays on the game-over picture";
  // The game-over picture for two seconds of the recording's frames (17 and
  // 16 ms), not the 2000 frames the player waited.
  const int toVerdict = FramesToTheVerdict(3000);
  EXPECT_LE(toVerdict, static_cast<int>(EndShownMs) / 16 + 2);
  EXPECT_GE(toVerdict, static_cast<int>(EndShownMs) / 17 - 2);
  ASSERT_EQ(game.menuPage, ReplayPage);
  EXPECT_EQ(ReplayReached(), played);
  EXPECT_TRUE(ReplayVerified());
  fake::ClearRecords();
  DrawMenu();
  bool verdictDrawn = false;
  for (const fake::TextCall& call : Texts())
    verdictDrawn = verdictDrawn || call.text == game.text.word[WordVerified];
  EXPECT_TRUE(verdictDrawn);
  EXPECT_FALSE(MarkShown());
  Press(KeyEscape);
  EXPECT_FALSE(game.replaying);
  EXPECT_EQ(game.menuPage, LastGamePage);
}

// Escape, the page's Back or a pad's B or Start leaves a replay in any frame,
// for the last game's page it was watched from: the frames it had yet to play
// are dropped, and the key that left does not act again on the page.
TEST_F(DailyTest, TheOneWatchingLeavesAReplayAtAnyFrame) {
  LoseAGameAndWait(10);
  for (int key : {static_cast<int>(KeyEscape), KeyTouchFirst + static_cast<int>(ActionPause),
                  static_cast<int>(KeyPadB), static_cast<int>(KeyPadStart)}) {
    SCOPED_TRACE(key);
    OpenTheLastGame();
    const GameState before = game;
    Press(KeyReturn);  // watch
    ASSERT_TRUE(game.replaying);
    Frames(40);
    ASSERT_EQ(game.scene, SceneGame);
    WatcherPresses(key);
    EXPECT_FALSE(game.replaying);
    EXPECT_EQ(game.scene, SceneMenu);
    EXPECT_EQ(game.menuPage, LastGamePage);
    EXPECT_TRUE(fake::Get().watchedRuns.empty()) << "the rest of the replay is dropped";
    EXPECT_EQ(game.options.pace, before.options.pace);
    EXPECT_EQ(game.frame, before.frame + 1) << "the session as it was when the watching began";
    Frames(200);
    EXPECT_EQ(game.scene, SceneMenu) << "nothing of the replay plays on";
    EXPECT_EQ(game.menuPage, LastGamePage);
    Press(KeyEscape);
    Press(KeyEscape);
    ASSERT_EQ(game.menuPage, MainPage);
  }
}

// A link given at start plays to its verdict and goes to the main menu, as it
// does when left before its end; the program goes on (it used to end at its
// page, and could not be left before).
TEST_F(DailyTest, ALinkGivenAtStartGoesToTheMainMenu) {
  LoseAGameAndWait(1500);
  demo::Demo linked;
  demo::Claim claim;
  std::string error;
  ASSERT_TRUE(demo::DecodeLink(LastGameLink(), &linked, &claim, &error)) << error;
  GameStart start;
  ASSERT_TRUE(ParseGameStart(linked.start, &start, &error)) << error;
  const demo::Demo shown = UpToItsEnd(linked);
  uint64_t all = 0;
  uint64_t watched = 0;
  for (const demo::Run& run : linked.runs) all += run.frames;
  for (const demo::Run& run : shown.runs) watched += run.frames;
  EXPECT_LT(watched + 1300, all) << "the wait on the prompt is not watched";
  for (const bool toTheEnd : {true, false}) {
    SCOPED_TRACE(toTheEnd);
    game.menuPage = NewGamePage;  // where this session stands: not where it comes back to
    platform::WatchRun(shown);
    BeginReplayAtStart(linked, shown, claim, start);
    ASSERT_EQ(game.scene, SceneGame);
    if (toTheEnd) {
      EXPECT_LT(FramesToTheVerdict(static_cast<int>(all)), static_cast<int>(watched) + 2);
      ASSERT_EQ(game.menuPage, ReplayPage);
      EXPECT_TRUE(ReplayVerified());
      Press(KeyEscape);
    } else {
      Frames(30);
      WatcherPresses(KeyEscape);
    }
    EXPECT_FALSE(game.quitRequested);
    EXPECT_FALSE(game.replaying);
    EXPECT_EQ(game.scene, SceneMenu);
    EXPECT_EQ(game.menuPage, MainPage);
    GameResult reached;
    GameResult claimed;
    bool verified = false;
    EXPECT_EQ(LinkReplayEnd(&reached, &claimed, &verified), toTheEnd);
    if (toTheEnd) {
      EXPECT_EQ(reached, claim);
      EXPECT_TRUE(verified);
    }
    Frames(100);
    EXPECT_EQ(game.menuPage, MainPage);
  }
}

}  // namespace
