// SPDX-License-Identifier: MIT
#include <filesystem>

#include "menu_fixture.h"
#include "menus/menus.h"
#include "rules/rules.h"
#include "tests/game_steps.h"

namespace {

// A level-mode game in progress at this level, with the prompt not yet up.
void StartLevel(int32_t level, int32_t score) {
  game.jar.level = level;
  game.jar.speed = 2;
  NewSinglePlayerGame();
  game.jar.score = score;
  fake::ClearRecords();
}

// The main loop's calls of one unpaused game frame around the level's end.
void PromptFrame(std::initializer_list<int> keys) {
  fake::PressKeys(keys);
  if (game.jar.levelEnded)
    EndOfLevelHandler();
  if (game.scene == SceneGame && game.jar.level > 0 && game.jar.germsLeft <= 0)
    LevelClearedRule();
}

}  // namespace

TEST_F(MenuTest, PauseMenuRowsWrapAndResumeWithReturnRightOrEscape) {
  StartLevel(3, 0);
  game.paused = true;
  game.menuItem = 0;
  const struct {
    // The three rows wrap both ways: Up from 0 gives 2, and Down from 2 gives 0.
    int key;
    int wantItem;
  } moves[] = {{KeyUp, 2}, {KeyUp, 1}, {KeyDown, 2}, {KeyDown, 0}};
  for (const auto& move : moves) {
    Frame(PauseHandler, {move.key});
    EXPECT_EQ(game.menuItem, move.wantItem);
    // A frame with nothing held separates the presses, so that each one counts as new.
    Frame(PauseHandler, {});
  }
  EXPECT_TRUE(game.paused);
  // The moves ended on row 0, the resuming row, so Return and Right choose it; Escape resumes too.
  for (int key : {KeyReturn, KeyRight, KeyEscape}) {
    game.paused = true;
    Frame(PauseHandler, {key});
    EXPECT_FALSE(game.paused) << key;
    Frame(PauseHandler, {});
  }
  // Four moves and three resumes, one click each.
  EXPECT_EQ(Clicks(), 7);
}

TEST_F(MenuTest, PauseMenuChoosesTheRowBeforeMovingAndHeldEscapeWaitsForTheGate) {
  StartLevel(3, 0);
  game.paused = true;
  game.menuItem = 0;
  // With both keys held the choice wins: the game resumes from row 0, and the highlight does not
  // go on to 1.
  Frame(PauseHandler, {KeyReturn, KeyDown});
  EXPECT_FALSE(game.paused);
  EXPECT_EQ(game.menuItem, 0);

  // Escape that paused the game is still held: it does not resume at once.
  game.paused = true;
  game.keyGate = true;
  Frame(PauseHandler, {KeyEscape});
  EXPECT_TRUE(game.paused);
  game.keyGate = false;  // the gate's tick
  Frame(PauseHandler, {KeyEscape});
  EXPECT_FALSE(game.paused);
}

TEST_F(MenuTest, PauseMenuIsSilentWithTheGameSoundOff) {
  StartLevel(3, 0);
  // The option silences the click only; the row still moves from 0 to 1.
  game.soundOption = 0;
  game.paused = true;
  Frame(PauseHandler, {KeyDown});
  EXPECT_EQ(game.menuItem, 1);
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(MenuTest, PauseMenuSavesAndResumes) {
  StartLevel(4, 700);
  game.paused = true;
  // Row 1 saves, and Right chooses it just as Return would.
  game.menuItem = 1;
  Frame(PauseHandler, {KeyRight});
  EXPECT_FALSE(game.paused);
  EXPECT_EQ(game.scene, SceneGame);
  const std::string saved = FileText("savegame.sav");
  int lines = 0;
  // The search resumes two characters on, past the CR LF just found, so each line end is counted
  // once.
  for (size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 271);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(Requests("sounds/save.wav"), 1);
  // The click comes before the save's own sound.
  ASSERT_EQ(fake::Get().effectRequests.size(), 2u);
  EXPECT_EQ(fake::Get().effectRequests[1].path, "sounds/save.wav");
}

// A save that could not be made (a folder stands where the file should go)
// sounds the failure instead of the save, and the game resumes all the same.
TEST_F(MenuTest, PauseMenuSaveThatFailsSoundsTheFailure) {
  // The folder inside keeps savegame.sav from being an empty directory, so the name cannot be
  // opened or replaced as a plain file.
  std::filesystem::create_directories("savegame.sav/in-the-way");
  StartLevel(4, 700);
  game.paused = true;
  game.menuItem = 1;
  testing::internal::CaptureStderr();
  Frame(PauseHandler, {KeyRight});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(game.paused);
  EXPECT_EQ(Requests("sounds/save.wav"), 0);
  // The click is still the first request; the failure sound takes the place of the save sound as
  // the second.
  ASSERT_EQ(fake::Get().effectRequests.size(), 2u);
  EXPECT_EQ(fake::Get().effectRequests[1].path, "sounds/fail.wav");
  EXPECT_NE(said.find("savegame.sav"), std::string::npos) << said;
}

TEST_F(MenuTest, QuittingFromThePauseMenuWritesNoBestScore) {
  WriteFile("best.sav", "100");
  StartLevel(5, 900);
  ASSERT_EQ(game.bestScore, 100);
  game.paused = true;
  game.menuItem = 2;
  game.menuPage = 1;
  Frame(PauseHandler, {KeyReturn});
  EXPECT_EQ(game.scene, SceneMenu);
  EXPECT_EQ(game.menuPage, 0);
  EXPECT_EQ(game.menuItem, 0);
  EXPECT_EQ(game.jar.score, 0);
  EXPECT_TRUE(game.paused);  // until the next new game
  EXPECT_EQ(FileText("best.sav"), "100");
  EXPECT_EQ(game.jar.level, 5);  // the options page offers the level again
}

TEST_F(MenuTest, VictorySoundsOncePerClearedLevel) {
  StartLevel(2, 300);
  game.jar.germsLeft = 0;
  for (int frame = 0; frame < 5; ++frame) PromptFrame({});
  EXPECT_TRUE(game.jar.levelEnded);
  EXPECT_TRUE(game.jar.levelCleared);
  EXPECT_FALSE(game.jar.gameOver);
  EXPECT_FALSE(game.jar.victoryPending);
  EXPECT_EQ(Requests("sounds/victory.wav"), 1);

  // The next level has its own fanfare.
  PromptFrame({KeyReturn});
  EXPECT_EQ(game.jar.level, 3);
  game.jar.germsLeft = 0;
  PromptFrame({});
  PromptFrame({});
  EXPECT_EQ(Requests("sounds/victory.wav"), 2);

  // With the game's sound off the level still ends, silently.
  StartLevel(2, 0);
  game.soundOption = 0;
  game.jar.germsLeft = 0;
  PromptFrame({});
  EXPECT_TRUE(game.jar.levelCleared);
  EXPECT_EQ(Requests("sounds/victory.wav"), 0);
  EXPECT_FALSE(game.jar.victoryPending);
}

TEST_F(MenuTest, TheEndlessModeNeverClearsALevel) {
  game.jar.level = 0;
  NewSinglePlayerGame();
  game.jar.germsLeft = 0;
  LevelClearedRule();
  EXPECT_FALSE(game.jar.levelEnded);
  EXPECT_FALSE(game.jar.levelCleared);
}

TEST_F(MenuTest, ReturnOnClearedLevelFifteenStartsLevelOneWithTheScoreCarried) {
  WriteFile("best.sav", "100");
  StartLevel(15, 5000);
  game.jar.germsLeft = 0;
  PromptFrame({});
  ASSERT_TRUE(game.jar.levelCleared);
  PromptFrame({KeyEscape});  // Escape does nothing at the prompt
  EXPECT_TRUE(game.jar.levelEnded);
  EXPECT_FALSE(game.paused);
  PromptFrame({KeyReturn});
  EXPECT_EQ(game.jar.level, 1);
  EXPECT_EQ(game.jar.score, 5000);
  EXPECT_EQ(game.jar.speed, 2);
  EXPECT_EQ(game.scene, SceneGame);
  EXPECT_FALSE(game.jar.levelEnded);
  EXPECT_FALSE(game.jar.levelCleared);
  EXPECT_EQ(game.jar.germsLeft, 4);
  EXPECT_EQ(FileText("best.sav"), "100");  // no best score between levels
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(MenuTest, AClearedLevelLostBeforeReturnEndsTheGame) {
  WriteFile("best.sav", "100");
  StartLevel(6, 2500);
  game.jar.germsLeft = 0;
  PromptFrame({});
  game.jar.gameOver = true;  // the jar filled up while the prompt was shown
  PromptFrame({KeyReturn});
  EXPECT_EQ(game.scene, SceneMenu);
  EXPECT_EQ(game.jar.level, 6);
  EXPECT_EQ(game.jar.score, 0);
  EXPECT_EQ(game.menuPage, 0);
  EXPECT_EQ(game.menuItem, 0);
  EXPECT_EQ(FileText("best.sav"), "2500");
}

TEST_F(MenuTest, GameOverWritesOnlyABeatenBestScoreOfItsMode) {
  const struct {
    int32_t level;
    const char* file;
    int32_t score;
    const char* want;
  } cases[] = {
      {4, "best.sav", 301, "301"},  {4, "best.sav", 300, "300 "},  {4, "best.sav", 120, "300 "},
      {0, "best2.sav", 301, "301"}, {0, "best2.sav", 300, "300 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.score);
    WriteFile("best.sav", "300 ");
    WriteFile("best2.sav", "300 ");
    StartLevel(c.level, c.score);
    ASSERT_EQ(game.bestScore, 300);
    game.jar.levelEnded = true;
    game.jar.gameOver = true;
    game.keyGate = false;
    PromptFrame({KeyReturn});
    EXPECT_EQ(game.scene, SceneMenu);
    EXPECT_EQ(game.jar.score, 0);
    EXPECT_EQ(FileText(c.file), c.want);
    EXPECT_EQ(FileText(c.level > 0 ? "best2.sav" : "best.sav"), "300 ");
    Frame(EndOfLevelHandler, {});
  }
}

TEST_F(MenuTest, AGameChosenAfterALostGameStartsAtZeroPoints) {
  // The frame whose Return leaves a lost game still updates its jar after the
  // score went: a capsule still in play may lock there and clear a run, and
  // the points stood in the menu. The next game chosen starts at 0 whatever
  // the menu holds, as its replay does.
  const struct {
    const char* route;
    int32_t page;
    int32_t row;
    void (*handler)();
  } routes[] = {
      {"the options page's Return", 1, 0, OptionsPageHandler},
      {"the main page's endless row", 0, 2, MainPageHandler},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(r.route);
    StartLevel(4, 300);
    game.jar.levelEnded = true;
    game.jar.gameOver = true;
    game.keyGate = false;
    PromptFrame({KeyReturn});
    ASSERT_EQ(game.scene, SceneMenu);
    game.jar.score = 120;  // what the rest of that frame scored
    Frame(EndOfLevelHandler, {});
    game.menuPage = r.page;
    game.menuItem = r.row;
    game.keyGate = false;
    Frame(r.handler, {KeyReturn});
    EXPECT_EQ(game.scene, SceneGame);
    EXPECT_EQ(game.jar.score, 0);
    EXPECT_FALSE(game.jar.levelEnded);
  }
}

TEST_F(MenuTest, ThePromptWaitsForReturnAndItsGate) {
  StartLevel(3, 0);
  game.jar.levelEnded = true;
  game.jar.gameOver = true;
  game.keyGate = true;
  PromptFrame({KeyReturn});
  EXPECT_EQ(game.scene, SceneGame);
  PromptFrame({KeyDown, KeyRight, KeySpace});
  EXPECT_EQ(game.scene, SceneGame);
  EXPECT_FALSE(game.keyGate);
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(MenuTest, ClosingScreenShowsTheLogoAndTheFarewell) {
  game.scene = SceneClosing;
  // The text keeps its line break and is drawn as one call, not one per line.
  std::snprintf(game.text.entry[27], TextEntryBytes, "Goodbye\nSee you");
  DrawClosingScreen();
  ASSERT_EQ(SpritePaths(), std::vector<std::string>{"textures/logos.txe"});
  EXPECT_FLOAT_EQ(Sprites()[0].translation.x, 272.0f);
  EXPECT_FLOAT_EQ(Sprites()[0].translation.y, 172.0f);
  EXPECT_EQ(Sprites()[0].argb, 0xFFFFFFFFu);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].text, "Goodbye\nSee you");
  EXPECT_EQ(Texts()[0].left, 150);
  EXPECT_EQ(Texts()[0].top, 400);
  EXPECT_EQ(Texts()[0].right, 800);
  EXPECT_EQ(Texts()[0].bottom, 600);
  EXPECT_EQ(Texts()[0].fontHeight, 50);
  // DrawClosingScreen presents the frame itself, so the caller needs no EndFrame.
  EXPECT_EQ(fake::Get().presents, 1);
}
