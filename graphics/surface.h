// SPDX-License-Identifier: MIT
// What the graphics subsystem made from the drawing surface: the textures and
// the three fonts. Shared by the files of graphics/ only.
#pragma once

#include "graphics/graphics.h"
#include "platform/platform.h"

struct SurfaceObjects {
  platform::Texture textures[TextureCount] = {};  // 0 = absent
  platform::Font fontMedium = 0;                  // 0 = absent
  platform::Font fontLarge = 0;
  platform::Font fontSmall = 0;
};

extern SurfaceObjects surface;
