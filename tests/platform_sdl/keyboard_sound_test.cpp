// SPDX-License-Identifier: MIT
// The keyboard snapshot and the effect voices over SDL, without a keyboard
// focus manager (dummy video) or a sound card (dummy audio).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "platform/platform.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/window.h"
#include "tests/platform_sdl/sdl_fixtures.h"

namespace {

void SendFocusEvent(Uint8 which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  event.window.windowID = SDL_GetWindowID(platform::sdl::Get().window);
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  while (platform::PumpOneEvent() != platform::Event::None) {
  }
}

bool AllUp(const uint8_t table[256]) {
  for (int code = 0; code < 256; ++code) {
    if (table[code] != 0)
      return false;
  }
  return true;
}

// Reads what SDL's disk driver wrote: 16-bit stereo sample frames.
std::vector<int16_t> HeardSamples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t sample = 0; file.read(reinterpret_cast<char*>(&sample), sizeof sample);)
    samples.push_back(sample);
  return samples;
}

TEST(SdlKeyboard, StartsUnacquiredAndFocusLossTakesItAway) {
  uint8_t table[256];
  ASSERT_TRUE(platform::OpenKeyboard());
  table[0xCB] = 1;
  EXPECT_EQ(platform::ReadKeyboard(table), platform::KeyboardNotAcquired);
  EXPECT_TRUE(AllUp(table));
  EXPECT_EQ(platform::AcquireKeyboard(), platform::KeyboardOk);
  EXPECT_EQ(platform::ReadKeyboard(table), platform::KeyboardOk);
  EXPECT_TRUE(AllUp(table));

  // Another window takes the focus: reads fail and the keyboard cannot be had.
  SendFocusEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  table[0xCB] = 1;
  EXPECT_EQ(platform::ReadKeyboard(table), platform::KeyboardNotAcquired);
  EXPECT_TRUE(AllUp(table));
  EXPECT_EQ(platform::AcquireKeyboard(), platform::KeyboardOtherAppHasPriority);
  EXPECT_EQ(platform::ReadKeyboard(table), platform::KeyboardNotAcquired);

  // The focus comes back: the keyboard is acquired again by the next attempt.
  SendFocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(platform::ReadKeyboard(table), platform::KeyboardNotAcquired);
  EXPECT_EQ(platform::AcquireKeyboard(), platform::KeyboardOk);
  EXPECT_EQ(platform::ReadKeyboard(table), platform::KeyboardOk);

  platform::CloseKeyboard();
  EXPECT_EQ(platform::ReadKeyboard(table), platform::KeyboardNotAcquired);
  EXPECT_EQ(platform::AcquireKeyboard(), platform::KeyboardOk);
  EXPECT_EQ(platform::ReadKeyboard(table), platform::KeyboardNotAcquired);  // closed stays closed
}

TEST(SdlKeyboard, EachKeyReachesTheTableAsItsOwnCodeAndTheWindowsKeysNever) {
  struct Case {
    SDL_Scancode scancode;
    int code;
  };
  const Case keys[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_F, 0x21},
      {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_F5, 0x3F},     {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_DOWN, 0xD0},
      {SDL_SCANCODE_TAB, 0x0F},    {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_KP_ENTER, 0x9C},
  };
  std::vector<uint8_t> sdlState(SDL_NUM_SCANCODES, 0);
  uint8_t table[256];
  for (const Case& key : keys) {
    std::fill(sdlState.begin(), sdlState.end(), 0);
    sdlState[key.scancode] = 1;
    platform::sdl::TranslateKeys(sdlState.data(), SDL_NUM_SCANCODES, table);
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(table[code] != 0, code == key.code) << SDL_GetScancodeName(key.scancode);
    }
  }
  // Every key down: exactly the keys a demo can name, but no pad button and no
  // touch control; F11 is the window's and never reaches the game.
  std::fill(sdlState.begin(), sdlState.end(), 1);
  platform::sdl::TranslateKeys(sdlState.data(), SDL_NUM_SCANCODES, table);
  for (int code = 0; code < 256; ++code) {
    const char* name = demo::KeyNameOf(code);
    const bool keyboardKey = name != nullptr && std::string(name).rfind("Pad", 0) != 0 &&
                             std::string(name).rfind("Touch", 0) != 0;
    EXPECT_EQ(table[code] != 0, keyboardKey) << code;
  }
  EXPECT_EQ(table[0x57], 0);  // F11
}

// A key that goes down and up again between two frames, the way a quick tap
// or an automation tool presses it, is seen held by the next frame only.
TEST(SdlKeyboard, ATapBetweenTwoFramesIsHeldInTheNextFrameOnly) {
  const auto sendKey = [](Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.windowID = SDL_GetWindowID(platform::sdl::Get().window);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  const auto nextFrame = [] {
    while (platform::PumpOneEvent() != platform::Event::None) {
    }
    ASSERT_TRUE(platform::BeginFrameInput());
  };
  ASSERT_TRUE(platform::OpenKeyboard());
  uint8_t table[256];
  nextFrame();
  ASSERT_EQ(platform::AcquireKeyboard(), platform::KeyboardOk);

  sendKey(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
  sendKey(SDL_KEYUP, SDL_SCANCODE_DOWN);
  sendKey(SDL_KEYDOWN, SDL_SCANCODE_F11);  // the window's, not the game's
  sendKey(SDL_KEYUP, SDL_SCANCODE_F11);
  nextFrame();
  ASSERT_EQ(platform::ReadKeyboard(table), platform::KeyboardOk);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(table[code] != 0, code == 0xD0) << code;
  ASSERT_EQ(platform::ReadKeyboard(table), platform::KeyboardOk);  // all the frame long
  EXPECT_NE(table[0xD0], 0);
  nextFrame();
  ASSERT_EQ(platform::ReadKeyboard(table), platform::KeyboardOk);
  EXPECT_TRUE(AllUp(table));  // the tap acted in one frame

  // A tap followed by the loss of the focus is gone with every other key.
  sendKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  sendKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
  SendFocusEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  SendFocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  nextFrame();
  ASSERT_EQ(platform::AcquireKeyboard(), platform::KeyboardOk);
  ASSERT_EQ(platform::ReadKeyboard(table), platform::KeyboardOk);
  EXPECT_TRUE(AllUp(table));
  platform::CloseKeyboard();
}

class SdlSound : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::OpenAudio()); }
  void TearDown() override { platform::CloseAudio(); }
};

TEST_F(SdlSound, FiveVoicesPerEffectAndTheSixthRequestIsNotHeard) {
  const std::string longSound = fixtures::WriteWave("long.wav", 2000);
  const platform::Effect move = platform::LoadEffect(longSound.c_str(), 5);
  const platform::Effect menu = platform::LoadEffect(longSound.c_str(), 5);
  ASSERT_NE(move, 0);
  ASSERT_NE(menu, 0);
  for (int request = 0; request < 6; ++request) platform::StartEffect(move);
  EXPECT_EQ(platform::sdl::VoicesPlaying(), 5);
  // The other effect has voices of its own.
  platform::StartEffect(menu);
  platform::StartEffect(menu);
  EXPECT_EQ(platform::sdl::VoicesPlaying(), 7);
  // A released effect stops, and a request for it is not heard; the others play on.
  platform::ReleaseEffect(move);
  EXPECT_EQ(platform::sdl::VoicesPlaying(), 2);
  platform::StartEffect(move);
  EXPECT_EQ(platform::sdl::VoicesPlaying(), 2);
}

TEST_F(SdlSound, AVoiceThatHasFinishedPlaysAgain) {
  const std::string shortSound = fixtures::WriteWave("short.wav", 50);
  const platform::Effect click = platform::LoadEffect(shortSound.c_str(), 5);
  ASSERT_NE(click, 0);
  for (int request = 0; request < 5; ++request) platform::StartEffect(click);
  EXPECT_EQ(platform::sdl::VoicesPlaying(), 5);
  const Uint64 start = SDL_GetTicks64();
  while (platform::sdl::VoicesPlaying() > 0 && SDL_GetTicks64() - start < 3000) SDL_Delay(10);
  ASSERT_EQ(platform::sdl::VoicesPlaying(), 0);
  platform::StartEffect(click);
  EXPECT_EQ(platform::sdl::VoicesPlaying(), 1);
}

TEST_F(SdlSound, MissingEmptyOrCorruptSoundsAreAbsent) {
  // A whole RIFF WAVE header (44 bytes, NULs included) with a data chunk of 0 bytes.
  static const char header[] =
      "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00"
      "\x01\x00\x01\x00\x22\x56\x00\x00\x44\xAC\x00\x00\x02\x00\x10\x00"
      "data\x00\x00\x00\x00";
  static_assert(sizeof header == 45);
  std::string fine;
  {
    std::ifstream file(fixtures::WriteWave("whole.wav", 2200), std::ios::binary);
    fine.assign(std::istreambuf_iterator<char>(file), {});
  }
  ASSERT_EQ(fine.substr(24, 4), std::string("\x22\x56\x00\x00", 4));  // 22050 Hz
  // Two bytes changed: the same samples at 1 Hz, which would take gigabytes to
  // stretch to the mix rate.
  std::string oneHertz = fine;
  oneHertz.replace(24, 2, std::string("\x01\x00", 2));
  const std::string bad[] = {
      (fixtures::Folder() / "no_such_sound.wav").string(),
      fixtures::WriteBytes("one_hertz.wav", oneHertz),
      // No RIFF header: SDL would read it without checking its chunks' sizes.
      fixtures::WriteBytes("bare_wave.wav", fine.substr(8)),
      fixtures::WriteBytes("empty.wav", ""),
      fixtures::WriteBytes("garbage.wav", std::string(200, '\x33')),
      fixtures::WriteBytes("silent.wav", std::string(header, 44)),
      // A data chunk that claims two gigabytes and holds four bytes.
      fixtures::WriteBytes("claims_more.wav",
                           std::string(header, 40) + "\xff\xff\xff\x7f" + "abcd"),
  };
  for (const std::string& path : bad) {
    const platform::Effect effect = platform::LoadEffect(path.c_str(), 5);
    EXPECT_EQ(effect, 0) << path;
    platform::StartEffect(effect);  // an absent effect plays nothing and goes on
  }
  EXPECT_EQ(platform::sdl::VoicesPlaying(), 0);
  EXPECT_NE(platform::LoadEffect(fixtures::WriteWave("fine.wav", 100).c_str(), 5), 0);
  // A sound at another rate is converted to the mix rate: 8000 Hz is stretched.
  std::string slow = fine;
  slow.replace(24, 8, std::string("\x40\x1f\x00\x00\x80\x3e\x00\x00", 8));
  EXPECT_NE(platform::LoadEffect(fixtures::WriteBytes("slow.wav", slow).c_str(), 5), 0);
}

TEST(SdlSoundDevice, VoicesAreSummedIntoBothSidesAndClipped) {
  // SDL's disk driver writes the mix to a file at the pace of a sound card.
  const std::string heard = (fixtures::Folder() / "heard.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
  ASSERT_TRUE(platform::OpenAudio());
  const platform::Effect steady =
      platform::LoadEffect(fixtures::WriteWave("steady.wav", 400, 12000).c_str(), 5);
  ASSERT_NE(steady, 0);
  for (int voice = 0; voice < 3; ++voice) platform::StartEffect(steady);
  const Uint64 start = SDL_GetTicks64();
  while (platform::sdl::VoicesPlaying() > 0 && SDL_GetTicks64() - start < 3000) SDL_Delay(10);
  platform::CloseAudio();
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::vector<int16_t> samples = HeardSamples(heard);
  ASSERT_GT(samples.size(), 22050u * 2 * 4 / 10);  // the whole effect was heard
  std::map<int16_t, int> levels;
  for (size_t frame = 0; frame + 1 < samples.size(); frame += 2) {
    ASSERT_EQ(samples[frame], samples[frame + 1]) << "frame " << frame / 2;
    ++levels[samples[frame]];
  }
  // One voice is 12000, two 24000, three 36000, which is clipped.
  for (const auto& [level, frames] : levels)
    EXPECT_TRUE(level == 0 || level == 12000 || level == 24000 || level == 32767) << level;
  // The voices may start a block apart (23 ms): most of the effect is still clipped.
  EXPECT_GT(levels[32767], 22050 * 2 / 10);
}

// The device takes blocks of 512 sample frames (23 ms), so an effect starts a
// frame or two after the frame that asks for it. While a busy level runs (a
// frame every 16.7 ms, each asking for every effect on every voice), every block
// of a long effect reaches the card in its turn: none is skipped or repeated.
TEST(SdlSoundDevice, ABusyLevelSkipsNoBlockOfAnEffect) {
  const std::string heard = (fixtures::Folder() / "busy.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
  ASSERT_TRUE(platform::OpenAudio());
  std::vector<int16_t> ramp(22050);  // one second, every sample frame told apart
  for (size_t index = 0; index < ramp.size(); ++index)
    ramp[index] = static_cast<int16_t>(1 + index % 20000);
  const platform::Effect marked =
      platform::LoadEffect(fixtures::WriteWave("ramp.wav", ramp).c_str(), 1);
  ASSERT_NE(marked, 0);
  std::vector<platform::Effect> busy;
  for (int effect = 0; effect < 8; ++effect) {
    const std::string name = "silent" + std::to_string(effect) + ".wav";
    busy.push_back(
        platform::LoadEffect(fixtures::WriteWave(name, std::vector<int16_t>(882, 0)).c_str(), 5));
    ASSERT_NE(busy.back(), 0);
  }

  platform::SetPresentPacing(true);
  for (int frame = 0; frame < 80; ++frame) {
    platform::AwaitFrame();
    for (const platform::Effect effect : busy) {
      for (int voice = 0; voice < 5; ++voice) platform::StartEffect(effect);
    }
    if (frame == 3)
      platform::StartEffect(marked);
    platform::Clear(0xFF000000);
    platform::Present();
  }
  platform::SetPresentPacing(false);
  const Uint64 start = SDL_GetTicks64();
  while (platform::sdl::VoicesPlaying() > 0 && SDL_GetTicks64() - start < 3000) SDL_Delay(10);
  platform::CloseAudio();
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::vector<int16_t> samples = HeardSamples(heard);
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) first += 2;
  ASSERT_GE(samples.size(), first + ramp.size() * 2) << "the effect was cut short";
  for (size_t index = 0; index < ramp.size(); ++index) {
    ASSERT_EQ(samples[first + index * 2], ramp[index]) << "sample frame " << index;
    ASSERT_EQ(samples[first + index * 2 + 1], ramp[index]) << "sample frame " << index;
  }
}

TEST(SdlSoundDevice, NoSoundDeviceMeansNoAudio) {
  // A driver that does not exist stands for a machine without a sound card.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  EXPECT_FALSE(platform::OpenAudio());
  EXPECT_EQ(platform::LoadEffect(fixtures::WriteWave("quiet.wav", 100).c_str(), 5), 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(platform::OpenAudio());
  platform::CloseAudio();
}

}  // namespace
