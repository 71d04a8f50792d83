// SPDX-License-Identifier: MIT
#include "shell/frame_log.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "state/game_state.h"

namespace {

// The linear light of each 8-bit sRGB channel value (WCAG 2.x).
std::array<double, 256> LinearTable() {
  std::array<double, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    const double c = static_cast<double>(i) / 255.0;
    // Small values lie on a straight line, the rest on a power curve: 10 / 255 is about 0.039 and
    // is divided, 11 / 255 is about 0.043 and takes the power. 0 maps to 0 and 255 to 1.
    table[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return table;
}
// Computed once at start, so that measuring a pixel costs three lookups and no call to pow.
const std::array<double, 256> Linear = LinearTable();

// Null means logging is off, and LogFrame then returns at once.
std::FILE* logFile = nullptr;
std::vector<uint32_t> frameRows;  // the frame's sampled rows, kept between frames

}  // namespace

double RelativeLuminance(uint32_t argb) {
  // The weights add up to 1, so white gives 1 and black 0. The alpha byte is ignored.
  return 0.2126 * Linear[(argb >> 16) & 0xFF] + 0.7152 * Linear[(argb >> 8) & 0xFF] +
         0.0722 * Linear[argb & 0xFF];
}

void RegionLuminances(const uint32_t* sampledRows, int width, int height,
                      double region[FrameLogRegions]) {
  double sum[FrameLogRegions] = {};
  int count[FrameLogRegions] = {};
  int row = 0;
  // y is the place on the screen, row the place in the buffer, which holds only the sampled rows
  // one after another.
  for (int y = FrameLogStep / 2; y < height; y += FrameLogStep, ++row) {
    const uint32_t* pixels = sampledRows + static_cast<size_t>(row) * static_cast<size_t>(width);
    // Multiplied before dividing, as y / height would be 0 in whole numbers. Since y is below
    // height, the band stays below FrameLogRows.
    const int band = y * FrameLogRows / height;
    for (int x = FrameLogStep / 2; x < width; x += FrameLogStep) {
      const int cell = band * FrameLogColumns + x * FrameLogColumns / width;
      sum[cell] += RelativeLuminance(pixels[x]);
      count[cell] += 1;
    }
  }
  // A region in which no sample fell is written as 0 and not divided by zero.
  for (int i = 0; i < FrameLogRegions; ++i) region[i] = count[i] > 0 ? sum[i] / count[i] : 0.0;
}

const char* ScreenName() {
  switch (game.scene) {
    case SceneTitle:
      return "title";
    case SceneMenu:
      if (game.menuPage == 1)
        return "new-game";
      if (game.menuPage == 2)
        return "information";
      if (game.menuPage == 3)
        return "more";
      if (game.menuPage == 4)
        return "options";
      if (game.menuPage == 5)
        return "keys";
      return "main-menu";
    case SceneGame:
      // Pause is asked first, so a paused game is named "pause" even if its level has ended.
      if (game.paused)
        return "pause";
      if (game.jar.levelEnded)
        return game.jar.gameOver ? "game-over" : "level-cleared";
      return "game";
    case SceneClosing:
      return "closing";
    case SceneMatch:
      return "match";
    default:
      return "other";
  }
}

bool OpenFrameLog(const char* path) {
  logFile = platform::OpenFile(path, "wb");
  if (logFile == nullptr)
    return false;
  std::fprintf(logFile,
               "# frame tick screen, then the mean relative luminance of %d x %d regions, "
               "row after row\n",
               FrameLogColumns, FrameLogRows);
  return true;
}

void LogFrame() {
  if (logFile == nullptr)
    return;
  const int width = static_cast<int>(game.scale.screenWidth);
  const int height = static_cast<int>(game.scale.screenHeight);
  if (width < FrameLogColumns || height < FrameLogRows)
    return;
  // Must equal the number of turns RegionLuminances makes over y. With a step of 8 and a height of
  // 20 it samples y = 4 and 12, and (20 - 4 + 7) / 8 is 2.
  const int rows = (height - FrameLogStep / 2 + FrameLogStep - 1) / FrameLogStep;
  frameRows.resize(static_cast<size_t>(rows) * static_cast<size_t>(width));
  for (int row = 0; row < rows; ++row) {
    uint32_t* pixels = frameRows.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
    // Nothing has been written yet for this frame, so leaving here drops its whole line and not
    // part of it.
    if (!platform::ReadBackBuffer(0, FrameLogStep / 2 + row * FrameLogStep, width, 1, pixels))
      return;  // no surface: no picture to measure in this frame
  }
  double region[FrameLogRegions];
  RegionLuminances(frameRows.data(), width, height, region);
  std::fprintf(logFile, "%lld %u %s", static_cast<long long>(game.frame), platform::Ticks(),
               ScreenName());
  for (double light : region) std::fprintf(logFile, " %.4f", light);
  std::fputc('\n', logFile);
}

void CloseFrameLog() {
  if (logFile == nullptr)
    return;
  std::fclose(logFile);
  // Makes a second close, or a frame logged after closing, do nothing.
  logFile = nullptr;
}
