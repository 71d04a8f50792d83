// SPDX-License-Identifier: MIT
// The Keys page on the platform's test double: a new key taken for an action,
// Escape cancelling, a key in use refused, the shipped layout brought back.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "menus/menus.h"
#include "tests/menus/menu_fixture.h"

namespace {

constexpr int LetterA = 0x1E;
constexpr int LetterP = 0x19;

class KeysPageTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    game.menuPage = KeysPage;
    game.moreItem = ActionLeft;
    for (int word = 0; word < WordCount; ++word)
      std::snprintf(game.text.word[word], TextEntryBytes, "word%d", word);
  }

  // One frame with these keys held, then one with none.
  static void Press(std::initializer_list<int> keys) {
    Frame(KeysPageHandler, keys);
    Frame(KeysPageHandler, {});
  }
  // Return on the highlighted row, let go: the page waits for the new key.
  static void BeginTaking() {
    Press({KeyReturn});
    Frame(KeysPageHandler, {});
    ASSERT_NE(game.takingKey, 0);
  }
  // Whether the page, drawn now, shows this word.
  static bool Shows(Word word) {
    fake::ClearRecords();
    DrawMenu();
    for (const fake::TextCall& text : Texts()) {
      if (text.text == game.text.word[word])
        return true;
    }
    return false;
  }
};

TEST_F(KeysPageTest, TheNextKeyPressedBecomesTheActionsAndIsWrittenAtOnce) {
  BeginTaking();
  EXPECT_TRUE(Shows(WordPressKey));
  Press({KeyF});  // the frame counter's key cannot be taken: still waiting
  EXPECT_NE(game.takingKey, 0);
  Press({LetterA});
  EXPECT_EQ(game.takingKey, 0);
  EXPECT_EQ(game.options.keys.keyboard[ActionLeft], LetterA);
  EXPECT_NE(FileText("options.cfg").find("key.left = A\n"), std::string::npos);
  // The new key, let go, leaves the page's own keys as they were.
  Press({KeyDown});
  EXPECT_EQ(game.moreItem, ActionRight);
}

TEST_F(KeysPageTest, ThePadsColumnTakesAPadButtonOnly) {
  Press({KeyRight});
  EXPECT_EQ(game.keysColumn, 1);
  BeginTaking();
  Press({LetterA});  // a key of the keyboard is passed over
  EXPECT_NE(game.takingKey, 0);
  Press({KeyPadLeftShoulder});
  EXPECT_EQ(game.takingKey, 0);
  EXPECT_EQ(game.options.keys.pad[ActionLeft], PadBit(KeyPadLeftShoulder));
  EXPECT_EQ(game.options.keys.keyboard[ActionLeft], KeyLeft);
}

TEST_F(KeysPageTest, EscapeCancelsAndTheNextEscapeLeavesThePage) {
  BeginTaking();
  Frame(KeysPageHandler, {KeyEscape});
  EXPECT_EQ(game.takingKey, 0);
  Frame(KeysPageHandler, {KeyEscape});  // still held: the page stays
  EXPECT_EQ(game.menuPage, KeysPage);
  EXPECT_EQ(game.options.keys, KeyBindings{});
  EXPECT_FALSE(FileExists("options.cfg"));
  Frame(KeysPageHandler, {});
  Press({KeyEscape});
  EXPECT_EQ(game.menuPage, OptionsPage);
}

TEST_F(KeysPageTest, AKeyInUseIsRefusedWithAWordAndAnotherCanBeTaken) {
  BeginTaking();
  Press({KeySpace});  // turning's
  EXPECT_EQ(game.options.keys.keyboard[ActionLeft], KeyLeft);
  EXPECT_TRUE(game.keyRefused);
  EXPECT_TRUE(Shows(WordKeyInUse));
  EXPECT_NE(game.takingKey, 0);
  Press({LetterP});
  EXPECT_EQ(game.options.keys.keyboard[ActionLeft], LetterP);
  EXPECT_FALSE(Shows(WordKeyInUse));
}

TEST_F(KeysPageTest, ResetBringsTheShippedLayoutBack) {
  game.options.keys.keyboard[ActionLeft] = LetterA;
  game.options.keys.pad[ActionSave] = PadBit(KeyPadRightStick);
  Press({KeyUp});  // from the first row up to the last, "Reset to defaults"
  ASSERT_EQ(game.moreItem, ActionCount);
  Press({KeyReturn});
  EXPECT_EQ(game.options.keys, KeyBindings{});
  EXPECT_NE(FileText("options.cfg").find("key.left = Left\n"), std::string::npos);
}

}  // namespace

namespace {

// Right past the pad's column walks on to a match's player one, then player
// two: their keys are taken as the single player's are, written under their
// own names, and a key the other match player has is refused.
TEST_F(KeysPageTest, AMatchsPlayersHaveTheirOwnColumns) {
  // The heading's line names the player whose keys the page shows.
  auto titleNames = [](Word word) {
    fake::ClearRecords();
    DrawMenu();
    for (const fake::TextCall& text : Texts()) {
      if (text.text == game.text.word[word] && text.top < 350)
        return true;
    }
    return false;
  };
  for (int column = 0; column < 3; ++column) Press({KeyRight});
  EXPECT_EQ(game.keysColumn, 3);  // player one's pad
  EXPECT_TRUE(titleNames(WordPlayerOne));
  Press({KeyLeft});  // player one's keyboard
  BeginTaking();
  Press({LetterP});
  EXPECT_EQ(game.options.matchKeys[0].keyboard[ActionLeft], LetterP);
  EXPECT_EQ(game.options.keys.keyboard[ActionLeft], KeyLeft) << "the single player's stay";
  EXPECT_NE(FileText("options.cfg").find("one.key.left = P\n"), std::string::npos);

  Press({KeyRight});
  Press({KeyRight});  // player two's keyboard
  EXPECT_EQ(game.keysColumn, 4);
  EXPECT_TRUE(titleNames(WordPlayerTwo));
  BeginTaking();
  Press({LetterP});  // player one's now
  EXPECT_TRUE(game.keyRefused);
  EXPECT_EQ(game.options.matchKeys[1].keyboard[ActionLeft], KeyLeft);

  // A match's player has six actions: Up from the first row is the reset row,
  // which brings player two's shipped keys back.
  Frame(KeysPageHandler, {KeyEscape});
  Frame(KeysPageHandler, {});
  Press({KeyUp});
  EXPECT_EQ(game.moreItem, MatchActions);
  game.options.matchKeys[1].keyboard[ActionDrop] = 0x2C;
  Press({KeyReturn});
  EXPECT_EQ(game.options.matchKeys[1], MatchKeys(1));
  EXPECT_EQ(game.options.matchKeys[0].keyboard[ActionLeft], LetterP);
}

}  // namespace
