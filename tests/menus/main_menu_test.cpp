// SPDX-License-Identifier: MIT
#include <filesystem>

#include "menu_fixture.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "rules/rules.h"
#include "shell/shell.h"
#include "tests/game_steps.h"

// Each test presses a chosen set of keys for single frames of a menu page's handler, or draws the
// page, and then checks what that left behind. The handlers pass their results on through the
// shared game state: page, row, scene, chosen options and the key gate. The platform's test double
// records clicks, sprites and texts. A key that acts usually sets the gate, and a frame with no
// key held opens it, so between two presses a test must run an empty frame or clear the gate by
// hand.
TEST_F(MenuTest, MainPageReturnActsOnTheRowBeforeDownInTheSameFrame) {
  // Had Down acted first, the row would be 1. Page 1 with row 0 and a single click shows that
  // Return acted alone.
  Frame(MainPageHandler, {KeyReturn, KeyDown});
  EXPECT_EQ(game.menuPage, 1);
  EXPECT_EQ(game.menuItem, 0);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(game.keyGate);
  EXPECT_EQ(game.gateFrames, 0u);
}

TEST_F(MenuTest, MainPageHeldDownWaitsForTheGateAndWraps) {
  Frame(MainPageHandler, {KeyDown});
  EXPECT_EQ(game.menuItem, 1);
  Frame(MainPageHandler, {KeyDown});  // still held: the gate holds it back
  EXPECT_EQ(game.menuItem, 1);
  game.keyGate = false;  // the gate's tick
  for (int expected : {2, 3, 4, 0}) {
    Frame(MainPageHandler, {KeyDown});
    EXPECT_EQ(game.menuItem, expected);
    Frame(MainPageHandler, {});  // released: the gate opens
    EXPECT_FALSE(game.keyGate);
  }
  // The loop's last empty frame left the gate open, so Up acts at once and wraps from row 0 to row
  // 4.
  Frame(MainPageHandler, {KeyUp});
  EXPECT_EQ(game.menuItem, 4);
  // One click for the first Down, four in the loop and one for Up; the frame held back by the gate
  // adds none.
  EXPECT_EQ(Clicks(), 6);
  // Escape is no key of the main page: it neither acts nor holds the gate.
  Frame(MainPageHandler, {KeyEscape});
  EXPECT_EQ(game.menuItem, 4);
  EXPECT_FALSE(game.keyGate);
}

TEST_F(MenuTest, ATapQuickerThanAFrameActsExactlyOnce) {
  // The key went down and up again between two frames: the next frame sees it
  // held, the one after sees it released and opens the gate.
  const auto frame = [] {
    // ASSERT_TRUE returns from the function it stands in, so the lambda must return void, and a
    // failure here ends only this frame, not the test.
    ASSERT_TRUE(platform::BeginFrameInput());
    MainPageHandler();
  };
  fake::TapKey(KeyDown);
  frame();
  EXPECT_EQ(game.menuItem, 1);
  EXPECT_TRUE(game.keyGate);
  frame();
  frame();
  EXPECT_EQ(game.menuItem, 1);
  EXPECT_FALSE(game.keyGate);
  // Two quick taps with a frame between them act twice.
  fake::TapKey(KeyDown);
  frame();
  // This frame sees the key released and opens the gate; without it the second tap would meet a
  // gate that is still set.
  frame();
  fake::TapKey(KeyDown);
  frame();
  EXPECT_EQ(game.menuItem, 3);
  EXPECT_EQ(Clicks(), 3);
}

TEST_F(MenuTest, MainPageClicksWithTheGameSoundOffButNotWithAllSoundOff) {
  game.soundOption = 0;
  Frame(MainPageHandler, {KeyDown});
  EXPECT_EQ(Clicks(), 1);
  Frame(MainPageHandler, {});
  game.settings.soundOn = false;
  Frame(MainPageHandler, {KeyDown});
  EXPECT_EQ(game.menuItem, 2);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(MenuTest, MainPageRowsLeadToTheirPagesAndScenes) {
  game.jar.level = 0;  // left by an endless game
  game.menuItem = 0;
  Frame(MainPageHandler, {KeyRight});
  EXPECT_EQ(game.menuPage, 1);
  // The options page offers levels from 1 up, so the endless game's 0 is raised to 1 on the way
  // in.
  EXPECT_EQ(game.jar.level, 1);
  EXPECT_EQ(game.scene, SceneMenu);

  game.menuPage = 0;
  game.menuItem = 3;
  // The press before set the gate; left set, it would hold back the Return below.
  game.keyGate = false;
  Frame(MainPageHandler, {KeyReturn});
  EXPECT_EQ(game.menuPage, 2);
  // The row stays at 3 on the information page, so leaving that page finds the same row
  // highlighted.
  EXPECT_EQ(game.menuItem, 3);

  game.menuPage = 0;
  game.menuItem = 4;
  game.keyGate = false;
  Frame(MainPageHandler, {KeyReturn});
  EXPECT_EQ(game.scene, SceneClosing);
}

TEST_F(MenuTest, EndlessModeStartsAtSpeedOneAndLevelZeroWithTwoClicks) {
  // Values the endless mode must overwrite: it starts straight from the main page and ignores the
  // level and speed chosen earlier.
  game.jar.level = 7;
  game.jar.speed = 3;
  game.menuItem = 2;
  Frame(MainPageHandler, {KeyReturn});
  EXPECT_EQ(game.jar.level, 0);
  EXPECT_EQ(game.jar.speed, 1);
  EXPECT_EQ(game.scene, SceneGame);
  EXPECT_EQ(game.jar.germsLeft, 0);  // the endless mode counts destroyed germs
  EXPECT_EQ(Clicks(), 2);

  // Back in the menu, a new game offers level 1 again.
  game.scene = SceneMenu;
  game.menuItem = 0;
  game.keyGate = false;
  Frame(MainPageHandler, {KeyReturn});
  EXPECT_EQ(game.menuPage, 1);
  EXPECT_EQ(game.jar.level, 1);
}

// The test writes no saved game first, so Return on row 1 finds nothing to open and leaves scene
// and page as they were.
TEST_F(MenuTest, ContinueWithoutASavedGameStaysInTheMenu) {
  game.menuItem = 1;
  Frame(MainPageHandler, {KeyReturn});
  EXPECT_EQ(game.scene, SceneMenu);
  EXPECT_EQ(game.menuPage, 0);
}

TEST_F(MenuTest, ContinueOpensTheSavedGame) {
  game.jar.level = 6;
  game.jar.speed = 2;
  game.jar.score = 4100;
  // The game is set up from the level and speed above before it is written; the score set
  // beforehand survives this call, as the 4100 read back below shows.
  NewSinglePlayerGame();
  WriteSavedGame();
  ASSERT_TRUE(FileExists("savegame.sav"));
  // Other values than the saved ones, so that the checks below can pass only if the file was read.
  game.jar.level = 1;
  game.jar.speed = 1;
  game.jar.score = 0;
  game.scene = SceneMenu;
  game.menuItem = 1;
  Frame(MainPageHandler, {KeyReturn});
  EXPECT_EQ(game.scene, SceneGame);
  EXPECT_EQ(game.jar.level, 6);
  EXPECT_EQ(game.jar.speed, 2);
  EXPECT_EQ(game.jar.score, 4100);
}

TEST_F(MenuTest, OptionsPageEscapeActsEvenWhileTheGateIsSet) {
  game.menuPage = 1;
  game.menuItem = 2;
  Frame(OptionsPageHandler, {KeyLeft});
  EXPECT_EQ(game.soundOption, 0);
  EXPECT_TRUE(game.keyGate);
  // No empty frame came before, so the gate is still set: Left is held back, while Escape acts
  // regardless.
  Frame(OptionsPageHandler, {KeyLeft, KeyEscape});
  EXPECT_EQ(game.menuPage, 0);
  EXPECT_EQ(game.menuItem, 0);
  EXPECT_TRUE(game.keyGate);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(MenuTest, OptionsPageEscapeTakesPrecedenceOverEveryOtherKey) {
  game.menuPage = 1;
  game.menuItem = 0;
  game.jar.level = 4;
  // Right alone would raise the level to 5 and Return would start a game; neither happens, and one
  // click is heard.
  Frame(OptionsPageHandler, {KeyEscape, KeyRight, KeyReturn});
  EXPECT_EQ(game.menuPage, 0);
  EXPECT_EQ(game.jar.level, 4);
  EXPECT_EQ(game.scene, SceneMenu);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(game.keyGate);
}

TEST_F(MenuTest, OptionsPageLevelAndSpeedStopAtTheirEnds) {
  // Each case gives the row, the values before, the key and the values wanted. Level runs from 1
  // to 15, speed from 1 to 3 and sound from 0 to 1, and each stops at its ends instead of
  // wrapping: level 14 goes to 15 on Right, and 15 stays 15.
  struct {
    int row;
    int level, speed, soundOption;
    int key;
    int wantLevel, wantSpeed, wantSound;
  } const cases[] = {
      {0, 15, 1, 1, KeyRight, 15, 1, 1}, {0, 14, 1, 1, KeyRight, 15, 1, 1},
      {0, 1, 1, 1, KeyLeft, 1, 1, 1},    {0, 2, 1, 1, KeyLeft, 1, 1, 1},
      {1, 5, 3, 1, KeyRight, 5, 3, 1},   {1, 5, 2, 1, KeyRight, 5, 3, 1},
      {1, 5, 1, 1, KeyLeft, 5, 1, 1},    {1, 5, 3, 1, KeyLeft, 5, 2, 1},
      {2, 5, 1, 0, KeyRight, 5, 1, 1},   {2, 5, 1, 1, KeyLeft, 5, 1, 0},
      {2, 5, 1, 0, KeyLeft, 5, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " key " << c.key);
    game.menuPage = 1;
    game.menuItem = c.row;
    game.jar.level = c.level;
    game.jar.speed = c.speed;
    game.soundOption = c.soundOption;
    game.keyGate = false;
    // Clicks add up over the whole test; clearing them lets every case expect exactly one.
    fake::ClearRecords();
    Frame(OptionsPageHandler, {c.key});
    EXPECT_EQ(game.jar.level, c.wantLevel);
    EXPECT_EQ(game.jar.speed, c.wantSpeed);
    EXPECT_EQ(game.soundOption, c.wantSound);
    EXPECT_EQ(Clicks(), 1);  // the key acts even where nothing changes
    EXPECT_TRUE(game.keyGate);
    EXPECT_EQ(game.menuItem, c.row);
  }
}

TEST_F(MenuTest, OptionsPageRowsWrapAndReturnStartsTheChosenGame) {
  game.menuPage = 1;
  game.menuItem = 2;
  Frame(OptionsPageHandler, {KeyDown});
  EXPECT_EQ(game.menuItem, 0);
  Frame(OptionsPageHandler, {});
  Frame(OptionsPageHandler, {KeyUp});
  EXPECT_EQ(game.menuItem, 2);
  Frame(OptionsPageHandler, {});

  // Down is tested before Return: in one frame only Down acts.
  game.menuItem = 0;
  // The opposite order to the main page, where Return acts before Down.
  Frame(OptionsPageHandler, {KeyReturn, KeyDown});
  EXPECT_EQ(game.menuItem, 1);
  EXPECT_EQ(game.scene, SceneMenu);
  Frame(OptionsPageHandler, {});

  game.jar.level = 9;
  game.jar.speed = 2;
  Frame(OptionsPageHandler, {KeyReturn});
  EXPECT_EQ(game.scene, SceneGame);
  EXPECT_EQ(game.jar.level, 9);
  EXPECT_EQ(game.jar.speed, 2);
  // Four germs for each level: 9 * 4 = 36.
  EXPECT_EQ(game.jar.germsLeft, 36);
  EXPECT_EQ(game.menuPage, 1);
  EXPECT_EQ(game.menuItem, 1);
}

TEST_F(MenuTest, InformationPageEscapeLeavesTheGateClearAndRowThreeHighlighted) {
  game.menuPage = 2;
  game.menuItem = 3;
  // A count other than zero, so that the reset by Escape can be seen.
  game.gateFrames = 20;
  Frame(EndOfLevelHandler, {KeyEscape});
  EXPECT_EQ(game.menuPage, 0);
  EXPECT_EQ(game.menuItem, 3);
  // Unlike Escape on the options page, which leaves the gate set.
  EXPECT_FALSE(game.keyGate);
  EXPECT_EQ(game.gateFrames, 0u);
  EXPECT_EQ(Clicks(), 1);

  // With the gate set, Escape waits; Return does nothing in the menu.
  game.menuPage = 2;
  game.keyGate = true;
  Frame(EndOfLevelHandler, {KeyEscape, KeyReturn});
  EXPECT_EQ(game.menuPage, 2);
  EXPECT_TRUE(game.keyGate);
  Frame(EndOfLevelHandler, {KeyReturn});
  EXPECT_EQ(game.menuPage, 2);
  EXPECT_EQ(game.scene, SceneMenu);
  Frame(EndOfLevelHandler, {});
  EXPECT_FALSE(game.keyGate);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(MenuTest, MainPageDrawsBackgroundBarAndFiveRows) {
  game.menuItem = 4;
  DrawMenu();
  // The order matters: the background is drawn first and the bar over it. The assertion also
  // guards the indexing below.
  ASSERT_EQ(SpritePaths(), (std::vector<std::string>{"textures/menuback.txe", "textures/sel.txe"}));
  EXPECT_FLOAT_EQ(Sprites()[0].scale.x, 0.78125f);
  EXPECT_FLOAT_EQ(Sprites()[0].scale.y, 0.5859375f);
  EXPECT_FLOAT_EQ(Sprites()[1].translation.x, 240.0f);
  // The same height as the top of the fifth row's text, since row 4 is chosen.
  EXPECT_FLOAT_EQ(Sprites()[1].translation.y, 540.0f);
  EXPECT_FLOAT_EQ(Sprites()[1].scale.x, 5.0f);
  EXPECT_FLOAT_EQ(Sprites()[1].scale.y, 0.8f);
  // The five rows as they always were, then the way to the More page at the foot.
  ASSERT_EQ(Texts().size(), 6u);
  EXPECT_EQ(Texts()[5].text, game.text.word[WordMoreHint]);
  EXPECT_GE(Texts()[5].top, 560);
  // The tops lie 50 apart, as much as the font height. The words skip string3.
  const struct {
    const char* text;
    int left, top, bottom;
  } rows[] = {{"string1", 280, 340, 500},
              {"string2", 245, 390, 500},
              {"string4", 255, 440, 500},
              {"string5", 265, 490, 590},
              {"string6", 330, 540, 590}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Texts()[i].text, rows[i].text);
    EXPECT_EQ(Texts()[i].left, rows[i].left);
    EXPECT_EQ(Texts()[i].top, rows[i].top);
    EXPECT_EQ(Texts()[i].right, 750);
    EXPECT_EQ(Texts()[i].bottom, rows[i].bottom);
    EXPECT_EQ(Texts()[i].fontHeight, 50);
    EXPECT_EQ(Texts()[i].argb, 0xFFFFFFFFu);
  }
  EXPECT_EQ(fake::Get().presents, 1);
}

TEST_F(MenuTest, OptionsPageMarksLevelSpeedRowAndSound) {
  game.menuPage = 1;
  game.menuItem = 2;
  game.jar.level = 12;
  game.jar.speed = 3;
  game.soundOption = 0;
  DrawMenu();
  ASSERT_EQ(SpritePaths(), (std::vector<std::string>{"textures/ngback.txe", "textures/cursor.txe",
                                                     "textures/cursor.txe", "textures/sel1.txe",
                                                     "textures/sel2.txe"}));
  const fake::SpriteCall& level = Sprites()[1];
  EXPECT_EQ(level.right, 32);
  EXPECT_FLOAT_EQ(level.scale.x, 0.5f);
  // The marker moves 15.9 for each level above the first: level 12 stands at 206 + 15.9 * 11 =
  // 380.9.
  EXPECT_FLOAT_EQ(level.translation.x, 206.0f + 15.9f * 11);
  EXPECT_FLOAT_EQ(level.translation.y, 225.0f);
  EXPECT_FLOAT_EQ(Sprites()[2].translation.x, 432.0f);
  EXPECT_FLOAT_EQ(Sprites()[2].translation.y, 400.0f);
  const fake::SpriteCall& row = Sprites()[3];
  EXPECT_EQ(row.right, 256);
  EXPECT_FLOAT_EQ(row.scale.x, 1.255f);
  EXPECT_FLOAT_EQ(row.translation.x, 149.0f);
  EXPECT_FLOAT_EQ(row.translation.y, 324.0f);
  const fake::SpriteCall& sound = Sprites()[4];
  EXPECT_EQ(sound.right, 128);
  EXPECT_FLOAT_EQ(sound.scale.x, 1.2f);
  // Sound off puts the marker at 159; the second drawing below, with sound on, expects 299.
  EXPECT_FLOAT_EQ(sound.translation.x, 159.0f);
  EXPECT_FLOAT_EQ(sound.translation.y, 470.0f);

  ASSERT_EQ(Texts().size(), 9u);
  EXPECT_EQ(Texts()[0].text, "string7");
  EXPECT_EQ(Texts()[0].fontHeight, 40);
  EXPECT_EQ(Texts()[1].fontHeight, 35);
  EXPECT_EQ(Texts()[6].text, "string13");
  EXPECT_EQ(Texts()[6].argb, 0xFFFFFF37u);
  EXPECT_EQ(Texts()[7].text, "12");
  EXPECT_EQ(Texts()[7].left, 500);  // two digits stand further left
  EXPECT_EQ(Texts()[7].top, 179);
  EXPECT_EQ(Texts()[8].text, "3");
  EXPECT_EQ(Texts()[8].left, 510);
  EXPECT_EQ(Texts()[8].top, 357);

  // Records pile up from one drawing to the next; without this, the indices below would still read
  // the first one.
  fake::ClearRecords();
  game.jar.level = 9;
  game.soundOption = 1;
  DrawMenu();
  EXPECT_FLOAT_EQ(Sprites()[4].translation.x, 299.0f);
  EXPECT_EQ(Texts()[7].left, 510);
}

TEST_F(MenuTest, InformationPageShowsNameAndVersionThenTheTextTablesLines) {
  std::snprintf(game.text.information, InformationBytes, "Line up four.\nMade by us.");
  game.menuPage = 2;
  DrawMenu();
  EXPECT_EQ(SpritePaths(), std::vector<std::string>{"textures/menuback.txe"});
  // Name, version and the table's lines are joined into one text, so only the hint at the foot is
  // a second one.
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0].text, "Tarvanel\nVersion 1.3;   15.12.2026\nLine up four.\nMade by us.");
  EXPECT_EQ(Texts()[0].left, 250);
  EXPECT_EQ(Texts()[0].top, 300);
  EXPECT_EQ(Texts()[0].right, 750);
  EXPECT_EQ(Texts()[0].bottom, 600);
  EXPECT_EQ(Texts()[0].fontHeight, 35);
  EXPECT_EQ(Texts()[1].text, "string15");
  EXPECT_EQ(Texts()[1].top, 550);
  EXPECT_EQ(Texts()[1].argb, 0xFFFFFF37u);
}

// The Options page's language row reads the words again at once: the game's own
// table of the language chosen, without a restart, and the choice is kept.
TEST_F(MenuTest, ChangingTheLanguageShowsItsWordsAtOnce) {
  // The paths are relative, so the tables land in the fixture's scratch working folder.
  std::filesystem::create_directories("lang/en");
  std::filesystem::create_directories("lang/de");
  WriteFile("lang/en/local.ini", "[main]\nstring1=Start a game\nmore_title=More\n");
  WriteFile("lang/de/local.ini", "[main]\nstring1=Neues Spiel\nmore_title=Mehr\n");
  // A locale with no table here: the automatic choice then falls back to the English words, as the
  // third step expects.
  fake::Get().systemLocales = {"fr_FR.UTF-8"};
  game.menuPage = OptionsPage;
  game.moreItem = 0;  // the language row
  // Replaces the fixture's made-up "string1" with the table's words before the first key.
  ReadTextTable();
  ASSERT_STREQ(game.text.entry[1], "Start a game");

  // Right goes from automatic to English, to German and round to automatic; Left from there wraps
  // back to German. The saved name of German is "deutsch".
  const struct {
    int key;
    int32_t language;
    const char* string1;
    const char* moreTitle;
    const char* kept;
  } steps[] = {
      {KeyRight, LanguageEnglish, "Start a game", "More", "language = english"},
      {KeyRight, LanguageGerman, "Neues Spiel", "Mehr", "language = deutsch"},
      {KeyRight, LanguageAutomatic, "Start a game", "More", "language = automatic"},
      {KeyLeft, LanguageGerman, "Neues Spiel", "Mehr", "language = deutsch"},
  };
  for (const auto& step : steps) {
    Frame(MorePagesHandler, {step.key});
    Frame(MorePagesHandler, {});  // released: the gate opens
    EXPECT_EQ(game.options.language, step.language);
    // Numbered entries and named words are both checked, so a change that reloads only one of the
    // two fails.
    EXPECT_STREQ(game.text.entry[1], step.string1);
    EXPECT_STREQ(game.text.word[WordMoreTitle], step.moreTitle);
    // The file is read anew after every step, so the choice must be written at once and not only
    // on leaving the page.
    EXPECT_NE(FileText("options.cfg").find(step.kept), std::string::npos) << step.kept;
  }
}
