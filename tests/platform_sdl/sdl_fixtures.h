// SPDX-License-Identifier: MIT
// Helpers of the SDL platform tests: fixture files made on the spot, the one
// window all drawing tests share, and a frame read back pixel by pixel.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace fixtures {

// A fresh folder for this test program's files.
const std::filesystem::path& Folder();

struct Block {
  int x, y, width, height;
  uint32_t argb;
};
// Writes a PNG picture of width x height filled with `background`, then the blocks.
std::string WritePicture(const std::string& name, int width, int height, uint32_t background,
                         std::initializer_list<Block> blocks = {});
// Writes a RIFF WAVE file: 22050 Hz, 16-bit mono, a tone of `milliseconds`,
// or a steady `level` instead of the tone when one is given.
std::string WriteWave(const std::string& name, int milliseconds, int16_t level = 0);
// A mono 22050 Hz wave of exactly these samples.
std::string WriteWave(const std::string& name, const std::vector<int16_t>& samples);
// Writes these bytes as a file.
std::string WriteBytes(const std::string& name, const std::string& bytes);

// The frame read back, ARGB.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFF); }
  int Green(int x, int y) const { return static_cast<int>((At(x, y) >> 8) & 0xFF); }
  int Blue(int x, int y) const { return static_cast<int>(At(x, y) & 0xFF); }
  // Whether any pixel of the rectangle is lit (any channel above 64).
  bool InkIn(int left, int top, int right, int bottom) const;
  // Rows that hold ink, top to bottom, within the columns left..right.
  std::vector<int> InkRows(int left, int right) const;
  // Leftmost and rightmost columns with ink; -1 when none.
  int FirstInkColumn() const;
  int LastInkColumn() const;
};
Frame ReadFrame();

// Starts a frame: the back buffer cleared to opaque black.
void BeginFrame();

}  // namespace fixtures
