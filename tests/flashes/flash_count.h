// SPDX-License-Identifier: MIT
// Counting flashes in a run's frame log, the way WCAG 2.x counts general
// flashes: a flash is a pair of opposing changes in relative luminance of a
// tenth of white or more, where the darker of the two states is below 0.80,
// over an area of at least a quarter of a 10-degree field of view. A screen
// passes while no one-second period holds more than three flashes.
//
// The field of view depends on how far the player sits. WCAG takes a
// rectangle of a third of the screen's width by a third of its height for it,
// so a quarter of it is about a 36th of the screen. The check gathers the
// log's regions into blocks of at least that size (a sixth of the width by a
// sixth of the height, rounded up), at every place the grid allows, and also
// into every block of a quarter of the screen and the whole screen, so that a
// flash spread over a wide area is seen too. A block's luminance is the mean
// of its regions: a flash over less than the block is thinned by its share.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace flashes {

constexpr double ChangeAtLeast = 0.10;  // of the relative luminance of white
constexpr double DarkerBelow = 0.80;    // the darker state of a counted change
constexpr uint32_t PeriodMs = 1000;     // the period in which flashes are counted
// Three flashes, each a pair of opposing changes. Counting changes rather than
// whole pairs lets a period that catches a flash half-way count against it.
constexpr int MostChangesAllowed = 6;

// The frames (indices into `luminance`) at which a change of luminance is
// complete enough to count: it has reached a tenth of white, with its darker
// state below 0.80. Changes alternate in direction; a drift back and forth of
// less than a tenth starts none, and a slow fade counts once, however long.
std::vector<size_t> ChangeFrames(const std::vector<double>& luminance);

// The most of the sorted `ticks` (milliseconds) that lie in any one period
// [t, t + PeriodMs).
int MostInOnePeriod(const std::vector<uint32_t>& ticks);

struct Frame {
  int64_t number = 0;
  uint32_t tick = 0;            // milliseconds
  std::string screen;           // "title", "game", ...
  std::vector<double> regions;  // the grid's mean luminances, row after row
};

struct FrameLog {
  int columns = 0;
  int rows = 0;
  std::vector<Frame> frames;
};

// Reads a frame log as the game writes it with --frame-log. False, with a
// message naming the line, on anything else.
bool ReadFrameLog(std::istream& in, FrameLog* log, std::string* error);

// The mean luminance of every block, frame by frame: one series a block.
std::vector<std::vector<double>> BlockSeries(const FrameLog& log);

struct ScreenResult {
  std::string screen;
  int frames = 0;       // frames that showed the screen
  int mostChanges = 0;  // the most counted changes in one period, in any block
};

// Every screen of the log in the order they first appear, with the most
// changes any one period holds that happen while the screen is shown.
std::vector<ScreenResult> CountByScreen(const FrameLog& log);
// The same over the whole run, where a period may reach across screens.
int MostChangesInRun(const FrameLog& log);

}  // namespace flashes
