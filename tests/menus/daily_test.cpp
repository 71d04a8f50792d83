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
