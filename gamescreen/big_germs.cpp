// SPDX-License-Identifier: MIT
// The three big germs beside the jar: each travels its loop in its normal texture
// while its colour is on the board, and shows its dying texture once it has gone.
#include <cmath>

#include "gamescreen/gamescreen.h"
#include "graphics/graphics.h"

namespace {

constexpr float BigGermScale = 1.2f;  // a 64-texel picture drawn 76.8 units wide

struct BigGerm {
  int32_t colour;
  TextureId texture;
  bool dying;  // the dying texture, shown while the colour's vanishing stage is 1
};

// Drawing order: the living germs blue, yellow, red, then the dying ones.
constexpr BigGerm BigGerms[] = {
    {Blue, TexGermB, false}, {Yellow, TexGermY, false}, {Red, TexGermR, false},
    {Blue, TexGermB2, true}, {Yellow, TexGermY2, true}, {Red, TexGermR2, true},
};

}  // namespace

void DrawBigGerms(const Jar& jar) {
  float left = 0.0f;
  float top = 0.0f;
  if (!GermPicture(game.germPhase, &left, &top))
    return;
  const ScreenScale& scale = game.scale;
  const platform::Vec2 size{BigGermScale * scale.sx, BigGermScale * scale.sy};
  for (const BigGerm& germ : BigGerms) {
    const int index = germ.colour - 1;
    const bool shown = germ.dying ? jar.colourGoneStage[index] == 1 : jar.germColourPresent[index];
    if (!shown)
      continue;
    // The upper arc while the direction is +1, the lower arc while it is -1.
    const float angle = game.germAngle[index];
    const float direction = static_cast<float>(game.germAngleDir[index]);
    const platform::Vec2 at{(30.0f + 32.0f * angle) * scale.sx,
                            (420.0f - 55.0f * direction * std::sin(angle)) * scale.sy};
    SpriteDraw(germ.texture, left, top, left + 64.0f, top + 64.0f, &size, nullptr, 0.0f, &at,
               0xFFFFFFFF);
  }
}
