// SPDX-License-Identifier: MIT
// Board cells, falling pieces, the capsule in play and the preview of the next
// capsule: every cell code turned into one sprite of the capsule atlas or of a
// germ texture.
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

// One atlas tile of a colour (1..3) at the given pixel point, the size of a cell.
// A colour outside 1..3 leaves the half undrawn.
void DrawHalf(int32_t colour, int atlasColumn, float rotation, float x, float y) {
  if (colour < Blue || colour > Yellow)
    return;
  const ScreenScale& scale = game.scale;
  const float left = TileTexels * static_cast<float>(atlasColumn);
  const float top = TileTexels * static_cast<float>(colour - 1);
  const platform::Vec2 size{CellScale * scale.sx, CellScale * scale.sy};
  // Turned tiles turn about the middle of their own cell square.
  const platform::Vec2 centre{scale.cellWidth / 2, scale.cellHeight / 2};
  const platform::Vec2 at{x, y};
  SpriteDraw(TexPilules, left, top, left + TileTexels, top + TileTexels, &size, &centre, rotation,
             &at, NoTint);
}

// The sprite of a cell code with its top-left corner at the pixel point (x, y).
void DrawCode(CellCode code, float x, float y, bool germsShown) {
  if (code < 1 || code > 18)
    return;
  const int32_t colour = CodeColour(code);
  switch (CodeKind(code)) {
    case KindLeftHalf:
      DrawHalf(colour, AtlasLeftHalf, 0.0f, x, y);
      break;
    case KindRightHalf:
      DrawHalf(colour, AtlasRightHalf, 0.0f, x, y);
      break;
    case KindLowerHalf:
      DrawHalf(colour, AtlasRightHalf, Turned, x, y);
      break;
    case KindUpperHalf:
      DrawHalf(colour, AtlasLeftHalf, Turned, x, y);
      break;
    case KindSingle:
      DrawHalf(colour, AtlasSingle, 0.0f, x, y);
      break;
    case KindGerm: {
      float left = 0.0f;
      float top = 0.0f;
      if (!germsShown || !GermPicture(game.germPhase, &left, &top))
        return;
      const ScreenScale& scale = game.scale;
      const platform::Vec2 size{CellScale * scale.sx, CellScale * scale.sy};
      const platform::Vec2 centre{scale.cellWidth / 2, scale.cellHeight / 2};
      const platform::Vec2 at{x, y};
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

void DrawBoardCell(CellCode code, int32_t column, int32_t row) {
  const float y = game.scale.boardTop + static_cast<float>(row) * game.scale.cellHeight;
  DrawCode(code, ColumnX(column), y, true);
}

void DrawFallingCell(CellCode code, int32_t column, int32_t pixelY) {
  // Germs never fall, so a germ code in the falling layer shows nothing.
  DrawCode(code, ColumnX(column), static_cast<float>(pixelY), false);
}

void DrawCapsule() {
  const Capsule& capsule = game.capsule;
  const float x = ColumnX(capsule.column);
  const float y = static_cast<float>(capsule.y);
  if (capsule.horizontal) {
    DrawHalf(capsule.leftColour, AtlasLeftHalf, 0.0f, x, y);
    DrawHalf(capsule.rightColour, AtlasRightHalf, 0.0f, ColumnX(capsule.column + 1), y);
  } else {
    // The same tiles and turns the board shows once the capsule has locked.
    DrawHalf(capsule.upperColour, AtlasLeftHalf, Turned, x, y - game.scale.cellHeight);
    DrawHalf(capsule.lowerColour, AtlasRightHalf, Turned, x, y);
  }
}

void DrawNextCapsule() {
  const ScreenScale& scale = game.scale;
  // The preview stands on whole pixels; the right half touches the left one.
  const float x = static_cast<float>(static_cast<int32_t>(595.0f * scale.sx));
  const float y = static_cast<float>(static_cast<int32_t>(170.0f * scale.sy));
  const float halfWidth = scale.cellWidth * 40.0f / 63.0f;
  const platform::Vec2 size{PreviewScale * scale.sx, PreviewScale * scale.sy};
  const platform::Vec2 centre{halfWidth / 2, scale.cellHeight * 40.0f / 63.0f / 2};
  const int32_t colours[2] = {game.nextLeftColour, game.nextRightColour};
  for (int half = 0; half < 2; ++half) {
    const int32_t colour = colours[half];
    if (colour < Blue || colour > Yellow)
      continue;
    const float left = TileTexels * static_cast<float>(half);  // left, then right half
    const float top = TileTexels * static_cast<float>(colour - 1);
    const platform::Vec2 at{x + halfWidth * static_cast<float>(half), y};
    SpriteDraw(TexPilules, left, top, left + TileTexels, top + TileTexels, &size, &centre, 0.0f,
               &at, NoTint);
  }
}
