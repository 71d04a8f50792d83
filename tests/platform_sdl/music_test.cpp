// SPDX-License-Identifier: MIT
// The music in the real mixer: a module that plays, glides in and out without a
// click, and every damaged file refused without a sound or a crash.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sound.h"
#include "sdl_fixtures.h"

namespace {

void Put(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void PutText(std::string& bytes, const std::string& text, size_t size) {
  for (size_t i = 0; i < size; ++i) bytes.push_back(i < text.size() ? text[i] : '\0');
}

constexpr int ToneLevel = 20000;  // the fixture's sine, at its sample's full volume

// The smallest module of its kind: one channel, one pattern of 64 rows whose
// first row starts one note, one instrument whose 16-bit sample is a looped
// sine cycle of 64 samples (about 130 Hz at C-4), volume envelope off.
std::string ToneModule() {
  std::string m;
  PutText(m, "Extended Module: ", 17);
  PutText(m, "tone", 20);
  m.push_back('\x1A');
  PutText(m, "test", 20);
  Put(m, 0x0104, 2);
  Put(m, 276, 4);
  Put(m, 1, 2);         // order length
  Put(m, 0, 2);         // restart
  Put(m, 1, 2);         // channels
  Put(m, 1, 2);         // patterns
  Put(m, 1, 2);         // instruments
  Put(m, 1, 2);         // linear frequencies
  Put(m, 6, 2);         // speed
  Put(m, 125, 2);       // tempo
  PutText(m, "", 256);  // order: pattern 0
  std::string rows;
  rows += "\x83\x31\x01";  // C-4, instrument 1
  rows += std::string(63, '\x80');
  Put(m, 9, 4);
  m.push_back('\0');
  Put(m, 64, 2);
  Put(m, static_cast<uint32_t>(rows.size()), 2);
  m += rows;
  Put(m, 263, 4);
  PutText(m, "sine", 22);
  m.push_back('\0');
  Put(m, 1, 2);
  Put(m, 40, 4);
  PutText(m, "", 96 + 48 + 48 + 2 + 6 + 2 + 4);  // keymap, envelopes, flags, vibrato
  Put(m, 0, 2);                                  // fadeout
  PutText(m, "", 22);
  Put(m, 128, 4);       // sample bytes
  Put(m, 0, 4);         // loop start
  Put(m, 128, 4);       // loop length
  m.push_back(64);      // volume
  m.push_back(0);       // finetune
  m.push_back(0x11);    // 16-bit, forward loop
  m.push_back('\x80');  // panning: centre
  m.push_back(0);       // relative note
  m.push_back(0);
  PutText(m, "sine", 22);
  int16_t previous = 0;
  for (int i = 0; i < 64; ++i) {
    const auto value = static_cast<int16_t>(ToneLevel * std::sin(2.0 * M_PI * i / 64.0));
    Put(m, static_cast<uint16_t>(value - previous), 2);
    previous = value;
  }
  return m;
}

class SdlMusic : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::OpenAudio()); }
  void TearDown() override { platform::CloseAudio(); }
};

TEST_F(SdlMusic, AModulePlaysUntilStoppedAndANewOneTakesItsPlace) {
  const std::string tone = fixtures::WriteBytes("tone.xm", ToneModule());
  EXPECT_TRUE(platform::PlayMusic(tone.c_str()));
  EXPECT_TRUE(platform::sdl::MusicPlaying());
  EXPECT_TRUE(platform::PlayMusic(tone.c_str()));  // the same again, from its start
  platform::StopMusic();
  const Uint64 start = SDL_GetTicks64();
  while (platform::sdl::MusicPlaying() && SDL_GetTicks64() - start < 3000) SDL_Delay(10);
  EXPECT_FALSE(platform::sdl::MusicPlaying());
  platform::StopMusic();  // nothing plays: nothing happens
  EXPECT_FALSE(platform::sdl::MusicPlaying());
}

TEST_F(SdlMusic, DamagedOrForeignFilesAreRefusedAndLeaveSilence) {
  const std::string fine = ToneModule();
  std::string hugeCounts = fine;
  hugeCounts[70] = hugeCounts[71] = '\xFF';  // 65535 patterns
  std::string rowsClaimMore = fine;
  rowsClaimMore[336 + 7] = rowsClaimMore[336 + 8] = '\xFF';  // packed size past the file
  std::string mod = std::string(1080, '\0') + "M.K." + std::string(2000, '\0');
  const std::string files[] = {
      (fixtures::Folder() / "absent.xm").string(),
      fixtures::WriteBytes("empty.xm", ""),
      fixtures::WriteBytes("garbage.xm", std::string(3000, '\x5A')),
      fixtures::WriteBytes("another_format.mod", mod),
      fixtures::WriteBytes("header_only.xm", fine.substr(0, 60)),
      fixtures::WriteBytes("cut_short.xm", fine.substr(0, fine.size() / 2)),
      fixtures::WriteBytes("huge_counts.xm", hugeCounts),
      fixtures::WriteBytes("rows_claim_more.xm", rowsClaimMore),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(platform::PlayMusic(file.c_str()));
    EXPECT_FALSE(platform::sdl::MusicPlaying());
  }
  // A refused file leaves the mixer as able as before.
  EXPECT_TRUE(platform::PlayMusic(fixtures::WriteBytes("fine.xm", fine).c_str()));
}

// Through SDL's disk driver, which writes the mix to a file at a sound card's
// pace: the tone rises from silence, holds at its volume, and fades out when
// stopped, never stepping further between two samples than the tone itself.
TEST(SdlMusicDevice, TheMusicIsMixedAtItsVolumeAndGlidesInAndOut) {
  const std::string heard = (fixtures::Folder() / "music.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
  ASSERT_TRUE(platform::OpenAudio());
  platform::SetMusicVolume(50);
  ASSERT_TRUE(platform::PlayMusic(fixtures::WriteBytes("tone.xm", ToneModule()).c_str()));
  SDL_Delay(600);
  platform::StopMusic();
  SDL_Delay(300);
  platform::CloseAudio();
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  std::ifstream file(heard, std::ios::binary);
  std::vector<int16_t> left;
  for (int16_t frame[2]; file.read(reinterpret_cast<char*>(frame), sizeof frame);)
    left.push_back(frame[0]);
  ASSERT_GT(left.size(), 22050u * 6 / 10);
  int loudest = 0, largestStep = 0;
  for (size_t i = 1; i < left.size(); ++i) {
    loudest = std::max(loudest, std::abs(static_cast<int>(left[i])));
    largestStep = std::max(largestStep, std::abs(left[i] - left[i - 1]));
  }
  // libxmp's own mix level, then half of it: well under the sample's level,
  // and clearly there.
  EXPECT_GT(loudest, ToneLevel / 20);
  EXPECT_LT(loudest, ToneLevel / 2 + 200);
  // A 130 Hz sine steps by at most 2 pi 130 / 22050 of its height; a cut
  // would step by its whole height.
  EXPECT_LT(largestStep, loudest / 8);
  EXPECT_LT(std::abs(static_cast<int>(left.back())), 50) << "silent at the end";
}

}  // namespace
