// SPDX-License-Identifier: MIT
// The check of a text log (tarvanel --text-log): in no frame do two texts
// overlap, and every text that belongs to a panel lies inside it.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct LoggedBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// One line of the log: a text drawn, or a panel opened (text empty).
struct LoggedItem {
  int64_t frame = 0;
  LoggedBox box;
  std::string panel;  // the panel a text belongs to, "-" for none; a panel's own name
  std::string text;
  bool isPanel = false;
  int line = 0;  // in its log, for the report
};

// Reads a log as the game writes it. False, with `error` saying where, on a line
// that is neither a text's nor a panel's.
bool ReadTextLog(std::istream& in, std::vector<LoggedItem>* items, std::string* error);

// Every fault of a log, one sentence each: two texts of a frame that overlap,
// a text outside its panel or of a panel that frame never opened.
std::vector<std::string> LayoutFaults(const std::vector<LoggedItem>& items);
