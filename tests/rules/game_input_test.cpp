// SPDX-License-Identifier: MIT
// The key handler of the running game: its key table, the gate and the pause.
#include <unistd.h>

#include <filesystem>

#include "input/input.h"
#include "tests/rules/rules_fixture.h"
#include "tests/temp_folder.h"

namespace {

class GameKeys : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    PlaceCapsule(true, 3, 2, Blue, Red);
    fake::ClearRecords();
  }
  void Press(std::initializer_list<int> keys) {
    fake::PressKeys(keys);
    GameInput();
  }
};

TEST_F(GameKeys, LeftMovesOnceAndAgainOnlyWhenTheGateOpens) {
  game.gateFrames = 17;
  Press({KeyLeft});
  EXPECT_EQ(game.jar.capsule.column, 2);
  EXPECT_TRUE(game.keyGate);
  EXPECT_EQ(game.gateFrames, 0u);
  EXPECT_EQ(Requests("sounds/move.wav"), 1);
  Press({KeyLeft});  // still held, gate closed
  EXPECT_EQ(game.jar.capsule.column, 2);
  game.keyGate = false;  // the main loop's tick
  Press({KeyLeft});
  EXPECT_EQ(game.jar.capsule.column, 1);
  Press({});  // let go: the gate opens at the end of the handler
  EXPECT_FALSE(game.keyGate);
  Press({KeyLeft});
  EXPECT_EQ(game.jar.capsule.column, 0);
  EXPECT_EQ(Requests("sounds/move.wav"), 3);
}

TEST_F(GameKeys, MovesRecomputeTheLandingRow) {
  PutBottom({".. .. .. .. .. .. b* ..", ".. .. r* .. .. .. .. .."});
  Press({KeyLeft});
  EXPECT_EQ(game.jar.landingRow, 12);
  game.keyGate = false;
  PlaceCapsule(true, 4, 2, Blue, Red);
  Press({KeyRight});
  EXPECT_EQ(game.jar.capsule.column, 5);
  EXPECT_EQ(game.jar.landingRow, 11);
}

TEST_F(GameKeys, ABlockedMoveLeavesTheGateToTheKeysAfterIt) {
  PlaceCapsule(true, 6, 2, Blue, Red);
  Press({KeyRight, KeySpace});
  EXPECT_FALSE(game.jar.capsule.horizontal);  // Space turned it in the same frame
  EXPECT_EQ(game.jar.capsule.column, 6);
  PlaceCapsule(true, 0, 2, Blue, Red);
  game.keyGate = false;
  Press({KeyLeft, KeyUp});
  EXPECT_FALSE(game.jar.capsule.horizontal);
  EXPECT_EQ(game.jar.capsule.upperColour, Red);  // anticlockwise
  EXPECT_EQ(Requests("sounds/move.wav"), 2);     // the turns only
}

struct OrderCase {
  const char* name;
  std::initializer_list<int> keys;
  bool paused;
  int column;
  bool horizontal;
  bool frameRateShown;
  int saves;
};

// Held together, the first gated key in the table's order acts and the rest wait.
const OrderCase OrderCases[] = {
    {"Escape before Left", {KeyEscape, KeyLeft}, true, 3, true, false, 0},
    {"Left before F5", {KeyLeft, KeyF5}, false, 2, true, false, 0},
    {"F5 before F", {KeyF5, KeyF}, false, 3, true, false, 1},
    {"F before Right", {KeyF, KeyRight}, false, 3, true, true, 0},
    {"Right before Space", {KeyRight, KeySpace}, false, 4, true, false, 0},
    {"Space before Up", {KeySpace, KeyUp}, false, 3, false, false, 0},
};

class KeyOrder : public GameKeys, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(KeyOrder, FirstGatedKeyActs) {
  const OrderCase& order = GetParam();
  // F5 writes the saved game into the working folder: use a scratch one.
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("tarvanel_rules_keys_" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  Press(order.keys);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(game.paused, order.paused) << order.name;
  EXPECT_EQ(game.jar.capsule.column, order.column) << order.name;
  EXPECT_EQ(game.jar.capsule.horizontal, order.horizontal) << order.name;
  EXPECT_EQ(game.frameRateShown, order.frameRateShown) << order.name;
  EXPECT_EQ(Requests("sounds/save.wav"), order.saves) << order.name;
  EXPECT_TRUE(game.keyGate) << order.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOrder, ::testing::ValuesIn(OrderCases));

TEST_F(GameKeys, EscapePausesWithTheMenuEffect) {
  game.menuItem = 2;
  Press({KeyEscape});
  EXPECT_TRUE(game.paused);
  EXPECT_EQ(game.menuItem, 0);
  EXPECT_EQ(Requests("sounds/menu.wav"), 1);
}

// F5 writes first and then tells how it went: the save effect for a game that
// was kept, the failure effect for one that could not be (here a folder stands
// where the file should go).
TEST_F(GameKeys, F5SavesTheGameAndSaysWhetherItWasKept) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    fake::ClearRecords();
    game.keyGate = false;
    TempFolder folder{"tarvanel-rules-save"};
    if (blocked)
      std::filesystem::create_directories("savegame.sav/in-the-way");
    testing::internal::CaptureStderr();
    Press({KeyF5});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::filesystem::is_regular_file("savegame.sav"), !blocked);
    EXPECT_EQ(Requests("sounds/save.wav"), blocked ? 0 : 1);
    EXPECT_EQ(Requests("sounds/fail.wav"), blocked ? 1 : 0);
    EXPECT_EQ(said.empty(), !blocked) << said;
  }
}

TEST_F(GameKeys, FTogglesTheFrameRate) {
  Press({KeyF});
  EXPECT_TRUE(game.frameRateShown);
  Press({});
  Press({KeyF});
  EXPECT_FALSE(game.frameRateShown);
}

TEST_F(GameKeys, DownIsOutsideTheGate) {
  game.keyGate = true;
  Press({KeyDown});
  EXPECT_EQ(game.jar.fastDrop, 1);
  EXPECT_FALSE(game.keyGate);  // Down is not a release key either
  game.jar.fastDrop = 0;
  Press({KeyDown, KeyLeft});
  EXPECT_EQ(game.jar.fastDrop, 1);
  EXPECT_EQ(game.jar.capsule.column, 2);
}

TEST_F(GameKeys, CapsuleKeysWaitForACapsule) {
  game.jar.capsuleActive = false;
  for (int key : {KeyLeft, KeyRight, KeySpace, KeyUp, KeyDown}) {
    Press({key});
    EXPECT_FALSE(game.keyGate) << key;
  }
  EXPECT_EQ(game.jar.capsule.column, 3);
  EXPECT_TRUE(game.jar.capsule.horizontal);
  EXPECT_EQ(game.jar.fastDrop, 0);
  EXPECT_TRUE(fake::Get().effectRequests.empty());
  Press({KeyF});  // the others still act
  EXPECT_TRUE(game.frameRateShown);
}

TEST_F(GameKeys, ARefusedTurnStillSounds) {
  PutRows(1, {".. .. .. y* .. .. .. .."});
  Press({KeySpace});
  EXPECT_TRUE(game.jar.capsule.horizontal);
  EXPECT_EQ(Requests("sounds/move.wav"), 1);
  EXPECT_TRUE(game.keyGate);
}

TEST_F(GameKeys, LosingTheKeyboardPausesSilently) {
  fake::Get().focused = false;
  fake::PressKeys({KeyLeft});
  game.keyGate = true;
  GameInput();
  EXPECT_TRUE(game.paused);
  EXPECT_EQ(game.jar.capsule.column, 3);
  EXPECT_FALSE(game.keyGate);  // the failed poll saw every key up
  EXPECT_TRUE(fake::Get().effectRequests.empty());
  // Back in focus: the next poll acquires the keyboard again without pausing.
  fake::Get().focused = true;
  game.paused = false;
  GameInput();
  EXPECT_FALSE(game.paused);
  GameInput();
  EXPECT_EQ(game.jar.capsule.column, 2);
}

TEST_F(GameKeys, WithoutAKeyboardNothingActs) {
  ReleaseKeyboard();
  game.keyGate = true;
  Press({KeyEscape});
  EXPECT_FALSE(game.paused);
  EXPECT_TRUE(game.keyGate);
}

}  // namespace
