// SPDX-License-Identifier: MIT
// The synthesiser's building blocks, shared by the effects (synth.cpp) and the
// music tool's instruments (tools/music): oscillators, our own noise, tones
// with pitch glides and envelopes, filtered noise bursts, bells, and the
// little-endian writers both file formats need.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<double>;

// Our own small noise generator, so the same sources always give the same files.
struct Noise {
  std::uint32_t state = 0x2545F491u;
  double Next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

enum class Wave { Sine, Triangle, Square, Saw };

double Oscillator(Wave wave, double phase);  // phase in cycles; -1..1

// A tone added into out from start (seconds) for length (seconds): the pitch
// glides exponentially from startHz to endHz, the volume rises over attack and
// then decays exponentially with the given time constant.
struct Tone {
  Wave wave = Wave::Sine;
  double start = 0.0;         // seconds
  double length = 0.1;        // seconds
  double startHz = 440.0;     // Hz
  double endHz = 440.0;       // Hz
  double volume = 1.0;        // linear
  double attack = 0.005;      // seconds
  double decay = 0.1;         // seconds, exponential time constant
  double vibratoHz = 0.0;     // Hz
  double vibratoDepth = 0.0;  // fraction of the pitch
};

// Every function takes the sample rate of out in Hz.
void AddTone(Samples& out, const Tone& tone, int rate);

// A burst of noise through a one-pole low-pass whose cut-off glides from
// startHz to endHz; the same envelope as a tone.
void AddNoise(Samples& out, double start, double length, double startHz, double endHz,
              double volume, double attack, double decay, std::uint32_t seed, int rate);

// A bell: a sine with two quieter inharmonic partials that die faster.
void AddBell(Samples& out, double start, double hz, double length, double volume, int rate);

// Fades both ends (seconds) and scales the loudest sample to peak (fraction of full scale).
void Finish(Samples& out, double fadeIn, double fadeOut, double peak, int rate);
// Scales the loudest sample to peak without fading the ends (a loop has none).
void Normalise(Samples& out, double peak);

void PutU32(std::vector<unsigned char>& bytes, std::uint32_t value);
void PutU16(std::vector<unsigned char>& bytes, std::uint16_t value);

// A sample in -1..1 as a signed 16-bit value, clamped to +-32767.
std::int16_t ToInt16(double sample);

}  // namespace synth
