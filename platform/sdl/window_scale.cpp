// SPDX-License-Identifier: MIT
// A window of any size, and the switch between the window and full screen.
//
// The game draws every frame at the size it started with (its back buffer), so
// the rules, which measure motion in back-buffer pixels, play the same in a
// window of any size. When the window is exactly that size the renderer draws
// into the window itself, as it always has. Otherwise it draws into a texture
// of the back buffer's size, and each present copies that texture into the
// window, scaled with its aspect kept and centred, black around it. Drawing at
// the window's size with a scale set on the renderer would be cheaper, but
// SDL 2.26's software renderer places turned copies wrongly then.
//
// F11 and Alt+Return switch between the window and the desktop's full screen;
// neither reaches the game's key table.
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "platform/sdl/window.h"

namespace platform::sdl {

namespace {

struct Scaling {
  SDL_Texture* frame = nullptr;   // the back buffer, while the window is another size
  bool scaledByRenderer = false;  // no texture could be made: the renderer's own scale
  bool returnTaken = false;       // Return went down with Alt and is still held
  int windowedWidth = 0;          // the window's size before it went full screen
  int windowedHeight = 0;
};
Scaling scaling;

// The window's size in pixels. The renderer's output size will not do: while
// the frame's texture is the target, the software renderer reports its size.
bool WindowOutputSize(int* width, int* height) {
  const Machine& machine = Get();
  if (machine.renderer == nullptr || machine.window == nullptr)
    return false;
  SDL_GetWindowSizeInPixels(machine.window, width, height);
  return *width > 0 && *height > 0;
}

// Where the frame goes in a window of width x height: as large as fits with the
// back buffer's aspect kept, centred.
SDL_Rect FramePlace(int width, int height) {
  const Machine& machine = Get();
  const int64_t backWidth = machine.backWidth;
  const int64_t backHeight = machine.backHeight;
  SDL_Rect place{0, 0, width, height};
  if (width * backHeight > height * backWidth) {
    place.w = static_cast<int>((height * backWidth + backHeight / 2) /
                               backHeight);  // bars left and right
  } else {
    place.h =
        static_cast<int>((width * backHeight + backWidth / 2) / backWidth);  // bars above and below
  }
  place.x = (width - place.w) / 2;
  place.y = (height - place.h) / 2;
  return place;
}

// The frame grown by a whole number (1 included) looks the same sampled either
// way; the nearest sample then costs the software renderer a third as much.
bool WholeNumberScale(const SDL_Rect& place) {
  const Machine& machine = Get();
  return place.w % machine.backWidth == 0 && place.h % machine.backHeight == 0 &&
         place.w / machine.backWidth == place.h / machine.backHeight;
}

void DropFrameTexture() {
  if (scaling.frame == nullptr)
    return;
  Machine& machine = Get();
  if (machine.renderer != nullptr) {
    SDL_SetRenderTarget(machine.renderer, nullptr);
    SDL_DestroyTexture(scaling.frame);
  }
  scaling.frame = nullptr;
}

}  // namespace

void FitFrameToWindow() {
  Machine& machine = Get();
  int width = 0;
  int height = 0;
  if (!WindowOutputSize(&width, &height))
    return;  // a minimised window keeps what it had
  const bool sameSize = width == machine.backWidth && height == machine.backHeight;
  if (sameSize) {
    DropFrameTexture();
    if (scaling.scaledByRenderer) {
      SDL_RenderSetLogicalSize(machine.renderer, 0, 0);
      SDL_RenderSetScale(machine.renderer, 1.0f, 1.0f);
      scaling.scaledByRenderer = false;
    }
    return;
  }
  if (scaling.frame == nullptr && !scaling.scaledByRenderer) {
    // In the window's own pixel format, so the copy converts no pixel.
    Uint32 format = SDL_GetWindowPixelFormat(machine.window);
    if (format == SDL_PIXELFORMAT_UNKNOWN)
      format = SDL_PIXELFORMAT_RGB888;
    scaling.frame = SDL_CreateTexture(machine.renderer, format, SDL_TEXTUREACCESS_TARGET,
                                      machine.backWidth, machine.backHeight);
    if (scaling.frame != nullptr && SDL_SetRenderTarget(machine.renderer, scaling.frame) != 0) {
      SDL_DestroyTexture(scaling.frame);
      scaling.frame = nullptr;
    }
    if (scaling.frame != nullptr) {
      SDL_SetTextureBlendMode(scaling.frame, SDL_BLENDMODE_NONE);
    } else {
      // A renderer without drawing into textures lets SDL scale each drawing.
      scaling.scaledByRenderer = true;
    }
  }
  if (scaling.scaledByRenderer)
    SDL_RenderSetLogicalSize(machine.renderer, machine.backWidth, machine.backHeight);
}

void ReleaseFrameTarget() {
  DropFrameTexture();
  scaling.scaledByRenderer = false;
}

bool FrameIsScaled() {
  return scaling.frame != nullptr || scaling.scaledByRenderer;
}

void PresentFrame() {
  SDL_Renderer* renderer = Get().renderer;
  int width = 0;
  int height = 0;
  if (scaling.frame == nullptr || !WindowOutputSize(&width, &height)) {
    SDL_RenderPresent(renderer);
    return;
  }
  SDL_SetRenderTarget(renderer, nullptr);
  const SDL_Rect place = FramePlace(width, height);
  SDL_SetTextureScaleMode(scaling.frame,
                          WholeNumberScale(place) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  if (Get().softwareRenderer) {
    // Only the bars: the frame covers the rest, and a full clear of a large
    // window is a cost the processor pays on every frame.
    const SDL_Rect bars[2] = {
        place.w < width ? SDL_Rect{0, 0, place.x, height} : SDL_Rect{0, 0, width, place.y},
        place.w < width ? SDL_Rect{place.x + place.w, 0, width - place.x - place.w, height}
                        : SDL_Rect{0, place.y + place.h, width, height - place.y - place.h},
    };
    SDL_RenderFillRects(renderer, bars, 2);
  } else {
    SDL_RenderClear(renderer);
  }
  SDL_RenderCopy(renderer, scaling.frame, nullptr, &place);
  SDL_RenderPresent(renderer);
  // Back to the frame, so the next frame draws there and a screenshot taken
  // between frames reads the frame at its own size.
  SDL_SetRenderTarget(renderer, scaling.frame);
}

void SwitchFullScreen() {
  SDL_Window* window = Get().window;
  if (window == nullptr || HeadlessVideoDriver())
    return;
  const bool toFullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
  if (toFullScreen)
    SDL_GetWindowSize(window, &scaling.windowedWidth, &scaling.windowedHeight);
  if (SDL_SetWindowFullscreen(window, toFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    return;
  // Back in the window, the size it had. A window manager restores it by
  // itself; without one SDL would go on believing the window has the
  // desktop's size while X never changed it.
  if (!toFullScreen && scaling.windowedWidth > 0 && scaling.windowedHeight > 0)
    SDL_SetWindowSize(window, scaling.windowedWidth, scaling.windowedHeight);
  SDL_ShowCursor(toFullScreen ? SDL_DISABLE : SDL_ENABLE);
  FitFrameToWindow();
}

bool HandleWindowKey(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0)
    return false;
  const SDL_Scancode key = event.key.keysym.scancode;
  const bool altReturn = key == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
  if (key != SDL_SCANCODE_F11 && !altReturn)
    return false;
  if (altReturn)
    scaling.returnTaken = true;
  SwitchFullScreen();
  return true;
}

void HideWindowKeys(uint8_t table[256]) {
  if (!scaling.returnTaken)
    return;
  // The Return of Alt+Return stays out of the table until the frame's keys no
  // longer hold it: the keyboard's keys as this frame took them, so that one
  // frame reads one set of keys.
  if (table[KeyReturn] == 0)
    scaling.returnTaken = false;
  table[KeyReturn] = 0;
}

}  // namespace platform::sdl
