// SPDX-License-Identifier: MIT
// The music tool's records: a song as read from a text score (see
// docs/music-format.md), the instruments our synthesiser makes for it, and the
// XM module written from both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

constexpr int NoteOff = 97;  // XM's key-off note; notes are 1 (C-0) .. 96 (B-7)

// One row of one channel, as a tracker shows it.
struct Cell {
  int note = 0;        // 0 none, 1..96, or NoteOff
  int instrument = 0;  // 0 none, else 1-based index into Song::instruments
  int volume = -1;     // -1 none, else 0..64
  int effect = 0;      // XM effect type (0 with parameter 0: none)
  int parameter = 0;   // 0..255
};

struct Pattern {
  std::string name;
  int rows = 0;             // 1..256
  std::vector<Cell> cells;  // rows x channels, row by row
};

struct InstrumentUse {
  std::string name;   // the score's name for it
  std::string voice;  // the synthesiser's voice: bell, pluck, pad, ...
  int volume = 48;    // 0..64, the sample's default volume
  int pan = 0;        // -100 (left) .. 100 (right)
};

struct Song {
  std::string title;
  int tempo = 125;   // beats per minute (XM's BPM)
  int speed = 6;     // ticks per row
  int channels = 8;  // 1..32
  int global = 64;   // 0..64, the module's global volume
  std::vector<InstrumentUse> instruments;
  std::vector<Pattern> patterns;
  std::vector<int> order;  // pattern indices, played in turn
  int restart = 0;         // the order position the song loops back to
};

// Reads a score. On a mistake, false with a message "line N: what" in error.
bool ReadScore(const std::string& text, Song& song, std::string& error);

// A synthesised instrument as the module stores it: one 16-bit sample.
struct Instrument {
  std::string name;
  std::vector<std::int16_t> sample;
  bool looped = false;
  std::size_t loopStart = 0;   // sample frames
  std::size_t loopLength = 0;  // sample frames
  int relativeNote = 0;        // semitones; with finetune sets the sample's pitch
  int finetune = 0;            // 1/128 semitone, -128..127
  int volume = 64;             // 0..64
  int panning = 128;           // 0..255
  // Volume envelope: points (tick, 0..64), the point held while the key is down,
  // and the fade per tick after the key is let go (of 65536).
  std::vector<std::pair<int, int>> envelope;
  int sustainPoint = 0;
  int fadeout = 0;
  // The tracker's own vibrato on every note: depth 0..15, speed 0..63, and the
  // ticks it takes to reach its depth (sweep); 0 depth, none.
  int vibratoDepth = 0;
  int vibratoSpeed = 0;
  int vibratoSweep = 0;
};

// The voices the synthesiser knows, by name.
bool KnownVoice(const std::string& voice);
// Makes the instrument for one of the score's uses of a voice.
Instrument MakeInstrument(const InstrumentUse& use);

// The module's bytes: header, packed patterns, instruments with their samples.
std::vector<unsigned char> WriteModule(const Song& song,
                                       const std::vector<Instrument>& instruments);

}  // namespace music
