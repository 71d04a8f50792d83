// SPDX-License-Identifier: MIT
#include "tests/text_layout/text_layout.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// EXPECT_TRUE is used because ASSERT_TRUE needs a function returning void; after a failed read,
// the items read so far are still checked.
std::vector<std::string> FaultsOf(const std::string& log) {
  std::istringstream in(log);
  std::vector<LoggedItem> items;
  std::string error;
  EXPECT_TRUE(ReadTextLog(in, &items, &error)) << error;
  return LayoutFaults(items);
}

TEST(TextLayoutTest, FindsTextsThatOverlapOrLeaveTheirPanel) {
  struct Case {
    const char* name;
    const char* log;
    size_t faults;
  };
  // The expected counts pin the edge rules: touching boxes give 0, while the corner case shares
  // just 49 to 50 across and 29 to 30 down and gives 1. Only the number of faults is compared, not
  // their wording.
  const Case cases[] = {
      {"two texts side by side", "5 10 10 50 30 - One\n5 50 10 90 30 - Two\n", 0},
      {"one line under the other", "5 10 10 50 30 - One\n5 10 30 50 50 - Two\n", 0},
      {"a corner over another text", "5 10 10 50 30 - One\n5 49 29 90 60 - Two\n", 1},
      {"the same place in two frames", "5 10 10 50 30 - One\n6 10 10 50 30 - Two\n", 0},
      {"three texts on one spot", "5 0 0 9 9 - A\n5 0 0 9 9 - B\n5 0 0 9 9 - C\n", 3},
      {"inside its panel", "panel 5 0 0 100 100 tray\n5 10 10 100 100 tray Inside\n", 0},
      {"its tail below the panel", "panel 5 0 0 100 100 tray\n5 10 80 60 101 tray Low\n", 1},
      {"a panel of another frame", "panel 4 0 0 100 100 tray\n5 10 10 20 20 tray Late\n", 1},
      {"the panel as last opened",
       "panel 5 0 0 10 10 tray\npanel 5 0 0 99 99 tray\n"
       "5 10 10 20 20 tray Wide\n",
       0},
  };
  for (const Case& c : cases) EXPECT_EQ(FaultsOf(c.log).size(), c.faults) << c.name;
}

// The text is the rest of the line after one separating space, so its own spaces and colons must
// survive.
TEST(TextLayoutTest, ReadsTextsWithSpacesAndRefusesOtherLines) {
  std::istringstream good("# a comment\n7 1 2 3 4 - Today's jar: cleared in 1:02\n");
  std::vector<LoggedItem> items;
  std::string error;
  ASSERT_TRUE(ReadTextLog(good, &items, &error)) << error;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "Today's jar: cleared in 1:02");
  EXPECT_EQ(items[0].frame, 7);

  // Each line breaks a different rule: too few fields, a frame that is not a number, and a right
  // edge of 3 before a left edge of 5.
  for (const char* bad : {"7 1 2 3\n", "seven 1 2 3 4 - x\n", "7 5 2 3 4 - backwards\n"}) {
    std::istringstream in(bad);
    items.clear();
    EXPECT_FALSE(ReadTextLog(in, &items, &error)) << bad;
  }
}

}  // namespace
