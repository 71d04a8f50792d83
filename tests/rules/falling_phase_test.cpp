// SPDX-License-Identifier: MIT
// The falling phase: the lift, landings bottom-up, the spawn when the layer is
// empty, and the layer's speed.
#include "tests/rules/rules_fixture.h"

namespace {

class Falling : public RulesTest {
 protected:
  // The board as a lock leaves it: the check pass has run, then the lift.
  void StartFalling(const Rows& bottomRows) {
    PutBottom(bottomRows);
    game.jar.capsuleActive = false;
    MarkSingles(game.jar);
    game.jar.fallY = game.scale.boardTop;
    LiftPieces(game.jar);
    fake::ClearRecords();
  }
  // Frames until the next capsule spawns (the spawn frame included).
  int FramesUntilSpawn(int limit = 200) {
    int frames = 0;
    while (!game.jar.capsuleActive && frames < limit) {
      FallStep(game.jar);
      ++frames;
    }
    return frames;
  }
};

TEST_F(Falling, LiftTakesEveryPieceAndLeavesTheGerms) {
  SetCell(game.jar, -1, 5, CodeFor(Blue, KindUpperHalf));
  PutBottom({".. .. .. .. .. .. .. ..", "b< r> .. .. .. yo .. ..", "r* .. .. y* .. bo .. .."});
  SetFallingCell(game.jar, 0, 0, 5);  // whatever the layer held before
  LiftPieces(game.jar);
  EXPECT_EQ(BoardText(-1, -1), Tidy({".. .. .. .. .. .. .. .."}));
  EXPECT_EQ(BoardText(10, 12), Tidy({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                                     "r* .. .. y* .. .. .. .."}));
  EXPECT_EQ(LayerText(10, 12), Tidy({".. .. .. .. .. .. .. ..", "b< r> .. .. .. yo .. ..",
                                     ".. .. .. .. .. bo .. .."}));
  EXPECT_EQ(FallingCell(game.jar, 0, 0), 0);
}

TEST_F(Falling, SupportedPiecesLandAtOnceAndTheCapsuleSpawnsInTheSameFrame) {
  StartFalling({".. .. .. y^ .. .. .. ..", ".. .. .. yv b< r> .. ..", ".. .. .. b* y* r* .. .."});
  EXPECT_EQ(FramesUntilSpawn(), 1);
  EXPECT_EQ(BoardText(10, 12), Tidy({".. .. .. y^ .. .. .. ..", ".. .. .. yv b< r> .. ..",
                                     ".. .. .. b* y* r* .. .."}));
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(Requests("sounds/fail.wav"), 2);  // one per capsule that landed
  EXPECT_EQ(game.jar.capsule.column, 3);
  EXPECT_FALSE(game.jar.gameOver);
}

TEST_F(Falling, APairCarriedByItsRightHalfDelaysTheSpawnAFrame) {
  // Only the right half stands on something; the left half, found in the layer on
  // its own turn, comes down with it and stays over the gap.
  StartFalling({".. .. b< r> .. .. .. ..", ".. .. .. y* .. .. .. .."});
  FallStep(game.jar);
  EXPECT_FALSE(game.jar.capsuleActive);
  EXPECT_EQ(BoardText(11, 12), Tidy({".. .. b< r> .. .. .. ..", ".. .. .. y* .. .. .. .."}));
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(FramesUntilSpawn(), 1);
}

TEST_F(Falling, APairCarriedByItsLeftHalfLandsInOneFrame) {
  StartFalling({".. .. b< r> .. .. .. ..", ".. .. y* .. .. .. .. .."});
  EXPECT_EQ(FramesUntilSpawn(), 1);
  EXPECT_EQ(BoardText(11, 11), Tidy({".. .. b< r> .. .. .. .."}));
}

TEST_F(Falling, LoosePiecesFallToTheFloorOrTheStack) {
  StartFalling({".. bo .. y^ .. .. .. ro", ".. .. .. yv .. .. .. ..", ".. .. .. .. .. .. .. ..",
                ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. r*"});
  const int frames = FramesUntilSpawn();
  EXPECT_GT(frames, 3);
  EXPECT_LT(frames, 60);
  EXPECT_EQ(BoardText(10, 12), Tidy({".. .. .. .. .. .. .. ..", ".. .. .. y^ .. .. .. ro",
                                     ".. bo .. yv .. .. .. r*"}));
  // Single halves land silently; the upright capsule sounds once.
  EXPECT_EQ(Requests("sounds/fail.wav"), 1);
}

TEST_F(Falling, ALandingThatCompletesARunClearsItAndSlowsTheLayer) {
  game.SpeedClass = 2.0f;
  game.jar.speed = 2;
  game.jar.germsLeft = 10;
  StartFalling({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. ..",
                "b* .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. .."});
  game.jar.fallVelocity = 10.0f;
  while (!game.jar.capsuleActive && !game.jar.runCleared) FallStep(game.jar);
  EXPECT_EQ(game.jar.score, 120);  // 3 germs x 20 x speed 2
  EXPECT_EQ(game.jar.germsLeft, 7);
  EXPECT_EQ(BoardText(8, 12),
            Tidy({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                  ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."}));
  // The clear set 0.2 x SpeedClass; the frame's end added 0.15 x SpeedClass.
  EXPECT_FLOAT_EQ(game.jar.fallVelocity, 0.4f + 0.3f);
  EXPECT_EQ(Requests("sounds/sovp.wav"), 1);
  EXPECT_EQ(Requests("sounds/die.wav"), 1);
}

TEST_F(Falling, APieceOnAClearedGermHangsUntilTheNextLock) {
  StartFalling({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. ro .. .. .. ..",
                ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", "bo .. .. .. .. .. .. ..",
                "r* r* r* .. .. .. .. .."});
  FramesUntilSpawn();
  // The blue half landed on the red germ in the first frame; the red half
  // later completed the red row and the germ went, leaving the blue half hanging.
  EXPECT_EQ(BoardText(11, 12), Tidy({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."}));
  EXPECT_TRUE(game.jar.capsuleActive);
}

TEST_F(Falling, WhenBothHalvesClearedTheNextCapsuleComesAtOnce) {
  StartFalling({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. y* .."});
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(FramesUntilSpawn(), 1);
}

TEST_F(Falling, ASpawnOntoTwoBlockedCellsEndsTheGame) {
  PutRows(0, {".. .. .. y* b* .. .. .."});
  StartFalling({".. .. .. .. .. .. .. .."});
  FallStep(game.jar);
  EXPECT_TRUE(game.jar.capsuleActive);
  EXPECT_TRUE(game.jar.levelEnded);
  EXPECT_TRUE(game.jar.gameOver);
  EXPECT_EQ(Requests("sounds/gameover.wav"), 1);
}

TEST_F(Falling, OneBlockedSpawnCellIsLeftToTheNextUpdate) {
  PutRows(0, {".. .. .. .. b* .. .. .."});
  StartFalling({".. .. .. .. .. .. .. .."});
  FallStep(game.jar);
  EXPECT_TRUE(game.jar.capsuleActive);
  EXPECT_FALSE(game.jar.gameOver);
  GameUpdate();
  EXPECT_TRUE(game.jar.gameOver);
  EXPECT_TRUE(game.jar.levelEnded);
}

TEST_F(Falling, TheEndlessModeAddsGermsAtTheSpawn) {
  game.jar.level = 0;
  game.jar.germsLeft = 150;
  game.jar.capsulesSinceClear = 1;
  game.jar.runCleared = true;
  StartFalling({".. .. .. .. .. .. .. .."});
  FallStep(game.jar);
  EXPECT_EQ(game.jar.capsulesSinceClear, 2);
  int germs = 0;
  for (int row = 5; row <= 12; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      germs += IsGerm(Cell(game.jar, row, column));
  }
  EXPECT_EQ(germs, 5);
  EXPECT_FALSE(game.jar.runCleared);
}

TEST_F(Falling, TheLayerSpeedsUpEveryFrame) {
  StartFalling({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."});
  game.SpeedClass = 2.0f;
  game.jar.fallVelocity = 3.0f;
  const float top = game.scale.boardTop;
  FallStep(game.jar);
  EXPECT_FLOAT_EQ(game.jar.fallY, top + 3.0f);
  EXPECT_FLOAT_EQ(game.jar.fallVelocity, 3.3f);
  FallStep(game.jar);
  EXPECT_FLOAT_EQ(game.jar.fallY, top + 6.3f);
  EXPECT_EQ(game.jar.fallShift, 0);
}

// Mended fault: the velocity keeps growing without a clear, but the layer never
// descends more than a cell height less one pixel in a frame, so no row is skipped.
TEST_F(Falling, TheLayerPassesAtMostOneRowAFrame) {
  StartFalling({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                "r* .. .. .. .. .. .. ..", "y* .. .. .. .. .. .. .."});
  const float cellHeight = game.scale.cellHeight;
  game.jar.fallVelocity = 39.0f;  // just below the limit: taken whole
  float fallY = game.jar.fallY;
  FallStep(game.jar);
  EXPECT_FLOAT_EQ(game.jar.fallY, fallY + 39.0f);
  game.jar.fallVelocity = 500.0f;
  fallY = game.jar.fallY;
  FallStep(game.jar);
  EXPECT_FLOAT_EQ(game.jar.fallY, fallY + cellHeight - 1.0f);
  EXPECT_FLOAT_EQ(game.jar.fallVelocity, 500.15f);
  // The blue half still lands on the red germ instead of sinking through it.
  EXPECT_LT(FramesUntilSpawn(), 10);
  EXPECT_EQ(BoardText(10, 12), Tidy({"bo .. .. .. .. .. .. ..", "r* .. .. .. .. .. .. ..",
                                     "y* .. .. .. .. .. .. .."}));
}

TEST_F(Falling, HighSpeedClassAfterManyLocksStillEndsEveryFall) {
  game.SpeedClass = 3.0f;
  game.jar.fallVelocity = 3.0f;
  for (int lock = 0; lock < 40; ++lock) {
    // A loose half high up over a low stack, again and again without a clear.
    for (auto& row : game.jar.board) {
      for (CellCode& cell : row) cell = 0;
    }
    StartFalling({"yo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                  ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                  ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                  ".. .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. .."});
    ASSERT_LT(FramesUntilSpawn(), 60) << "lock " << lock;
    ASSERT_EQ(Cell(game.jar, 11, 0), CodeFor(Yellow, KindSingle)) << "lock " << lock;
  }
  EXPECT_GT(game.jar.fallVelocity, game.scale.cellHeight);
}

}  // namespace
