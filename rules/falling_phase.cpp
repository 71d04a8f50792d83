// SPDX-License-Identifier: MIT
// The falling phase: after a lock every capsule piece is lifted into the falling
// layer, the layer sinks as a whole, its pieces land one by one, and the next
// capsule comes when the layer is empty.
#include <algorithm>
#include <cmath>

#include "gamescreen/gamescreen.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

// One cell of the layer settles onto the board at row `target`. A half brings its
// partner along, so a capsule's two halves always land together, carried by
// whichever half finds support first; single halves land silently. Every landing,
// even an empty one on the floor row, gets its own check pass.
void Land(int layerRow, int column, int target) {
  const CellCode code = FallingCell(layerRow, column);
  SetCell(target, column, code);
  if (IsCapsulePiece(code)) {
    switch (CodeKind(code)) {
      case KindLeftHalf:
        SetCell(target, column + 1, FallingCell(layerRow, column + 1));
        SetFallingCell(layerRow, column + 1, 0);
        PlayGameEffect(EffectFail);
        break;
      case KindRightHalf:
        SetCell(target, column - 1, FallingCell(layerRow, column - 1));
        SetFallingCell(layerRow, column - 1, 0);
        PlayGameEffect(EffectFail);
        break;
      case KindLowerHalf:
        SetCell(target - 1, column, FallingCell(layerRow - 1, column));
        SetFallingCell(layerRow - 1, column, 0);
        PlayGameEffect(EffectFail);
        break;
      default:
        break;
    }
  }
  SetFallingCell(layerRow, column, 0);
  game.runCleared = false;
  ResolveRuns();
  if (game.runCleared)
    MarkSingles();
}

}  // namespace

void LiftPieces() {
  for (int column = 0; column < BoardColumns; ++column) SetCell(-1, column, 0);
  // Every capsule piece goes, supported or not; the supported ones land again in
  // the first FallStep. Germs never move.
  for (int row = BoardRows - 1; row >= 0; --row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(row, column);
      if (IsCapsulePiece(code)) {
        SetFallingCell(row, column, code);
        SetCell(row, column, 0);
      } else {
        SetFallingCell(row, column, 0);
      }
    }
  }
}

void FallStep() {
  const ScreenScale& scale = game.scale;
  game.fallShift = BoardRowAt(game.fallY);

  // Bottom row first, so a piece that lands can at once carry the stack above it.
  bool layerEmpty = true;
  for (int row = BoardRows - 1; row >= 0; --row) {
    const int target = game.fallShift + row;
    for (int column = 0; column < BoardColumns; ++column) {
      if (target <= BoardRows - 1 && Cell(target, column) == 0 &&
          (target == BoardRows - 1 ||
           (Cell(target + 1, column) != 0 && FallingCell(row, column) != 0))) {
        Land(row, column, target);
      }
      if (FallingCell(row, column) != 0)
        layerEmpty = false;
    }
  }

  if (layerEmpty) {
    game.capsuleActive = true;
    if (Cell(0, 3) != 0 && Cell(0, 4) != 0) {
      game.levelEnded = true;
      game.gameOver = true;
      PlayGameEffect(EffectGameOver);
    }
    SpawnCapsule();
    if (game.level == 0)
      AddEndlessGerms();
    game.runCleared = false;
  }

  for (int row = 0; row < BoardRows; ++row) {
    const int32_t pixelY =
        static_cast<int32_t>(std::trunc(game.fallY + static_cast<float>(row) * scale.cellHeight));
    for (int column = 0; column < BoardColumns; ++column) {
      DrawFallingCell(FallingCell(row, column), column, pixelY);
    }
  }

  // BUGFIX: fallVelocity grows in every frame and is reset only by a cleared run,
  // so after enough locks without a clear the layer would pass more than a whole
  // row in one frame, skip the row a piece should land on, sink through the stack
  // and never empty, and no capsule would ever come again. The velocity keeps its
  // rule, but the layer descends at most cellHeight - 1 pixels a frame, so it
  // passes at most one row per frame.
  // At a slower pace the layer waits out some frames, velocity and all.
  if (!PaceStep())
    return;
  const float step = std::min(game.fallVelocity, scale.cellHeight - 1.0f);
  game.fallY = game.fallY + step;
  game.fallVelocity = static_cast<float>(game.fallVelocity + 0.15 * game.SpeedClass);
}
