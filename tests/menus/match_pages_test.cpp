// SPDX-License-Identifier: MIT
// The match from the menus: the More page's two rows, the set-up page, the
// pause both players share, and back to the menu at the match's end.
#include "gamescreen/gamescreen.h"
#include "match/match.h"
#include "menus/menus.h"
#include "tests/menus/menu_fixture.h"

namespace {

constexpr int LetterE = 0x12;     // player one's pause
constexpr int RightShift = 0x36;  // player two's

class MatchPagesTest : public MenuTest {
 protected:
  // One frame of the menus' handler for the page, or the match's.
  static void Press(std::initializer_list<int> keys) {
    Frame(game.scene == SceneMatch ? MatchSceneHandler : MorePagesHandler, keys);
    Frame(game.scene == SceneMatch ? MatchSceneHandler : MorePagesHandler, {});
  }
  static void OpenFromMore(int downs) {
    game.menuPage = MorePage;
    game.moreItem = 0;
    for (int i = 0; i < downs; ++i) Press({KeyDown});
    Press({KeyReturn});
  }
};

TEST_F(MatchPagesTest, EachSidesLevelAndSpeedThenTheMatch) {
  OpenFromMore(1);
  ASSERT_EQ(game.menuPage, MatchSetupPage);
  EXPECT_FALSE(game.match.sides[1].computer);
  // From the start row up: player two's speed, then their level.
  Press({KeyUp});
  Press({KeyRight});
  Press({KeyRight});
  Press({KeyUp});
  for (int i = 0; i < 20; ++i) Press({KeyRight});  // stops at 15
  Press({KeyUp});
  Press({KeyUp});
  Press({KeyRight});  // player one's level
  EXPECT_EQ(game.match.sides[0].level, 2);
  EXPECT_EQ(game.match.sides[1].level, 15);
  EXPECT_EQ(game.match.sides[1].speed, 3);
  // The strength row is the computer's alone: Down from player two's speed
  // goes on to the start row, the sixth.
  for (int i = 0; i < 4; ++i) Press({KeyDown});
  EXPECT_EQ(game.moreItem, 5);
  Press({KeyReturn});
  ASSERT_EQ(game.scene, SceneMatch);
  EXPECT_EQ(game.match.sides[0].jar.germsLeft, 8);
  EXPECT_EQ(game.match.sides[1].jar.germsLeft, 60);
  EXPECT_EQ(game.match.sides[1].jar.speed, 3);
}

TEST_F(MatchPagesTest, AgainstTheComputerItsStrengthIsChosenToo) {
  OpenFromMore(2);
  ASSERT_EQ(game.menuPage, MatchSetupPage);
  EXPECT_TRUE(game.match.sides[1].computer);
  Press({KeyUp});  // the strength row
  Press({KeyRight});
  EXPECT_EQ(game.match.sides[1].strength, 2);
  fake::ClearRecords();
  DrawMenu();
  bool hardShown = false;
  for (const fake::TextCall& text : Texts())
    hardShown = hardShown || text.text.find(game.text.word[WordHard]) != std::string::npos;
  EXPECT_TRUE(hardShown);
  Press({KeyEscape});
  EXPECT_EQ(game.menuPage, MorePage);
  EXPECT_EQ(game.moreItem, 2) << "back on the row that led there";
}

// Either player's pause key (or Escape) pauses both jars; Escape (or either pause key)
// goes on; the pause's second row leaves for the More page.
TEST_F(MatchPagesTest, EitherPlayersPausePausesBoth) {
  OpenFromMore(1);
  Press({KeyReturn});
  ASSERT_EQ(game.scene, SceneMatch);
  for (int key : {LetterE, RightShift, static_cast<int>(KeyEscape)}) {
    SCOPED_TRACE(key);
    Press({});
    const int64_t frames = game.match.frames;
    Press({key});
    ASSERT_TRUE(game.paused);
    const int32_t y[2] = {game.match.sides[0].jar.capsule.y, game.match.sides[1].jar.capsule.y};
    for (int i = 0; i < 30; ++i) Press({});
    EXPECT_EQ(game.match.sides[0].jar.capsule.y, y[0]);
    EXPECT_EQ(game.match.sides[1].jar.capsule.y, y[1]);
    EXPECT_LE(game.match.frames, frames + 2);
    Press({KeyEscape});
    EXPECT_FALSE(game.paused);
  }
  Press({LetterE});
  Press({KeyDown});
  Press({KeyReturn});
  EXPECT_EQ(game.scene, SceneMenu);
  EXPECT_EQ(game.menuPage, MorePage);
}

// A pause key held as long as a tap takes (more than one frame) pauses the
// match and keeps it paused; pressed again once let go, it goes on. Each
// player's own key at one keyboard, and Escape against the computer.
TEST_F(MatchPagesTest, APauseKeyHeldForSomeFramesKeepsTheMatchPaused) {
  const struct {
    int downs;  // the More page's row: 1 two players, 2 against the computer
    int key;
  } cases[] = {{1, LetterE}, {1, RightShift}, {2, static_cast<int>(KeyEscape)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    game.scene = SceneMenu;
    game.paused = false;
    OpenFromMore(c.downs);
    Press({KeyReturn});
    ASSERT_EQ(game.scene, SceneMatch);
    game.framesPerSecond = 60.0f;  // a held key acts again after 45 frames
    for (int i = 0; i < 5; ++i) Frame(MatchSceneHandler, {c.key});
    EXPECT_TRUE(game.paused);
    Frame(MatchSceneHandler, {});
    EXPECT_TRUE(game.paused);
    for (int i = 0; i < 5; ++i) Frame(MatchSceneHandler, {c.key});
    EXPECT_FALSE(game.paused);
    Frame(MatchSceneHandler, {});
    EXPECT_FALSE(game.paused);
  }
}

TEST_F(MatchPagesTest, ReturnAtTheMatchsEndGoesBackToTheMenu) {
  OpenFromMore(1);
  Press({KeyReturn});
  game.match.sides[0].roundsWon = 2;
  game.match.sides[0].jar.germsLeft = 0;
  Press({});
  ASSERT_EQ(game.match.stage, MatchOverStage);
  EXPECT_EQ(game.match.winner, 1);
  fake::ClearRecords();
  DrawMatchScreen();
  bool told = false;
  for (const fake::TextCall& text : Texts())
    told = told || text.text.find(game.text.word[WordWinsMatch]) != std::string::npos;
  EXPECT_TRUE(told) << "the match's end is shown";
  Press({KeyReturn});
  EXPECT_EQ(game.scene, SceneMenu);
}

}  // namespace
