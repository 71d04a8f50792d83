// SPDX-License-Identifier: MIT
#include "oscillators.h"

#include <cmath>

namespace synth {

namespace {

double Time(std::size_t index, int rate) {
  return static_cast<double>(index) / rate;
}

}  // namespace

double Oscillator(Wave wave, double phase) {
  // Keeps only the fraction of a cycle, so a phase may grow without limit; floor also brings a
  // negative one into 0..1.
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return std::sin(2.0 * Pi * p);
    case Wave::Triangle:
      return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Square:  // softened square: sine pushed towards the rails
      // The sine's peak gives tanh(4) * 0.8, about 0.8, so this wave stays a little below the
      // others.
      return std::tanh(4.0 * std::sin(2.0 * Pi * p)) * 0.8;
    case Wave::Saw:
      return 2.0 * p - 1.0;
  }
  return 0.0;
}

void AddTone(Samples& out, const Tone& tone, int rate) {
  auto first = static_cast<std::size_t>(tone.start * rate);
  auto count = static_cast<std::size_t>(tone.length * rate);
  // Grows the buffer when the tone runs past its end but never shrinks it, and the tone is added
  // to what is there, so sounds can overlap.
  if (out.size() < first + count)
    out.resize(first + count, 0.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = Time(i, rate);
    double along = t / tone.length;
    // Equal times give equal pitch ratios: from 700 to 160 Hz the halfway pitch is about 335 Hz,
    // not 430. Both ends must be above zero.
    double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, along);
    if (tone.vibratoHz > 0.0)
      hz *= 1.0 + tone.vibratoDepth * std::sin(2.0 * Pi * tone.vibratoHz * t);
    // The phase is summed step by step because the pitch changes; multiplying the current pitch by
    // the time would make the wave jump.
    phase += hz / rate;
    // The decay runs from the tone's start, through the attack too. A zero attack skips the
    // division.
    double envelope = (t < tone.attack ? t / tone.attack : 1.0) * std::exp(-t / tone.decay);
    out[first + i] += tone.volume * envelope * Oscillator(tone.wave, phase);
  }
}

void AddNoise(Samples& out, double start, double length, double startHz, double endHz,
              double volume, double attack, double decay, std::uint32_t seed, int rate) {
  auto first = static_cast<std::size_t>(start * rate);
  auto count = static_cast<std::size_t>(length * rate);
  if (out.size() < first + count)
    out.resize(first + count, 0.0);
  Noise noise;
  // The seed must differ from the generator's starting state: equal values give zero, and a zero
  // state stays zero.
  noise.state ^= seed;
  double low = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = Time(i, rate);
    double hz = startHz * std::pow(endHz / startHz, t / length);
    // The filter's share of each new value: at 22050 Hz a 4000 Hz cut-off gives about 0.68, and
    // 300 Hz about 0.08.
    double k = 1.0 - std::exp(-2.0 * Pi * hz / rate);
    low += k * (noise.Next() - low);
    double envelope = (t < attack ? t / attack : 1.0) * std::exp(-t / decay);
    out[first + i] += volume * envelope * low;
  }
}

void AddBell(Samples& out, double start, double hz, double length, double volume, int rate) {
  // Tone's fields are filled by position, so their order in the struct matters here.
  AddTone(out, {Wave::Sine, start, length, hz, hz, volume, 0.004, length / 3.0}, rate);
  AddTone(out, {Wave::Sine, start, length, hz * 2.0, hz * 2.0, volume * 0.35, 0.002, length / 6.0},
          rate);
  AddTone(out,
          {Wave::Sine, start, length, hz * 3.01, hz * 3.01, volume * 0.15, 0.002, length / 10.0},
          rate);
}

void Finish(Samples& out, double fadeIn, double fadeOut, double peak, int rate) {
  auto in = static_cast<std::size_t>(fadeIn * rate);
  auto outLength = static_cast<std::size_t>(fadeOut * rate);
  // A zero-length fade skips its loop, so nothing is divided by zero.
  for (std::size_t i = 0; i < in && i < out.size(); ++i)
    out[i] *= static_cast<double>(i) / static_cast<double>(in);
  for (std::size_t i = 0; i < outLength && i < out.size(); ++i) {
    out[out.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(outLength);
  }
  // Scaling comes last, as the fades may have lowered the loudest sample.
  Normalise(out, peak);
}

void Normalise(Samples& out, double peak) {
  double loudest = 0.0;
  for (double s : out) loudest = std::fmax(loudest, std::fabs(s));
  // Silence is left as it is, since there is no peak to divide by.
  if (loudest > 0.0) {
    for (double& s : out) s *= peak / loudest;
  }
}

void PutU32(std::vector<unsigned char>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutU16(std::vector<unsigned char>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  bytes.push_back(static_cast<unsigned char>(value >> 8));
}

std::int16_t ToInt16(double sample) {
  long value = std::lround(sample * 32767.0);
  // Clamped while still wide, because narrowing first would wrap an overload to the opposite sign.
  if (value > 32767)
    value = 32767;
  if (value < -32767)
    value = -32767;
  return static_cast<std::int16_t>(value);
}

}  // namespace synth
