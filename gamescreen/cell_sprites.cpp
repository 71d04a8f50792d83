// SPDX-License-Identifier: MIT
// Board cells, falling pieces, the capsule in play and the preview of the next
// capsule: every cell code turned into one sprite of the capsule atlas or of a
// germ texture.
#include <cmath>
#include <numbers>

#include "gamescreen/gamescreen.h"
#include "graphics/graphics.h"
#include "rules/rules.h"

namespace {

constexpr float TileTexels = 64.0f;   // one tile of the atlas and of a germ texture
constexpr float CellScale = 0.63f;    // a 64-texel tile drawn as one 40.32-unit cell
constexpr float PreviewScale = 0.4f;  // the preview's halves, 25.6 units each
constexpr float Turned = -std::numbers::pi_v<float> / 2;  // vertical halves
constexpr uint32_t NoTint = 0xFFFFFFFF;

// Atlas columns: the shape of the half.
constexpr int AtlasLeftHalf = 0;
constexpr int AtlasRightHalf = 1;
constexpr int AtlasSingle = 2;

TextureId GermTexture(int32_t colour) {
  switch (colour) {
    case Blue:
      return TexGermB;
    case Red:
      return TexGermR;
    default:
      return TexGermY;
  }
}

// A point of the rules' back-buffer pixels where the view shows it. The plain
// view gives the point itself, exactly.
float ViewX(const JarView& view, float x) {
  return x * view.factor + view.shiftX;
}
float ViewY(const JarView& view, float y) {
  return y * view.factor + view.shiftY;
}

// One atlas tile of a colour (1..3) at the given pixel point, the size of a cell.
// A colour outside 1..3 leaves the half undrawn.
void DrawHalf(int32_t colour, int atlasColumn, float rotation, float x, float y,
              const JarView& view) {
  if (colour < Blue || colour > Yellow)
    return;
  const ScreenScale& scale = game.scale;
  const float left = TileTexels * static_cast<float>(atlasColumn);
  const float top = TileTexels * static_cast<float>(colour - 1);
  const platform::Vec2 size{CellScale * scale.sx * view.factor, CellScale * scale.sy * view.factor};
  // Turned tiles turn about the middle of their own cell square.
  const platform::Vec2 centre{scale.cellWidth / 2 * view.factor,
                              scale.cellHeight / 2 * view.factor};
  const platform::Vec2 at{ViewX(view, x), ViewY(view, y)};
  SpriteDraw(TexPilules, left, top, left + TileTexels, top + TileTexels, &size, &centre, rotation,
             &at, NoTint);
}

// The sprite of a cell code with its top-left corner at the pixel point (x, y).
void DrawCode(CellCode code, float x, float y, bool germsShown, const JarView& view) {
  if (code < 1 || code > 18)
    return;
  const int32_t colour = CodeColour(code);
  switch (CodeKind(code)) {
    case KindLeftHalf:
      DrawHalf(colour, AtlasLeftHalf, 0.0f, x, y, view);
      break;
    case KindRightHalf:
      DrawHalf(colour, AtlasRightHalf, 0.0f, x, y, view);
      break;
    case KindLowerHalf:
      DrawHalf(colour, AtlasRightHalf, Turned, x, y, view);
      break;
    case KindUpperHalf:
      DrawHalf(colour, AtlasLeftHalf, Turned, x, y, view);
      break;
    case KindSingle:
      DrawHalf(colour, AtlasSingle, 0.0f, x, y, view);
      break;
    case KindGerm: {
      float left = 0.0f;
      float top = 0.0f;
      if (!germsShown || !GermPicture(game.germPhase, &left, &top))
        return;
      const ScreenScale& scale = game.scale;
      const platform::Vec2 size{CellScale * scale.sx * view.factor,
                                CellScale * scale.sy * view.factor};
      const platform::Vec2 centre{scale.cellWidth / 2 * view.factor,
                                  scale.cellHeight / 2 * view.factor};
      const platform::Vec2 at{ViewX(view, x), ViewY(view, y)};
      SpriteDraw(GermTexture(colour), left, top, left + TileTexels, top + TileTexels, &size,
                 &centre, 0.0f, &at, NoTint);
      break;
    }
    default:
      break;
  }
}

float ColumnX(int32_t column) {
  return game.scale.boardLeft + static_cast<float>(column) * game.scale.cellWidth;
}

}  // namespace

bool GermPicture(float germPhase, float* left, float* top) {
  // Four pictures in a 2 x 2 grid, one per unit of the phase.
  if (!(germPhase > 0.0f) || germPhase > 4.0f)
    return false;
  int picture = 3;
  if (germPhase <= 1.0f) {
    picture = 0;
  } else if (germPhase <= 2.0f) {
    picture = 1;
  } else if (germPhase <= 3.0f) {
    picture = 2;
  }
  *left = TileTexels * static_cast<float>(picture % 2);
  *top = TileTexels * static_cast<float>(picture / 2);
  return true;
}

void DrawBoardCell(CellCode code, int32_t column, int32_t row, const JarView& view) {
  const float y = game.scale.boardTop + static_cast<float>(row) * game.scale.cellHeight;
  DrawCode(code, ColumnX(column), y, true, view);
}

void DrawFallingCell(CellCode code, int32_t column, int32_t pixelY, const JarView& view) {
  // Germs never fall, so a germ code in the falling layer shows nothing.
  DrawCode(code, ColumnX(column), static_cast<float>(pixelY), false, view);
}

void DrawBoard(const Jar& jar, const JarView& view) {
  for (int32_t row = 0; row < BoardRows; ++row) {
    for (int32_t column = 0; column < BoardColumns; ++column) {
      DrawBoardCell(Cell(jar, row, column), column, row, view);
    }
  }
}

void DrawFallingLayer(const Jar& jar, const JarView& view) {
  for (int row = 0; row < BoardRows; ++row) {
    const int32_t pixelY = static_cast<int32_t>(
        std::trunc(jar.fallY + static_cast<float>(row) * game.scale.cellHeight));
    for (int column = 0; column < BoardColumns; ++column) {
      DrawFallingCell(FallingCell(jar, row, column), column, pixelY, view);
    }
  }
}

void DrawCapsule(const Jar& jar, const JarView& view) {
  const Capsule& capsule = jar.capsule;
  const float x = ColumnX(capsule.column);
  const float y = static_cast<float>(capsule.y);
  if (capsule.horizontal) {
    DrawHalf(capsule.leftColour, AtlasLeftHalf, 0.0f, x, y, view);
    DrawHalf(capsule.rightColour, AtlasRightHalf, 0.0f, ColumnX(capsule.column + 1), y, view);
  } else {
    // The same tiles and turns the board shows once the capsule has locked.
    DrawHalf(capsule.upperColour, AtlasLeftHalf, Turned, x, y - game.scale.cellHeight, view);
    DrawHalf(capsule.lowerColour, AtlasRightHalf, Turned, x, y, view);
  }
}

void DrawNextCapsule(const Jar& jar, const JarView& view) {
  const ScreenScale& scale = game.scale;
  // The preview stands on whole pixels; the right half touches the left one.
  const float x = static_cast<float>(static_cast<int32_t>(595.0f * scale.sx));
  const float y = static_cast<float>(static_cast<int32_t>(170.0f * scale.sy));
  const float halfWidth = scale.cellWidth * 40.0f / 63.0f;
  const platform::Vec2 size{PreviewScale * scale.sx * view.factor,
                            PreviewScale * scale.sy * view.factor};
  const platform::Vec2 centre{halfWidth / 2 * view.factor,
                              scale.cellHeight * 40.0f / 63.0f / 2 * view.factor};
  const int32_t colours[2] = {jar.nextLeftColour, jar.nextRightColour};
  for (int half = 0; half < 2; ++half) {
    const int32_t colour = colours[half];
    if (colour < Blue || colour > Yellow)
      continue;
    const float left = TileTexels * static_cast<float>(half);  // left, then right half
    const float top = TileTexels * static_cast<float>(colour - 1);
    const platform::Vec2 at{ViewX(view, x + halfWidth * static_cast<float>(half)), ViewY(view, y)};
    SpriteDraw(TexPilules, left, top, left + TileTexels, top + TileTexels, &size, &centre, 0.0f,
               &at, NoTint);
  }
}
