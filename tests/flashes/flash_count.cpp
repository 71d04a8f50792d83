// SPDX-License-Identifier: MIT
#include "tests/flashes/flash_count.h"

#include <algorithm>
#include <sstream>

namespace flashes {

std::vector<size_t> ChangeFrames(const std::vector<double>& luminance) {
  std::vector<size_t> changes;
  if (luminance.empty())
    return changes;
  // Until the first change its direction is open: the lowest and highest
  // states so far are where it may start.
  int direction = 0;  // +1 lightening, -1 darkening
  double low = luminance[0];
  double high = luminance[0];
  double start = 0.0;    // the state the running change set out from
  double extreme = 0.0;  // the furthest state it has reached
  bool counted = false;
  for (size_t i = 0; i < luminance.size(); ++i) {
    const double light = luminance[i];
    if (direction == 0) {
      low = std::min(low, light);
      high = std::max(high, light);
      if (light - low >= ChangeAtLeast) {
        direction = 1;
        start = low;
      } else if (high - light >= ChangeAtLeast) {
        direction = -1;
        start = high;
      } else {
        continue;
      }
      extreme = light;
      counted = false;
    } else if ((light - extreme) * direction > 0) {
      extreme = light;  // the change goes on
    } else if ((extreme - light) * direction >= ChangeAtLeast) {
      // It turned back by a tenth of white or more: the opposing change begins
      // where the last one ended.
      direction = -direction;
      start = extreme;
      extreme = light;
      counted = false;
    }
    if (!counted && std::min(start, extreme) < DarkerBelow &&
        (extreme - start) * direction >= ChangeAtLeast) {
      counted = true;
      changes.push_back(i);
    }
  }
  return changes;
}

int MostInOnePeriod(const std::vector<uint32_t>& ticks) {
  int most = 0;
  size_t first = 0;
  for (size_t last = 0; last < ticks.size(); ++last) {
    // Unsigned differences stay right across the tick's wrap.
    while (ticks[last] - ticks[first] >= PeriodMs) ++first;
    most = std::max(most, static_cast<int>(last - first + 1));
  }
  return most;
}

bool ReadFrameLog(std::istream& in, FrameLog* log, std::string* error) {
  *log = FrameLog{};
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    *error = "frame log line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty())
      continue;
    if (line[0] == '#') {
      // "# frame tick screen, then the mean relative luminance of C x R regions, ..."
      const size_t at = line.find(" of ");
      if (log->columns == 0 && at != std::string::npos) {
        std::istringstream grid(line.substr(at + 4));
        std::string times;
        grid >> log->columns >> times >> log->rows;
        if (!grid || times != "x" || log->columns <= 0 || log->rows <= 0)
          return fail("no grid size in the first line");
      }
      continue;
    }
    if (log->columns == 0)
      return fail("a frame before the grid size");
    std::istringstream fields(line);
    Frame frame;
    fields >> frame.number >> frame.tick >> frame.screen;
    double light = 0.0;
    while (fields >> light) frame.regions.push_back(light);
    if (!fields.eof() || frame.screen.empty())
      return fail("not a frame: " + line);
    if (frame.regions.size() != static_cast<size_t>(log->columns * log->rows))
      return fail("not " + std::to_string(log->columns * log->rows) + " regions");
    log->frames.push_back(std::move(frame));
  }
  return true;
}

std::vector<std::vector<double>> BlockSeries(const FrameLog& log) {
  std::vector<std::vector<double>> series;
  auto addBlocks = [&](int columns, int rows) {
    for (int top = 0; top + rows <= log.rows; ++top) {
      for (int left = 0; left + columns <= log.columns; ++left) {
        std::vector<double>& block = series.emplace_back();
        for (const Frame& frame : log.frames) {
          double sum = 0.0;
          for (int row = top; row < top + rows; ++row)
            for (int column = left; column < left + columns; ++column)
              sum += frame.regions[static_cast<size_t>(row * log.columns + column)];
          block.push_back(sum / (columns * rows));
        }
      }
    }
  };
  addBlocks((log.columns + 5) / 6, (log.rows + 5) / 6);
  addBlocks(std::max(1, log.columns / 2), std::max(1, log.rows / 2));
  addBlocks(log.columns, log.rows);
  return series;
}

namespace {

// The most changes in one period, in any block, among the changes made while
// `screen` was shown (every change when it is empty).
int MostChanges(const FrameLog& log, const std::vector<std::vector<double>>& series,
                const std::string& screen) {
  int most = 0;
  for (const std::vector<double>& block : series) {
    std::vector<uint32_t> ticks;
    for (size_t frame : ChangeFrames(block)) {
      if (screen.empty() || log.frames[frame].screen == screen)
        ticks.push_back(log.frames[frame].tick);
    }
    most = std::max(most, MostInOnePeriod(ticks));
  }
  return most;
}

}  // namespace

std::vector<ScreenResult> CountByScreen(const FrameLog& log) {
  std::vector<ScreenResult> results;
  for (const Frame& frame : log.frames) {
    auto known = std::find_if(results.begin(), results.end(),
                              [&](const ScreenResult& r) { return r.screen == frame.screen; });
    if (known == results.end()) {
      results.push_back({frame.screen, 0, 0});
      known = results.end() - 1;
    }
    known->frames += 1;
  }
  const std::vector<std::vector<double>> series = BlockSeries(log);
  for (ScreenResult& result : results) result.mostChanges = MostChanges(log, series, result.screen);
  return results;
}

int MostChangesInRun(const FrameLog& log) {
  return MostChanges(log, BlockSeries(log), "");
}

}  // namespace flashes
