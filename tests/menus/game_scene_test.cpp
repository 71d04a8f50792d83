// SPDX-License-Identifier: MIT
// The running game's handlers above the rules: GameInput polls the keyboard,
// pauses when another window takes it and does what the jar's keys ask
// (the pause, the save, the frame counter); GameUpdate swings the big germs
// and steps their picture cycle before the jar's update; NewSinglePlayerGame
// sets up what the game screen shares with the jar.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "menu_fixture.h"
#include "menus/menus.h"
#include "rules/rules.h"

namespace {

class GameScene : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    game.scene = SceneGame;
    game.framesPerSecond = 60.0f;
    game.SpeedClass = 1.0f;
    // A capsule in play, lying in row 2 of an empty jar.
    Capsule& capsule = game.jar.capsule;
    capsule = Capsule{};
    capsule.horizontal = true;
    capsule.column = 3;
    capsule.row = 2;
    capsule.leftColour = Blue;
    capsule.rightColour = Red;
    capsule.y = static_cast<int>(game.scale.boardTop + 2 * game.scale.cellHeight) + 1;
    game.jar.capsuleActive = true;
    game.jar.landingRow = BoardRows;
    fake::ClearRecords();
  }
  static void Press(std::initializer_list<int> keys) {
    fake::PressKeys(keys);
    GameInput();
  }
};

TEST_F(GameScene, TheKeysActOnTheGamesJarWithTheGamesGate) {
  ASSERT_EQ(CapsuleRowAt(game.jar.capsule.y, GameContext()), 2);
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
  EXPECT_EQ(Requests("sounds/move.wav"), 2);
}

TEST_F(GameScene, EscapePausesAtTheFirstRowWithTheMenuEffect) {
  game.menuItem = 2;
  Press({KeyEscape, KeyLeft});
  EXPECT_TRUE(game.paused);
  EXPECT_EQ(game.menuItem, 0);
  EXPECT_EQ(game.jar.capsule.column, 3);  // Escape took the gate
  EXPECT_EQ(Requests("sounds/menu.wav"), 1);
}

// F5 writes first and then tells how it went: the save effect for a game that
// was kept, the failure effect for one that could not be (here a folder stands
// where the file should go).
TEST_F(GameScene, F5SavesTheGameAndSaysWhetherItWasKept) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    fake::ClearRecords();
    game.keyGate = false;
    TempFolder scratch{"tarvanel-game-save"};
    if (blocked)
      std::filesystem::create_directories("savegame.sav/in-the-way");
    testing::internal::CaptureStderr();
    Press({KeyF5, KeyF});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::filesystem::is_regular_file("savegame.sav"), !blocked);
    EXPECT_EQ(Requests("sounds/save.wav"), blocked ? 0 : 1);
    EXPECT_EQ(Requests("sounds/fail.wav"), blocked ? 1 : 0);
    EXPECT_EQ(said.empty(), !blocked) << said;
    EXPECT_FALSE(game.frameRateShown);  // F waited behind F5
    EXPECT_FALSE(game.paused);
  }
}

TEST_F(GameScene, FTogglesTheFrameRate) {
  Press({KeyF});
  EXPECT_TRUE(game.frameRateShown);
  Press({});
  Press({KeyF});
  EXPECT_FALSE(game.frameRateShown);
  EXPECT_TRUE(fake::Get().effectRequests.empty());
}

TEST_F(GameScene, LosingTheKeyboardPausesSilently) {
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

TEST_F(GameScene, WithoutAKeyboardNothingActs) {
  ReleaseKeyboard();
  game.keyGate = true;
  Press({KeyEscape});
  EXPECT_FALSE(game.paused);
  EXPECT_TRUE(game.keyGate);
  EXPECT_TRUE(fake::Get().effectRequests.empty());
}

TEST_F(GameScene, GermPhaseWrapsToExactlyOne) {
  struct {
    float speedClass, before, after;
  } cases[] = {{1.0f, 1.0f, 1.25f},
               {1.0f, 3.75f, 4.0f},
               {1.0f, 3.9f, 1.0f},
               {3.0f, 3.3f, 1.0f},
               {0.5f, 2.0f, 2.125f}};
  for (const auto& c : cases) {
    game.SpeedClass = c.speedClass;
    game.germPhase = c.before;
    GameUpdate();
    EXPECT_FLOAT_EQ(game.germPhase, c.after) << c.before;
  }
}

TEST_F(GameScene, BigGermsSwingBetweenZeroAndHalfATurn) {
  game.jar.capsuleActive = false;  // the jar's update has nothing to move
  game.germAngle[Yellow - 1] = 0.0f;
  game.germAngleDir[Yellow - 1] = 1;
  int frames = 0;
  while (game.germAngleDir[Yellow - 1] == 1 && frames < 1000) {
    GameUpdate();
    ++frames;
  }
  EXPECT_EQ(frames, 158);  // 0.02 a frame passes 3.1415927 at the 158th step
  EXPECT_GT(game.germAngle[Yellow - 1], 3.1415927f);
  // Red and blue start above half a turn and turn down at the first update.
  EXPECT_EQ(game.germAngleDir[Red - 1], -1);
  EXPECT_EQ(game.germAngleDir[Blue - 1], -1);
  // At the bottom the swing turns again, after passing 0 by up to one step.
  game.germAngle[Blue - 1] = 0.01f;
  game.germAngleDir[Blue - 1] = -1;
  game.SpeedClass = 2.0f;
  GameUpdate();
  EXPECT_NEAR(game.germAngle[Blue - 1], -0.03f, 1e-6);
  EXPECT_EQ(game.germAngleDir[Blue - 1], 1);
}

// The phase GameUpdate steps is the one the jar's update times a vanishing
// big germ by, and the effect the update asks for is played.
TEST_F(GameScene, AColourGoneVanishesInStagesWithOneGermdie) {
  game.jar.capsuleActive = false;
  for (bool& present : game.jar.germColourPresent) present = true;
  for (int32_t& stage : game.jar.colourGoneStage) stage = -1;
  game.germPhase = 2.0f;
  game.jar.germColourPresent[Red - 1] = false;
  GameUpdate();
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 0);
  EXPECT_EQ(game.jar.colourGoneStage[Blue - 1], -1);
  EXPECT_EQ(Requests("sounds/germdie.wav"), 1);
  // Stage 1 waits for the phase to start a new cycle at exactly 1.0 ...
  int frames = 0;
  while (game.germPhase != 1.0f && frames++ < 100) {
    EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 0);
    GameUpdate();
  }
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 1);
  // ... and stage 2 for 3.7 within that cycle.
  while (game.germPhase < 3.7f && frames++ < 100) {
    EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 1);
    GameUpdate();
  }
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 2);
  GameUpdate();
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 2);
  EXPECT_EQ(Requests("sounds/germdie.wav"), 1);
}

class NewSinglePlayerGameTest : public MenuTest {
 protected:
  // Fills what a new game sets or keeps around its jar with something it
  // would not choose.
  static void Scramble() {
    game.germAngle[0] = game.germAngle[1] = game.germAngle[2] = 1.0f;
    game.germAngleDir[0] = game.germAngleDir[1] = game.germAngleDir[2] = -1;
    game.framesPerSecond = 30.0f;
    game.SpeedClass = 3.0f;
    game.paused = true;
    game.scene = SceneMenu;
    game.jar.levelEnded = true;
    game.jar.speed = 3;
    game.jar.score = 1234;
    game.germPhase = 2.5f;
    game.frameRateShown = true;
    game.bestScore = 77;
  }
};

TEST_F(NewSinglePlayerGameTest, SetsEveryGameFieldAndKeepsTheCarriedOnes) {
  Scramble();
  game.jar.level = 3;
  WriteFile("best.sav", "4500");
  NewSinglePlayerGame();
  // The jar is dealt at its level and speed.
  int germs = 0;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      germs += IsGerm(Cell(game.jar, row, column));
  }
  EXPECT_EQ(germs, 12);
  EXPECT_EQ(game.jar.germsLeft, 12);
  EXPECT_FALSE(game.jar.levelEnded);
  EXPECT_TRUE(game.jar.capsuleActive);
  EXPECT_EQ(game.jar.capsule.y, static_cast<int>(game.scale.boardTop));
  // Around it, the game screen's own.
  EXPECT_FLOAT_EQ(game.germAngle[Blue - 1], 5.2359877f);
  EXPECT_FLOAT_EQ(game.germAngle[Red - 1], 7.3303833f);
  EXPECT_FLOAT_EQ(game.germAngle[Yellow - 1], 3.1415927f);
  for (int16_t direction : game.germAngleDir) EXPECT_EQ(direction, 1);
  EXPECT_FLOAT_EQ(game.framesPerSecond, 76.0f);
  EXPECT_FLOAT_EQ(game.SpeedClass, 1.0f);
  EXPECT_FALSE(game.paused);
  EXPECT_EQ(game.bestScore, 4500);
  EXPECT_EQ(game.scene, SceneGame);
  // Carried over.
  EXPECT_EQ(game.jar.level, 3);
  EXPECT_EQ(game.jar.speed, 3);
  EXPECT_EQ(game.jar.score, 1234);
  EXPECT_FLOAT_EQ(game.germPhase, 2.5f);
  EXPECT_TRUE(game.frameRateShown);
  EXPECT_TRUE(fake::Get().effectRequests.empty());
}

TEST_F(NewSinglePlayerGameTest, TheEndlessModeReadsItsOwnBestScore) {
  Scramble();
  game.jar.level = 0;
  WriteFile("best.sav", "4500");
  WriteFile("best2.sav", "900");
  NewSinglePlayerGame();
  EXPECT_EQ(game.jar.germsLeft, 0);
  EXPECT_EQ(game.bestScore, 900);
  std::filesystem::remove("best2.sav");
  game.bestScore = 55;
  NewSinglePlayerGame();  // a missing file keeps the best score
  EXPECT_EQ(game.bestScore, 55);
}

}  // namespace
