// SPDX-License-Identifier: MIT
#include "tests/text_layout/text_layout.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// The comparisons are strict, so boxes that only share an edge do not overlap: spans 10 to 50 and
// 50 to 90 give 50 < 50, which is false. A box of no width or height overlaps nothing.
bool Overlap(const LoggedBox& a, const LoggedBox& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Edges may coincide: in a panel ending at 100, a text ending at 100 is inside and one ending at
// 101 is not.
bool Inside(const LoggedBox& inner, const LoggedBox& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const LoggedItem& item) {
  std::ostringstream out;
  out << "\"" << item.text << "\" (line " << item.line << ", " << item.box.left << " "
      << item.box.top << " " << item.box.right << " " << item.box.bottom << ")";
  return out.str();
}

}  // namespace

// Items are appended and the vector is not cleared first; after a failure it still holds those
// read before the bad line.
bool ReadTextLog(std::istream& in, std::vector<LoggedItem>* items, std::string* error) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    LoggedItem item;
    item.line = number;
    // Taking the leading word off leaves a panel's line with the same fields as a text's, so one
    // extraction serves both.
    if (line.rfind("panel ", 0) == 0) {
      std::string word;
      fields >> word;
      item.isPanel = true;
    }
    fields >> item.frame >> item.box.left >> item.box.top >> item.box.right >> item.box.bottom >>
        item.panel;
    // A missing or non-numeric field fails the stream. Equal edges pass, so an empty box is
    // accepted.
    if (!fields || item.box.right < item.box.left || item.box.bottom < item.box.top) {
      *error = "line " + std::to_string(number) + " is no text's or panel's: " + line;
      return false;
    }
    // This comes after the stream check because a line may end at its panel field: getline then
    // fails, and the text just stays empty.
    if (!item.isPanel) {
      std::getline(fields, item.text);
      if (!item.text.empty() && item.text[0] == ' ')
        item.text.erase(0, 1);
    }
    items->push_back(std::move(item));
  }
  return true;
}

std::vector<std::string> LayoutFaults(const std::vector<LoggedItem>& items) {
  std::vector<std::string> faults;
  size_t begin = 0;
  while (begin < items.size()) {
    // A frame is a run of neighbouring items with one number; the same number met again after
    // another frame starts afresh, with no panels open.
    size_t end = begin;
    while (end < items.size() && items[end].frame == items[begin].frame) ++end;
    std::map<std::string, LoggedBox> panels;  // the frame's panels, as last opened
    std::vector<const LoggedItem*> texts;
    const std::string frame = "frame " + std::to_string(items[begin].frame) + ": ";
    for (size_t index = begin; index < end; ++index) {
      const LoggedItem& item = items[index];
      if (item.isPanel) {
        // Items are taken in log order, so a text is held against the latest opening before it,
        // and a panel opened only after its text counts as not opened.
        panels[item.panel] = item.box;
        continue;
      }
      if (item.panel != "-") {
        auto panel = panels.find(item.panel);
        if (panel == panels.end())
          faults.push_back(frame + Describe(item) + " belongs to panel " + item.panel +
                           ", which this frame did not open");
        else if (!Inside(item.box, panel->second))
          faults.push_back(frame + Describe(item) + " leaves its panel " + item.panel);
      }
      // Comparing with earlier texts only reports each pair once: three texts on one spot give 0 +
      // 1 + 2 = 3 faults.
      for (const LoggedItem* other : texts) {
        if (Overlap(other->box, item.box))
          faults.push_back(frame + Describe(*other) + " and " + Describe(item) + " overlap");
      }
      texts.push_back(&item);
    }
    begin = end;
  }
  return faults;
}
