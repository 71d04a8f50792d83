// SPDX-License-Identifier: MIT
// The player's bindings turn the machine's keys and pad buttons into the
// game's own keys, read through the platform's test double.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "input/input.h"
#include "platform/fake/fake_platform.h"
#include "state/game_state.h"

namespace {

// The code of an action's touch control.
constexpr int Touch(int32_t action) {
  return KeyTouchFirst + action;
}

class Bindings : public testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    game = GameState{};
    ASSERT_TRUE(SetUpKeyboard());
    PollKeyboard();  // the first poll acquires the keyboard
    NextFrame({});   // and the next reads it
  }
  void TearDown() override { ReleaseKeyboard(); }

  // The game's keys in the next frame, with exactly these held on the machine.
  static std::set<int> NextFrame(std::initializer_list<int> held) {
    ++game.frame;
    fake::PressKeys(held);
    platform::BeginFrameInput();
    PollKeyboard();
    std::set<int> keys;
    for (int code = 0; code < 256; ++code) {
      if (IsKeyDown(code))
        keys.insert(code);
    }
    return keys;
  }
};

TEST_F(Bindings, TheShippedLayoutGivesTheGamesOwnKeys) {
  struct Case {
    int held;
    std::set<int> keys;
  };
  const Case cases[] = {
      // The keyboard: its keys are the game's own, F too; other keys are none.
      {KeyLeft, {KeyLeft}},
      {KeyRight, {KeyRight}},
      {KeySpace, {KeySpace}},
      {KeyUp, {KeyUp}},
      {KeyDown, {KeyDown}},
      {KeyEscape, {KeyEscape}},
      {KeyF5, {KeyF5}},
      {KeyReturn, {KeyReturn}},
      {KeyTab, {KeyTab}},
      {KeyF, {KeyF}},
      {0x1E /* A */, {}},
      {0x9C /* keypad Enter */, {}},
      // The pad: the D-pad the arrows, A turns (and chooses, below), X turns
      // back, B and Start pause, Back saves, Y is More; the rest is no key.
      {KeyPadUp, {KeyUp}},
      {KeyPadDown, {KeyDown}},
      {KeyPadLeft, {KeyLeft}},
      {KeyPadRight, {KeyRight}},
      {KeyPadX, {KeyUp}},
      {KeyPadB, {KeyEscape}},
      {KeyPadStart, {KeyEscape}},
      {KeyPadBack, {KeyF5}},
      {KeyPadY, {KeyTab}},
      {KeyPadLeftShoulder, {}},
      {KeyPadLeftTrigger, {}},
      {KeyPadRightStick, {}},
      // The touch controls hold their actions' keys.
      {Touch(ActionLeft), {KeyLeft}},
      {Touch(ActionChoose), {KeyReturn}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    EXPECT_EQ(NextFrame({c.held}), c.keys);
    EXPECT_EQ(NextFrame({c.held}), c.keys);  // held, not only pressed
    EXPECT_EQ(NextFrame({}), std::set<int>{});
  }
}

TEST_F(Bindings, ARemappedActionAnswersToItsNewKeyAndNoLongerToTheOld) {
  game.options.keys.keyboard[ActionLeft] = 0x1E;  // A
  game.options.keys.keyboard[ActionChoose] = KeyLeft;
  game.options.keys.pad[ActionSave] = PadBit(KeyPadLeftShoulder);
  EXPECT_EQ(NextFrame({0x1E}), std::set<int>{KeyLeft});
  EXPECT_EQ(NextFrame({KeyLeft}), std::set<int>{KeyReturn});
  EXPECT_EQ(NextFrame({KeyReturn}), std::set<int>{});
  EXPECT_EQ(NextFrame({KeyPadLeftShoulder}), std::set<int>{KeyF5});
  EXPECT_EQ(NextFrame({KeyPadBack}), std::set<int>{});
  // The touch controls do what they show whatever the keys are.
  EXPECT_EQ(NextFrame({Touch(ActionLeft)}), std::set<int>{KeyLeft});
  // Two keys held give both their actions.
  EXPECT_EQ(NextFrame({0x1E, KeySpace}), (std::set<int>{KeyLeft, KeySpace}));
}

// A pad button chooses only in the first frame of its press, so that a held A
// never passes a prompt when the key gate reopens; it turns as long as it is held.
TEST_F(Bindings, APadButtonChoosesOnlyInTheFirstFrameOfItsPress) {
  EXPECT_EQ(NextFrame({KeyPadA}), (std::set<int>{KeySpace, KeyReturn}));
  EXPECT_EQ(NextFrame({KeyPadA}), std::set<int>{KeySpace});
  EXPECT_EQ(NextFrame({KeyPadA}), std::set<int>{KeySpace});
  EXPECT_EQ(NextFrame({}), std::set<int>{});
  // A tap shorter than a frame counts as held in the next one, and chooses there.
  fake::TapKey(KeyPadA);
  EXPECT_EQ(NextFrame({}), (std::set<int>{KeySpace, KeyReturn}));
  EXPECT_EQ(NextFrame({}), std::set<int>{});
  // Two polls in one frame see the same press.
  EXPECT_EQ(NextFrame({KeyPadA}), (std::set<int>{KeySpace, KeyReturn}));
  PollKeyboard();
  EXPECT_TRUE(IsKeyDown(KeyReturn));
  // The keyboard's Return is a key held like any other.
  EXPECT_EQ(NextFrame({KeyReturn}), std::set<int>{KeyReturn});
  EXPECT_EQ(NextFrame({KeyReturn}), std::set<int>{KeyReturn});
}

TEST_F(Bindings, AButtonHeldThroughFramesThatReadNoKeysDoesNotChoose) {
  EXPECT_EQ(NextFrame({KeyPadA}), (std::set<int>{KeySpace, KeyReturn}));
  // Frames without a poll (the title) or with a failed one (the focus away)
  // leave the button's past unknown: it chooses again only once let go.
  game.frame += 5;
  EXPECT_EQ(NextFrame({KeyPadA}), std::set<int>{KeySpace});
  fake::Get().focused = false;
  EXPECT_EQ(NextFrame({KeyPadA}), std::set<int>{});
  fake::Get().focused = true;
  EXPECT_EQ(NextFrame({KeyPadA}), std::set<int>{});  // the poll that takes the keyboard back
  EXPECT_EQ(NextFrame({KeyPadA}), std::set<int>{KeySpace});
  EXPECT_EQ(NextFrame({}), std::set<int>{});
  EXPECT_EQ(NextFrame({KeyPadA}), (std::set<int>{KeySpace, KeyReturn}));
}

TEST_F(Bindings, AKeyOrButtonIsInUseWhenAnotherActionHasIt) {
  const KeyBindings keys;
  struct Case {
    int32_t action;
    int code;
    int32_t holder;
  };
  const Case cases[] = {
      {ActionLeft, KeySpace, ActionTurn},
      {ActionLeft, KeyLeft, -1},
      {ActionLeft, 0x1E, -1},
      {ActionSave, KeyPadB, ActionPause},
      {ActionSave, KeyPadBack, -1},
      {ActionSave, KeyPadLeftShoulder, -1},
      {ActionDrop, KeyPadX, ActionTurnBack},
      // A pad's turning button also chooses, as A does.
      {ActionChoose, KeyPadA, -1},
      {ActionTurn, KeyPadA, -1},
      {ActionMore, KeyPadA, ActionTurn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " " << c.code);
    EXPECT_EQ(ActionHolding(keys, c.action, c.code), c.holder);
  }
}

}  // namespace

namespace {

// A match's two players at one keyboard, each with a pad of their own; outside
// a match either pad is the one player's.
TEST_F(Bindings, AMatchGivesEachPlayerTheirOwnKeysAndPad) {
  constexpr int SecondPad = KeySecondPadUp - KeyPadUp;
  struct Case {
    const char* name;
    std::initializer_list<int> held;
    std::set<int> one;
    std::set<int> two;
  };
  const Case cases[] = {
      {"player one's letters", {0x1E, 0x11, 0x1F}, {KeyLeft, KeySpace, KeyDown}, {}},
      {"player one pauses with E", {0x12}, {KeyEscape}, {}},
      {"player two's arrows and keys beside them",
       {KeyRight, 0x9D, KeyUp},
       {},
       {KeyRight, KeySpace, KeyUp}},
      {"player two pauses with Right Shift", {0x36}, {}, {KeyEscape}},
      {"both at once", {0x20, KeyLeft}, {KeyRight}, {KeyLeft}},
      {"the first pad is player one's", {KeyPadA, KeyPadLeft}, {KeySpace, KeyLeft}, {}},
      {"the second pad is player two's",
       {KeyPadB + SecondPad, KeyPadDown + SecondPad},
       {},
       {KeyEscape, KeyDown}},
      {"the single player's keys are no match player's", {KeySpace, KeyF5, KeyReturn}, {}, {}},
  };
  for (const Case& c : cases) {
    NextFrame(c.held);
    uint8_t actions[2][256];
    std::set<int> down[2];
    for (int side = 0; side < 2; ++side) {
      MapMatchKeys(game, game.options.matchKeys[static_cast<size_t>(side)], side, actions[side]);
      for (int code = 0; code < 256; ++code) {
        if (actions[side][code] != 0)
          down[side].insert(code);
      }
    }
    EXPECT_EQ(down[0], c.one) << c.name;
    EXPECT_EQ(down[1], c.two) << c.name;
  }
  EXPECT_EQ(NextFrame({KeyPadA + SecondPad}), (std::set<int>{KeySpace, KeyReturn}))
      << "outside a match, A on either pad turns and chooses";
}

}  // namespace
