// SPDX-License-Identifier: MIT
// The life of one capsule: spawn, side moves, turns, the landing search, the
// settle wait and the lock.
#include "rules/rules.h"

namespace {

// The side-move tests see the hidden row and everything below the jar as empty.
bool OccupiedForMove(const Jar& jar, int row, int column) {
  if (row < 0 || row >= BoardRows)
    return false;
  return Cell(jar, row, column) != 0;
}

// First occupied row of `column` at or below `from`; 13 when only the floor is below.
int32_t LandingRowOf(const Jar& jar, int32_t from, int32_t column) {
  for (int32_t row = from; row < BoardRows; ++row) {
    if (Cell(jar, row, column) != 0)
      return row;
  }
  return BoardRows;
}

// Horizontal to vertical: made at row 0 (the upper half goes above the jar) or when
// the cell above the left half is free; otherwise the capsule stays as it is.
void TurnUpright(Jar& jar, bool clockwise) {
  Capsule& capsule = jar.capsule;
  if (capsule.row != 0 && Cell(jar, capsule.row - 1, capsule.column) != 0)
    return;
  capsule.horizontal = false;
  capsule.upperColour = clockwise ? capsule.leftColour : capsule.rightColour;
  capsule.lowerColour = clockwise ? capsule.rightColour : capsule.leftColour;
}

// Vertical to horizontal: in place when the right side is free, else one column to
// the left when that side is free (how a capsule at column 7 or against a piece on
// its right turns), else not at all.
void TurnFlat(Jar& jar, bool clockwise, const JarContext& at) {
  Capsule& capsule = jar.capsule;
  const bool leftBlocked = LeftBlocked(jar, at);
  const bool rightBlocked = RightBlocked(jar, at);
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

void SpawnCapsule(Jar& jar, const JarContext& at) {
  Capsule& capsule = jar.capsule;
  capsule.y = static_cast<int32_t>(at.boardTop);
  capsule.row = 0;
  jar.fastDrop = 0;
  capsule.leftColour = jar.nextLeftColour;
  capsule.rightColour = jar.nextRightColour;
  capsule.upperColour = 0;
  capsule.lowerColour = 0;
  capsule.horizontal = true;
  capsule.column = SpawnColumn;
  jar.settleCounter = 0;
  FindLandingRow(jar);
  ReseedFromClock(jar, at.seconds);
  jar.nextLeftColour = Random(jar) % 3 + 1;
  jar.nextRightColour = Random(jar) % 3 + 1;
  jar.capsuleActive = true;
}

bool ReachesIntoRowBelow(const Jar& jar, const JarContext& at) {
  const float rowTop = at.boardTop + static_cast<float>(jar.capsule.row) * at.cellHeight;
  const float oneFrame =
      at.speedClass * static_cast<float>(jar.speed + jar.fastDropFactor * jar.fastDrop);
  return jar.capsule.y > rowTop + 1.5 + oneFrame;
}

bool LeftBlocked(const Jar& jar, const JarContext& at) {
  const Capsule& capsule = jar.capsule;
  if (capsule.column == 0)
    return true;
  const int beside = capsule.column - 1;
  if (OccupiedForMove(jar, capsule.row, beside))
    return true;
  if (!capsule.horizontal && OccupiedForMove(jar, capsule.row - 1, beside))
    return true;
  return ReachesIntoRowBelow(jar, at) && OccupiedForMove(jar, capsule.row + 1, beside);
}

bool RightBlocked(const Jar& jar, const JarContext& at) {
  const Capsule& capsule = jar.capsule;
  if (capsule.horizontal) {
    if (capsule.column == BoardColumns - 2)
      return true;
    const int beside = capsule.column + 2;
    if (OccupiedForMove(jar, capsule.row, beside))
      return true;
    return ReachesIntoRowBelow(jar, at) && OccupiedForMove(jar, capsule.row + 1, beside);
  }
  if (capsule.column == BoardColumns - 1)
    return true;
  const int beside = capsule.column + 1;
  if (OccupiedForMove(jar, capsule.row, beside) || OccupiedForMove(jar, capsule.row - 1, beside)) {
    return true;
  }
  return ReachesIntoRowBelow(jar, at) && OccupiedForMove(jar, capsule.row + 1, beside);
}

void TurnClockwise(Jar& jar, const JarContext& at) {
  if (jar.capsule.horizontal) {
    TurnUpright(jar, true);
  } else {
    TurnFlat(jar, true, at);
  }
}

void TurnAnticlockwise(Jar& jar, const JarContext& at) {
  if (jar.capsule.horizontal) {
    TurnUpright(jar, false);
  } else {
    TurnFlat(jar, false, at);
  }
}

void FindLandingRow(Jar& jar) {
  const Capsule& capsule = jar.capsule;
  if (capsule.row > BoardRows) {
    jar.landingRow = BoardRows;
    return;
  }
  jar.landingRow = LandingRowOf(jar, capsule.row, capsule.column);
  if (capsule.horizontal) {
    const int32_t right = LandingRowOf(jar, capsule.row, capsule.column + 1);
    if (right < jar.landingRow)
      jar.landingRow = right;
  }
}

void LockCapsule(Jar& jar) {
  const Capsule& capsule = jar.capsule;
  if (capsule.horizontal) {
    SetCell(jar, capsule.row, capsule.column, CodeFor(capsule.leftColour, KindLeftHalf));
    SetCell(jar, capsule.row, capsule.column + 1, CodeFor(capsule.rightColour, KindRightHalf));
  } else {
    // At row 0 the upper half goes into the hidden row above the jar.
    SetCell(jar, capsule.row - 1, capsule.column, CodeFor(capsule.upperColour, KindUpperHalf));
    SetCell(jar, capsule.row, capsule.column, CodeFor(capsule.lowerColour, KindLowerHalf));
  }
}

int32_t CapsuleRowAt(int32_t y, const JarContext& at) {
  return BoardRowAt(static_cast<float>(y), at);
}

void FollowCapsuleRow(Jar& jar, const JarContext& at) {
  FindLandingRow(jar);  // with the row of the previous update
  jar.capsule.row = CapsuleRowAt(jar.capsule.y, at);
  if (jar.settling)
    jar.settleCounter += 1;
}

void MoveCapsule(Jar& jar, const JarContext& at, JarEvents& events) {
  Capsule& capsule = jar.capsule;
  if (jar.settling || (jar.capsuleActive && capsule.row == jar.landingRow - 1)) {
    // Held where it came to rest; the player may still move and turn it, and it
    // locks where it is held even over an empty column (the falling phase then
    // lets its halves drop). This is intended.
    if (!jar.settling)
      jar.settleY = static_cast<float>(capsule.y + 1);
    capsule.y = static_cast<int32_t>(jar.settleY);
    jar.settling = true;
    if (static_cast<float>(jar.settleCounter) >= 3 * at.speedClass)
      LockSequence(jar, at, events);
  } else if (jar.capsuleActive && PaceStep(jar, at.pace)) {
    const float fall = at.speedClass * static_cast<float>(jar.speed);
    const float fastFall = at.speedClass * static_cast<float>(jar.fastDropFactor) *
                           static_cast<float>(jar.fastDrop) * at.sy;
    capsule.y = static_cast<int32_t>(static_cast<float>(capsule.y) + fall + fastFall);
  }
}

bool PaceStep(Jar& jar, int32_t pace) {
  // At the full pace nothing is counted: the game is exactly as it always was.
  if (pace >= 100)
    return true;
  // A slower pace moves in fewer frames, each by the full step, so the motion
  // keeps its whole pixels and a demo at that pace plays back exactly.
  jar.paceCredit += pace;
  if (jar.paceCredit < 100)
    return false;
  jar.paceCredit -= 100;
  return true;
}

void LockSequence(Jar& jar, const JarContext& at, JarEvents& events) {
  events.Play(EffectFail);
  jar.settling = false;
  jar.chain = ChainRuns{};  // a new chain begins with the lock
  LockCapsule(jar);
  ResolveRuns(jar, at, events);
  jar.capsuleActive = false;
  MarkSingles(jar);
  jar.fallY = at.boardTop;
  jar.fastDrop = 0;
  LiftPieces(jar);
}
