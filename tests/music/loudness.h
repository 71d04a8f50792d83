// SPDX-License-Identifier: MIT
// A small loudness meter for the music's tests: integrated loudness after
// ITU-R BS.1770 (K-weighting, 400 ms blocks overlapping by 75 %, the absolute
// gate at -70 LUFS and the relative gate 10 LU below), and the true peak from
// four times oversampling.
#pragma once

#include <cstdint>
#include <vector>

namespace loudness {

// Interleaved stereo, 16-bit, at rate Hz. Integrated loudness in LUFS
// (-HUGE_VAL for silence).
double Integrated(const std::vector<std::int16_t>& stereo, int rate);

// The K-weighted loudness of every window of `seconds`, the windows a quarter
// window apart, in LUFS (as momentary loudness is, over 400 ms).
std::vector<double> Windows(const std::vector<std::int16_t>& stereo, int rate, double seconds);

// The highest true peak of either channel, in dB of full scale.
double TruePeak(const std::vector<std::int16_t>& stereo);

}  // namespace loudness
