// SPDX-License-Identifier: MIT
#include "shell/frame_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "state/game_state.h"

namespace {

TEST(FrameLog, RelativeLuminanceOfSrgbPixels) {
  const struct {
    uint32_t argb;
    double luminance;
  } cases[] = {
      {0xFF000000u, 0.0},    {0xFFFFFFFFu, 1.0},    {0x00FFFFFFu, 1.0},  // alpha not looked at
      {0xFF808080u, 0.2159}, {0xFF00FF00u, 0.7152}, {0xFFFF0000u, 0.2126},
      {0xFF0000FFu, 0.0722}, {0xFF0A0A0Au, 0.0030},  // the straight part near black
  };
  for (const auto& c : cases)
    EXPECT_NEAR(RelativeLuminance(c.argb), c.luminance, 0.0001) << std::hex << c.argb;
}

// The sampled rows of a width x height picture whose pixel (x, y) is `pixel(x, y)`.
template <typename Pixel>
std::vector<uint32_t> SampledRows(int width, int height, Pixel pixel) {
  std::vector<uint32_t> rows;
  for (int y = FrameLogStep / 2; y < height; y += FrameLogStep)
    for (int x = 0; x < width; ++x) rows.push_back(pixel(x, y));
  return rows;
}

TEST(FrameLog, EachRegionIsTheMeanOfItsOwnPart) {
  // 800 x 600: regions of 50 x 50 pixels. White in the region of the third
  // band's sixth column, mid grey over the left half of the bottom band's first
  // region, black elsewhere.
  const std::vector<uint32_t> rows = SampledRows(800, 600, [](int x, int y) {
    if (x >= 250 && x < 300 && y >= 100 && y < 150)
      return 0xFFFFFFFFu;
    if (x < 25 && y >= 550)
      return 0xFF808080u;
    return 0xFF000000u;
  });
  double region[FrameLogRegions];
  RegionLuminances(rows.data(), 800, 600, region);
  for (int i = 0; i < FrameLogRegions; ++i) {
    const double expected = i == 2 * FrameLogColumns + 5    ? 1.0
                            : i == 11 * FrameLogColumns + 0 ? 0.2159 / 2
                                                            : 0.0;
    EXPECT_NEAR(region[i], expected, 0.0001) << "region " << i;
  }
}

TEST(FrameLog, TheScreenIsNamedFromTheSceneAndItsState) {
  const struct {
    int32_t scene;
    int32_t menuPage;
    bool paused, levelEnded, gameOver;
    const char* name;
  } cases[] = {
      {SceneTitle, 0, false, false, false, "title"},
      {SceneMenu, 0, false, false, false, "main-menu"},
      {SceneMenu, 1, false, false, false, "new-game"},
      {SceneMenu, 2, false, false, false, "information"},
      {SceneMenu, 0, true, false, false, "main-menu"},  // a game quit from its pause
      {SceneGame, 0, false, false, false, "game"},
      {SceneGame, 0, true, false, false, "pause"},
      {SceneGame, 0, false, true, false, "level-cleared"},
      {SceneGame, 0, false, true, true, "game-over"},
      {SceneClosing, 0, false, false, false, "closing"},
  };
  for (const auto& c : cases) {
    game = GameState{};
    game.scene = c.scene;
    game.menuPage = c.menuPage;
    game.paused = c.paused;
    game.jar.levelEnded = c.levelEnded;
    game.jar.gameOver = c.gameOver;
    EXPECT_STREQ(ScreenName(), c.name);
  }
  game = GameState{};
}

}  // namespace
