// SPDX-License-Identifier: MIT
// The music tool: scores it reads or refuses, modules libxmp reads back as they
// were written, instruments in tune and without clicks.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "music.h"

namespace {

constexpr int Rate = 22050;

std::vector<unsigned char> Module(const std::string& score) {
  music::Song song;
  std::string error;
  EXPECT_TRUE(music::ReadScore(score, song, error)) << error;
  std::vector<music::Instrument> instruments;
  for (const music::InstrumentUse& use : song.instruments)
    instruments.push_back(music::MakeInstrument(use));
  return music::WriteModule(song, instruments);
}

// A module loaded into libxmp, let go of at the end of the test.
struct Loaded {
  xmp_context context = xmp_create_context();
  bool ok = false;
  explicit Loaded(std::vector<unsigned char> bytes) {
    ok = xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) == 0;
  }
  ~Loaded() {
    if (ok)
      xmp_release_module(context);
    xmp_free_context(context);
  }
  const xmp_module* Info() {
    xmp_module_info info{};
    xmp_get_module_info(context, &info);
    return info.mod;
  }
  // Mono (left channel) samples of the first `seconds`.
  std::vector<double> Render(double seconds) {
    xmp_start_player(context, Rate, 0);
    std::vector<std::int16_t> stereo(static_cast<std::size_t>(seconds * Rate) * 2);
    xmp_play_buffer(context, stereo.data(), static_cast<int>(stereo.size() * 2), 1);
    xmp_end_player(context);
    std::vector<double> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }
};

const char* const Header =
    "title Test\ntempo 125\nspeed 6\nchannels 2\nglobal 50\n"
    "instrument tune lead volume 40 pan -50\ninstrument low bass\n";

TEST(Score, IsWrittenAsAModuleThatLibxmpReadsBackAsWritten) {
  Loaded loaded(Module(std::string(Header) + "pattern intro 8  # a comment\n"
                                             "1 tune : C5 D5 . C#5@40 | ^ . [E5 .]x1\n"
                                             "2 low  : C2 .*7\n"
                                             "pattern loop 4\n"
                                             "2 low : G1 . . ^\n"
                                             "order intro loop loop\nrestart 1\n"));
  ASSERT_TRUE(loaded.ok);
  const xmp_module* mod = loaded.Info();
  EXPECT_STREQ(mod->name, "Test");
  EXPECT_EQ(mod->chn, 2);
  EXPECT_EQ(mod->ins, 2);
  EXPECT_EQ(mod->len, 3);
  EXPECT_EQ(mod->rst, 1);
  EXPECT_EQ(mod->bpm, 125);
  EXPECT_EQ(mod->spd, 6);
  EXPECT_STREQ(mod->xxi[0].name, "tune");
  EXPECT_GT(mod->xxi[0].sub[0].vde, 0);  // the lead's vibrato
  EXPECT_EQ(mod->xxi[0].sub[0].vra, 12);
  EXPECT_EQ(mod->xxi[1].sub[0].vde, 0);  // the bass holds still
  EXPECT_EQ(mod->xxo[0], 0);
  EXPECT_EQ(mod->xxo[2], 1);

  auto event = [&](int pattern, int row, int channel) {
    const int track = mod->xxp[pattern]->index[channel];
    return mod->xxt[track]->event[row];
  };
  const int c5 = event(0, 0, 0).note;
  EXPECT_EQ(event(0, 1, 0).note, c5 + 2);  // D5
  EXPECT_EQ(event(0, 2, 0).note, 0);
  EXPECT_EQ(event(0, 3, 0).note, c5 + 1);  // C#5
  EXPECT_EQ(event(0, 3, 0).vol, 41);       // libxmp keeps a volume one up
  EXPECT_EQ(event(0, 4, 0).note, XMP_KEY_OFF);
  EXPECT_EQ(event(0, 6, 0).note, c5 + 4);  // E5
  EXPECT_EQ(event(0, 0, 0).ins, 1);
  EXPECT_EQ(event(0, 0, 1).ins, 2);
  EXPECT_EQ(event(0, 0, 1).note, c5 - 36);  // C2
  EXPECT_EQ(event(1, 3, 1).note, XMP_KEY_OFF);
  EXPECT_EQ(event(0, 0, 0).fxt, 0x10);  // the global volume where the song starts
  EXPECT_EQ(event(0, 0, 0).fxp, 50);
}

// A note sounds at its true pitch: A4 at 440 Hz, A2 at 110 Hz.
TEST(Score, InstrumentsPlayInTune) {
  const struct {
    const char* voice;
    const char* note;
    double hz;
  } cases[] = {{"lead", "A4", 440.0},
               {"lead", "E6", 1318.51},
               {"bass", "A2", 110.0},
               {"pad", "A3", 220.0},
               {"pluck", "A4", 440.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.voice) + " " + c.note);
    Loaded loaded(Module("channels 1\ninstrument x " + std::string(c.voice) +
                         "\npattern p 64\n1 x : " + c.note + " .*63\norder p\n"));
    ASSERT_TRUE(loaded.ok);
    const std::vector<double> sound = loaded.Render(1.2);
    // The strongest frequency within half an octave of the note, found by
    // scanning in steps of three cents over one Hann-windowed second.
    const std::size_t from = Rate / 10, length = Rate;
    double bestPower = 0.0, hz = 0.0;
    for (int cents = -600; cents <= 600; cents += 3) {
      const double f = c.hz * std::pow(2.0, cents / 1200.0);
      double re = 0.0, im = 0.0;
      for (std::size_t i = 0; i < length; ++i) {
        const double window =
            0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * static_cast<double>(i) / length);
        const double phase = 2.0 * 3.14159265358979 * f * static_cast<double>(i) / Rate;
        re += window * sound[from + i] * std::cos(phase);
        im += window * sound[from + i] * std::sin(phase);
      }
      if (re * re + im * im > bestPower) {
        bestPower = re * re + im * im;
        hz = f;
      }
    }
    // In cents; the pad's chorus holds copies 18 cents either side of the note.
    EXPECT_NEAR(1200.0 * std::log2(hz / c.hz), 0.0, 20.0) << hz << " Hz";
  }
}

// A held voice loops whole cycles, so its loop joins as smoothly as its own
// waveform runs; a struck voice begins and ends at silence.
TEST(Score, InstrumentsNeverClick) {
  for (const char* voice : {"bell", "pluck", "kick", "snare", "hat", "pad", "bass", "lead"}) {
    SCOPED_TRACE(voice);
    const music::Instrument instrument = music::MakeInstrument({"x", voice});
    const std::vector<std::int16_t>& s = instrument.sample;
    ASSERT_GT(s.size(), 16u);
    int largest = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    if (instrument.looped) {
      ASSERT_EQ(instrument.loopStart + instrument.loopLength, s.size());
      EXPECT_LE(std::abs(s[instrument.loopStart] - s.back()), largest);
    } else {
      EXPECT_LT(std::abs(s.front()), 400);
      EXPECT_LT(std::abs(s.back()), 400);
    }
  }
}

TEST(Score, MistakesAreRefusedNamingTheirLine) {
  const struct {
    const char* score;
    const char* says;
  } cases[] = {
      {"pattern p 4\n1 tune : C5 . .\norder p\n", "3 of its 4 rows"},
      {"pattern p 4\n1 tune : C5 . . . .\norder p\n", "line 9"},
      {"pattern p 2\n1 nobody : C5 .\norder p\n", "no instrument called nobody"},
      {"pattern p 2\n1 : C5 .\norder p\n", "a note needs the line's instrument"},
      {"pattern p 2\n1 tune : H5 .\norder p\n", "cannot read \"H5\""},
      {"pattern p 2\n1 tune : C5@65 .\norder p\n", "cannot read"},
      {"pattern p 2\n1 tune : [C5 .\norder p\n", "without its ]xN"},
      {"pattern p 2\n3 tune : C5 .\norder p\n", "channel 1..2"},
      {"instrument drum gong\npattern p 1\norder p\n", "no voice called gong"},
      {"pattern p 1\norder p q\n", "no pattern called q"},
      {"pattern p 1\norder p\nrestart 1\n", "restart is an order position"},
      {"pattern p 1\n", "the order lists"},
      {"tempo 7\npattern p 1\norder p\n", "tempo takes one number from 32 to 255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    music::Song song;
    std::string error;
    EXPECT_FALSE(music::ReadScore(std::string(Header) + c.score, song, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
