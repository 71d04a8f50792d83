// SPDX-License-Identifier: MIT
#include <initializer_list>

#include "graphics/graphics.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "state/game_state.h"

SurfaceObjects surface;

namespace {

// The three fonts at the 800 x 600 layout, in pixels; the screen scale stretches
// them, truncated to whole pixels.
struct FontSize {
  float height;
  float width;
};
constexpr FontSize MediumSize = {40.0f, 12.0f};
constexpr FontSize LargeSize = {50.0f, 20.0f};
constexpr FontSize SmallSize = {35.0f, 12.0f};

platform::Font MakeFont(FontSize size) {
  int height = static_cast<int>(size.height * game.scale.sy);
  int width = static_cast<int>(size.width * game.scale.sx);
  return platform::CreateFont(height, width);
}

}  // namespace

bool CreateDisplayDevice() {
  // No frame runs while the surface is being made.
  game.active = false;
  int width = static_cast<int>(game.scale.screenWidth);
  int height = static_cast<int>(game.scale.screenHeight);
  if (!platform::CreateRenderer(width, height))
    return false;

  // Without the two title pictures the game cannot begin: it ends before its
  // first frame (the player has been told which file is missing). Shutdown has
  // released the surface again, so nothing more is made on it.
  if (!LoadStartupPictures()) {
    AskToEnd();
    return false;
  }

  // A font that cannot be made only leaves its texts undrawn.
  surface.fontMedium = MakeFont(MediumSize);
  surface.fontLarge = MakeFont(LargeSize);
  surface.fontSmall = MakeFont(SmallSize);
  return true;
}

void ReleaseDisplayDevice() {
  for (platform::Texture& texture : surface.textures) {
    if (texture != 0)
      platform::ReleaseTexture(texture);
    texture = 0;
  }
  for (platform::Font* font : {&surface.fontMedium, &surface.fontLarge, &surface.fontSmall}) {
    if (*font != 0)
      platform::ReleaseFont(*font);
    *font = 0;
  }
  if (platform::RendererExists())
    platform::DestroyRenderer();
}

void RestoreDevice() {
  // Until the surface can be rebuilt the game keeps running and draws nothing.
  if (!platform::SurfaceCanBeRebuilt())
    return;
  game.deviceLost = false;

  // Everything made from the old surface goes, and all of it is made again.
  ReleaseDisplayDevice();
  if (!CreateDisplayDevice())
    return;  // frames stay stopped; closing still works
  if (game.gameTexturesLoaded) {
    LoadGameTextures();
    // The loading picture had already been put away with the title sequence.
    DropLoadingPicture();
  }
  game.active = true;
}

bool SurfaceReady() {
  // Once Shutdown has run nothing is drawn. Mended: a surface lost on the last
  // present was rebuilt by the drawing of the frame in which Escape quit, after
  // Shutdown had put it away, and its fonts outlived the game.
  if (game.quitRequested)
    return false;
  if (game.deviceLost) {
    RestoreDevice();
    if (game.deviceLost)
      return false;
  }
  return platform::RendererExists();
}

int PortraitPixels(float units) {
  return static_cast<int>(units * game.scale.sy);
}

bool PortraitWanted() {
  return platform::ScreenUpright();
}

bool BeginFrame(FrameShape shape) {
  if (!SurfaceReady())
    return false;
  int width = static_cast<int>(game.scale.screenWidth);
  int height = static_cast<int>(game.scale.screenHeight);
  if (shape == FrameShape::GamePortrait) {
    width = PortraitPixels(PortraitGameWidth);
    height = PortraitPixels(PortraitGameHeight);
  } else if (shape == FrameShape::MatchPortrait) {
    width = PortraitPixels(PortraitMatchWidth);
    height = PortraitPixels(PortraitMatchHeight);
  }
  // Nothing changes while the shape stays: the platform sees the same size.
  platform::ResizeBackBuffer(width, height);
  platform::Clear(0xFF000000u);
  return true;
}

void EndFrame() {
  if (!platform::RendererExists())
    return;
  if (!platform::Present())
    game.deviceLost = true;
}
