// SPDX-License-Identifier: MIT
// The falling phase: the lift, landings bottom-up, the spawn when the layer is
// empty, and the layer's speed.
#include <cstring>

#include "tests/rules/rules_fixture.h"

namespace {

class Falling : public RulesTest {
 protected:
  // The board as a lock leaves it: the check pass has run, then the lift.
  void StartFalling(const Rows& bottomRows) {
    PutBottom(bottomRows);
    jar.capsuleActive = false;
    MarkSingles(jar);
    jar.fallY = at.boardTop;
    LiftPieces(jar);
    ClearEvents();
  }
  // Frames until the next capsule spawns (the spawn frame included).
  int FramesUntilSpawn(int limit = 200) {
    int frames = 0;
    while (!jar.capsuleActive && frames < limit) {
      FallStep(jar, at, events);
      ++frames;
    }
    return frames;
  }
};

TEST_F(Falling, LiftTakesEveryPieceAndLeavesTheGerms) {
  SetCell(jar, -1, 5, CodeFor(Blue, KindUpperHalf));
  PutBottom({".. .. .. .. .. .. .. ..", "b< r> .. .. .. yo .. ..", "r* .. .. y* .. bo .. .."});
  SetFallingCell(jar, 0, 0, 5);  // whatever the layer held before
  LiftPieces(jar);
  EXPECT_EQ(BoardText(-1, -1), Tidy({".. .. .. .. .. .. .. .."}));
  EXPECT_EQ(BoardText(10, 12), Tidy({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                                     "r* .. .. y* .. .. .. .."}));
  EXPECT_EQ(LayerText(10, 12), Tidy({".. .. .. .. .. .. .. ..", "b< r> .. .. .. yo .. ..",
                                     ".. .. .. .. .. bo .. .."}));
  EXPECT_EQ(FallingCell(jar, 0, 0), 0);
}

TEST_F(Falling, SupportedPiecesLandAtOnceAndTheCapsuleSpawnsInTheSameFrame) {
  StartFalling({".. .. .. y^ .. .. .. ..", ".. .. .. yv b< r> .. ..", ".. .. .. b* y* r* .. .."});
  EXPECT_EQ(FramesUntilSpawn(), 1);
  EXPECT_EQ(BoardText(10, 12), Tidy({".. .. .. y^ .. .. .. ..", ".. .. .. yv b< r> .. ..",
                                     ".. .. .. b* y* r* .. .."}));
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(Played(EffectFail), 2);  // one per capsule that landed
  EXPECT_EQ(jar.capsule.column, 3);
  EXPECT_FALSE(jar.gameOver);
}

TEST_F(Falling, APairCarriedByItsRightHalfDelaysTheSpawnAFrame) {
  // Only the right half stands on something; the left half, found in the layer on
  // its own turn, comes down with it and stays over the gap.
  StartFalling({".. .. b< r> .. .. .. ..", ".. .. .. y* .. .. .. .."});
  FallStep(jar, at, events);
  EXPECT_FALSE(jar.capsuleActive);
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
  EXPECT_EQ(Played(EffectFail), 1);
}

TEST_F(Falling, ALandingThatCompletesARunClearsItAndSlowsTheLayer) {
  at.speedClass = 2.0f;
  jar.speed = 2;
  jar.germsLeft = 10;
  StartFalling({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. ..",
                "b* .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. .."});
  jar.fallVelocity = 10.0f;
  while (!jar.capsuleActive && !jar.runCleared) FallStep(jar, at, events);
  EXPECT_EQ(jar.score, 120);  // 3 germs x 20 x speed 2
  EXPECT_EQ(jar.germsLeft, 7);
  EXPECT_EQ(BoardText(8, 12),
            Tidy({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                  ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."}));
  // The clear set 0.2 x the speed class; the frame's end added 0.15 x the speed class.
  EXPECT_FLOAT_EQ(jar.fallVelocity, 0.4f + 0.3f);
  EXPECT_EQ(Played(EffectSovp), 1);
  EXPECT_EQ(Played(EffectDie), 1);
}

TEST_F(Falling, APieceOnAClearedGermHangsUntilTheNextLock) {
  StartFalling({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. ro .. .. .. ..",
                ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", "bo .. .. .. .. .. .. ..",
                "r* r* r* .. .. .. .. .."});
  FramesUntilSpawn();
  // The blue half landed on the red germ in the first frame; the red half
  // later completed the red row and the germ went, leaving the blue half hanging.
  EXPECT_EQ(BoardText(11, 12), Tidy({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."}));
  EXPECT_TRUE(jar.capsuleActive);
}

TEST_F(Falling, WhenBothHalvesClearedTheNextCapsuleComesAtOnce) {
  StartFalling({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. y* .."});
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(FramesUntilSpawn(), 1);
}

TEST_F(Falling, ASpawnOntoTwoBlockedCellsEndsTheGame) {
  PutRows(0, {".. .. .. y* b* .. .. .."});
  StartFalling({".. .. .. .. .. .. .. .."});
  FallStep(jar, at, events);
  EXPECT_TRUE(jar.capsuleActive);
  EXPECT_TRUE(jar.levelEnded);
  EXPECT_TRUE(jar.gameOver);
  EXPECT_EQ(Played(EffectGameOver), 1);
}

TEST_F(Falling, OneBlockedSpawnCellIsLeftToTheNextUpdate) {
  PutRows(0, {".. .. .. .. b* .. .. .."});
  StartFalling({".. .. .. .. .. .. .. .."});
  FallStep(jar, at, events);
  EXPECT_TRUE(jar.capsuleActive);
  EXPECT_FALSE(jar.gameOver);
  UpdateJar(jar, at, events);
  EXPECT_TRUE(jar.gameOver);
  EXPECT_TRUE(jar.levelEnded);
}

TEST_F(Falling, TheEndlessModeAddsGermsAtTheSpawn) {
  jar.level = 0;
  jar.germsLeft = 150;
  jar.capsulesSinceClear = 1;
  jar.runCleared = true;
  StartFalling({".. .. .. .. .. .. .. .."});
  FallStep(jar, at, events);
  EXPECT_EQ(jar.capsulesSinceClear, 2);
  int germs = 0;
  for (int row = 5; row <= 12; ++row) {
    for (int column = 0; column < BoardColumns; ++column) germs += IsGerm(Cell(jar, row, column));
  }
  EXPECT_EQ(germs, 5);
  EXPECT_FALSE(jar.runCleared);
}

TEST_F(Falling, TheLayerSpeedsUpEveryFrame) {
  StartFalling({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."});
  at.speedClass = 2.0f;
  jar.fallVelocity = 3.0f;
  const float top = at.boardTop;
  FallStep(jar, at, events);
  EXPECT_FLOAT_EQ(jar.fallY, top + 3.0f);
  EXPECT_FLOAT_EQ(jar.fallVelocity, 3.3f);
  FallStep(jar, at, events);
  EXPECT_FLOAT_EQ(jar.fallY, top + 6.3f);
  EXPECT_EQ(jar.fallShift, 0);
}

// Mended fault: the velocity keeps growing without a clear, but the layer never
// descends more than a cell height less one pixel in a frame, so no row is skipped.
TEST_F(Falling, TheLayerPassesAtMostOneRowAFrame) {
  StartFalling({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                "r* .. .. .. .. .. .. ..", "y* .. .. .. .. .. .. .."});
  const float cellHeight = at.cellHeight;
  jar.fallVelocity = 39.0f;  // just below the limit: taken whole
  float fallY = jar.fallY;
  FallStep(jar, at, events);
  EXPECT_FLOAT_EQ(jar.fallY, fallY + 39.0f);
  jar.fallVelocity = 500.0f;
  fallY = jar.fallY;
  FallStep(jar, at, events);
  EXPECT_FLOAT_EQ(jar.fallY, fallY + cellHeight - 1.0f);
  EXPECT_FLOAT_EQ(jar.fallVelocity, 500.15f);
  // The blue half still lands on the red germ instead of sinking through it.
  EXPECT_LT(FramesUntilSpawn(), 10);
  EXPECT_EQ(BoardText(10, 12), Tidy({"bo .. .. .. .. .. .. ..", "r* .. .. .. .. .. .. ..",
                                     "y* .. .. .. .. .. .. .."}));
}

TEST_F(Falling, HighSpeedClassAfterManyLocksStillEndsEveryFall) {
  at.speedClass = 3.0f;
  jar.fallVelocity = 3.0f;
  for (int lock = 0; lock < 40; ++lock) {
    // A loose half high up over a low stack, again and again without a clear.
    for (auto& row : jar.board) {
      for (CellCode& cell : row) cell = 0;
    }
    StartFalling({"yo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                  ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                  ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                  ".. .. .. .. .. .. .. ..", "b* .. .. .. .. .. .. .."});
    ASSERT_LT(FramesUntilSpawn(), 60) << "lock " << lock;
    ASSERT_EQ(Cell(jar, 11, 0), CodeFor(Yellow, KindSingle)) << "lock " << lock;
  }
  EXPECT_GT(jar.fallVelocity, at.cellHeight);
}

// The falling phase of a frame that is shown waits while the game is paused,
// the level has ended or a capsule is in play, and leaves the jar alone then.
TEST_F(Falling, ShownFallsWaitWhilePausedAtALevelsEndOrWithACapsuleInPlay) {
  StartFalling({"bo .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."});
  jar.fallVelocity = 3.0f;
  const float fallY = jar.fallY;
  const Rows layer = LayerText(10, 12);
  const struct {
    bool paused, levelEnded, capsuleActive;
  } holds[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  for (const auto& hold : holds) {
    SCOPED_TRACE(testing::Message() << hold.paused << hold.levelEnded << hold.capsuleActive);
    jar.levelEnded = hold.levelEnded;
    jar.capsuleActive = hold.capsuleActive;
    JarShown shown{true, 1.0f, Red, Red};  // what an earlier frame showed
    ShownFalls(jar, hold.paused, at, events, &shown);
    EXPECT_FALSE(shown.fallsRan);
    EXPECT_FLOAT_EQ(jar.fallY, fallY);
    EXPECT_EQ(LayerText(10, 12), layer);
  }
  jar.levelEnded = false;
  jar.capsuleActive = false;
  JarShown shown;
  ShownFalls(jar, false, at, events, &shown);
  EXPECT_TRUE(shown.fallsRan);
  EXPECT_FLOAT_EQ(shown.fallY, fallY);  // where the layer stood before it sank
  EXPECT_FLOAT_EQ(jar.fallY, fallY + 3.0f);
  EXPECT_EQ(events.count, 0);
}

// A shown frame's falls are one FallStep; what it shows is the preview as it
// stood before the capsule that came in that frame took it.
TEST_F(Falling, ShownFallsAreOneFallStepAndShowThePreviewBeforeTheSpawn) {
  StartFalling({".. .. .. .. .. .. .. ..", ".. .. .. y^ .. .. y* ..", ".. .. .. yv .. .. .. .."});
  jar.nextLeftColour = Red;
  jar.nextRightColour = Yellow;
  at.seconds = 1765800000;
  Jar stepped = jar;
  JarEvents steppedEvents;
  FallStep(stepped, at, steppedEvents);
  JarShown shown;
  ShownFalls(jar, false, at, events, &shown);
  EXPECT_TRUE(jar.capsuleActive);
  EXPECT_EQ(jar.capsule.leftColour, Red);
  EXPECT_EQ(jar.capsule.rightColour, Yellow);
  EXPECT_TRUE(shown.fallsRan);
  EXPECT_EQ(shown.nextLeftColour, Red);
  EXPECT_EQ(shown.nextRightColour, Yellow);
  EXPECT_EQ(std::memcmp(jar.board, stepped.board, sizeof jar.board), 0);
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(jar.capsule, stepped.capsule);
  EXPECT_EQ(jar.nextLeftColour, stepped.nextLeftColour);
  EXPECT_EQ(jar.nextRightColour, stepped.nextRightColour);
  EXPECT_EQ(jar.randomState, stepped.randomState);
  EXPECT_FLOAT_EQ(jar.fallY, stepped.fallY);
  EXPECT_FLOAT_EQ(jar.fallVelocity, stepped.fallVelocity);
  EXPECT_EQ(Played(EffectFail), 1);  // the upright capsule landed
  EXPECT_EQ(events.count, steppedEvents.count);
}

}  // namespace
