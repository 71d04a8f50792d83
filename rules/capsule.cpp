// SPDX-License-Identifier: MIT
// The life of one capsule: spawn, side moves, turns, the landing search, the
// settle wait and the lock.
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

// The side-move tests see the hidden row and everything below the jar as empty.
bool OccupiedForMove(int row, int column) {
  if (row < 0 || row >= BoardRows)
    return false;
  return Cell(row, column) != 0;
}

// First occupied row of `column` at or below `from`; 13 when only the floor is below.
int32_t LandingRowOf(int32_t from, int32_t column) {
  for (int32_t row = from; row < BoardRows; ++row) {
    if (Cell(row, column) != 0)
      return row;
  }
  return BoardRows;
}

// Horizontal to vertical: made at row 0 (the upper half goes above the jar) or when
// the cell above the left half is free; otherwise the capsule stays as it is.
void TurnUpright(bool clockwise) {
  Capsule& capsule = game.capsule;
  if (capsule.row != 0 && Cell(capsule.row - 1, capsule.column) != 0)
    return;
  capsule.horizontal = false;
  capsule.upperColour = clockwise ? capsule.leftColour : capsule.rightColour;
  capsule.lowerColour = clockwise ? capsule.rightColour : capsule.leftColour;
}

// Vertical to horizontal: in place when the right side is free, else one column to
// the left when that side is free (how a capsule at column 7 or against a piece on
// its right turns), else not at all.
void TurnFlat(bool clockwise) {
  Capsule& capsule = game.capsule;
  const bool leftBlocked = LeftBlocked();
  const bool rightBlocked = RightBlocked();
  if (rightBlocked && leftBlocked)
    return;
  if (rightBlocked)
    capsule.column -= 1;
  capsule.horizontal = true;
  if (capsule.column > BoardColumns - 2)
    capsule.column = BoardColumns - 2;
  capsule.leftColour = clockwise ? capsule.lowerColour : capsule.upperColour;
  capsule.rightColour = clockwise ? capsule.upperColour : capsule.lowerColour;
}

}  // namespace

void SpawnCapsule() {
  Capsule& capsule = game.capsule;
  capsule.y = static_cast<int32_t>(game.scale.boardTop);
  capsule.row = 0;
  game.fastDrop = 0;
  capsule.leftColour = game.nextLeftColour;
  capsule.rightColour = game.nextRightColour;
  capsule.upperColour = 0;
  capsule.lowerColour = 0;
  capsule.horizontal = true;
  capsule.column = 3;
  game.settleCounter = 0;
  FindLandingRow();
  ReseedFromClock();
  game.nextLeftColour = Random() % 3 + 1;
  game.nextRightColour = Random() % 3 + 1;
  game.capsuleActive = true;
}

bool ReachesIntoRowBelow() {
  const ScreenScale& scale = game.scale;
  const float rowTop = scale.boardTop + static_cast<float>(game.capsule.row) * scale.cellHeight;
  const float oneFrame =
      game.SpeedClass * static_cast<float>(game.speed + game.fastDropFactor * game.fastDrop);
  return game.capsule.y > rowTop + 1.5 + oneFrame;
}

bool LeftBlocked() {
  const Capsule& capsule = game.capsule;
  if (capsule.column == 0)
    return true;
  const int beside = capsule.column - 1;
  if (OccupiedForMove(capsule.row, beside))
    return true;
  if (!capsule.horizontal && OccupiedForMove(capsule.row - 1, beside))
    return true;
  return ReachesIntoRowBelow() && OccupiedForMove(capsule.row + 1, beside);
}

bool RightBlocked() {
  const Capsule& capsule = game.capsule;
  if (capsule.horizontal) {
    if (capsule.column == BoardColumns - 2)
      return true;
    const int beside = capsule.column + 2;
    if (OccupiedForMove(capsule.row, beside))
      return true;
    return ReachesIntoRowBelow() && OccupiedForMove(capsule.row + 1, beside);
  }
  if (capsule.column == BoardColumns - 1)
    return true;
  const int beside = capsule.column + 1;
  if (OccupiedForMove(capsule.row, beside) || OccupiedForMove(capsule.row - 1, beside)) {
    return true;
  }
  return ReachesIntoRowBelow() && OccupiedForMove(capsule.row + 1, beside);
}

void TurnClockwise() {
  if (game.capsule.horizontal) {
    TurnUpright(true);
  } else {
    TurnFlat(true);
  }
}

void TurnAnticlockwise() {
  if (game.capsule.horizontal) {
    TurnUpright(false);
  } else {
    TurnFlat(false);
  }
}

void FindLandingRow() {
  const Capsule& capsule = game.capsule;
  if (capsule.row > BoardRows) {
    game.landingRow = BoardRows;
    return;
  }
  game.landingRow = LandingRowOf(capsule.row, capsule.column);
  if (capsule.horizontal) {
    const int32_t right = LandingRowOf(capsule.row, capsule.column + 1);
    if (right < game.landingRow)
      game.landingRow = right;
  }
}

void LockCapsule() {
  const Capsule& capsule = game.capsule;
  if (capsule.horizontal) {
    SetCell(capsule.row, capsule.column, CodeFor(capsule.leftColour, KindLeftHalf));
    SetCell(capsule.row, capsule.column + 1, CodeFor(capsule.rightColour, KindRightHalf));
  } else {
    // At row 0 the upper half goes into the hidden row above the jar.
    SetCell(capsule.row - 1, capsule.column, CodeFor(capsule.upperColour, KindUpperHalf));
    SetCell(capsule.row, capsule.column, CodeFor(capsule.lowerColour, KindLowerHalf));
  }
}

int32_t CapsuleRowAt(int32_t y) {
  return BoardRowAt(static_cast<float>(y));
}

void FollowCapsuleRow() {
  FindLandingRow();  // with the row of the previous update
  game.capsule.row = CapsuleRowAt(game.capsule.y);
  if (game.settling)
    game.settleCounter += 1;
}

void MoveCapsule() {
  Capsule& capsule = game.capsule;
  if (game.settling || (game.capsuleActive && capsule.row == game.landingRow - 1)) {
    // Held where it came to rest; the player may still move and turn it, and it
    // locks where it is held even over an empty column (the falling phase then
    // lets its halves drop). This is intended.
    if (!game.settling)
      game.settleY = static_cast<float>(capsule.y + 1);
    capsule.y = static_cast<int32_t>(game.settleY);
    game.settling = true;
    if (static_cast<float>(game.settleCounter) >= 3 * game.SpeedClass)
      LockSequence();
  } else if (game.capsuleActive && PaceStep()) {
    const float fall = game.SpeedClass * static_cast<float>(game.speed);
    const float fastFall = game.SpeedClass * static_cast<float>(game.fastDropFactor) *
                           static_cast<float>(game.fastDrop) * game.scale.sy;
    capsule.y = static_cast<int32_t>(static_cast<float>(capsule.y) + fall + fastFall);
  }
}

bool PaceStep() {
  // At the full pace nothing is counted: the game is exactly as it always was.
  if (game.options.pace >= 100)
    return true;
  // A slower pace moves in fewer frames, each by the full step, so the motion
  // keeps its whole pixels and a demo at that pace plays back exactly.
  game.paceCredit += game.options.pace;
  if (game.paceCredit < 100)
    return false;
  game.paceCredit -= 100;
  return true;
}

void LockSequence() {
  PlayGameEffect(EffectFail);
  game.settling = false;
  LockCapsule();
  ResolveRuns();
  game.capsuleActive = false;
  MarkSingles();
  game.fallY = game.scale.boardTop;
  game.fastDrop = 0;
  LiftPieces();
}
