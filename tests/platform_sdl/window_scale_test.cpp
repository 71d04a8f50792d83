// SPDX-License-Identifier: MIT
// The frame keeps its size in a window of any size: scaled with its aspect
// kept, centred, black around it. The dummy video driver's window can be
// resized, and what a present puts in it can be read from its surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"
#include "platform/sdl/window.h"
#include "tests/platform_sdl/sdl_fixtures.h"

namespace {

using platform::sdl::Get;

void ResizeWindow(int width, int height) {
  SDL_SetWindowSize(Get().window, width, height);
  while (platform::PumpOneEvent() != platform::Event::None) {
  }
}

// A frame of the back buffer's size: a red left half, a blue right half, and a
// white square of 100 pixels with its corner at (100, 100).
void DrawTestFrame() {
  SDL_Renderer* renderer = Get().renderer;
  const int width = Get().backWidth;
  const int height = Get().backHeight;
  platform::Clear(0xFF000000);
  const SDL_Rect halves[2] = {{0, 0, width / 2, height}, {width / 2, 0, width - width / 2, height}};
  SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
  SDL_RenderFillRect(renderer, &halves[0]);
  SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
  SDL_RenderFillRect(renderer, &halves[1]);
  const SDL_Rect square{100, 100, 100, 100};
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderFillRect(renderer, &square);
}

// One pixel of what the window shows, as 0xRRGGBB.
uint32_t WindowPixel(int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(Get().window);
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
    return 0xDEADBEEF;
  Uint32 value = 0;
  SDL_LockSurface(surface);
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  SDL_memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  SDL_UnlockSurface(surface);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

class SdlWindowScale : public ::testing::Test {
 protected:
  void TearDown() override {
    ResizeWindow(800, 600);
    EXPECT_FALSE(platform::sdl::FrameIsScaled());
  }
};

TEST_F(SdlWindowScale, TheFrameFillsTheWindowsHeightOrWidthWithItsAspectKept) {
  struct Case {
    int width, height;
    SDL_Rect place;  // where the 800 x 600 frame lands
  };
  const Case cases[] = {
      {1600, 1200, {0, 0, 1600, 1200}},  // twice as large every way
      {1000, 600, {100, 0, 800, 600}},   // wider: bars left and right
      {1920, 1080, {240, 0, 1440, 1080}},
      {800, 900, {0, 150, 800, 600}},  // taller: bars above and below
      {400, 600, {0, 150, 400, 300}},  // smaller than the frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    ResizeWindow(c.width, c.height);
    ASSERT_TRUE(platform::sdl::FrameIsScaled());
    DrawTestFrame();
    ASSERT_TRUE(platform::Present());

    const SDL_Rect& p = c.place;
    const double scale = p.w / 800.0;
    auto at = [&](double x, double y) {
      return WindowPixel(p.x + static_cast<int>(x * scale), p.y + static_cast<int>(y * scale));
    };
    // The frame's corners and the square, a little inside their edges.
    EXPECT_EQ(at(4, 4), 0xFF0000u);
    EXPECT_EQ(at(795, 595), 0x0000FFu);
    EXPECT_EQ(at(104, 104), 0xFFFFFFu);
    EXPECT_EQ(at(195, 195), 0xFFFFFFu);
    EXPECT_EQ(at(90, 150), 0xFF0000u);
    // Black outside the frame, and the frame reaching the window's edges.
    if (p.x > 0) {
      EXPECT_EQ(WindowPixel(p.x - 1, c.height / 2), 0u);
      EXPECT_EQ(WindowPixel(p.x + p.w, c.height / 2), 0u);
      EXPECT_EQ(WindowPixel(0, 0), 0u);
    }
    if (p.y > 0) {
      EXPECT_EQ(WindowPixel(c.width / 2, p.y - 1), 0u);
      EXPECT_EQ(WindowPixel(c.width / 2, p.y + p.h), 0u);
      EXPECT_EQ(WindowPixel(c.width - 1, c.height - 1), 0u);
    }
    EXPECT_EQ(WindowPixel(p.x, p.y + p.h / 2), 0xFF0000u);
    EXPECT_EQ(WindowPixel(p.x + p.w - 1, p.y + p.h / 2), 0x0000FFu);
  }
}

TEST_F(SdlWindowScale, TheGameStillReadsItsFrameAtItsOwnSize) {
  ResizeWindow(1000, 700);
  DrawTestFrame();
  const fixtures::Frame frame = fixtures::ReadFrame();
  ASSERT_EQ(frame.width, 800);
  EXPECT_EQ(frame.At(150, 150) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(frame.At(99, 150) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(frame.At(700, 500) & 0xFFFFFF, 0x0000FFu);
  ASSERT_TRUE(platform::Present());
  // Between frames too, as the screenshot at the end of a run is taken.
  const fixtures::Frame after = fixtures::ReadFrame();
  EXPECT_EQ(after.At(150, 150) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(SdlWindowScale, ARebuiltSurfaceScalesAgainAndBackAtTheFramesSizeNothingIsScaled) {
  ResizeWindow(1600, 1200);
  ASSERT_TRUE(platform::sdl::FrameIsScaled());
  platform::DestroyRenderer();
  EXPECT_FALSE(platform::sdl::FrameIsScaled());
  ASSERT_TRUE(platform::CreateRenderer(800, 600));
  EXPECT_TRUE(platform::sdl::FrameIsScaled());
  DrawTestFrame();
  ASSERT_TRUE(platform::Present());
  EXPECT_EQ(WindowPixel(1590, 1190), 0x0000FFu);

  // Back at 800 x 600 the frame is drawn straight into the window again.
  ResizeWindow(800, 600);
  EXPECT_FALSE(platform::sdl::FrameIsScaled());
  DrawTestFrame();
  ASSERT_TRUE(platform::Present());
  EXPECT_EQ(WindowPixel(150, 150), 0xFFFFFFu);
  EXPECT_EQ(WindowPixel(799, 599), 0x0000FFu);
}

}  // namespace
