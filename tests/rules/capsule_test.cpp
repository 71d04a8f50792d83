// SPDX-License-Identifier: MIT
// The capsule: spawn, side moves, turns, the landing row, settling and the lock.
#include "tests/rules/rules_fixture.h"

namespace {

// The jar is given stale values first: an upright capsule with an upper colour, a set fastDrop and
// a settleCounter of 7. SpawnCapsule has to overwrite each of them, so a field it forgot would
// show up as a failed check rather than as a lucky default.
TEST_F(RulesTest, SpawnTakesThePreviewAndDrawsTheNextFromTheClock) {
  at.seconds = 0;  // the generator is seeded with 0: 38, 7719, ...
  jar.nextLeftColour = Red;
  jar.nextRightColour = Yellow;
  jar.capsule.horizontal = false;
  jar.capsule.upperColour = 1;
  jar.fastDrop = 1;
  jar.settleCounter = 7;
  // The germ in the bottom row stands in column 4, under the right half of a capsule spawned at
  // column 3. The landing row therefore comes out as 12; a scan of the left column alone would run
  // on to the floor at 13.
  PutBottom({".. .. .. .. b* .. .. .."});
  SpawnCapsule(jar, at);
  const Capsule& capsule = jar.capsule;
  EXPECT_TRUE(capsule.horizontal);
  EXPECT_EQ(capsule.column, 3);
  EXPECT_EQ(capsule.row, 0);
  EXPECT_EQ(capsule.y, 63);  // trunc(boardTop)
  EXPECT_EQ(capsule.leftColour, Red);
  EXPECT_EQ(capsule.rightColour, Yellow);
  EXPECT_EQ(capsule.upperColour, 0);
  EXPECT_EQ(capsule.lowerColour, 0);
  EXPECT_EQ(jar.fastDrop, 0);
  EXPECT_EQ(jar.settleCounter, 0);
  EXPECT_EQ(jar.landingRow, 12);
  // The left colour is drawn before the right one: 38 % 3 + 1 is 3 and 7719 % 3 + 1 is 1. Swapping
  // the two draws would swap the preview's colours.
  EXPECT_EQ(jar.nextLeftColour, 38 % 3 + 1);
  EXPECT_EQ(jar.nextRightColour, 7719 % 3 + 1);
  EXPECT_TRUE(jar.capsuleActive);
  // Within the same second the next capsule gets the same preview.
  SpawnCapsule(jar, at);
  // The capsule now wears the preview drawn by the first spawn, 3 and 1. The clock has not moved,
  // so the generator starts from the same seed and the new preview is 3 and 1 again.
  EXPECT_EQ(jar.capsule.leftColour, 3);
  EXPECT_EQ(jar.capsule.rightColour, 1);
  EXPECT_EQ(jar.nextLeftColour, 3);
  EXPECT_EQ(jar.nextRightColour, 1);
}

// One position of the capsule in row 5 and the answers expected for both sides. A flat capsule at
// column 3 covers columns 3 and 4, so its neighbours are columns 2 and 5; an upright one covers
// column 3 in rows 4 and 5, so its neighbours are columns 2 and 4.
struct MoveCase {
  const char* name;
  Rows board;  // rows 4..7
  bool horizontal;
  int column;
  // Counted from the whole pixel 265, not from the row's exact top at 264.76, which is why 2 is
  // still inside the margin and 3 is not.
  int pixelsIntoRow;  // the capsule's y below the top of row 5
  int fastDrop;
  bool leftBlocked;
  bool rightBlocked;
};

// Has to stay above MoveCases: objects in one file are initialised in the order they are defined,
// and the table copies this one.
const Rows EmptyRows = {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                        ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."};

// With fastDrop set, the margin grows by the 5 pixels that Down adds at speed 1 and scale 1. The
// limit moves from 267.26 to 272.26, so a capsule 7 pixels in, at y 272, still ignores the row
// below, although 3 pixels are enough to make it count without Down.
const MoveCase MoveCases[] = {
    {"free in the middle", EmptyRows, true, 3, 0, 0, false, false},
    {"left wall", EmptyRows, true, 0, 0, 0, true, false},
    {"right wall when horizontal", EmptyRows, true, 6, 0, 0, false, true},
    {"right wall when vertical", EmptyRows, false, 7, 0, 0, false, true},
    {"vertical at column 6 may still go right", EmptyRows, false, 6, 0, 0, false, false},
    {"pieces beside the capsule",
     {".. .. .. .. .. .. .. ..", ".. .. r* .. .. b* .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     true,
     3,
     0,
     0,
     true,
     true},
    {"beside the upper half blocks only a vertical capsule",
     {".. .. r* .. .. b* .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     true,
     3,
     0,
     0,
     false,
     false},
    {"beside the upper half, vertical",
     {".. .. r* .. r* .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. .. .. .. .. .. .."},
     false,
     3,
     0,
     0,
     true,
     true},
    {"the row below is free while the capsule has not reached into it",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. r* .. .. b* .. ..",
      ".. .. .. .. .. .. .. .."},
     true,
     3,
     2,
     0,
     false,
     false},
    {"the row below counts once the capsule reaches into it",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. r* .. .. b* .. ..",
      ".. .. .. .. .. .. .. .."},
     true,
     3,
     3,
     0,
     true,
     true},
    {"a held Down widens the margin by its own step",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. r* .. .. b* .. ..",
      ".. .. .. .. .. .. .. .."},
     true,
     3,
     7,
     1,
     false,
     false},
    {"two rows below never count",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
      ".. .. r* .. .. b* .. .."},
     true,
     3,
     30,
     0,
     false,
     false},
};

class MoveTable : public RulesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTable, SideMovesAreTestedAgainstWallsAndPieces) {
  const MoveCase& move = GetParam();
  PutRows(4, move.board);
  PlaceCapsule(move.horizontal, move.column, 5, Blue, Red);
  // Row 5 begins at 264.76 pixels; the margin is 1.5 + one frame's fall (1 pixel at
  // speed 1), so 267 is still inside it and 268 is past it.
  jar.capsule.y = 265 + move.pixelsIntoRow;
  // Down is part of the question, not just of the movement: the side tests read it to judge how
  // far the capsule may reach into the next row.
  jar.fastDrop = move.fastDrop;
  EXPECT_EQ(LeftBlocked(jar, at), move.leftBlocked) << move.name;
  EXPECT_EQ(RightBlocked(jar, at), move.rightBlocked) << move.name;
}

// GoogleTest names these cases by their index, so a row inserted in the middle of the table
// renumbers those after it; the name streamed into each check still tells which row failed.
INSTANTIATE_TEST_SUITE_P(Boards, MoveTable, ::testing::ValuesIn(MoveCases));

// An upright capsule in row 0 has its upper half in row -1, right between the two cells set there,
// and may still move both ways.
TEST_F(RulesTest, SideMovesSeeTheHiddenRowAndTheFloorAsEmpty) {
  SetCell(jar, -1, 2, 6);
  SetCell(jar, -1, 4, 6);
  PlaceCapsule(false, 3, 0, Blue, Red);
  EXPECT_FALSE(LeftBlocked(jar, at));
  EXPECT_FALSE(RightBlocked(jar, at));
  PlaceCapsule(true, 3, 12, Blue, Red);
  // Thirty pixels into row 12 is past the margin, so the row below would count, and that is row
  // 13, the floor. It must read as empty and not as a wall of pieces.
  jar.capsule.y = RowTopY(12) + 30;
  EXPECT_FALSE(LeftBlocked(jar, at));
  EXPECT_FALSE(RightBlocked(jar, at));
}

enum Turn { Clockwise, Anticlockwise };

// A quarter turn of a capsule holding blue and red, or its refusal. A refused turn is written as
// the same orientation and column as before.
struct TurnCase {
  const char* name;
  Rows board;  // rows 3..5; the capsule stands in row 5
  bool horizontal;
  int column;
  Turn turn;
  bool horizontalAfter;
  int columnAfter;
  // Not all four are compared in each case: left and right count when the capsule ends flat, upper
  // and lower when it ends upright or the turn was refused. The other entries are never checked.
  int colours[4];  // left, right, upper, lower after the turn
};

const Rows EmptyThree = {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                         ".. .. .. .. .. .. .. .."};

// The capsule starts at row 5 with blue and red: left/right when horizontal,
// upper/lower when vertical.
const TurnCase TurnCases[] = {
    {"clockwise to upright", EmptyThree, true, 3, Clockwise, false, 3, {Blue, Red, Blue, Red}},
    {"anticlockwise to upright",
     EmptyThree,
     true,
     3,
     Anticlockwise,
     false,
     3,
     {Blue, Red, Red, Blue}},
    {"clockwise to flat", EmptyThree, false, 3, Clockwise, true, 3, {Red, Blue, Blue, Red}},
    {"anticlockwise to flat", EmptyThree, false, 3, Anticlockwise, true, 3, {Blue, Red, Blue, Red}},
    {"upright from column 6", EmptyThree, true, 6, Clockwise, false, 6, {Blue, Red, Blue, Red}},
    {"a piece above the left half refuses the turn",
     {".. .. .. .. .. .. .. ..", ".. .. .. r* .. .. .. ..", ".. .. .. .. .. .. .. .."},
     true,
     3,
     Clockwise,
     true,
     3,
     {Blue, Red, 0, 0}},
    {"a piece above the right half does not matter",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. r* .. .. ..", ".. .. .. .. .. .. .. .."},
     true,
     3,
     Clockwise,
     false,
     3,
     {Blue, Red, Blue, Red}},
    {"at the right wall the capsule turns one column left",
     EmptyThree,
     false,
     7,
     Clockwise,
     true,
     6,
     {Red, Blue, Blue, Red}},
    {"against a piece on the right it turns one column left",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. r* .. .. .."},
     false,
     3,
     Anticlockwise,
     true,
     2,
     {Blue, Red, Blue, Red}},
    {"a piece beside the upper half on the right also kicks",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. r* .. .. ..", ".. .. .. .. .. .. .. .."},
     false,
     3,
     Clockwise,
     true,
     2,
     {Red, Blue, Blue, Red}},
    {"blocked on both sides it stays upright",
     {".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. y* ..", ".. .. .. .. .. .. .. .."},
     false,
     7,
     Clockwise,
     false,
     7,
     {0, 0, Blue, Red}},
};

class TurnTable : public RulesTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTable, TurnsWithTheirColourTables) {
  const TurnCase& turn = GetParam();
  PutRows(3, turn.board);  // rows 3..5: the row above the capsule and its own
  PlaceCapsule(turn.horizontal, turn.column, 5, Blue, Red);
  // A refused turn must leave a flat capsule's upper and lower colours alone. Zeroing them first
  // makes any write visible, since both are then expected to be 0.
  if (turn.horizontal) {
    jar.capsule.upperColour = 0;
    jar.capsule.lowerColour = 0;
  }
  // Clockwise, the left half goes up and the upper half goes right: blue-red flat becomes blue
  // over red, and blue over red becomes red-blue flat. Anticlockwise, the right half goes up and
  // the upper half goes left.
  if (turn.turn == Clockwise) {
    TurnClockwise(jar, at);
  } else {
    TurnAnticlockwise(jar, at);
  }
  const Capsule& capsule = jar.capsule;
  EXPECT_EQ(capsule.horizontal, turn.horizontalAfter) << turn.name;
  // A flat capsule needs its column and the next one, so at column 7 it cannot turn in place and
  // moves to 6. If that side is blocked as well, the column stays 7.
  EXPECT_EQ(capsule.column, turn.columnAfter) << turn.name;
  if (turn.horizontalAfter) {
    EXPECT_EQ(capsule.leftColour, turn.colours[0]) << turn.name;
    EXPECT_EQ(capsule.rightColour, turn.colours[1]) << turn.name;
  }
  // After a successful turn to flat the upper and lower colours are left unchecked, because the
  // flat capsule is described by left and right.
  if (!turn.horizontalAfter || turn.horizontal == turn.horizontalAfter) {
    EXPECT_EQ(capsule.upperColour, turn.colours[2]) << turn.name;
    EXPECT_EQ(capsule.lowerColour, turn.colours[3]) << turn.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, TurnTable, ::testing::ValuesIn(TurnCases));

// In row 0 the upper half has no visible row to stand in and goes to row -1. The left half, blue,
// is the one that goes up.
TEST_F(RulesTest, AtRowZeroACapsuleAlwaysTurnsUprightIntoTheHiddenRow) {
  PlaceCapsule(true, 3, 0, Blue, Yellow);
  TurnClockwise(jar, at);
  EXPECT_FALSE(jar.capsule.horizontal);
  EXPECT_EQ(jar.capsule.upperColour, Blue);
  EXPECT_EQ(jar.capsule.lowerColour, Yellow);
}

// Clockwise, blue-yellow goes through blue over yellow, yellow-blue and yellow over blue, back to
// blue-yellow. The board is empty around column 3, so no turn is refused or pushed a column left,
// which would break the cycle.
TEST_F(RulesTest, FourTurnsRestoreTheColoursAndTwoSwapTheSides) {
  for (Turn direction : {Clockwise, Anticlockwise}) {
    PlaceCapsule(true, 3, 6, Blue, Yellow);
    for (int quarter = 1; quarter <= 4; ++quarter) {
      if (direction == Clockwise) {
        TurnClockwise(jar, at);
      } else {
        TurnAnticlockwise(jar, at);
      }
      if (quarter == 2) {
        EXPECT_EQ(jar.capsule.leftColour, Yellow);
        EXPECT_EQ(jar.capsule.rightColour, Blue);
      }
    }
    EXPECT_TRUE(jar.capsule.horizontal);
    EXPECT_EQ(jar.capsule.leftColour, Blue);
    EXPECT_EQ(jar.capsule.rightColour, Yellow);
  }
}

TEST_F(RulesTest, LandingRowIsTheFirstOccupiedRowBelowTheCapsule) {
  PutBottom({".. .. .. y* .. .. .. ..", ".. .. .. .. .. .. .. ..", ".. .. .. .. b* .. .. .."});
  // Row 10 holds a piece in column 3 and row 12 one in column 4. From row 11 the scan has already
  // passed the piece in column 3, so the answer is 12, and from row 14 nothing is left to scan and
  // the floor's 13 is given.
  struct {
    bool horizontal;
    int column, row, landing;
  } cases[] = {
      {true, 3, 0, 10},                       // the nearer of the two columns
      {true, 4, 0, 12},                       // columns 4 and 5
      {false, 4, 3, 12},                      // one column
      {true, 0, 0, 13},                       // only the floor below
      {false, 3, 10, 10},                     // the scan starts at the capsule's own row
      {true, 3, 11, 12},  {true, 3, 14, 13},  // beyond the jar
  };
  for (const auto& c : cases) {
    PlaceCapsule(c.horizontal, c.column, c.row, Blue, Red);
    // No landing row can be -5, so a result left over from the previous case cannot pass for a new
    // one.
    jar.landingRow = -5;
    FindLandingRow(jar);
    EXPECT_EQ(jar.landingRow, c.landing) << c.column << "," << c.row;
  }
}

// Drives a capsule that already stands on the floor through UpdateJar, so the count measures
// settling and no fall.
class Settling : public RulesTest {
 protected:
  // Updates from the one in which settling begins to the one that locks.
  int UpdatesUntilLock(float speedClass) {
    // The test calls this several times on one fixture; without a new jar the previous capsule's
    // locked or falling pieces would still be in it.
    jar = Jar{};
    at.speedClass = speedClass;
    jar.speed = 1;
    PlaceCapsule(true, 2, 12, Yellow, Red);
    jar.capsule.y = RowTopY(12);
    int updates = 0;
    // This update starts the settling and is not counted.
    UpdateJar(jar, at, events);
    EXPECT_TRUE(jar.settling);
    EXPECT_TRUE(jar.capsuleActive);
    // The limit of 100 turns a capsule that never locks into a wrong count instead of an endless
    // loop.
    while (jar.capsuleActive && updates < 100) {
      UpdateJar(jar, at, events);
      ++updates;
    }
    return updates;
  }
};

// The count is in whole updates, so a class of 0.5, which asks for 1.5, takes 2.
TEST_F(Settling, LastsThreeUpdatesTimesTheSpeedClass) {
  EXPECT_EQ(UpdatesUntilLock(1.0f), 3);
  EXPECT_EQ(UpdatesUntilLock(2.0f), 6);
  EXPECT_EQ(UpdatesUntilLock(3.0f), 9);
  EXPECT_EQ(UpdatesUntilLock(0.5f), 2);
}

TEST_F(RulesTest, ACapsuleSinksSettlesOnePixelLowerAndLocks) {
  PutBottom({".. .. .. r* .. .. .. .."});
  PlaceCapsule(true, 3, 10, Blue, Yellow);
  jar.capsule.y = RowTopY(11) - 3;  // three pixels above row 11
  // Row 10: the capsule sinks one pixel a frame at speed 1.
  UpdateJar(jar, at, events);
  EXPECT_EQ(jar.capsule.y, RowTopY(11) - 2);
  EXPECT_FALSE(jar.settling);
  UpdateJar(jar, at, events);
  UpdateJar(jar, at, events);
  UpdateJar(jar, at, events);
  // In row 11, directly above the germ: held one pixel lower.
  EXPECT_EQ(jar.capsule.row, 11);
  EXPECT_TRUE(jar.settling);
  EXPECT_EQ(jar.capsule.y, RowTopY(11) + 1);
  EXPECT_FLOAT_EQ(jar.settleY, static_cast<float>(RowTopY(11) + 1));
  // Down held while settling changes nothing.
  jar.fastDrop = 1;
  UpdateJar(jar, at, events);
  EXPECT_EQ(jar.capsule.y, RowTopY(11) + 1);
  ClearEvents();
  // Settling began in the fourth update; the one with Down was the first of its three, and these
  // are the second and third. Clearing the events beforehand ties the sound to this stretch.
  UpdateJar(jar, at, events);
  UpdateJar(jar, at, events);
  EXPECT_FALSE(jar.capsuleActive);
  EXPECT_FALSE(jar.settling);
  EXPECT_EQ(Played(EffectFail), 1);
  // The lock lifted the halves into the falling layer; the germ stays.
  EXPECT_EQ(LayerText(11, 11), Tidy({".. .. .. b< y> .. .. .."}));
  EXPECT_EQ(BoardText(11, 12), Tidy({".. .. .. .. .. .. .. ..", ".. .. .. r* .. .. .. .."}));
  EXPECT_FLOAT_EQ(jar.fallY, at.boardTop);
}

// Row 2 of an empty jar leaves room for the whole 19 pixels, so settling cannot cut the step
// short.
TEST_F(RulesTest, FastDropSinksFiveTimesTheScaleMore) {
  at.sy = 1.5f;
  PlaceCapsule(true, 3, 2, Blue, Red);
  const int y = jar.capsule.y;
  jar.fastDrop = 1;
  jar.speed = 2;
  at.speedClass = 2.0f;
  UpdateJar(jar, at, events);
  EXPECT_EQ(jar.capsule.y, y + 4 + 15);  // 2 x 2, then 2 x 5 x 1 x 1.5
  // Whoever drives the jar has to set fastDrop again before each update in which Down is held.
  EXPECT_EQ(jar.fastDrop, 0);            // cleared at the end of every update
}

// LockCapsule alone writes the cells where the capsule stood, so the codes can be read from the
// board before any run is cleared or anything is lifted to fall. The capsule's row is that of its
// lower half; the upper half goes one row higher.
TEST_F(RulesTest, LockWritesTheCodesOfBothOrientations) {
  PlaceCapsule(true, 5, 12, Red, Yellow);
  LockCapsule(jar);
  EXPECT_EQ(Cell(jar, 12, 5), CodeFor(Red, KindLeftHalf));
  EXPECT_EQ(Cell(jar, 12, 6), CodeFor(Yellow, KindRightHalf));
  PlaceCapsule(false, 0, 12, Blue, Yellow);
  LockCapsule(jar);
  EXPECT_EQ(Cell(jar, 11, 0), CodeFor(Blue, KindUpperHalf));
  EXPECT_EQ(Cell(jar, 12, 0), CodeFor(Yellow, KindLowerHalf));
  // Upright at row 0: the upper half goes into the hidden row.
  PlaceCapsule(false, 2, 0, Red, Blue);
  LockCapsule(jar);
  EXPECT_EQ(Cell(jar, -1, 2), CodeFor(Red, KindUpperHalf));
  EXPECT_EQ(Cell(jar, 0, 2), CodeFor(Blue, KindLowerHalf));
}

TEST_F(RulesTest, AHalfAboveTheJarTakesPartInItsLockAndIsThenDropped) {
  // Two yellow cells below: the capsule completes a column run from the hidden row.
  PutRows(1, {".. .. .. .. .. .. y* ..", ".. .. .. .. .. .. yo .."});
  // The halves stand in rows -1 and 0, above yellow in rows 1 and 2: four in a column, one of them
  // in the hidden row. Dropping that half before looking for runs would leave three.
  PlaceCapsule(false, 6, 0, Yellow, Yellow);
  LockSequence(jar, at, events);
  EXPECT_EQ(jar.score, 20);
  EXPECT_TRUE(LayerEmpty());
  EXPECT_EQ(BoardText(-1, 2), Tidy({".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. ..",
                                    ".. .. .. .. .. .. .. ..", ".. .. .. .. .. .. .. .."}));
  // Without a run the lower half turns single and the half above the jar is gone.
  PlaceCapsule(false, 1, 0, Blue, Red);
  LockSequence(jar, at, events);
  // The order shows here: the blue half is removed from row -1, and the red one, having lost its
  // partner, becomes a single and waits in the falling layer at row 0.
  EXPECT_EQ(Cell(jar, -1, 1), 0);
  EXPECT_EQ(FallingCell(jar, 0, 1), CodeFor(Red, KindSingle));
  EXPECT_FALSE(jar.capsuleActive);
}

}  // namespace
