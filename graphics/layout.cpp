// SPDX-License-Identifier: MIT
// Pictures and texts placed in the 800 x 600 layout that every screen shares.
#include <cstdio>

#include "graphics/graphics.h"
#include "state/game_state.h"

namespace {
constexpr uint32_t NoTint = 0xFFFFFFFF;
}  // namespace

void DrawLayoutBackground(TextureId texture) {
  // The scale is pixels per texel: with sx at 2, 800 / 1024 * 2 is 1.5625, and 1024 texels cover
  // 1600 pixels.
  const platform::Vec2 size{800.0f / 1024.0f * game.scale.sx, 600.0f / 1024.0f * game.scale.sy};
  const platform::Vec2 at{0.0f, 0.0f};
  SpriteDraw(texture, 0, 0, 1024, 1024, &size, nullptr, 0.0f, &at, NoTint);
}

void DrawBackgroundPart(TextureId texture, float left, float top, float right, float bottom,
                        float toLeft, float toTop, float toRight, float toBottom) {
  // 1024 texels a side stretched over 800 x 600 units.
  constexpr float AcrossTexels = 1024.0f / 800.0f;
  constexpr float DownTexels = 1024.0f / 600.0f;
  // Target pixels per source texel: a part 400 units wide is 512 texels, so a 256-pixel target
  // gives 0.5. The part must have width and height, since both are divisors.
  const platform::Vec2 size{(toRight - toLeft) / ((right - left) * AcrossTexels),
                            (toBottom - toTop) / ((bottom - top) * DownTexels)};
  const platform::Vec2 at{toLeft, toTop};
  SpriteDraw(texture, left * AcrossTexels, top * DownTexels, right * AcrossTexels,
             bottom * DownTexels, &size, nullptr, 0.0f, &at, NoTint);
}

void DrawHighlightBar(int32_t row) {
  const platform::Vec2 size{5.0f * game.scale.sx, 0.8f * game.scale.sy};
  // Row 2 starts at 340 + 100 = 440 units; 240 units on either side centre the 320-unit bar.
  const platform::Vec2 at{240.0f * game.scale.sx,
                          (340.0f + 50.0f * static_cast<float>(row)) * game.scale.sy};
  SpriteDraw(TexSel, 0, 0, 64, 64, &size, nullptr, 0.0f, &at, NoTint);
}

void DrawLayoutText(TextPrimitive draw, const char* text, float left, float top, float right,
                    float bottom, uint32_t argb) {
  // Each edge is truncated on its own, so rectangles sharing a layout edge share the same pixel
  // edge.
  draw(text, ScaleX(left), ScaleY(top), ScaleX(right), ScaleY(bottom), argb);
}

DecimalText::DecimalText(int32_t value) {
  // The longest value, -2147483648, takes 11 characters and the terminator, within the 16.
  std::snprintf(text, sizeof text, "%d", value);
}
