// SPDX-License-Identifier: MIT
// Writes a song and its instruments as a FastTracker 2 extended module (XM,
// version 1.04): the header with the order list, each pattern packed (a cell's
// first byte says which of note, instrument, volume, effect and parameter
// follow), then each instrument with its volume envelope and its one 16-bit
// sample, stored as differences from the sample before, as XM keeps samples.
#include <algorithm>
#include <cstring>

#include "music.h"
#include "oscillators.h"

namespace music {

namespace {

using synth::PutU16;
using synth::PutU32;

void PutText(std::vector<unsigned char>& bytes, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    bytes.push_back(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
}

void PutByte(std::vector<unsigned char>& bytes, int value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
}

constexpr int EffectGlobalVolume = 0x10;  // Gxx

void PutPattern(std::vector<unsigned char>& bytes, const Pattern& pattern) {
  std::vector<unsigned char> packed;
  for (const Cell& cell : pattern.cells) {
    int flags = 0x80;
    if (cell.note != 0)
      flags |= 0x01;
    if (cell.instrument != 0)
      flags |= 0x02;
    if (cell.volume >= 0)
      flags |= 0x04;
    if (cell.effect != 0)
      flags |= 0x08;
    if (cell.parameter != 0)
      flags |= 0x10;
    PutByte(packed, flags);
    if (flags & 0x01)
      PutByte(packed, cell.note);
    if (flags & 0x02)
      PutByte(packed, cell.instrument);
    if (flags & 0x04)
      PutByte(packed, 0x10 + cell.volume);
    if (flags & 0x08)
      PutByte(packed, cell.effect);
    if (flags & 0x10)
      PutByte(packed, cell.parameter);
  }
  PutU32(bytes, 9);   // this header's length
  PutByte(bytes, 0);  // packing type
  PutU16(bytes, static_cast<std::uint16_t>(pattern.rows));
  PutU16(bytes, static_cast<std::uint16_t>(packed.size()));
  bytes.insert(bytes.end(), packed.begin(), packed.end());
}

void PutInstrument(std::vector<unsigned char>& bytes, const Instrument& instrument) {
  PutU32(bytes, 263);  // this header's length, FastTracker 2's own
  PutText(bytes, instrument.name, 22);
  PutByte(bytes, 0);                                        // type
  PutU16(bytes, 1);                                         // samples
  PutU32(bytes, 40);                                        // each sample header's length
  for (int note = 0; note < 96; ++note) PutByte(bytes, 0);  // every note plays sample 0
  const std::size_t points = std::min<std::size_t>(instrument.envelope.size(), 12);
  for (std::size_t i = 0; i < 12; ++i) {
    const auto [tick, level] = i < points ? instrument.envelope[i] : std::pair<int, int>{0, 0};
    PutU16(bytes, static_cast<std::uint16_t>(tick));
    PutU16(bytes, static_cast<std::uint16_t>(level));
  }
  for (std::size_t i = 0; i < 12; ++i) PutU32(bytes, 0);  // no panning envelope
  PutByte(bytes, static_cast<int>(points));
  PutByte(bytes, 0);
  PutByte(bytes, instrument.sustainPoint);
  PutByte(bytes, 0);  // volume loop start
  PutByte(bytes, 0);  // volume loop end
  PutByte(bytes, 0);  // panning sustain, loop start, loop end
  PutByte(bytes, 0);
  PutByte(bytes, 0);
  PutByte(bytes, points > 0 ? 0x03 : 0);  // volume envelope on, with its sustain point
  PutByte(bytes, 0);                      // panning envelope off
  PutByte(bytes, 0);                      // the vibrato's wave: a sine
  PutByte(bytes, instrument.vibratoSweep);
  PutByte(bytes, instrument.vibratoDepth);
  PutByte(bytes, instrument.vibratoSpeed);
  PutU16(bytes, static_cast<std::uint16_t>(instrument.fadeout));
  for (int i = 0; i < 22; ++i) PutByte(bytes, 0);  // reserved

  const auto sampleBytes = static_cast<std::uint32_t>(instrument.sample.size() * 2);
  PutU32(bytes, sampleBytes);
  PutU32(bytes, instrument.looped ? static_cast<std::uint32_t>(instrument.loopStart * 2) : 0);
  PutU32(bytes, instrument.looped ? static_cast<std::uint32_t>(instrument.loopLength * 2) : 0);
  PutByte(bytes, instrument.volume);
  PutByte(bytes, instrument.finetune);
  PutByte(bytes, 0x10 | (instrument.looped ? 0x01 : 0x00));  // 16-bit, forward loop or none
  PutByte(bytes, instrument.panning);
  PutByte(bytes, instrument.relativeNote);
  PutByte(bytes, 0);
  PutText(bytes, instrument.name, 22);

  std::int16_t previous = 0;
  for (std::int16_t value : instrument.sample) {
    PutU16(bytes, static_cast<std::uint16_t>(value - previous));
    previous = value;
  }
}

}  // namespace

std::vector<unsigned char> WriteModule(const Song& song,
                                       const std::vector<Instrument>& instruments) {
  std::vector<unsigned char> bytes;
  PutText(bytes, "Extended Module: ", 17);
  PutText(bytes, song.title, 20);
  PutByte(bytes, 0x1A);
  PutText(bytes, "tarvanel_music", 20);
  PutU16(bytes, 0x0104);
  PutU32(bytes, 276);  // the rest of the header, from this field on
  PutU16(bytes, static_cast<std::uint16_t>(song.order.size()));
  PutU16(bytes, static_cast<std::uint16_t>(song.restart));
  PutU16(bytes, static_cast<std::uint16_t>(song.channels));
  PutU16(bytes, static_cast<std::uint16_t>(song.patterns.size()));
  PutU16(bytes, static_cast<std::uint16_t>(instruments.size()));
  PutU16(bytes, 1);  // linear frequencies
  PutU16(bytes, static_cast<std::uint16_t>(song.speed));
  PutU16(bytes, static_cast<std::uint16_t>(song.tempo));
  for (int i = 0; i < 256; ++i)
    PutByte(bytes,
            i < static_cast<int>(song.order.size()) ? song.order[static_cast<std::size_t>(i)] : 0);
  for (std::size_t p = 0; p < song.patterns.size(); ++p) {
    Pattern pattern = song.patterns[p];
    // The module's global volume, set where the song starts (XM keeps it
    // nowhere else); a channel's own effect there stays.
    if (static_cast<int>(p) == song.order.front()) {
      Cell& first = pattern.cells.front();
      if (first.effect == 0 && first.parameter == 0) {
        first.effect = EffectGlobalVolume;
        first.parameter = song.global;
      }
    }
    PutPattern(bytes, pattern);
  }
  for (const Instrument& instrument : instruments) PutInstrument(bytes, instrument);
  return bytes;
}

}  // namespace music
