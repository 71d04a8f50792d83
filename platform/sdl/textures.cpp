// SPDX-License-Identifier: MIT
// Pictures and the sprite primitive over SDL_Renderer.
//
// A picture is loaded by content (PNG, JPEG, whatever the extension) and
// stretched to the next powers of two, so that the game's source rectangles,
// given in texels of that size, land on the picture by the ratio. On the
// software renderer a sprite that is drawn stretched or turned by quarter turns
// frame after frame (the backgrounds, the board's tiles, the upright capsule
// halves) is stretched and turned once into a cached copy, so a frame costs
// plain blends instead of rescaling and rotating every sprite again.
//
// A big picture (a full-screen background) is kept by the software renderer
// only at the size it is drawn at, and only while it is on screen: loading
// reads its file once to check it and learn its size; the first frame that
// draws it stretches the file's picture straight to the back buffer's size.
// One such copy is held at a time, since every screen shows one background;
// the next screen's background replaces it. The game still sees the texel
// size, and source rectangles are mapped onto the copy by the ratio. Drawn any
// other way, the picture's texels are read again from its file.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/files.h"
#include "platform/sdl/window.h"

namespace platform {

using sdl::Get;

namespace {

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // texels, a power of two
  int height = 0;
  bool opaque = false;  // no texel is see-through: may be copied without blending
  // A big picture held only at the size it is drawn at: texture is that copy,
  // or null while another big picture is on screen.
  bool stretchedOnly = false;
  int drawnWidth = 0;  // pixels of the held copy
  int drawnHeight = 0;
  std::string path;  // where the texels are read again from
};
std::map<Texture, Picture> pictures;
Texture nextTexture = 1;  // handles are never reused, so a stale one draws nothing

// A stretched and turned copy of part of a picture, for the software renderer.
struct ScaledKey {
  Texture texture;
  int left, top, right, bottom;  // source, texels
  int width, height;             // destination before the turn, pixels
  int quarterTurns;              // 0..3, clockwise on screen
  bool operator<(const ScaledKey& other) const {
    return std::tie(texture, left, top, right, bottom, width, height, quarterTurns) <
           std::tie(other.texture, other.left, other.top, other.right, other.bottom, other.width,
                    other.height, other.quarterTurns);
  }
};
struct ScaledCopy {
  SDL_Texture* texture = nullptr;
  uint64_t lastUsed = 0;  // frame number
};
std::map<ScaledKey, ScaledCopy> scaledCopies;
std::map<ScaledKey, uint64_t> sightings;  // frame in which each candidate was last drawn
uint64_t frame = 1;                       // counts presents

// A copy unused for this many frames is dropped (a screen that went away).
constexpr uint64_t ScaledCopyLifetimeFrames = 120;

int NextPowerOfTwo(int value) {
  int power = 1;
  while (power < value && power < (1 << 14)) power <<= 1;
  return power;
}

bool EveryTexelOpaque(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] >> 24) != 0xFF)
        return false;
    }
  }
  return true;
}

void DropScaledCopy(std::map<ScaledKey, ScaledCopy>::iterator copy) {
  SDL_DestroyTexture(copy->second.texture);
  scaledCopies.erase(copy);
}

long long ScaledPixels() {
  long long total = 0;
  for (const auto& [key, copy] : scaledCopies) {
    total += static_cast<long long>(key.width) * key.height;
  }
  return total;
}

// Keeps the copies within a few screens' worth of pixels, oldest out first.
void TrimScaledCopies() {
  const long long budget = 4LL * std::max(Get().backWidth, 800) * std::max(Get().backHeight, 600);
  while (!scaledCopies.empty() && ScaledPixels() > budget) {
    auto oldest = scaledCopies.begin();
    for (auto copy = scaledCopies.begin(); copy != scaledCopies.end(); ++copy) {
      if (copy->second.lastUsed < oldest->second.lastUsed)
        oldest = copy;
    }
    DropScaledCopy(oldest);
  }
}

SDL_Texture* MakeScaledCopy(const Picture& picture, const ScaledKey& key) {
  SDL_Renderer* renderer = Get().renderer;
  const bool across = key.quarterTurns % 2 == 1;
  const int width = across ? key.height : key.width;
  const int height = across ? key.width : key.height;
  SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, width, height);
  if (copy == nullptr)
    return nullptr;
  SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, copy) != 0) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  const SDL_Rect source{key.left, key.top, key.right - key.left, key.bottom - key.top};
  SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(picture.texture, 0xFF, 0xFF, 0xFF);
  SDL_SetTextureAlphaMod(picture.texture, 0xFF);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // Turned about its middle, the stretched quad fills the copy exactly.
  const SDL_FRect middle{static_cast<float>(width - key.width) / 2.0f,
                         static_cast<float>(height - key.height) / 2.0f,
                         static_cast<float>(key.width), static_cast<float>(key.height)};
  const bool drawn = SDL_RenderCopyExF(renderer, picture.texture, &source, &middle,
                                       90.0 * key.quarterTurns, nullptr, SDL_FLIP_NONE) == 0;
  SDL_SetRenderTarget(renderer, previousTarget);
  if (!drawn) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  return copy;
}

// The cached stretched copy for this sprite, made once the same sprite has been
// drawn in two frames in a row; null when the sprite is drawn directly.
SDL_Texture* ScaledCopyFor(const Picture& picture, const ScaledKey& key) {
  auto found = scaledCopies.find(key);
  if (found != scaledCopies.end()) {
    found->second.lastUsed = frame;
    return found->second.texture;
  }
  uint64_t& seen = sightings[key];
  const bool steady = seen != 0 && seen + 1 >= frame;
  seen = frame;
  if (!steady)
    return nullptr;
  SDL_Texture* copy = MakeScaledCopy(picture, key);
  if (copy == nullptr)
    return nullptr;
  scaledCopies[key] = ScaledCopy{copy, frame};
  sightings.erase(key);
  TrimScaledCopies();
  found = scaledCopies.find(key);
  return found == scaledCopies.end() ? nullptr : found->second.texture;
}

// The number of clockwise quarter turns (0..3) an angle in degrees makes, or
// -1 when it is no whole number of them.
int QuarterTurns(double degrees) {
  const double turns = degrees / 90.0;
  const double whole = std::round(turns);
  if (std::fabs(turns - whole) > 1e-4)
    return -1;
  return ((static_cast<int>(whole) % 4) + 4) % 4;
}

// Where a rectangle turned by quarter turns about the pivot (relative to its
// top-left corner) lies on screen: another upright rectangle.
SDL_FRect TurnedPlace(const SDL_FRect& rectangle, SDL_FPoint pivot, int quarterTurns) {
  const float pivotX = rectangle.x + pivot.x;
  const float pivotY = rectangle.y + pivot.y;
  float left = 1e30f;
  float top = 1e30f;
  const float cornersX[] = {rectangle.x, rectangle.x + rectangle.w};
  const float cornersY[] = {rectangle.y, rectangle.y + rectangle.h};
  for (float x : cornersX) {
    for (float y : cornersY) {
      float dx = x - pivotX;
      float dy = y - pivotY;
      for (int turn = 0; turn < quarterTurns; ++turn) {
        // A clockwise quarter turn on screen, where y grows downwards.
        const float turnedX = -dy;
        dy = dx;
        dx = turnedX;
      }
      left = std::min(left, pivotX + dx);
      top = std::min(top, pivotY + dy);
    }
  }
  const bool across = quarterTurns % 2 == 1;
  return SDL_FRect{left, top, across ? rectangle.h : rectangle.w,
                   across ? rectangle.w : rectangle.h};
}

}  // namespace

namespace sdl {

void ReleaseAllTextures() {
  for (auto& [handle, picture] : pictures) {
    if (picture.texture != nullptr)
      SDL_DestroyTexture(picture.texture);
  }
  pictures.clear();
  for (auto& [key, copy] : scaledCopies) SDL_DestroyTexture(copy.texture);
  scaledCopies.clear();
  sightings.clear();
}

size_t ScaledCopiesHeld() {
  size_t held = scaledCopies.size();
  for (const auto& [handle, picture] : pictures)
    held += picture.stretchedOnly && picture.texture != nullptr ? 1 : 0;
  return held;
}

void AgeScaledCopies() {
  ++frame;
  for (auto copy = scaledCopies.begin(); copy != scaledCopies.end();) {
    auto current = copy++;
    if (current->second.lastUsed + ScaledCopyLifetimeFrames < frame)
      DropScaledCopy(current);
  }
  for (auto seen = sightings.begin(); seen != sightings.end();) {
    if (seen->second + 1 < frame) {
      seen = sightings.erase(seen);
    } else {
      ++seen;
    }
  }
}

}  // namespace sdl

namespace {

// Puts a decoded ARGB8888 picture (which it frees) into a texture of its power-of-two
// texel size, the picture stretched to fill it. The software renderer's
// texture is filled in place: the picture is converted (and stretched)
// straight into its texels.
bool FillTexels(SDL_Surface* picture, Picture& entry) {
  SDL_Renderer* renderer = Get().renderer;
  const int width = NextPowerOfTwo(picture->w);
  const int height = NextPowerOfTwo(picture->h);
  const bool stretch = width != picture->w || height != picture->h;
  entry.width = width;
  entry.height = height;
  if (Get().softwareRenderer) {
    entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
    void* texels = nullptr;
    int pitch = 0;
    bool filled = false;
    if (entry.texture != nullptr && SDL_LockTexture(entry.texture, nullptr, &texels, &pitch) == 0) {
      SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(texels, width, height, 32, pitch,
                                                               SDL_PIXELFORMAT_ARGB8888);
      if (target != nullptr) {
        if (stretch) {
          filled = SDL_SoftStretchLinear(picture, nullptr, target, nullptr) == 0;
        } else {
          filled = SDL_ConvertPixels(width, height, picture->format->format, picture->pixels,
                                     picture->pitch, SDL_PIXELFORMAT_ARGB8888, texels, pitch) == 0;
        }
        entry.opaque = filled && EveryTexelOpaque(target);
        SDL_FreeSurface(target);
      }
      SDL_UnlockTexture(entry.texture);
    }
    SDL_FreeSurface(picture);
    if (!filled) {
      SDL_DestroyTexture(entry.texture);
      entry.texture = nullptr;
      return false;
    }
  } else {
    if (stretch) {
      SDL_Surface* stretched =
          SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (stretched == nullptr ||
          SDL_SoftStretchLinear(picture, nullptr, stretched, nullptr) != 0) {
        SDL_FreeSurface(stretched);
        SDL_FreeSurface(picture);
        return false;
      }
      SDL_FreeSurface(picture);
      picture = stretched;
    }
    entry.opaque = EveryTexelOpaque(picture);
    entry.texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    if (entry.texture == nullptr)
      return false;
  }
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  return true;
}

// A picture of at least this many texels is big enough to keep only stretched.
constexpr long long BigPictureTexels = 512LL * 512;

// Whether the software renderer keeps this picture only at the back buffer's
// size: a big picture no smaller than the back buffer.
bool KeptOnlyStretched(int width, int height) {
  const int backWidth = Get().backWidth;
  const int backHeight = Get().backHeight;
  const long long texels = static_cast<long long>(width) * height;
  return Get().softwareRenderer && texels >= BigPictureTexels && backWidth > 0 && backHeight > 0 &&
         static_cast<long long>(backWidth) * backHeight <= texels;
}

// A picture file read forwards a row at a time, so that no decoded copy of
// the whole picture is made. The last two rows read are kept, as a linear
// stretch reads each row twice.
struct PictureRows {
  sdl::PictureFile* file = nullptr;
  int width = 0;  // pixels
  int height = 0;
  bool hasAlpha = false;
  std::vector<uint32_t> latest;    // row latestRow
  std::vector<uint32_t> previous;  // row latestRow - 1
  int latestRow = -1;
};

// Opens a picture file for reading by rows; false when it cannot be read.
bool OpenRows(const char* path, PictureRows& reader) {
  reader.file = sdl::OpenPictureFile(path);
  if (reader.file == nullptr)
    return false;
  sdl::PictureFileSize(reader.file, &reader.width, &reader.height, &reader.hasAlpha);
  reader.latest.resize(static_cast<size_t>(reader.width));
  reader.previous.resize(static_cast<size_t>(reader.width));
  return true;
}

void CloseRows(PictureRows& reader) {
  sdl::ClosePictureFile(reader.file);
  reader.file = nullptr;
}

// Row y (clamped into the picture), reading forwards to it; null when the row
// is damaged or already behind the last two read.
const uint32_t* ReadRow(PictureRows& reader, int y) {
  y = std::clamp(y, 0, reader.height - 1);
  while (reader.latestRow < y) {
    reader.latest.swap(reader.previous);
    if (!sdl::ReadPictureRow(reader.file, reader.latest.data()))
      return nullptr;
    ++reader.latestRow;
  }
  if (y == reader.latestRow)
    return reader.latest.data();
  return y == reader.latestRow - 1 ? reader.previous.data() : nullptr;
}

// Blends two ARGB8888 texels channel by channel; weight (0..256) is b's share.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t from = (a >> shift) & 0xFF;
    const uint32_t to = (b >> shift) & 0xFF;
    mixed |= ((from * (256 - weight) + to * weight) >> 8) << shift;
  }
  return mixed;
}

// Stretches a picture read by rows into the back buffer's size, linearly filtered,
// pixel centres mapped onto pixel centres. False when a row cannot be converted.
bool StretchToBackBuffer(PictureRows& rows, uint32_t* out, int outPitch, int width, int height) {
  const int pictureWidth = rows.width;
  const int pictureHeight = rows.height;
  // Where each column's centre falls in the picture, in 1/256 texel.
  std::vector<int> columnAt(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    const long long at = ((2LL * x + 1) * pictureWidth * 256) / (2LL * width) - 128;
    columnAt[static_cast<size_t>(x)] =
        static_cast<int>(std::clamp<long long>(at, 0, (pictureWidth - 1) * 256LL));
  }
  for (int y = 0; y < height; ++y) {
    const long long rowAt =
        std::clamp<long long>(((2LL * y + 1) * pictureHeight * 256) / (2LL * height) - 128, 0,
                              (pictureHeight - 1) * 256LL);
    const int above = static_cast<int>(rowAt >> 8);
    const auto down = static_cast<uint32_t>(rowAt & 0xFF);
    const uint32_t* first = ReadRow(rows, above);
    const uint32_t* second = ReadRow(rows, above + 1);
    if (first == nullptr || second == nullptr)
      return false;
    auto* line = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                             static_cast<ptrdiff_t>(y) * outPitch);
    for (int x = 0; x < width; ++x) {
      const int at = columnAt[static_cast<size_t>(x)];
      const int left = at >> 8;
      const int right = std::min(left + 1, pictureWidth - 1);
      const auto across = static_cast<uint32_t>(at & 0xFF);
      line[x] = Mix(Mix(first[left], first[right], across),
                    Mix(second[left], second[right], across), down);
    }
  }
  return true;
}

// An opaque background held in the window's own format of 32-bit pixels
// without alpha is copied to the screen byte for byte, with no conversion of
// every pixel every frame; the stretch writes the same words either way.
Uint32 HeldCopyFormat(const Picture& picture) {
  const Uint32 window = SDL_GetWindowPixelFormat(Get().window);
  return picture.opaque && window == SDL_PIXELFORMAT_XRGB8888
             ? window
             : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

// Makes the held copy of a big picture: its file stretched to the back buffer.
// Any other big picture's copy goes first. False when the file cannot be read.
bool MakeHeldCopy(Picture& picture) {
  for (auto& [handle, other] : pictures) {
    if (other.stretchedOnly && other.texture != nullptr && &other != &picture) {
      SDL_DestroyTexture(other.texture);
      other.texture = nullptr;
    }
  }
  PictureRows rows;
  if (!OpenRows(picture.path.c_str(), rows))
    return false;
  SDL_Texture* copy =
      SDL_CreateTexture(Get().renderer, HeldCopyFormat(picture), SDL_TEXTUREACCESS_STREAMING,
                        picture.drawnWidth, picture.drawnHeight);
  void* texels = nullptr;
  int pitch = 0;
  bool filled = copy != nullptr && SDL_LockTexture(copy, nullptr, &texels, &pitch) == 0;
  if (filled) {
    filled = StretchToBackBuffer(rows, static_cast<uint32_t*>(texels), pitch, picture.drawnWidth,
                                 picture.drawnHeight);
    SDL_UnlockTexture(copy);
  }
  CloseRows(rows);
  if (!filled) {
    SDL_DestroyTexture(copy);
    return false;
  }
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  picture.texture = copy;
  return true;
}

// Notes a big picture for the software renderer: its texel size and whether
// any texel is see-through. Every row is read, to know the file is whole. The
// copy is made when the picture is first drawn.
bool NoteStretchedOnly(PictureRows& rows, Picture& entry) {
  entry.width = NextPowerOfTwo(rows.width);
  entry.height = NextPowerOfTwo(rows.height);
  entry.opaque = true;
  for (int y = 0; y < rows.height; ++y) {
    const uint32_t* row = ReadRow(rows, y);
    if (row == nullptr)
      return false;
    for (int x = 0; rows.hasAlpha && entry.opaque && x < rows.width; ++x)
      entry.opaque = (row[x] >> 24) == 0xFF;
  }
  entry.stretchedOnly = true;
  entry.drawnWidth = Get().backWidth;
  entry.drawnHeight = Get().backHeight;
  return true;
}

// Reads a big picture's texels again when it is drawn other than at its held
// size. False when the file can no longer be read.
bool RestoreTexels(Picture& picture) {
  Picture restored;
  SDL_Surface* decoded = sdl::LoadPictureFile(picture.path.c_str());
  if (decoded == nullptr || !FillTexels(decoded, restored))
    return false;
  if (picture.texture != nullptr)
    SDL_DestroyTexture(picture.texture);
  picture.texture = restored.texture;
  picture.opaque = restored.opaque;
  picture.stretchedOnly = false;
  return true;
}

}  // namespace

Texture LoadTexture(const char* path) {
  if (Get().renderer == nullptr || path == nullptr)
    return 0;
  PictureRows rows;
  if (!OpenRows(path, rows))
    return 0;
  Picture entry;
  entry.path = path;
  bool loaded = false;
  if (KeptOnlyStretched(NextPowerOfTwo(rows.width), NextPowerOfTwo(rows.height))) {
    loaded = NoteStretchedOnly(rows, entry);
    CloseRows(rows);
  } else {
    // A small picture is decoded whole, as the texture needs all of it at once.
    SDL_Surface* decoded = sdl::ReadPictureSurface(rows.file);
    CloseRows(rows);
    loaded = decoded != nullptr && FillTexels(decoded, entry);
  }
  if (!loaded)
    return 0;
  const Texture handle = nextTexture++;
  pictures[handle] = std::move(entry);
  return handle;
}

void ReleaseTexture(Texture texture) {
  auto found = pictures.find(texture);
  if (found == pictures.end())
    return;
  for (auto copy = scaledCopies.begin(); copy != scaledCopies.end();) {
    auto current = copy++;
    if (current->first.texture == texture)
      DropScaledCopy(current);
  }
  if (found->second.texture != nullptr)
    SDL_DestroyTexture(found->second.texture);
  pictures.erase(found);
}

void TextureSize(Texture texture, int* width, int* height) {
  auto found = pictures.find(texture);
  *width = found == pictures.end() ? 0 : found->second.width;
  *height = found == pictures.end() ? 0 : found->second.height;
}

void DrawSprite(Texture texture, int left, int top, int right, int bottom, Vec2 scale, Vec2 centre,
                float rotation, Vec2 translation, uint32_t argb) {
  SDL_Renderer* renderer = Get().renderer;
  auto found = pictures.find(texture);
  if (renderer == nullptr || found == pictures.end())
    return;
  Picture& picture = found->second;
  const SDL_Rect source{left, top, right - left, bottom - top};
  if (source.w <= 0 || source.h <= 0)
    return;

  // The quad is scaled about its top-left corner, turned about the centre and
  // moved by the translation. A negative scale mirrors it about that corner:
  // SDL draws the mirrored rectangle from its own top-left, so the centre moves
  // along with it.
  float width = static_cast<float>(source.w) * scale.x;
  float height = static_cast<float>(source.h) * scale.y;
  if (width == 0.0f || height == 0.0f)
    return;
  SDL_FRect destination{translation.x, translation.y, width, height};
  SDL_FPoint pivot{centre.x, centre.y};
  int flip = SDL_FLIP_NONE;
  if (width < 0.0f) {
    destination.x += width;
    destination.w = -width;
    pivot.x -= width;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (height < 0.0f) {
    destination.y += height;
    destination.h = -height;
    pivot.y -= height;
    flip |= SDL_FLIP_VERTICAL;
  }
  // The game turns counter-clockwise in radians; SDL clockwise in degrees.
  const double angle = -static_cast<double>(rotation) * 180.0 / std::numbers::pi;

  const auto alpha = static_cast<Uint8>(argb >> 24);
  const int quarterTurns = QuarterTurns(angle);
  const int pixelWidth = static_cast<int>(std::lround(destination.w));
  const int pixelHeight = static_cast<int>(std::lround(destination.h));
  if (picture.stretchedOnly) {
    // The source rectangle in texels, mapped by the ratio onto the held copy.
    const long long mappedLeft = static_cast<long long>(left) * picture.drawnWidth;
    const long long mappedTop = static_cast<long long>(top) * picture.drawnHeight;
    const long long mappedRight = static_cast<long long>(right) * picture.drawnWidth;
    const long long mappedBottom = static_cast<long long>(bottom) * picture.drawnHeight;
    const bool whole = mappedLeft % picture.width == 0 && mappedRight % picture.width == 0 &&
                       mappedTop % picture.height == 0 && mappedBottom % picture.height == 0;
    const SDL_Rect held{static_cast<int>(mappedLeft / picture.width),
                        static_cast<int>(mappedTop / picture.height),
                        static_cast<int>((mappedRight - mappedLeft) / picture.width),
                        static_cast<int>((mappedBottom - mappedTop) / picture.height)};
    if (whole && left >= 0 && top >= 0 && right <= picture.width && bottom <= picture.height &&
        flip == SDL_FLIP_NONE && quarterTurns == 0 && held.w == pixelWidth &&
        held.h == pixelHeight) {
      if (picture.texture == nullptr && !MakeHeldCopy(picture))
        return;
      SDL_SetTextureColorMod(picture.texture, static_cast<Uint8>(argb >> 16),
                             static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb));
      SDL_SetTextureAlphaMod(picture.texture, alpha);
      SDL_SetTextureBlendMode(picture.texture, picture.opaque && alpha == 0xFF
                                                   ? SDL_BLENDMODE_NONE
                                                   : SDL_BLENDMODE_BLEND);
      const SDL_FRect place{destination.x, destination.y, static_cast<float>(pixelWidth),
                            static_cast<float>(pixelHeight)};
      SDL_RenderCopyF(renderer, picture.texture, &held, &place);
      return;
    }
    if (!RestoreTexels(picture))
      return;
  }
  SDL_SetTextureColorMod(picture.texture, static_cast<Uint8>(argb >> 16),
                         static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb));
  SDL_SetTextureAlphaMod(picture.texture, alpha);
  if (Get().softwareRenderer && flip == SDL_FLIP_NONE && quarterTurns >= 0 &&
      (quarterTurns != 0 || pixelWidth != source.w || pixelHeight != source.h)) {
    const ScaledKey key{texture, left, top, right, bottom, pixelWidth, pixelHeight, quarterTurns};
    if (SDL_Texture* copy = ScaledCopyFor(picture, key)) {
      SDL_SetTextureColorMod(copy, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                             static_cast<Uint8>(argb));
      SDL_SetTextureAlphaMod(copy, alpha);
      SDL_SetTextureBlendMode(
          copy, picture.opaque && alpha == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      // Drawn at the copy's own size: one plain blend, no stretching.
      SDL_FRect place = TurnedPlace(destination, pivot, quarterTurns);
      place.w = static_cast<float>(quarterTurns % 2 == 1 ? pixelHeight : pixelWidth);
      place.h = static_cast<float>(quarterTurns % 2 == 1 ? pixelWidth : pixelHeight);
      SDL_RenderCopyF(renderer, copy, nullptr, &place);
      return;
    }
  }

  // An opaque picture drawn unturned at full alpha looks the same copied as
  // blended, and the copy is far cheaper for the software renderer. A turned
  // one has see-through corners around it and is always blended.
  const bool copyWithoutBlending = picture.opaque && alpha == 0xFF && angle == 0.0;
  SDL_SetTextureBlendMode(picture.texture,
                          copyWithoutBlending ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (angle == 0.0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer, picture.texture, &source, &destination);
  } else {
    SDL_RenderCopyExF(renderer, picture.texture, &source, &destination, angle, &pivot,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

}  // namespace platform
