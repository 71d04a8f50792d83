// SPDX-License-Identifier: MIT
// New games, the germs of both modes and the per-frame update.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/rules/rules_fixture.h"

namespace {

int CountGerms(int colour = 0) {
  int germs = 0;
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(game.jar, row, column);
      if (IsGerm(code) && (colour == 0 || CodeColour(code) == colour))
        ++germs;
    }
  }
  return germs;
}

int GermsAbove(int row) {
  int germs = 0;
  for (int r = -1; r < row; ++r) {
    for (int column = 0; column < BoardColumns; ++column)
      germs += IsGerm(Cell(game.jar, r, column));
  }
  return germs;
}

TEST_F(RulesTest, SeedingPlacesFourGermsPerLevelInRowsFiveToTwelve) {
  for (int n : {1, 2, 8, 15}) {
    for (int64_t second = 0; second < 40; ++second) {
      for (auto& row : game.jar.board) {
        for (CellCode& cell : row) cell = 0;
      }
      fake::Get().startupSeconds = 1765800000 + second;
      ASSERT_EQ(SeedGerms(game.jar, n), 4 * n);
      ASSERT_EQ(CountGerms(), 4 * n) << n << " at " << second;
      ASSERT_EQ(GermsAbove(5), 0);
      // The column step runs last: no column keeps three equal germs in a line.
      for (int column = 0; column < BoardColumns; ++column) {
        for (int row = 2; row < BoardRows; ++row) {
          const CellCode code = Cell(game.jar, row, column);
          ASSERT_FALSE(code != 0 && code == Cell(game.jar, row - 1, column) &&
                       code == Cell(game.jar, row - 2, column))
              << n << " at " << second << ": column " << column << " row " << row;
        }
      }
    }
  }
}

TEST_F(RulesTest, TheFirstGermHasTheColourOfTheFirstCapsulesLeftHalf) {
  // A new game's draws all reseed within one second: the first capsule's left
  // colour is the first germ's, and level 1's four germs cycle from it, so that
  // colour shows twice and the other two once.
  for (int64_t second = 0; second < 30; ++second) {
    fake::Get().startupSeconds = 1765800000 + second;
    game.jar.level = 1;
    NewGame(game.jar);
    const int first = game.jar.capsule.leftColour;
    EXPECT_EQ(game.jar.capsule.leftColour, game.jar.nextLeftColour);
    EXPECT_EQ(game.jar.capsule.rightColour, game.jar.nextRightColour);
    for (int colour = 1; colour <= 3; ++colour) {
      EXPECT_EQ(CountGerms(colour), colour == first ? 2 : 1) << second;
    }
  }
}

struct LineCase {
  const char* name;
  Rows before;  // rows 9..12
  Rows after;
};

const LineCase LineCases[] = {
    {"the third of three in a row takes the next colour",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "b* b* b* b* r* r* r* .."},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "b* b* r* b* r* r* y* .."}},
    {"yellow turns blue",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. y* y* y*"},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. y* y* b*"}},
    {"gaps break a line",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "r* r* .. r* .. .. .. .."},
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      "r* r* .. r* .. .. .. .."}},
    {"the column step runs down each column",
     {".. .. .. .. .. .. .. ..", ".. .. .. r* .. .. .. ..", ".. .. .. r* .. .. .. ..",
      "y* y* .. r* .. .. .. .."},
     {".. .. .. .. .. .. .. ..", ".. .. .. r* .. .. .. ..", ".. .. .. r* .. .. .. ..",
      "y* y* .. y* .. .. .. .."}},
};

class LineTable : public RulesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTable, BreaksLinesOfThree) {
  const LineCase& line = GetParam();
  PutRows(9, line.before);
  BreakLinesOfThree(game.jar);
  EXPECT_EQ(BoardText(9, 12), Tidy(line.after)) << line.name;
}

INSTANTIATE_TEST_SUITE_P(Boards, LineTable, ::testing::ValuesIn(LineCases));

TEST_F(RulesTest, AColumnChangeCanLeaveThreeInARow) {
  PutRows(10, {".. b* .. .. .. .. .. ..", ".. b* .. .. .. .. .. ..", "r* b* r* .. .. .. .. .."});
  BreakLinesOfThree(game.jar);
  // Blue's third turned red after the rows were done.
  EXPECT_EQ(BoardText(12, 12), Tidy({"r* r* r* .. .. .. .. .."}));
}

class NewGameTest : public RulesTest {
 protected:
  std::filesystem::path home, scratch;
  void SetUp() override {
    RulesTest::SetUp();
    home = std::filesystem::current_path();
    scratch = std::filesystem::temp_directory_path() /
              ("tarvanel_rules_newgame_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
  }
  void TearDown() override {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(scratch);
    RulesTest::TearDown();
  }
  // Fills every field NewGame sets or keeps with something it would not choose.
  void Scramble() {
    for (auto& row : game.jar.board) {
      for (CellCode& cell : row) cell = 5;
    }
    for (auto& row : game.jar.fallingLayer) {
      for (CellCode& cell : row) cell = 7;
    }
    game.jar.settleCounter = 9;
    game.jar.capsulesSinceClear = 9;
    game.jar.fallVelocity = 99.0f;
    game.jar.fallShift = 4;
    game.germAngle[0] = game.germAngle[1] = game.germAngle[2] = 1.0f;
    game.germAngleDir[0] = game.germAngleDir[1] = game.germAngleDir[2] = -1;
    game.jar.settleY = 44.0f;
    game.framesPerSecond = 30.0f;
    game.SpeedClass = 3.0f;
    game.jar.levelEnded = game.paused = game.jar.gameOver = game.jar.levelCleared = true;
    game.jar.victoryPending = false;
    game.jar.capsule.column = 6;
    game.jar.capsule.row = 9;
    game.jar.fastDrop = 1;
    game.jar.landingRow = 2;
    game.jar.settling = true;
    game.jar.germColourPresent[0] = game.jar.germColourPresent[1] = game.jar.germColourPresent[2] =
        false;
    game.jar.colourGoneStage[0] = game.jar.colourGoneStage[1] = game.jar.colourGoneStage[2] = 2;
    game.jar.capsuleActive = false;
    game.scene = SceneMenu;
    game.jar.speed = 3;
    game.jar.score = 1234;
    game.germPhase = 2.5f;
    game.jar.fallY = 321.0f;
    game.jar.runCleared = true;
    game.frameRateShown = true;
    game.bestScore = 77;
  }
};

TEST_F(NewGameTest, SetsEveryGameFieldAndKeepsTheCarriedOnes) {
  Scramble();
  game.jar.level = 3;
  { std::ofstream("best.sav") << "4500"; }
  NewGame(game.jar);
  EXPECT_EQ(CountGerms(), 12);
  EXPECT_EQ(game.jar.germsLeft, 12);
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      EXPECT_TRUE(Cell(game.jar, row, column) == 0 || IsGerm(Cell(game.jar, row, column)));
    }
  }
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(game.jar.settleCounter, 0);
  EXPECT_EQ(game.jar.capsulesSinceClear, 0);
  EXPECT_FLOAT_EQ(game.jar.fallVelocity, 3.0f);
  EXPECT_EQ(game.jar.fallShift, 0);
  EXPECT_FLOAT_EQ(game.germAngle[Blue - 1], 5.2359877f);
  EXPECT_FLOAT_EQ(game.germAngle[Red - 1], 7.3303833f);
  EXPECT_FLOAT_EQ(game.germAngle[Yellow - 1], 3.1415927f);
  for (int16_t direction : game.germAngleDir) EXPECT_EQ(direction, 1);
  EXPECT_FLOAT_EQ(game.jar.settleY, 0.0f);
  EXPECT_FLOAT_EQ(game.framesPerSecond, 76.0f);
  EXPECT_FLOAT_EQ(game.SpeedClass, 1.0f);
  EXPECT_FALSE(game.jar.levelEnded);
  EXPECT_FALSE(game.paused);
  EXPECT_FALSE(game.jar.gameOver);
  EXPECT_FALSE(game.jar.levelCleared);
  EXPECT_TRUE(game.jar.victoryPending);
  EXPECT_FALSE(game.jar.settling);
  EXPECT_EQ(game.jar.fastDrop, 0);
  for (bool present : game.jar.germColourPresent) EXPECT_TRUE(present);
  for (int32_t stage : game.jar.colourGoneStage) EXPECT_EQ(stage, -1);
  EXPECT_EQ(game.bestScore, 4500);
  EXPECT_EQ(game.scene, SceneGame);
  // The first capsule is in play at the top.
  EXPECT_TRUE(game.jar.capsuleActive);
  EXPECT_TRUE(game.jar.capsule.horizontal);
  EXPECT_EQ(game.jar.capsule.column, 3);
  EXPECT_EQ(game.jar.capsule.row, 0);
  EXPECT_EQ(game.jar.capsule.y, 63);
  EXPECT_GE(game.jar.landingRow, 5);  // the first germ below it, or the floor
  // Carried over.
  EXPECT_EQ(game.jar.level, 3);
  EXPECT_EQ(game.jar.speed, 3);
  EXPECT_EQ(game.jar.score, 1234);
  EXPECT_FLOAT_EQ(game.germPhase, 2.5f);
  EXPECT_FLOAT_EQ(game.jar.fallY, 321.0f);
  EXPECT_TRUE(game.jar.runCleared);
  EXPECT_TRUE(game.frameRateShown);
}

TEST_F(NewGameTest, TheEndlessModeStartsWithFourGermsAndCountsFromZero) {
  Scramble();
  game.jar.level = 0;
  { std::ofstream("best2.sav") << "900"; }
  NewGame(game.jar);
  EXPECT_EQ(CountGerms(), 4);
  EXPECT_EQ(game.jar.germsLeft, 0);
  EXPECT_EQ(game.bestScore, 900);
  std::filesystem::remove("best2.sav");
  game.bestScore = 55;
  NewGame(game.jar);  // a missing file keeps the best score
  EXPECT_EQ(game.bestScore, 55);
}

TEST(EndlessAdditions, CountFollowsTheThresholds) {
  struct {
    int capsules, destroyed, germs;
  } cases[] = {
      {1, 99, 0},  {2, 1, 0},   {2, 2, 1},   {2, 19, 1},  {2, 20, 2},  {2, 40, 2},
      {3, 40, 3},  {3, 39, 2},  {2, 70, 3},  {3, 70, 4},  {2, 69, 2},  {1, 100, 1},
      {2, 100, 4}, {1, 150, 2}, {2, 150, 5}, {3, 150, 6}, {9, 149, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EndlessGermCount(c.capsules, c.destroyed), c.germs)
        << "s=" << c.capsules << " g=" << c.destroyed;
  }
}

TEST_F(RulesTest, EndlessAdditionsRaiseTheSpeedAboveSeventyAndAboveOneSixty) {
  game.jar.level = 0;
  struct {
    int destroyed, speedBefore, speedAfter;
  } cases[] = {{70, 1, 1}, {71, 1, 2}, {160, 2, 2}, {161, 2, 3}, {200, 3, 3}};
  for (const auto& c : cases) {
    game.jar.speed = c.speedBefore;
    game.jar.germsLeft = c.destroyed;
    game.jar.capsulesSinceClear = 0;
    AddEndlessGerms(game.jar);
    EXPECT_EQ(game.jar.speed, c.speedAfter) << c.destroyed;
    EXPECT_EQ(game.jar.capsulesSinceClear, 1);
  }
}

TEST_F(RulesTest, EndlessAdditionsStopWhenTheGermRowsAreFull) {
  game.jar.level = 0;
  for (int row = 5; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) SetCell(game.jar, row, column, 3);
  }
  SetCell(game.jar, 9, 4, 0);
  game.jar.germsLeft = 150;
  game.jar.capsulesSinceClear = 2;  // six germs wanted, one cell free
  AddEndlessGerms(game.jar);
  EXPECT_TRUE(IsGerm(Cell(game.jar, 9, 4)));
  AddEndlessGerms(game.jar);  // nothing free at all: returns instead of searching for ever
  EXPECT_EQ(CountGerms(), 1);
}

TEST_F(RulesTest, EndlessAdditionsCycleColoursFromARandomStart) {
  game.jar.level = 0;
  game.jar.germsLeft = 150;
  game.jar.capsulesSinceClear = 2;
  AddEndlessGerms(game.jar);
  EXPECT_EQ(CountGerms(), 6);
  for (int colour = 1; colour <= 3; ++colour) EXPECT_EQ(CountGerms(colour), 2);
  EXPECT_EQ(GermsAbove(5), 0);
}

TEST_F(RulesTest, GermPhaseWrapsToExactlyOne) {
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

TEST_F(RulesTest, BigGermsSwingBetweenZeroAndHalfATurn) {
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

TEST_F(RulesTest, AColourGoneVanishesInStagesWithOneGermdie) {
  game.germPhase = 2.0f;
  game.jar.germColourPresent[Red - 1] = false;
  GameUpdate();
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 0);
  EXPECT_EQ(game.jar.colourGoneStage[Blue - 1], -1);
  EXPECT_EQ(Requests("sounds/germdie.wav"), 1);
  // Stage 1 waits for the phase to start a new cycle at exactly 1.0 ...
  while (game.germPhase != 1.0f) {
    EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 0);
    GameUpdate();
  }
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 1);
  // ... and stage 2 for 3.7 within that cycle.
  while (game.germPhase < 3.7f) {
    EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 1);
    GameUpdate();
  }
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 2);
  GameUpdate();
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 2);
  EXPECT_EQ(Requests("sounds/germdie.wav"), 1);
}

TEST_F(RulesTest, EachColourGoneSoundsOnce) {
  game.jar.germColourPresent[Yellow - 1] = false;
  game.jar.germColourPresent[Blue - 1] = false;
  GameUpdate();
  GameUpdate();
  EXPECT_EQ(Requests("sounds/germdie.wav"), 2);
}

TEST_F(RulesTest, TheEndlessModeKeepsEveryBigGerm) {
  game.jar.level = 0;
  game.jar.germColourPresent[Red - 1] = false;
  GameUpdate();
  EXPECT_TRUE(game.jar.germColourPresent[Red - 1]);
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], -1);
  EXPECT_EQ(Requests("sounds/germdie.wav"), 0);
}

TEST_F(RulesTest, ALockThatClearsTheLastGermOfAColourSoundsInTheSameUpdate) {
  // The lock's check pass runs inside the update, before the colour-gone step.
  PutBottom({".. .. .. .. .. .. b* y*", "r* ro ro .. .. .. .. .."});
  PlaceCapsule(true, 3, 12, Red, Blue);
  game.jar.settling = true;
  game.jar.settleCounter = 2;
  game.jar.settleY = static_cast<float>(game.jar.capsule.y);
  game.jar.capsulesSinceClear = 5;
  GameUpdate();
  EXPECT_FALSE(game.jar.capsuleActive);
  EXPECT_EQ(game.jar.score, 20);
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 0);
  EXPECT_EQ(game.jar.colourGoneStage[Blue - 1], -1);
  EXPECT_EQ(Requests("sounds/germdie.wav"), 1);
  EXPECT_EQ(game.jar.capsulesSinceClear, 0);  // the update saw the cleared run
}

TEST_F(RulesTest, ABlockedSpawnCellEndsTheGameInEveryUpdate) {
  SetCell(game.jar, 0, 3, CodeFor(Blue, KindSingle));
  GameUpdate();
  GameUpdate();
  EXPECT_TRUE(game.jar.levelEnded);
  EXPECT_TRUE(game.jar.gameOver);
  EXPECT_EQ(Requests("sounds/gameover.wav"), 2);
}

TEST_F(RulesTest, WhileALevelHasEndedTheHiddenCapsuleStillSinksAndLocks) {
  game.jar.levelEnded = true;
  game.jar.levelCleared = true;
  PlaceCapsule(true, 3, 12, Blue, Red);
  for (int i = 0; i < 5; ++i) GameUpdate();
  EXPECT_FALSE(game.jar.capsuleActive);
  EXPECT_FALSE(LayerEmpty());  // the falling phase does not run then
}

}  // namespace
