// SPDX-License-Identifier: MIT
// The SDL platform tests run without a display or a sound card: SDL's dummy
// drivers, one hidden-then-shown 800 x 600 window for the whole program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "platform/run_control.h"
#include "tests/platform_sdl/sdl_fixtures.h"

namespace {

class GameWindow : public ::testing::Environment {
 public:
  void SetUp() override {
    platform::WindowSpec spec{"Tarvanel", "TARVANEL", 800, 600, false, "textures/no_such_icon.png"};
    ASSERT_TRUE(platform::CreateGameWindow(spec));
    platform::ShowGameWindow();
    ASSERT_TRUE(platform::CreateRenderer(800, 600));
    // The tests draw many frames; none of them needs to wait for the display.
    platform::SetPresentPacing(false);
  }
  void TearDown() override {
    platform::DestroyGameWindow();
    std::error_code error;
    std::filesystem::remove_all(fixtures::Folder(), error);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // SDL's dummy drivers: no window on a display and no sound card.
  platform::RunHeadless();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new GameWindow);
  return RUN_ALL_TESTS();
}
