#include "graphics/graphics.h"
#include "platform/platform.h"
#include "shell/game_state.h"

void ComputeScreenScale(bool fullScreen) {
  ScreenScale& scale = game.scale;
  scale.screenWidth = 800.0f;
  scale.screenHeight = 600.0f;
  if (fullScreen) {
    int width = 0;
    int height = 0;
    platform::DesktopSize(&width, &height);
    scale.screenWidth = static_cast<float>(width);
    scale.screenHeight = static_cast<float>(height);
  }
  // The layout is stretched, not letter-boxed: on a screen that is not 4:3 the
  // two factors differ and a cell is no longer square.
  scale.sx = scale.screenWidth / 800.0f;
  scale.sy = scale.screenHeight / 600.0f;
  scale.cellWidth = scale.sx * 40.32f;
  scale.cellHeight = scale.sy * 40.32f;
  scale.boardLeft = scale.sx * 238.0f;
  scale.boardTop = scale.sy * 63.16f;
}

int ScaleX(float x) {
  return static_cast<int>(x * game.scale.sx);
}
int ScaleY(float y) {
  return static_cast<int>(y * game.scale.sy);
}
