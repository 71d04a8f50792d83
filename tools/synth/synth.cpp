// SPDX-License-Identifier: MIT
// Tarvanel's sound synthesiser: writes the game's nine effects as RIFF WAVE
// files (22050 Hz, 16-bit, mono) from oscillators, noise, envelopes and pitch
// sweeps. Run by the build: synth <output folder>.
//
// Every effect is built in floating point, then faded in and out over a few
// milliseconds so it starts and ends at silence (no click), and scaled so its
// loudest sample sits at its own peak level, well below full scale (no clip).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "oscillators.h"

namespace {

using namespace synth;

constexpr int SampleRate = 22050;  // samples per second

Samples Silence(double seconds) {
  return Samples(static_cast<std::size_t>(seconds * SampleRate), 0.0);
}

void AddTone(Samples& out, const Tone& tone) {
  synth::AddTone(out, tone, SampleRate);
}

void AddNoise(Samples& out, double start, double length, double startHz, double endHz,
              double volume, double attack, double decay, std::uint32_t seed) {
  synth::AddNoise(out, start, length, startHz, endHz, volume, attack, decay, seed, SampleRate);
}

void AddBell(Samples& out, double start, double hz, double length, double volume) {
  synth::AddBell(out, start, hz, length, volume, SampleRate);
}

void Finish(Samples& out, double fadeIn, double fadeOut, double peak) {
  synth::Finish(out, fadeIn, fadeOut, peak, SampleRate);
}

bool WriteWave(const std::string& path, const Samples& samples) {
  std::vector<unsigned char> bytes;
  auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  PutU32(bytes, 36 + dataSize);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutU32(bytes, 16);
  PutU16(bytes, 1);  // PCM
  PutU16(bytes, 1);  // mono
  PutU32(bytes, SampleRate);
  PutU32(bytes, SampleRate * 2);  // bytes per second
  PutU16(bytes, 2);               // block align
  PutU16(bytes, 16);              // bits per sample
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  PutU32(bytes, dataSize);
  for (double s : samples) PutU16(bytes, static_cast<std::uint16_t>(ToInt16(s)));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

// A menu key: a bright, dry two-step blip, short enough for five at once.
Samples Menu() {
  Samples s = Silence(0.07);
  AddTone(s, {Wave::Triangle, 0.0, 0.035, 1046.5, 1046.5, 0.7, 0.002, 0.02});
  AddTone(s, {Wave::Sine, 0.025, 0.045, 1568.0, 1568.0, 0.6, 0.002, 0.018});
  Finish(s, 0.002, 0.01, 0.45);
  return s;
}

// The capsule steps or turns: a soft wooden tap with a little downward glide.
Samples Move() {
  Samples s = Silence(0.06);
  AddTone(s, {Wave::Sine, 0.0, 0.06, 620.0, 430.0, 1.0, 0.002, 0.018});
  AddNoise(s, 0.0, 0.02, 4000.0, 1500.0, 0.25, 0.001, 0.005, 7);
  Finish(s, 0.002, 0.012, 0.4);
  return s;
}

// A capsule locks or a falling piece lands: a low, round thump.
Samples Fail() {
  Samples s = Silence(0.16);
  AddTone(s, {Wave::Sine, 0.0, 0.16, 190.0, 75.0, 1.0, 0.003, 0.05});
  AddTone(s, {Wave::Triangle, 0.0, 0.06, 380.0, 200.0, 0.3, 0.002, 0.02});
  AddNoise(s, 0.0, 0.05, 1200.0, 300.0, 0.5, 0.001, 0.015, 11);
  Finish(s, 0.003, 0.03, 0.5);
  return s;
}

// A run with germs in it is cleared: a wobbly, squelchy downward bloop.
Samples Die() {
  Samples s = Silence(0.38);
  Tone bloop{Wave::Square, 0.0, 0.36, 700.0, 160.0, 0.6, 0.004, 0.14};
  bloop.vibratoHz = 28.0;
  bloop.vibratoDepth = 0.08;
  AddTone(s, bloop);
  AddTone(s, {Wave::Sine, 0.0, 0.3, 350.0, 90.0, 0.7, 0.004, 0.12});
  AddNoise(s, 0.0, 0.12, 2500.0, 600.0, 0.3, 0.002, 0.04, 23);
  Finish(s, 0.003, 0.05, 0.5);
  return s;
}

// The game is saved: a rising two-note chime.
Samples Save() {
  Samples s = Silence(0.5);
  AddBell(s, 0.0, 783.99, 0.3, 0.7);
  AddBell(s, 0.12, 1174.66, 0.38, 0.8);
  Finish(s, 0.003, 0.08, 0.45);
  return s;
}

// A level is cleared: a bright rising fanfare ending on a held chord.
Samples Victory() {
  Samples s = Silence(1.7);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; ++i) {
    double at = 0.13 * i;
    AddTone(s, {Wave::Square, at, 0.16, notes[i], notes[i], 0.25, 0.005, 0.08});
    AddBell(s, at, notes[i], 0.3, 0.5);
  }
  const double chord[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
  for (double hz : chord) {
    Tone held{Wave::Triangle, 0.55, 1.1, hz, hz, 0.22, 0.02, 0.45};
    held.vibratoHz = 5.5;
    held.vibratoDepth = 0.004;
    AddTone(s, held);
    AddBell(s, 0.55, hz * 2.0, 0.9, 0.12);
  }
  Finish(s, 0.003, 0.2, 0.5);
  return s;
}

// The jar is blocked: a slow, sad falling line ending in a low wobble.
Samples GameOver() {
  Samples s = Silence(2.2);
  const double notes[] = {392.0, 311.13, 261.63, 196.0};
  for (int i = 0; i < 3; ++i) {
    double at = 0.32 * i;
    Tone note{Wave::Triangle, at, 0.4, notes[i], notes[i] * 0.985, 0.6, 0.01, 0.2};
    note.vibratoHz = 6.0;
    note.vibratoDepth = 0.01;
    AddTone(s, note);
    AddTone(s, {Wave::Sine, at, 0.4, notes[i] * 0.5, notes[i] * 0.5, 0.35, 0.01, 0.2});
  }
  Tone last{Wave::Square, 0.96, 1.2, notes[3], notes[3] * 0.8, 0.35, 0.02, 0.45};
  last.vibratoHz = 4.5;
  last.vibratoDepth = 0.03;
  AddTone(s, last);
  AddTone(s, {Wave::Sine, 0.96, 1.2, notes[3] * 0.5, notes[3] * 0.4, 0.6, 0.02, 0.5});
  Finish(s, 0.005, 0.3, 0.5);
  return s;
}

// A run of four or more is cleared: a sparkling upward zip with a pop.
Samples Sovp() {
  Samples s = Silence(0.3);
  AddTone(s, {Wave::Sine, 0.0, 0.22, 500.0, 2000.0, 0.6, 0.004, 0.09});
  AddTone(s, {Wave::Triangle, 0.02, 0.22, 750.0, 3000.0, 0.25, 0.004, 0.07});
  AddNoise(s, 0.0, 0.25, 1500.0, 8000.0, 0.35, 0.03, 0.07, 37);
  AddBell(s, 0.14, 2093.0, 0.16, 0.3);
  Finish(s, 0.003, 0.04, 0.42);
  return s;
}

// The last germ of a colour is gone: a squeaky cry that melts into a splash.
Samples GermDie() {
  Samples s = Silence(0.7);
  Tone cry{Wave::Saw, 0.0, 0.45, 1300.0, 220.0, 0.3, 0.01, 0.2};
  cry.vibratoHz = 14.0;
  cry.vibratoDepth = 0.06;
  AddTone(s, cry);
  Tone under{Wave::Sine, 0.0, 0.45, 650.0, 110.0, 0.6, 0.01, 0.2};
  under.vibratoHz = 14.0;
  under.vibratoDepth = 0.06;
  AddTone(s, under);
  AddNoise(s, 0.35, 0.35, 3000.0, 500.0, 0.7, 0.005, 0.1, 51);
  AddTone(s, {Wave::Sine, 0.35, 0.2, 180.0, 60.0, 0.6, 0.003, 0.06});
  Finish(s, 0.004, 0.08, 0.5);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  struct Effect {
    const char* name;
    Samples (*make)();
  };
  const Effect effects[] = {{"menu", Menu},         {"move", Move}, {"fail", Fail},
                            {"die", Die},           {"save", Save}, {"victory", Victory},
                            {"gameover", GameOver}, {"sovp", Sovp}, {"germdie", GermDie}};
  int failures = 0;
  for (const Effect& effect : effects) {
    std::string path = folder + "/" + effect.name + ".wav";
    if (!WriteWave(path, effect.make())) {
      std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
