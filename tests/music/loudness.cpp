// SPDX-License-Identifier: MIT
#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace loudness {

namespace {

constexpr double Pi = 3.14159265358979323846;

// A biquad in direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting's two stages, derived for any rate from their analogue
// prototypes (the recommendation's coefficients are those at 48 kHz).
Biquad HighShelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(Pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(Pi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double BlockLoudness(double meanSquare) {
  return -0.691 + 10.0 * std::log10(meanSquare);
}

// The mean square of the K-weighted signal, summed over both channels, in
// blocks of `seconds` a quarter block apart.
std::vector<double> BlockPowers(const std::vector<std::int16_t>& stereo, int rate, double seconds) {
  const std::size_t frames = stereo.size() / 2;
  std::vector<double> power(frames, 0.0);
  for (int channel = 0; channel < 2; ++channel) {
    Biquad shelf = HighShelf(rate);
    Biquad pass = HighPass(rate);
    for (std::size_t i = 0; i < frames; ++i) {
      const double y = pass.Step(shelf.Step(stereo[i * 2 + channel] / 32768.0));
      power[i] += y * y;
    }
  }
  const auto block = static_cast<std::size_t>(seconds * rate);
  const std::size_t step = block / 4;
  std::vector<double> blocks;
  for (std::size_t start = 0; start + block <= frames; start += step) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + block; ++i) sum += power[i];
    blocks.push_back(sum / static_cast<double>(block));
  }
  return blocks;
}

}  // namespace

std::vector<double> Windows(const std::vector<std::int16_t>& stereo, int rate, double seconds) {
  std::vector<double> loudness;
  for (double power : BlockPowers(stereo, rate, seconds))
    loudness.push_back(power > 0.0 ? BlockLoudness(power) : -HUGE_VAL);
  return loudness;
}

double Integrated(const std::vector<std::int16_t>& stereo, int rate) {
  const std::vector<double> blocks = BlockPowers(stereo, rate, 0.4);
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int count = 0;
    for (double b : blocks) {
      if (b > 0.0 && BlockLoudness(b) > gate) {
        sum += b;
        ++count;
      }
    }
    return count > 0 ? sum / count : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0)
    return -HUGE_VAL;
  const double relative = gatedMean(BlockLoudness(absolute) - 10.0);
  return BlockLoudness(relative);
}

double TruePeak(const std::vector<std::int16_t>& stereo) {
  // Four times oversampling through a windowed-sinc interpolator of 48 taps.
  constexpr int Factor = 4, Taps = 12;  // taps per phase
  double kernel[Factor][Taps * 2];
  for (int phase = 0; phase < Factor; ++phase) {
    for (int t = 0; t < Taps * 2; ++t) {
      const double x = (t - Taps + 1) - static_cast<double>(phase) / Factor;
      const double sinc = x == 0.0 ? 1.0 : std::sin(Pi * x) / (Pi * x);
      const double window = 0.5 + 0.5 * std::cos(Pi * x / Taps);
      kernel[phase][t] = sinc * window;
    }
  }
  const std::size_t frames = stereo.size() / 2;
  double peak = 0.0;
  for (int channel = 0; channel < 2; ++channel) {
    for (std::size_t i = Taps; i + Taps < frames; ++i) {
      for (int phase = 0; phase < Factor; ++phase) {
        double sum = 0.0;
        for (int t = 0; t < Taps * 2; ++t)
          sum += kernel[phase][t] * stereo[(i + t - Taps + 1) * 2 + channel];
        peak = std::max(peak, std::fabs(sum) / 32768.0);
      }
    }
  }
  return 20.0 * std::log10(std::max(peak, 1e-12));
}

}  // namespace loudness
