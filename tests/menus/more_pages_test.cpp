// SPDX-License-Identifier: MIT
#include "menu_fixture.h"
#include "menus/menus.h"
#include "persistence/persistence.h"

namespace {

// Walks the pages reached from the main page by Tab, pressing keys through MorePagesHandler and
// checking where they lead, what options.cfg then holds and what DrawMenu shows. Press adds an
// empty frame after each key, because the gate would otherwise swallow the next one.
class MorePagesTest : public MenuTest {
 protected:
  // A press and its release, so the next press acts.
  static void Press(int key) {
    Frame(MorePagesHandler, {key});
    Frame(MorePagesHandler, {});
  }
};

TEST_F(MorePagesTest, TabLeadsFromTheMainPageToTheOptionsAndEscapeBackToTheSameRow) {
  game.menuItem = 3;
  Frame(MainPageHandler, {KeyTab});
  EXPECT_EQ(game.menuPage, MorePage);
  EXPECT_EQ(game.menuItem, 3);
  // Opens the gate that Tab set, or the Return below would be held back.
  Frame(MainPageHandler, {});
  Press(KeyReturn);
  EXPECT_EQ(game.menuPage, OptionsPage);
  Press(KeyEscape);
  EXPECT_EQ(game.menuPage, MorePage);
  Press(KeyEscape);
  EXPECT_EQ(game.menuPage, MainPage);
  EXPECT_EQ(game.menuItem, 3);
  // Tab, Return and two Escapes, one click each.
  EXPECT_EQ(Clicks(), 4);
}

TEST_F(MorePagesTest, OptionsChangeWithinTheirRangeAndAreKeptAtOnce) {
  game.menuPage = OptionsPage;
  struct Step {
    int row;  // Down presses from the top
    int key;
    int presses;
    const char* kept;  // a line options.cfg holds afterwards
  };
  const Step steps[] = {
      {2, KeyLeft, 8, "music = 0\n"},      // from 6 down, stopping at 0
      {3, KeyRight, 3, "effects = 10\n"},  // already the loudest
      {3, KeyLeft, 4, "effects = 6\n"},    //
      {4, KeyRight, 5, "pace = 25\n"},     // 75, 50, 25, then it stays
      {4, KeyLeft, 1, "pace = 50\n"},      //
      {5, KeyRight, 1, "motion = reduced\n"},
      {6, KeyLeft, 3, "music.track = off\n"},    // from track 1, stopping at off
      {6, KeyRight, 6, "music.track = each\n"},  // 1, 2, 3, each in turn, then it stays
      {0, KeyRight, 2, "language = deutsch\n"},
      {0, KeyRight, 1, "language = automatic\n"},  // round again
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.kept);
    game.moreItem = 0;
    for (int i = 0; i < step.row; ++i) Press(KeyDown);
    for (int i = 0; i < step.presses; ++i) Press(step.key);
    EXPECT_NE(FileText("options.cfg").find(step.kept), std::string::npos)
        << FileText("options.cfg");
  }
  EXPECT_EQ(fake::Get().effectsVolume, 6);
  EXPECT_EQ(game.options.pace, 50);
  EXPECT_TRUE(game.options.reducedMotion);
  EXPECT_EQ(game.menuPage, OptionsPage);
}

TEST_F(MorePagesTest, TheOptionsPageShowsEachOptionWithItsValue) {
  game.menuPage = OptionsPage;
  game.options.pace = 75;
  game.moreItem = 4;
  DrawMenu();
  bool paceShown = false;
  for (const fake::TextCall& text : Texts()) {
    if (text.text.find("75 %") != std::string::npos) {
      paceShown = true;
      EXPECT_EQ(text.argb, 0xFFFFFF37u);  // the highlighted row
    }
  }
  EXPECT_TRUE(paceShown);
}

}  // namespace
