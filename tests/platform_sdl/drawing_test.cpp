// SPDX-License-Identifier: MIT
// Pictures and sprites on SDL's software renderer, read back pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/window.h"
#include "tests/platform_sdl/sdl_fixtures.h"

namespace {

using fixtures::Block;
using fixtures::Frame;
using platform::Vec2;

constexpr uint32_t Red = 0xFFFF0000;
constexpr uint32_t Blue = 0xFF0000FF;
constexpr uint32_t Green = 0xFF00FF00;
constexpr uint32_t White = 0xFFFFFFFF;
constexpr float Pi = 3.14159265f;

struct LoadedPicture {
  platform::Texture texture;
  explicit LoadedPicture(const std::string& path) : texture(platform::LoadTexture(path.c_str())) {}
  ~LoadedPicture() { platform::ReleaseTexture(texture); }
};

void Draw(platform::Texture texture, int left, int top, int right, int bottom, Vec2 scale,
          Vec2 centre, float rotation, Vec2 at, uint32_t argb = White) {
  platform::DrawSprite(texture, left, top, right, bottom, scale, centre, rotation, at, argb);
}

TEST(SdlSprites, AQuarterTurnAboutTheCentreBringsTheRightEdgeToTheTop) {
  // Blue tile with a red band along its right edge.
  LoadedPicture tile(fixtures::WritePicture("tile.png", 64, 64, Blue, {{56, 0, 8, 64, Red}}));
  ASSERT_NE(tile.texture, 0);
  // Drawn straight at first, then from the turned copy kept for a sprite that
  // stays the same from frame to frame: both look alike.
  for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
    SCOPED_TRACE(frameNumber);
    fixtures::BeginFrame();
    Draw(tile.texture, 0, 0, 64, 64, {1, 1}, {32, 32}, Pi / 2, {100, 100});
    const Frame frame = fixtures::ReadFrame();
    // The turn keeps the tile in its place: 100..163 both ways.
    EXPECT_GT(frame.Red(132, 102), 200);  // the band now runs along the top
    EXPECT_LT(frame.Blue(132, 102), 60);
    EXPECT_GT(frame.Blue(132, 160), 200);  // the bottom, left and right are blue
    EXPECT_GT(frame.Blue(102, 132), 200);
    EXPECT_GT(frame.Blue(160, 132), 200);
    EXPECT_LT(frame.Red(160, 132), 60);
    EXPECT_FALSE(frame.InkIn(0, 0, 800, 99));  // nothing outside the tile
    EXPECT_FALSE(frame.InkIn(0, 165, 800, 600));
    EXPECT_FALSE(frame.InkIn(0, 0, 99, 600));
    EXPECT_FALSE(frame.InkIn(165, 0, 800, 600));
    platform::Present();
  }
  EXPECT_EQ(platform::sdl::ScaledCopiesHeld(), 1u);
}

// A turn about another centre moves the tile: a quarter turn clockwise
// (-pi/2) of a tile stretched to 40 x 20 about its top-left corner leaves it
// standing 20 x 40 to the left of that corner; a half turn about its middle keeps
// its place and puts the right edge on the left.
TEST(SdlSprites, TurnsAboutOtherCentresLandWhereTheyShould) {
  LoadedPicture tile(fixtures::WritePicture("edge.png", 64, 64, Blue, {{56, 0, 8, 64, Red}}));
  struct Case {
    float rotation;
    Vec2 centre;
    int left, top, right, bottom;  // where the tile lands
    int redX, redY;                // a point on its former right edge
  };
  const Case cases[] = {
      {-Pi / 2, {0, 0}, 380, 300, 400, 340, 390, 338},
      {Pi, {20, 10}, 400, 300, 440, 320, 401, 310},
      {Pi / 2, {0, 0}, 400, 260, 420, 300, 410, 261},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.rotation);
    for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
      SCOPED_TRACE(frameNumber);
      fixtures::BeginFrame();
      Draw(tile.texture, 0, 0, 64, 64, {40.0f / 64, 20.0f / 64}, test.centre, test.rotation,
           {400, 300});
      const Frame frame = fixtures::ReadFrame();
      EXPECT_GT(frame.Red(test.redX, test.redY), 150);
      EXPECT_GT(frame.Blue((test.left + test.right) / 2, (test.top + test.bottom) / 2) +
                    frame.Red((test.left + test.right) / 2, (test.top + test.bottom) / 2),
                200);
      EXPECT_FALSE(frame.InkIn(0, 0, 800, test.top - 1));
      EXPECT_FALSE(frame.InkIn(0, test.bottom + 1, 800, 600));
      EXPECT_FALSE(frame.InkIn(0, 0, test.left - 1, 600));
      EXPECT_FALSE(frame.InkIn(test.right + 1, 0, 800, 600));
      platform::Present();
    }
  }
}

TEST(SdlSprites, ScaledAndMovedSourceCoversItsPlace) {
  LoadedPicture square(fixtures::WritePicture("green.png", 256, 256, Green));
  ASSERT_NE(square.texture, 0);
  // Scale (1, 1) at (272, 172) is the middle 256 x 256 of 800 x 600; half the
  // scale at half the distance is a 128 x 128 square.
  struct Case {
    float scale;
    float x, y;
    int size;
  };
  const Case cases[] = {{1.0f, 272, 172, 256}, {0.5f, 136, 86, 128}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.scale);
    fixtures::BeginFrame();
    Draw(square.texture, 0, 0, 256, 256, {test.scale, test.scale}, {0, 0}, 0, {test.x, test.y});
    const Frame frame = fixtures::ReadFrame();
    const int left = static_cast<int>(test.x);
    const int top = static_cast<int>(test.y);
    const int right = left + test.size;
    const int bottom = top + test.size;
    EXPECT_GT(frame.Green(left + 1, top + 1), 200);
    EXPECT_GT(frame.Green(right - 2, bottom - 2), 200);
    EXPECT_GT(frame.Green((left + right) / 2, (top + bottom) / 2), 200);
    EXPECT_FALSE(frame.InkIn(0, 0, 800, top - 1));
    EXPECT_FALSE(frame.InkIn(0, bottom + 1, 800, 600));
    EXPECT_FALSE(frame.InkIn(0, 0, left - 1, 600));
    EXPECT_FALSE(frame.InkIn(right + 1, 0, 800, 600));
    platform::Present();
  }
}

TEST(SdlSprites, ColourModulatesAndAlphaFades) {
  LoadedPicture white(fixtures::WritePicture("white.png", 64, 64, White));
  ASSERT_NE(white.texture, 0);
  struct Case {
    uint32_t argb;
    int red, green, blue;  // expected over black
  };
  const Case cases[] = {
      {0xFFFFFFFF, 255, 255, 255},
      {0x80FFFFFF, 128, 128, 128},  // half alpha: half way to the
                                    // background
      {0xFF00FF00, 0, 255, 0},
      {0xFF808080, 128, 128, 128},
      {0x00FFFFFF, 0, 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.argb);
    fixtures::BeginFrame();
    Draw(white.texture, 0, 0, 64, 64, {1, 1}, {0, 0}, 0, {10, 10}, test.argb);
    const Frame frame = fixtures::ReadFrame();
    EXPECT_NEAR(frame.Red(40, 40), test.red, 3);
    EXPECT_NEAR(frame.Green(40, 40), test.green, 3);
    EXPECT_NEAR(frame.Blue(40, 40), test.blue, 3);
  }
}

TEST(SdlSprites, SeeThroughTexelsLeaveTheBackgroundVisible) {
  LoadedPicture ring(
      fixtures::WritePicture("hole.png", 64, 64, Red, {{16, 16, 32, 32, 0x00000000}}));
  LoadedPicture back(fixtures::WritePicture("backdrop.png", 64, 64, Blue));
  fixtures::BeginFrame();
  Draw(back.texture, 0, 0, 64, 64, {1, 1}, {0, 0}, 0, {0, 0});
  Draw(ring.texture, 0, 0, 64, 64, {1, 1}, {0, 0}, 0, {0, 0});
  const Frame frame = fixtures::ReadFrame();
  EXPECT_GT(frame.Red(4, 4), 200);
  EXPECT_GT(frame.Blue(32, 32), 200);
  EXPECT_LT(frame.Red(32, 32), 30);
}

TEST(SdlPictures, TexelSizesArePowersOfTwoWithThePictureStretchedToFill) {
  struct Case {
    int width, height;
    int texelWidth, texelHeight;
  };
  const Case cases[] = {
      {600, 600, 1024, 1024}, {64, 64, 64, 64}, {100, 30, 128, 32}, {1, 1, 1, 1}, {513, 2, 1024, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.width) + "x" + std::to_string(test.height));
    LoadedPicture picture(fixtures::WritePicture("size.png", test.width, test.height, Red));
    int width = 0;
    int height = 0;
    platform::TextureSize(picture.texture, &width, &height);
    EXPECT_EQ(width, test.texelWidth);
    EXPECT_EQ(height, test.texelHeight);
  }

  // A 600 x 600 picture, red on its left half and blue on its right: texels
  // 0-512 are the red half, 512-1024 the blue one.
  LoadedPicture halves(
      fixtures::WritePicture("halves.png", 600, 600, Blue, {{0, 0, 300, 600, Red}}));
  fixtures::BeginFrame();
  Draw(halves.texture, 0, 0, 512, 1024, {0.25f, 0.25f}, {0, 0}, 0, {0, 0});
  Draw(halves.texture, 512, 0, 1024, 1024, {0.25f, 0.25f}, {0, 0}, 0, {200, 0});
  const Frame frame = fixtures::ReadFrame();
  for (int x : {2, 64, 124}) {
    EXPECT_GT(frame.Red(x, 128), 200) << x;
    EXPECT_LT(frame.Blue(x, 128), 40) << x;
    EXPECT_GT(frame.Blue(200 + x, 128), 200) << x;
    EXPECT_LT(frame.Red(200 + x, 128), 40) << x;
  }
}

TEST(SdlPictures, MissingEmptyOrCorruptPicturesAreAbsent) {
  const std::string good = fixtures::WritePicture("good.png", 32, 32, Red);
  std::string png;
  {
    std::ifstream file(good, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(file), {});
  }
  const std::string bad[] = {
      (fixtures::Folder() / "no_such_picture.txe").string(), fixtures::WriteBytes("empty.txe", ""),
      fixtures::WriteBytes("garbage.txe", std::string(300, '\x5A')),
      fixtures::WriteBytes("cut.txe", png.substr(0, 40)),  // a PNG cut short in its header
  };
  for (const std::string& path : bad) {
    EXPECT_EQ(platform::LoadTexture(path.c_str()), 0) << path;
  }
  // The format is found from the content, whatever the name says.
  const std::string renamed = fixtures::WriteBytes("good.txe", png);
  LoadedPicture picture(renamed);
  EXPECT_NE(picture.texture, 0);
  // Drawing an absent picture draws nothing and goes on.
  fixtures::BeginFrame();
  Draw(0, 0, 0, 32, 32, {1, 1}, {0, 0}, 0, {0, 0});
  Draw(12345, 0, 0, 32, 32, {1, 1}, {0, 0}, 0, {0, 0});
  EXPECT_FALSE(fixtures::ReadFrame().InkIn(0, 0, 800, 600));
}

// A full-screen background stretched every frame is drawn from a stretched
// copy once it stays the same; the copy looks like the direct stretch.
TEST(SdlPictures, AStretchedBackgroundLooksTheSameFromItsCachedCopy) {
  LoadedPicture back(fixtures::WritePicture(
      "stripes.png", 1024, 1024, Blue,
      {{0, 0, 512, 512, Red}, {512, 512, 512, 512, Green}, {100, 700, 50, 200, White}}));
  ASSERT_NE(back.texture, 0);
  const Vec2 stretch{800.0f / 1024.0f, 600.0f / 1024.0f};
  std::vector<Frame> frames;
  for (int frame = 0; frame < 3; ++frame) {
    fixtures::BeginFrame();
    Draw(back.texture, 0, 0, 1024, 1024, stretch, {0, 0}, 0, {0, 0});
    frames.push_back(fixtures::ReadFrame());
    platform::Present();
  }
  EXPECT_GE(platform::sdl::ScaledCopiesHeld(), 1u);
  int differing = 0;
  for (size_t index = 0; index < frames[0].pixels.size(); ++index) {
    for (int shift : {0, 8, 16}) {
      const int direct = static_cast<int>((frames[0].pixels[index] >> shift) & 0xFF);
      const int cached = static_cast<int>((frames[2].pixels[index] >> shift) & 0xFF);
      if (std::abs(direct - cached) > 8)
        ++differing;
    }
  }
  EXPECT_LT(differing, 800 * 4);  // at most the odd pixel along the colour edges
  EXPECT_GT(frames[2].Red(200, 150), 200);
  EXPECT_GT(frames[2].Green(600, 450), 200);
  EXPECT_GT(frames[2].Blue(600, 150), 200);

  // Copies of a picture go with it.
  platform::ReleaseTexture(back.texture);
  back.texture = 0;
  EXPECT_EQ(platform::sdl::ScaledCopiesHeld(), 0u);
}

// Each screen shows one background: the software renderer holds one
// stretched background at a time and makes the next one from its file.
TEST(SdlPictures, BackgroundsTakeTurnsAndEachLooksLikeItsFile) {
  const std::string redPath = fixtures::WritePicture("red_back.png", 1024, 1024, Red);
  LoadedPicture red(redPath);
  LoadedPicture green(fixtures::WritePicture("green_back.png", 1024, 1024, Green));
  ASSERT_NE(red.texture, 0);
  ASSERT_NE(green.texture, 0);
  EXPECT_EQ(platform::sdl::ScaledCopiesHeld(), 0u);  // nothing is stretched before it is drawn
  int width = 0;
  int height = 0;
  platform::TextureSize(green.texture, &width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 1024);
  const Vec2 stretch{800.0f / 1024.0f, 600.0f / 1024.0f};
  const platform::Texture turns[] = {red.texture, green.texture, red.texture, red.texture};
  for (size_t turn = 0; turn < std::size(turns); ++turn) {
    SCOPED_TRACE(turn);
    fixtures::BeginFrame();
    Draw(turns[turn], 0, 0, 1024, 1024, stretch, {0, 0}, 0, {0, 0});
    const Frame frame = fixtures::ReadFrame();
    const bool redTurn = turns[turn] == red.texture;
    for (const auto& [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}}) {
      EXPECT_EQ(frame.Red(x, y) > 200, redTurn) << x << "," << y;
      EXPECT_EQ(frame.Green(x, y) > 200, !redTurn) << x << "," << y;
    }
    platform::Present();
    EXPECT_EQ(platform::sdl::ScaledCopiesHeld(), 1u);
  }
  // A background whose file has gone since it was loaded draws nothing.
  std::filesystem::remove(redPath);
  fixtures::BeginFrame();
  Draw(green.texture, 0, 0, 1024, 1024, stretch, {0, 0}, 0, {0, 0});
  Draw(red.texture, 0, 0, 1024, 1024, stretch, {0, 0}, 0, {0, 0});
  const Frame frame = fixtures::ReadFrame();
  EXPECT_GT(frame.Green(400, 300), 200);
  EXPECT_LT(frame.Red(400, 300), 60);
}

TEST(SdlSurface, AResetEventMakesTheNextPresentReportTheSurfaceLost) {
  for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
    SDL_Event event{};
    event.type = type;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    while (platform::PumpOneEvent() != platform::Event::None) {
    }
    EXPECT_FALSE(platform::Present()) << type;
    EXPECT_TRUE(platform::Present()) << type;  // the signal is given once
  }
  EXPECT_TRUE(platform::SurfaceCanBeRebuilt());  // the window is shown
}

TEST(SdlSurface, RebuildingTheSurfaceInvalidatesEverythingMadeFromIt) {
  const std::string path = fixtures::WritePicture("rebuild.png", 32, 32, Red);
  const platform::Texture old = platform::LoadTexture(path.c_str());
  const platform::Font oldFont = platform::CreateFont(40, 12);
  ASSERT_NE(old, 0);
  ASSERT_NE(oldFont, 0);
  platform::DestroyRenderer();
  EXPECT_FALSE(platform::RendererExists());
  EXPECT_EQ(platform::LoadTexture(path.c_str()), 0);  // nothing is made without a surface
  EXPECT_EQ(platform::CreateFont(40, 12), 0);
  ASSERT_TRUE(platform::CreateRenderer(800, 600));

  const platform::Texture fresh = platform::LoadTexture(path.c_str());
  EXPECT_NE(fresh, 0);
  EXPECT_NE(fresh, old);
  int width = -1;
  int height = -1;
  platform::TextureSize(old, &width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  fixtures::BeginFrame();
  Draw(old, 0, 0, 32, 32, {1, 1}, {0, 0}, 0, {0, 0});
  platform::DrawText(oldFont, "stale", 0, 100, 800, 200, White);
  EXPECT_FALSE(fixtures::ReadFrame().InkIn(0, 0, 800, 600));
  platform::ReleaseTexture(fresh);
}

TEST(SdlSurface, FramesArePacedToTheDisplayUnlessPacingIsOff) {
  // The dummy display names no refresh rate: 60 Hz. Each frame waits for its
  // moment before it begins and presents at once.
  const auto frame = [] {
    platform::AwaitFrame();
    platform::Present();
  };
  platform::SetPresentPacing(true);
  Uint64 start = SDL_GetTicks64();
  for (int count = 0; count < 7; ++count) frame();
  EXPECT_GE(SDL_GetTicks64() - start, 95u);  // six intervals of 16.7 ms

  // A slow frame starts a new schedule: the next frame still waits an interval
  // after the slow one's present instead of following it at once.
  platform::AwaitFrame();
  SDL_Delay(50);
  platform::Present();
  start = SDL_GetTicks64();
  frame();
  EXPECT_GE(SDL_GetTicks64() - start, 14u);

  platform::SetPresentPacing(false);
  start = SDL_GetTicks64();
  for (int count = 0; count < 7; ++count) frame();
  EXPECT_LT(SDL_GetTicks64() - start, 95u);
}

TEST(SdlWindow, TitleClassSizeAndTheClosedWindow) {
  SDL_Window* window = platform::sdl::Get().window;
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Tarvanel");
  EXPECT_STREQ(SDL_getenv("SDL_VIDEO_X11_WMCLASS"), "TARVANEL");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);  // the player may resize it

  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  platform::Event seen = platform::Event::None;
  while (true) {
    const platform::Event next = platform::PumpOneEvent();
    if (next == platform::Event::None)
      break;
    if (next == platform::Event::Quit)
      seen = next;
  }
  EXPECT_EQ(seen, platform::Event::Quit);
}

TEST(SdlClocks, StartupSecondsAndTicksComeFromOneMoment) {
  EXPECT_EQ(platform::StartupSeconds(), platform::StartupSeconds());
  EXPECT_EQ(platform::StartupTicks(), platform::StartupTicks());
  EXPECT_LE(std::llabs(platform::StartupSeconds() - static_cast<int64_t>(time(nullptr))), 600);
  EXPECT_GE(static_cast<int32_t>(platform::Ticks() - platform::StartupTicks()), 0);
}

}  // namespace
