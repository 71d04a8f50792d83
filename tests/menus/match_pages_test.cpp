// SPDX-License-Identifier: MIT
// The match from the menus: the More page's two rows, the set-up page, the
// pause both players share, and back to the menu at the match's end.
#include <cctype>
#include <string>
#include <vector>

#include "gamescreen/gamescreen.h"
#include "match/match.h"
#include "menus/menus.h"
#include "rules/rules.h"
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
  // Frames with no key until the round's countdown is over.
  static void PastTheCountdown() {
    for (int i = 0; i < 1000 && game.match.stage == MatchCountdown; ++i) Press({});
    ASSERT_EQ(game.match.stage, MatchPlaying);
  }
  // Whether a text of this frame holds the word (the fixture's words are
  // "word" and their number).
  static bool Shown(::Word word) { return Find(word, 0, 1 << 20) != nullptr; }
  // The first text holding the word whose left edge is in [from, to).
  static const fake::TextCall* Find(::Word word, int from, int to) {
    const std::string name = game.text.word[word];
    for (const fake::TextCall& text : Texts()) {
      // "word12" is not "word1": the word ends where no digit follows.
      const size_t at = text.text.find(name);
      if (at != std::string::npos &&
          (at + name.size() == text.text.size() || !std::isdigit(text.text[at + name.size()])) &&
          text.left >= from && text.left < to)
        return &text;
    }
    return nullptr;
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
  PastTheCountdown();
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
    PastTheCountdown();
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

// Each choice at the match's end: Rematch begins the same set-up again with
// a new seed (and its countdown), Change settings opens the set-up page, Menu
// the More page.
TEST_F(MatchPagesTest, TheMatchsEndOffersRematchChangeSettingsAndMenu) {
  const struct {
    int downs;  // from the first row, Rematch
    int32_t scene;
    int32_t page;
  } cases[] = {{0, SceneMatch, MorePage}, {1, SceneMenu, MatchSetupPage}, {2, SceneMenu, MorePage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.downs);
    game.scene = SceneMenu;
    OpenFromMore(2);
    game.match.sides[0].level = 4;
    game.match.sides[1].strength = 0;
    Press({KeyReturn});
    ASSERT_EQ(game.scene, SceneMatch);
    PastTheCountdown();
    game.match.sides[0].roundsWon = 2;
    game.match.sides[0].jar.germsLeft = 0;
    Press({});
    ASSERT_EQ(game.match.stage, MatchOverStage);
    EXPECT_EQ(game.match.winner, 1);
    fake::ClearRecords();
    DrawMatchScreen();
    EXPECT_TRUE(Shown(WordWinsMatch)) << "the match's end is shown";
    EXPECT_TRUE(Shown(WordRematch) && Shown(WordChangeSettings) && Shown(WordMenu));
    const uint32_t seed = game.match.seed;
    for (int i = 0; i < c.downs; ++i) Press({KeyDown});
    Press({KeyReturn});
    ASSERT_EQ(game.scene, c.scene);
    if (c.scene == SceneMatch) {
      EXPECT_NE(game.match.seed, seed) << "a rematch has a seed of its own";
      EXPECT_EQ(game.match.stage, MatchCountdown);
      EXPECT_EQ(game.match.sides[0].roundsWon, 0);
      EXPECT_EQ(game.match.sides[0].jar.score, 0);
      EXPECT_EQ(game.match.sides[0].jar.level, 4) << "the same set-up";
      EXPECT_TRUE(game.match.sides[1].computer);
      EXPECT_EQ(game.match.sides[1].strength, 0);
    } else {
      EXPECT_EQ(game.menuPage, c.page);
    }
  }
}

// Before every round, its number and a count of three; nothing falls and no
// key reaches a jar until it ends. The first round's and the next's alike.
TEST_F(MatchPagesTest, EveryRoundBeginsWithACountdownInWhichNothingFalls) {
  OpenFromMore(1);
  Press({KeyReturn});
  ASSERT_EQ(game.scene, SceneMatch);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(game.match.stage, MatchCountdown);
    const Jar before = game.match.sides[0].jar;
    const int64_t framesBefore = game.match.frames;
    // Player one's pause key pauses the countdown too, and it waits.
    Press({LetterE});
    ASSERT_TRUE(game.paused);
    const int32_t counted = game.match.stageFrames;
    for (int i = 0; i < 200; ++i) Press({});
    EXPECT_EQ(game.match.stageFrames, counted);
    Press({LetterE});
    ASSERT_FALSE(game.paused);
    std::vector<int32_t> numbers;
    for (int frame = 0; game.match.stage == MatchCountdown && frame < 1000; ++frame) {
      fake::ClearRecords();
      DrawMatchScreen();
      EXPECT_TRUE(Shown(WordRoundNumber));
      const int32_t number = CountdownNumber(game.match);
      if (numbers.empty() || numbers.back() != number)
        numbers.push_back(number);
      // Keys of both players held through it: moves, turns and drops.
      Frame(MatchSceneHandler, {KeyLeft, KeyDown, KeyUp, 0x1E /* A */, 0x1F /* S */});
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(game.match.sides[0].jar.capsule.y, before.capsule.y) << "no capsule fell";
    EXPECT_EQ(game.match.sides[0].jar.capsule.column, before.capsule.column);
    EXPECT_EQ(game.match.frames, framesBefore) << "no frame of play ran";
    ASSERT_EQ(game.match.stage, MatchPlaying);
    Frame(MatchSceneHandler, {});
    EXPECT_EQ(game.match.frames, framesBefore + 1);
    // The round ends (the left clears); Return goes on to the next.
    game.match.sides[0].jar.germsLeft = 0;
    Press({});
    ASSERT_EQ(game.match.stage, MatchRoundOver);
    Press({KeyReturn});
  }
}

// WIN on the jar that took the round, LOSE on the other; a shared round is
// won by both.
TEST_F(MatchPagesTest, ARoundsEndShowsWinAndLoseOnTheJars) {
  const struct {
    bool leftClears, rightClears;
    ::Word left, right;
  } cases[] = {{true, false, WordWinMark, WordLoseMark},
               {false, true, WordLoseMark, WordWinMark},
               {true, true, WordWinMark, WordWinMark}};
  for (const auto& c : cases) {
    game.scene = SceneMenu;
    OpenFromMore(1);
    Press({KeyReturn});
    PastTheCountdown();
    game.match.sides[0].jar.germsLeft = c.leftClears ? 0 : 5;
    game.match.sides[1].jar.germsLeft = c.rightClears ? 0 : 5;
    Press({});
    ASSERT_EQ(game.match.stage, MatchRoundOver);
    fake::ClearRecords();
    DrawMatchScreen();
    // Each mark within its own jar's half of the screen.
    const fake::TextCall* left = Find(c.left, 0, 400);
    const fake::TextCall* right = Find(c.right, 400, 800);
    EXPECT_NE(left, nullptr);
    EXPECT_NE(right, nullptr);
  }
}

// The halves waiting for a jar show above it with their count; the side that
// sent them is told how many went.
TEST_F(MatchPagesTest, TheAttackTrayShowsTheWaitingHalvesAndTheirCount) {
  OpenFromMore(1);
  Press({KeyReturn});
  PastTheCountdown();
  ChainRuns chain;
  chain.runs = 3;
  chain.colours[0] = Blue;
  chain.colours[1] = Red;
  chain.colours[2] = Yellow;
  SendAttack(chain, &game.match.sides[1].waiting);
  game.match.sides[0].lastSent = 3;
  game.match.sides[0].sentFrames = 0;
  std::snprintf(game.text.word[WordHalvesComing], TextEntryBytes, "{count} coming");
  std::snprintf(game.text.word[WordHalvesSent], TextEntryBytes, "{count} sent");
  const auto at = [](const std::string& words) -> const fake::TextCall* {
    for (const fake::TextCall& text : Texts()) {
      if (text.text == words)
        return &text;
    }
    return nullptr;
  };
  fake::ClearRecords();
  DrawMatchScreen();
  const fake::TextCall* coming = at("3 coming");
  ASSERT_NE(coming, nullptr) << "the count of the halves coming";
  EXPECT_GE(coming->left, 400) << "over the right jar";
  const fake::TextCall* sent = at("3 sent");
  ASSERT_NE(sent, nullptr) << "the sender's note";
  EXPECT_LT(sent->left, 400) << "over the left jar";
  // The three halves: single halves of the atlas, in the right jar's band.
  int halves = 0;
  for (const fake::SpriteCall& sprite : Sprites()) {
    halves += sprite.path.find("pilules") != std::string::npos && sprite.translation.x > 400 &&
              sprite.translation.y >= 88 && sprite.translation.y < 120;
  }
  EXPECT_EQ(halves, 3);
  // Once the halves have dropped, the count is gone.
  game.match.sides[1].waiting = WaitingHalves{};
  fake::ClearRecords();
  DrawMatchScreen();
  EXPECT_EQ(at("3 coming"), nullptr);
}

}  // namespace
