// SPDX-License-Identifier: MIT
// The music's instruments, made by the synthesiser's oscillators and envelopes.
//
// A struck voice (bell, pluck, drums) is one sample that dies away by itself.
// A held voice (pad, bass, lead) is a loop of whole cycles of every partial it
// holds, so the loop's end meets its start exactly and a held note never clicks.
// Every sample's pitch is set in the module (relative note and finetune) so that
// each note sounds at its true pitch, C-4 being middle C.
#include <algorithm>
#include <cmath>
#include <map>

#include "music.h"
#include "oscillators.h"

namespace music {

namespace {

using synth::Samples;

constexpr double MiddleC = 261.6255653;  // Hz, XM's C-4 (note 49)
constexpr int XmBaseRate = 8363;         // Hz at which C-4 plays a sample with no tuning

double NoteHz(int note) {
  return MiddleC * std::pow(2.0, (note - 49) / 12.0);
}

// Tunes the instrument so that baseNote plays the sample at its rate, and the
// sample's tone (actualHz at that rate) sounds as baseNote's true pitch.
void Tune(Instrument& instrument, int rate, int baseNote, double actualHz) {
  const double semitones =
      12.0 * std::log2(rate * NoteHz(baseNote) / (XmBaseRate * actualHz)) - (baseNote - 49);
  instrument.relativeNote = static_cast<int>(std::lround(semitones));
  const auto fine = std::lround((semitones - instrument.relativeNote) * 128.0);
  instrument.finetune = static_cast<int>(std::clamp<long>(fine, -128, 127));
}

std::vector<std::int16_t> ToSample(const Samples& samples) {
  std::vector<std::int16_t> out;
  out.reserve(samples.size());
  for (double s : samples) out.push_back(synth::ToInt16(s));
  return out;
}

// A loop of `cycles` periods of `period` samples. Each partial is given by its
// harmonic number and amplitude; every copy in `spreads` adds the partials again
// with that many cycles more (or fewer) over the loop: a slow chorus whose
// beating is itself a whole number of cycles long.
struct Partial {
  int harmonic;
  double amplitude;
};
Samples CycleLoop(int period, int cycles, const std::vector<Partial>& partials,
                  const std::vector<int>& spreads) {
  const int length = period * cycles;
  Samples out(static_cast<std::size_t>(length), 0.0);
  double phaseSeed = 0.0;
  for (int spread : spreads) {
    for (const Partial& partial : partials) {
      const double turns = static_cast<double>(partial.harmonic) * (cycles + spread);
      phaseSeed += 0.37;  // the partials' phases spread, so their peaks do not stack
      for (int i = 0; i < length; ++i) {
        const double phase = turns * i / length + phaseSeed;
        out[static_cast<std::size_t>(i)] += partial.amplitude * std::sin(2.0 * synth::Pi * phase);
      }
    }
  }
  synth::Normalise(out, 0.9);
  return out;
}

void Loop(Instrument& instrument, const Samples& samples) {
  instrument.sample = ToSample(samples);
  instrument.looped = true;
  instrument.loopStart = 0;
  instrument.loopLength = instrument.sample.size();
}

// ---- The struck voices ----

// A soft bell with a wooden mallet's knock: the effects' bell, longer.
Instrument Bell() {
  constexpr int Rate = 16726;
  constexpr int Base = 61;  // C-5
  const double hz = NoteHz(Base);
  Samples s;
  synth::AddBell(s, 0.0, hz, 0.7, 1.0, Rate);
  synth::AddTone(s, {synth::Wave::Sine, 0.0, 0.05, hz * 4.0, hz * 3.9, 0.25, 0.001, 0.012}, Rate);
  synth::Finish(s, 0.001, 0.08, 0.9, Rate);
  Instrument instrument;
  instrument.sample = ToSample(s);
  Tune(instrument, Rate, Base, hz);
  instrument.envelope = {{0, 64}, {4, 64}};
  instrument.sustainPoint = 1;
  instrument.fadeout = 1500;
  return instrument;
}

// A plucked string: every harmonic struck at once, the higher ones dying sooner.
Instrument Pluck() {
  constexpr int Rate = 16726;
  constexpr int Base = 61;
  const double hz = NoteHz(Base);
  Samples s;
  for (int n = 1; n <= 10; ++n) {
    synth::AddTone(s,
                   {synth::Wave::Sine, 0.0, 0.45, hz * n, hz * n, 1.0 / n, 0.002,
                    0.22 / (1.0 + 0.6 * (n - 1))},
                   Rate);
  }
  synth::Finish(s, 0.001, 0.06, 0.9, Rate);
  Instrument instrument;
  instrument.sample = ToSample(s);
  Tune(instrument, Rate, Base, hz);
  instrument.envelope = {{0, 64}, {4, 64}};
  instrument.sustainPoint = 1;
  instrument.fadeout = 3000;
  return instrument;
}

Instrument Drum(const Samples& s, int rate) {
  Instrument instrument;
  instrument.sample = ToSample(s);
  Tune(instrument, rate, 49, MiddleC);  // C-4 plays the hit as it was made
  instrument.envelope = {{0, 64}, {4, 64}};
  instrument.sustainPoint = 1;
  instrument.fadeout = 4000;
  return instrument;
}

// A round, short kick: a falling sine with a soft click on top.
Instrument Kick() {
  constexpr int Rate = 11025;
  Samples s;
  synth::AddTone(s, {synth::Wave::Sine, 0.0, 0.26, 130.0, 42.0, 1.0, 0.001, 0.09}, Rate);
  synth::AddNoise(s, 0.0, 0.012, 3000.0, 1200.0, 0.25, 0.0005, 0.004, 3, Rate);
  synth::Finish(s, 0.0005, 0.04, 0.9, Rate);
  return Drum(s, Rate);
}

// A light snare: filtered noise over a short tonal body.
Instrument Snare() {
  constexpr int Rate = 16726;
  Samples s;
  synth::AddNoise(s, 0.0, 0.18, 7000.0, 3500.0, 1.0, 0.001, 0.05, 5, Rate);
  synth::AddTone(s, {synth::Wave::Triangle, 0.0, 0.08, 220.0, 170.0, 0.5, 0.001, 0.03}, Rate);
  synth::Finish(s, 0.0005, 0.04, 0.9, Rate);
  return Drum(s, Rate);
}

// A closed hat: noise with its low part taken away.
Instrument Hat() {
  constexpr int Rate = 16726;
  Samples bright;
  Samples dull;
  synth::AddNoise(bright, 0.0, 0.07, 8000.0, 8000.0, 1.0, 0.0005, 0.018, 9, Rate);
  synth::AddNoise(dull, 0.0, 0.07, 2500.0, 2500.0, 1.0, 0.0005, 0.018, 9, Rate);
  for (std::size_t i = 0; i < bright.size(); ++i) bright[i] -= dull[i];
  synth::Finish(bright, 0.0005, 0.02, 0.9, Rate);
  return Drum(bright, Rate);
}

// ---- The held voices ----

// A warm pad: a soft saw's first partials, three copies a few cents apart.
Instrument Pad() {
  constexpr int Rate = 16726;
  constexpr int Base = 49;  // C-4
  const int period = static_cast<int>(std::lround(Rate / NoteHz(Base)));
  std::vector<Partial> partials;
  for (int n = 1; n <= 9; ++n) partials.push_back({n, std::exp(-0.35 * (n - 1)) / n});
  Instrument instrument;
  Loop(instrument, CycleLoop(period, 96, partials, {-1, 0, 1}));
  Tune(instrument, Rate, Base, static_cast<double>(Rate) / period);
  instrument.envelope = {{0, 0}, {10, 50}, {24, 64}};
  instrument.sustainPoint = 2;
  instrument.fadeout = 700;
  return instrument;
}

// A round bass: a sine with a few low harmonics, one cycle looped.
Instrument Bass() {
  constexpr int Rate = 8363;
  constexpr int Base = 25;  // C-2
  const int period = static_cast<int>(std::lround(Rate / NoteHz(Base)));
  Instrument instrument;
  Loop(instrument,
       CycleLoop(period, 1, {{1, 1.0}, {2, 0.45}, {3, 0.25}, {4, 0.12}, {5, 0.06}}, {0}));
  Tune(instrument, Rate, Base, static_cast<double>(Rate) / period);
  instrument.envelope = {{0, 64}, {6, 50}, {18, 40}};
  instrument.sustainPoint = 2;
  instrument.fadeout = 3000;
  return instrument;
}

// A gentle lead: a hollow, flute-like tone of odd harmonics with a little vibrato.
Instrument Lead() {
  constexpr int Rate = 16726;
  constexpr int Base = 61;  // C-5
  const int period = static_cast<int>(std::lround(Rate / NoteHz(Base)));
  Instrument instrument;
  Loop(instrument,
       CycleLoop(period, 8, {{1, 1.0}, {2, 0.08}, {3, 0.22}, {5, 0.07}, {7, 0.03}}, {0}));
  Tune(instrument, Rate, Base, static_cast<double>(Rate) / period);
  instrument.envelope = {{0, 0}, {2, 64}, {12, 52}};
  instrument.sustainPoint = 2;
  instrument.fadeout = 2000;
  // A gentle vibrato that grows in over the first half second of a note.
  instrument.vibratoDepth = 3;
  instrument.vibratoSpeed = 12;
  instrument.vibratoSweep = 24;
  return instrument;
}

const std::map<std::string, Instrument (*)()>& Voices() {
  static const std::map<std::string, Instrument (*)()> voices = {
      {"bell", Bell}, {"pluck", Pluck}, {"kick", Kick}, {"snare", Snare},
      {"hat", Hat},   {"pad", Pad},     {"bass", Bass}, {"lead", Lead},
  };
  return voices;
}

}  // namespace

bool KnownVoice(const std::string& voice) {
  return Voices().count(voice) != 0;
}

Instrument MakeInstrument(const InstrumentUse& use) {
  Instrument instrument = Voices().at(use.voice)();
  instrument.name = use.name;
  instrument.volume = use.volume;
  instrument.panning = std::clamp(128 + use.pan * 127 / 100, 0, 255);
  return instrument;
}

}  // namespace music
