// SPDX-License-Identifier: MIT
#include "tests/platform_sdl/sdl_fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "platform/platform.h"
#include "platform/sdl/files.h"
#include "platform/sdl/window.h"

namespace fixtures {

// Gives the tests their input files and a way to examine what was drawn. The writers put pictures,
// raw bytes and sounds into one temporary folder and return the full path, ready for a loader. For
// drawing, a test calls BeginFrame, draws, and takes a copy with ReadFrame, whose Frame then
// answers where there is ink.
const std::filesystem::path& Folder() {
  // Made once, on the first call. The process id in the name keeps test programs running side by
  // side out of each other's files.
  static const std::filesystem::path folder = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tarvanel_platform_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

std::string WritePicture(const std::string& name, int width, int height, uint32_t background,
                         std::initializer_list<Block> blocks) {
  const std::string path = (Folder() / name).string();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, background);
  // Blocks are painted in list order and replace what lies beneath, alpha included, so a later
  // block covers an earlier one.
  for (const Block& block : blocks) {
    const SDL_Rect area{block.x, block.y, block.width, block.height};
    SDL_FillRect(surface, &area, block.argb);
  }
  platform::sdl::SavePng(path.c_str(), static_cast<const uint32_t*>(surface->pixels), width,
                         height);
  SDL_FreeSurface(surface);
  return path;
}

std::string WriteBytes(const std::string& name, const std::string& bytes) {
  const std::string path = (Folder() / name).string();
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string WriteWave(const std::string& name, const std::vector<int16_t>& samples) {
  const auto count = static_cast<uint32_t>(samples.size());
  std::string bytes;
  auto put32 = [&bytes](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  };
  auto put16 = [&bytes](uint16_t value) {
    bytes += static_cast<char>(value);
    bytes += static_cast<char>(value >> 8);
  };
  bytes += "RIFF";
  // Counts everything after the first 8 bytes: 36 bytes of headers plus the samples. 1102 samples
  // give 36 + 2204 = 2240.
  put32(36 + count * 2);
  bytes += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(22050);
  put32(44100);
  put16(2);
  put16(16);
  bytes += "data";
  put32(count * 2);
  for (const int16_t sample : samples) put16(static_cast<uint16_t>(sample));
  return WriteBytes(name, bytes);
}

// A non-zero level fills the sound with that constant; 0 asks for a 440 Hz tone peaking near 8000.
// The length rounds down, so 50 ms is 1102 samples.
std::string WriteWave(const std::string& name, int milliseconds, int16_t level) {
  std::vector<int16_t> samples(static_cast<size_t>(22050 * milliseconds / 1000));
  for (size_t index = 0; index < samples.size(); ++index) {
    const double wave = std::sin(static_cast<double>(index) * 2.0 * M_PI * 440.0 / 22050.0);
    samples[index] = level != 0 ? level : static_cast<int16_t>(wave * 8000.0);
  }
  return WriteWave(name, samples);
}

// The right and bottom edges are excluded and the area is clipped to the frame. Ink is any channel
// above 64, so faint traces do not count and an empty area has none.
bool Frame::InkIn(int left, int top, int right, int bottom) const {
  for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
      if (Red(x, y) > 64 || Green(x, y) > 64 || Blue(x, y) > 64)
        return true;
    }
  }
  return false;
}

std::vector<int> Frame::InkRows(int left, int right) const {
  std::vector<int> rows;
  for (int y = 0; y < height; ++y) {
    if (InkIn(left, y, right, y + 1))
      rows.push_back(y);
  }
  return rows;
}

int Frame::FirstInkColumn() const {
  for (int x = 0; x < width; ++x) {
    if (InkIn(x, 0, x + 1, height))
      return x;
  }
  return -1;
}

// The column returned is itself inked, so the ink spans last - first + 1 columns; -1 means a blank
// frame.
int Frame::LastInkColumn() const {
  for (int x = width - 1; x >= 0; --x) {
    if (InkIn(x, 0, x + 1, height))
      return x;
  }
  return -1;
}

Frame ReadFrame() {
  Frame frame;
  frame.width = platform::sdl::Get().backWidth;
  frame.height = platform::sdl::Get().backHeight;
  frame.pixels.assign(static_cast<size_t>(frame.width * frame.height), 0);
  EXPECT_TRUE(platform::ReadBackBuffer(0, 0, frame.width, frame.height, frame.pixels.data()));
  return frame;
}

void BeginFrame() {
  // Opaque black is below the ink threshold, so only what the test draws afterwards is found.
  platform::Clear(0xFF000000);
}

}  // namespace fixtures
