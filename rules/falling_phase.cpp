// SPDX-License-Identifier: MIT
// The falling phase: after a lock every capsule piece is lifted into the falling
// layer, the layer sinks as a whole, its pieces land one by one, and the next
// capsule comes when the layer is empty.
#include <algorithm>
#include <cmath>

#include "rules/rules.h"

namespace {

// One cell of the layer settles onto the board at row `target`. A half brings its
// partner along, so a capsule's two halves always land together, carried by
// whichever half finds support first; single halves land silently. Every landing,
// even an empty one on the floor row, gets its own check pass.
void Land(Jar& jar, int layerRow, int column, int target, const JarContext& at, JarEvents& events) {
  const CellCode code = FallingCell(jar, layerRow, column);
  SetCell(jar, target, column, code);
  if (IsCapsulePiece(code)) {
    switch (CodeKind(code)) {
      case KindLeftHalf:
        SetCell(jar, target, column + 1, FallingCell(jar, layerRow, column + 1));
        SetFallingCell(jar, layerRow, column + 1, 0);
        events.Play(EffectFail);
        break;
      case KindRightHalf:
        SetCell(jar, target, column - 1, FallingCell(jar, layerRow, column - 1));
        SetFallingCell(jar, layerRow, column - 1, 0);
        events.Play(EffectFail);
        break;
      case KindLowerHalf:
        SetCell(jar, target - 1, column, FallingCell(jar, layerRow - 1, column));
        SetFallingCell(jar, layerRow - 1, column, 0);
        events.Play(EffectFail);
        break;
      default:
        break;
    }
  }
  SetFallingCell(jar, layerRow, column, 0);
  jar.runCleared = false;
  ResolveRuns(jar, at, events);
  if (jar.runCleared)
    MarkSingles(jar);
}

}  // namespace

void LiftPieces(Jar& jar) {
  for (int column = 0; column < BoardColumns; ++column) SetCell(jar, -1, column, 0);
  // Every capsule piece goes, supported or not; the supported ones land again in
  // the first FallStep. Germs never move.
  for (int row = BoardRows - 1; row >= 0; --row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(jar, row, column);
      if (IsCapsulePiece(code)) {
        SetFallingCell(jar, row, column, code);
        SetCell(jar, row, column, 0);
      } else {
        SetFallingCell(jar, row, column, 0);
      }
    }
  }
}

void LandFallingPieces(Jar& jar, const JarContext& at, JarEvents& events) {
  jar.fallShift = BoardRowAt(jar.fallY, at);

  // Bottom row first, so a piece that lands can at once carry the stack above it.
  bool layerEmpty = true;
  for (int row = BoardRows - 1; row >= 0; --row) {
    const int target = jar.fallShift + row;
    for (int column = 0; column < BoardColumns; ++column) {
      if (target <= BoardRows - 1 && Cell(jar, target, column) == 0 &&
          (target == BoardRows - 1 ||
           (Cell(jar, target + 1, column) != 0 && FallingCell(jar, row, column) != 0))) {
        Land(jar, row, column, target, at, events);
      }
      if (FallingCell(jar, row, column) != 0)
        layerEmpty = false;
    }
  }

  if (layerEmpty) {
    jar.capsuleActive = true;
    if (Cell(jar, 0, SpawnColumn) != 0 && Cell(jar, 0, SpawnColumn + 1) != 0) {
      jar.levelEnded = true;
      jar.gameOver = true;
      events.Play(EffectGameOver);
    }
    SpawnCapsule(jar, at);
    if (jar.level == 0)
      AddEndlessGerms(jar, at);
    jar.runCleared = false;
  }
}

void SinkFallingLayer(Jar& jar, const JarContext& at) {
  // BUGFIX: fallVelocity grows in every frame and is reset only by a cleared run,
  // so after enough locks without a clear the layer would pass more than a whole
  // row in one frame, skip the row a piece should land on, sink through the stack
  // and never empty, and no capsule would ever come again. The velocity keeps its
  // rule, but the layer descends at most cellHeight - 1 pixels a frame, so it
  // passes at most one row per frame.
  // At a slower pace the layer waits out some frames, velocity and all.
  if (!PaceStep(jar, at.pace))
    return;
  const float step = std::min(jar.fallVelocity, at.cellHeight - 1.0f);
  jar.fallY = jar.fallY + step;
  jar.fallVelocity = static_cast<float>(jar.fallVelocity + 0.15 * at.speedClass);
}

void FallStep(Jar& jar, const JarContext& at, JarEvents& events) {
  LandFallingPieces(jar, at, events);
  SinkFallingLayer(jar, at);
}

void ShownFalls(Jar& jar, bool paused, const JarContext& at, JarEvents& events, JarShown* shown) {
  *shown = JarShown{};
  if (paused || jar.levelEnded || jar.capsuleActive)
    return;
  // Landing moves no layer, so the layer is shown where it stands now; the
  // preview is shown as it was before a capsule that comes now takes it.
  shown->fallsRan = true;
  shown->fallY = jar.fallY;
  shown->nextLeftColour = jar.nextLeftColour;
  shown->nextRightColour = jar.nextRightColour;
  LandFallingPieces(jar, at, events);
  SinkFallingLayer(jar, at);
}
