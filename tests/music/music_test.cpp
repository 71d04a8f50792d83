// SPDX-License-Identifier: MIT
// The three tracks as the game plays them: rendered by libxmp at the mixer's
// rate, measured for their loop, their loudness and their room for the effects.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "loudness.h"

namespace {

constexpr int Rate = 22050;  // the game's mixer
const std::string GameDir = TARVANEL_GAME_DIR;

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A module rendered from its start until `after` seconds past the moment it
// first loops back to its restart.
struct Rendering {
  std::vector<std::int16_t> audio;  // interleaved stereo
  std::size_t joinFrame = 0;        // the first frame after the loop's join; 0 if none
  int loopMs = 0;                   // libxmp's length of one pass
};

Rendering Render(const std::string& path, double after) {
  Rendering out;
  std::vector<char> bytes = ReadBytes(path);
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    xmp_free_context(context);
    return out;
  }
  xmp_start_player(context, Rate, 0);
  xmp_frame_info info{};
  int lastPosition = 0;
  const std::size_t limit = static_cast<std::size_t>(Rate) * 200;  // frames; no loop is longer
  while (out.audio.size() / 2 < limit) {
    if (xmp_play_frame(context) != 0)
      break;
    xmp_get_frame_info(context, &info);
    // The order position going back is the join: this tick is the restart's first.
    if (info.pos < lastPosition && out.joinFrame == 0)
      out.joinFrame = out.audio.size() / 2;
    lastPosition = info.pos;
    const auto* samples = static_cast<const std::int16_t*>(info.buffer);
    out.audio.insert(out.audio.end(), samples, samples + info.buffer_size / 2);
    if (out.joinFrame != 0 &&
        out.audio.size() / 2 > out.joinFrame + static_cast<std::size_t>(after * Rate))
      break;
  }
  out.loopMs = info.total_time;
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  return out;
}

// The largest sample-to-sample step of either channel over frames [from, to).
int LargestStep(const std::vector<std::int16_t>& audio, std::size_t from, std::size_t to) {
  int largest = 0;
  for (std::size_t frame = std::max<std::size_t>(from, 1); frame < to; ++frame) {
    for (int channel = 0; channel < 2; ++channel) {
      const int step = audio[frame * 2 + channel] - audio[(frame - 1) * 2 + channel];
      largest = std::max(largest, std::abs(step));
    }
  }
  return largest;
}

double Rms(const std::vector<std::int16_t>& audio, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from * 2; i < to * 2; ++i) sum += static_cast<double>(audio[i]) * audio[i];
  return std::sqrt(sum / static_cast<double>((to - from) * 2));
}

class Track : public testing::TestWithParam<const char*> {
 protected:
  std::string Path() const { return GameDir + "/music/" + GetParam() + ".xm"; }
};

TEST_P(Track, IsASmallModuleThatLoopsOnceAMinuteOrTwo) {
  const std::vector<char> bytes = ReadBytes(Path());
  ASSERT_FALSE(bytes.empty());
  EXPECT_LT(bytes.size(), 100u * 1024u);
  const Rendering rendering = Render(Path(), 0.5);
  ASSERT_GT(rendering.joinFrame, 0u) << "never looped";
  const double seconds = static_cast<double>(rendering.joinFrame) / Rate;
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 120.0);
  // libxmp renders a whole number of samples a tick, so its pass may fall a
  // little short of the module's own length.
  EXPECT_NEAR(seconds, rendering.loopMs / 1000.0, 0.005 * seconds);
}

// Where the end meets the start, the waveform steps no more than the music's
// own steps in the seconds around it, and the sound goes on without a gap.
TEST_P(Track, LoopJoinsWithoutAClickOrAGap) {
  const Rendering r = Render(Path(), 3.0);
  ASSERT_GT(r.joinFrame, static_cast<std::size_t>(3 * Rate));
  const std::size_t join = r.joinFrame;
  const auto window = static_cast<std::size_t>(0.02 * Rate);
  const int atJoin = LargestStep(r.audio, join - window, join + window);
  const int around = std::max(LargestStep(r.audio, join - 3 * Rate, join - window),
                              LargestStep(r.audio, join + window, join + 3 * Rate));
  EXPECT_LE(atJoin, around);
  const double before = Rms(r.audio, join - 2 * Rate, join);
  const auto tenth = static_cast<std::size_t>(0.1 * Rate);
  for (std::size_t at = join - tenth; at < join + 3 * tenth; at += tenth)
    EXPECT_GT(Rms(r.audio, at, at + tenth), 0.2 * before) << "a gap at " << at;
}

TEST_P(Track, IsMasteredToItsLoudnessWithHeadroom) {
  const Rendering r = Render(Path(), 0.0);
  ASSERT_GT(r.joinFrame, 0u);
  const std::vector<std::int16_t> loop(r.audio.begin(), r.audio.begin() + r.joinFrame * 2);
  const double lufs = loudness::Integrated(loop, Rate);
  const double peak = loudness::TruePeak(loop);
  std::printf("%s: %.1f LUFS, true peak %.1f dBFS\n", GetParam(), lufs, peak);
  EXPECT_NEAR(lufs, -16.0, 1.5);
  EXPECT_LT(peak, -1.0);
}

INSTANTIATE_TEST_SUITE_P(Music, Track, testing::Values("track1", "track2", "track3"));

}  // namespace

namespace {

// Reads a mono 16-bit RIFF WAVE file of the synthesiser as stereo (the mixer
// sends a mono effect to both sides). Empty when it is not such a file.
std::vector<std::int16_t> ReadEffect(const std::string& path) {
  const std::vector<char> bytes = ReadBytes(path);
  std::vector<std::int16_t> stereo;
  if (bytes.size() < 44 || std::string(bytes.data() + 36, 4) != "data")
    return stereo;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    const auto value = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
    stereo.push_back(value);
    stereo.push_back(value);
  }
  return stereo;
}

// At the default volumes (the effects at their files' own level, the music at
// 36 % of its mastered one: the default six tenths, squared, as the game sets
// it) the loudest twentieth of a second of every effect stands well above the
// music's loud moments: even the capsule's soft step is heard over the busiest bar.
TEST(Music, TheEffectsStayClearlyAudibleOverIt) {
  constexpr double MusicShare = 0.36;
  double musicLoud = -HUGE_VAL;  // the loudness the music's windows stay under 95 % of the time
  for (const char* track : {"track1", "track2", "track3"}) {
    Rendering r = Render(GameDir + "/music/" + track + ".xm", 0.0);
    ASSERT_GT(r.joinFrame, 0u);
    r.audio.resize(r.joinFrame * 2);
    for (std::int16_t& s : r.audio) s = static_cast<std::int16_t>(s * MusicShare);
    std::vector<double> windows = loudness::Windows(r.audio, Rate, 0.05);
    std::sort(windows.begin(), windows.end());
    musicLoud = std::max(musicLoud, windows[windows.size() * 95 / 100]);
  }
  for (const char* effect :
       {"menu", "move", "fail", "die", "save", "victory", "gameover", "sovp", "germdie"}) {
    const std::vector<std::int16_t> sound = ReadEffect(GameDir + "/sounds/" + effect + ".wav");
    ASSERT_FALSE(sound.empty()) << effect;
    const std::vector<double> windows = loudness::Windows(sound, Rate, 0.05);
    const double loudest = *std::max_element(windows.begin(), windows.end());
    std::printf("%s: %.1f LUFS over the music's %.1f\n", effect, loudest, musicLoud);
    EXPECT_GT(loudest, musicLoud + 5.0) << effect;
  }
}

// The meter itself: a 1 kHz sine at -23 dBFS in both channels reads -23 LUFS
// (the recommendation's own calibration), and a sine whose samples miss its
// crests still shows its true peak.
TEST(Music, TheMeterReadsKnownSignals) {
  std::vector<std::int16_t> sine;
  const double amplitude = std::pow(10.0, -23.0 / 20.0) * 32767.0;
  for (int i = 0; i < Rate * 5; ++i) {
    const auto s =
        static_cast<std::int16_t>(amplitude * std::sin(2.0 * 3.14159265358979 * 1000.0 * i / Rate));
    sine.push_back(s);
    sine.push_back(s);
  }
  EXPECT_NEAR(loudness::Integrated(sine, Rate), -23.0, 0.3);
  std::vector<std::int16_t> high;  // a quarter of the rate, 45 degrees off its samples
  for (int i = 0; i < Rate; ++i) {
    const auto s =
        static_cast<std::int16_t>(16384.0 * std::sin(2.0 * 3.14159265358979 * (i / 4.0 + 0.125)));
    high.push_back(s);
    high.push_back(s);
  }
  EXPECT_NEAR(loudness::TruePeak(high), 20.0 * std::log10(0.5), 0.3);
}

}  // namespace
