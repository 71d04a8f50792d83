// SPDX-License-Identifier: MIT
// Tarvanel's music tool: reads a text score (docs/music-format.md) and writes
// it as an XM module, its instruments made by our synthesiser, for any tracker
// to open. Run by the build: tarvanel_music <score> <module.xm>.
#include "music.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <score> <module.xm>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tarvanel_music: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  music::Song song;
  std::string error;
  if (!music::ReadScore(text.str(), song, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::vector<music::Instrument> instruments;
  for (const music::InstrumentUse& use : song.instruments)
    instruments.push_back(music::MakeInstrument(use));
  const std::vector<unsigned char> bytes = music::WriteModule(song, instruments);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "tarvanel_music: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
