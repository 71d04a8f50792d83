// SPDX-License-Identifier: MIT
// A machine without a sound card: the game plays silent and says so in one
// line of its own, with none of ALSA's messages around it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace {

TEST(SdlSoundCard, AMissingCardIsOneLineOfTheGamesOwn) {
  // ALSA asked for a card that no machine has: it fails the way a machine
  // without a sound card fails, complaints included.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "hw:97", 1);
  testing::internal::CaptureStderr();
  const bool opened = platform::OpenAudio();
  const std::string said = testing::internal::GetCapturedStderr();
  unsetenv("AUDIODEV");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  EXPECT_FALSE(opened);
  std::istringstream lines(said);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_EQ(line.rfind("tarvanel: no sound", 0), 0u) << line;
    EXPECT_NE(line.find("plays silent"), std::string::npos) << line;
  }
  EXPECT_EQ(count, 1) << said;

  // The hold on ALSA's messages ends with the opening: sound works again after.
  EXPECT_TRUE(platform::OpenAudio());
  platform::CloseAudio();
}

}  // namespace
