// SPDX-License-Identifier: MIT
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "state/game_state.h"

void ComputeScreenScale(bool fullScreen) {
  int width = 800;
  int height = 600;
  if (fullScreen)
    platform::DesktopSize(&width, &height);
  ScreenScaleFor(width, height);
}

void ScreenScaleFor(int width, int height) {
  ScreenScale& scale = game.scale;
  scale.screenWidth = static_cast<float>(width);
  scale.screenHeight = static_cast<float>(height);
  // The layout is stretched, not letter-boxed: on a screen that is not 4:3 the
  // two factors differ and a cell is no longer square. Each value is worked out
  // from the stored factor with the layout's constants and kept as a float.
  scale.sx = scale.screenWidth / 800;
  scale.sy = scale.screenHeight / 600;
  scale.cellWidth = static_cast<float>(scale.sx * 40.32);
  scale.cellHeight = static_cast<float>(scale.sy * 40.32);
  scale.boardLeft = static_cast<float>(scale.sx * 238.0);
  scale.boardTop = static_cast<float>(scale.sy * 63.16);
}

int ScaleX(float x) {
  return static_cast<int>(x * game.scale.sx);
}
int ScaleY(float y) {
  return static_cast<int>(y * game.scale.sy);
}
