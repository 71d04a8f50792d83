// SPDX-License-Identifier: MIT
// The game's pictures as the asset tests read them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdl/files.h"

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads a picture with the game's own reader, as 32-bit RGBA (bytes R, G, B, A)
// so every texel's colour and alpha can be read.
inline Picture LoadPicture(const std::string& path) {
  Picture loaded(platform::sdl::LoadPictureFile(path.c_str()));
  if (!loaded)
    return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The four bytes R, G, B, A of one texel.
inline const std::uint8_t* Texel(const SDL_Surface* picture, int x, int y) {
  return static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
}
