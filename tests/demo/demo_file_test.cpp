// SPDX-License-Identifier: MIT
#include "demo/demo_file.h"

#include <gtest/gtest.h>

#include <bitset>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// The keys held in a run line, by keyboard code.
std::bitset<256> Held(std::initializer_list<int> codes) {
  std::bitset<256> keys;
  // Codes must lie in 0 to 255: std::bitset::set throws std::out_of_range for a larger position,
  // and a negative code becomes a huge one in the cast.
  for (int code : codes) keys.set(static_cast<size_t>(code));
  return keys;
}

TEST(DemoFile, ReadsHeaderRunsKeysAndAway) {
  demo::Demo d;
  std::string error;
  // ASSERT rather than EXPECT, since the checks below mean nothing on a demo that was not read.
  // The text also holds a comment line and a blank line, which must add no run.
  ASSERT_TRUE(
      demo::ParseDemo("tarvanel-demo 1\nscreen 1024 768 1 0\nclock 1765800000 5000\n# a comment\n\n"
                      "300 16 -\n1 16 Return\n40 17 Down Left\n12 16 away\n",
                      &d, &error))
      << error;
  EXPECT_EQ(d.width, 1024);
  EXPECT_EQ(d.height, 768);
  EXPECT_TRUE(d.fullScreen);
  EXPECT_FALSE(d.soundOn);
  EXPECT_EQ(d.seconds, 1765800000);
  EXPECT_EQ(d.tick, 5000u);
  // Stops the test on a wrong count, because the lines below index runs 0 to 3.
  ASSERT_EQ(d.runs.size(), 4u);
  EXPECT_EQ(d.version, 1);
  EXPECT_EQ(d.options, "");
  EXPECT_EQ(d.runs[0], (demo::Run{300, 16, {}, false}));
  EXPECT_EQ(d.runs[1], (demo::Run{1, 16, Held({KeyReturn}), false}));
  EXPECT_EQ(d.runs[2], (demo::Run{40, 17, Held({KeyDown, KeyLeft}), false}));
  // The word "away" stands where the keys would: it sets the run's flag and leaves its keys empty.
  EXPECT_EQ(d.runs[3], (demo::Run{12, 16, {}, true}));
}

TEST(DemoFile, VersionTwoReadsOptionsAndEveryNamedKey) {
  demo::Demo d;
  std::string error;
  ASSERT_TRUE(
      demo::ParseDemo("tarvanel-demo 2\nscreen 800 600 0 1\nclock 1 0\n"
                      "option pace = 50\n  option   key.left = A  \n"
                      "3 16 Tab A PadY Keypad0\n",
                      &d, &error))
      << error;
  // Blanks before "option" and between it and its text are dropped, but those at the end of the
  // line stay, so "  option   key.left = A  " is kept as "key.left = A  " and a line feed.
  EXPECT_EQ(d.options, "pace = 50\nkey.left = A  \n");
  ASSERT_EQ(d.runs.size(), 1u);
  // Compared as a set, so the order in which the line names its keys does not matter.
  EXPECT_EQ(d.runs[0].keys, Held({KeyTab, 0x1E, 0xF7, 0x52}));
  // An option among the frames would change the run halfway: refused.
  EXPECT_FALSE(demo::ParseDemo(
      "tarvanel-demo 2\nscreen 800 600 0 1\nclock 1 0\n3 16 -\noption pace = 50\n", &d, &error));
  EXPECT_EQ(error.rfind("demo line 5:", 0), 0u) << error;
  // Every name reads back as its own code.
  for (int k = 0; k < demo::KeyCount; ++k) {
    // Checked in both directions, so two entries sharing a name but not a code, or a code but not
    // a name, would fail here.
    EXPECT_EQ(demo::KeyCodeOf(demo::Keys[k].name), demo::Keys[k].code) << demo::Keys[k].name;
    EXPECT_STREQ(demo::KeyNameOf(demo::Keys[k].code), demo::Keys[k].name);
  }
}

TEST(DemoFile, FormattedDemoReadsBackTheSame) {
  demo::Demo d;
  d.width = 1920;
  d.height = 1080;
  d.seconds = 42;
  d.tick = 7;
  d.options = "pace = 25\nmotion = reduced\n";
  std::bitset<256> all;
  // The version is left at the demo's default, which must hold options and every key in the table;
  // a key it did not hold would be missing from the runs read back.
  for (int k = 0; k < demo::KeyCount; ++k) all.set(static_cast<size_t>(demo::Keys[k].code));
  // Covers the odd shapes of a run: no keys, every key at once, and a step of 0 ms with a key held
  // while away.
  d.runs = {{3, 16, {}, false}, {2, 17, all, false}, {1, 0, Held({KeyRight}), true}};
  std::string text = demo::FormatHeader(d);
  for (const demo::Run& run : d.runs) text += demo::FormatRun(run, d.version);
  demo::Demo back;
  std::string error;
  ASSERT_TRUE(demo::ParseDemo(text, &back, &error)) << error;
  EXPECT_EQ(back.width, 1920);
  EXPECT_EQ(back.seconds, 42);
  EXPECT_EQ(back.options, d.options);
  EXPECT_EQ(back.runs, d.runs);
  EXPECT_EQ(back.options, d.options);
}

// The largest width, the smallest height and the latest second are themselves accepted; 8193, 15
// and 1099511627777 are refused in the last test. A header with no run after it is a complete
// demo.
TEST(DemoFile, ScreenAndClockAtTheirLimitsAreRead) {
  demo::Demo d;
  std::string error;
  ASSERT_TRUE(
      demo::ParseDemo("tarvanel-demo 1\nscreen 8192 16 0 1\nclock 1099511627776 0\n", &d, &error))
      << error;
  EXPECT_EQ(d.width, 8192);
  EXPECT_EQ(d.height, 16);
  // 1099511627776 is 2 to the 40th; the shift needs a 64-bit left operand, as a 32-bit int cannot
  // hold the result.
  EXPECT_EQ(d.seconds, int64_t{1} << 40);
}

// Version 3 keeps a match's second player's keys after a bar, and knows the
// second pad; versions 1 and 2 know neither.
TEST(DemoFile, VersionThreeKeepsTheSecondPlayersKeysApart) {
  // Spelled exactly as the writer spells it, so that what is written from the demo can be compared
  // with it byte for byte.
  const std::string text =
      "tarvanel-demo 3\nscreen 800 600 0 1\nclock 1 0\n"
      "4 16 A S | Left Pad2A\n2 16 | Down\n3 16 W\n";
  demo::Demo d;
  std::string error;
  ASSERT_TRUE(demo::ParseDemo(text, &d, &error)) << error;
  ASSERT_EQ(d.runs.size(), 3u);
  EXPECT_TRUE(d.runs[0].keys.test(0x1E) && d.runs[0].keys.test(0x1F));
  // Two keys tested and a count of two together prove that none of the second player's keys leaked
  // into the first's.
  EXPECT_EQ(d.runs[0].keys.count(), 2u);
  EXPECT_TRUE(d.runs[0].second.test(KeyLeft) && d.runs[0].second.test(0x64));
  EXPECT_EQ(d.runs[0].second.count(), 2u);
  // Nothing before the bar means the first player holds no key; no "-" is needed there.
  EXPECT_TRUE(d.runs[1].keys.none());
  EXPECT_EQ(demo::FormatRun(d.runs[0], 3), "4 16 A S | Left Pad2A\n");
  EXPECT_EQ(demo::FormatRun(d.runs[1], 3), "2 16 | Down\n");
  // With no second player's keys the writer leaves out the bar as well.
  EXPECT_EQ(demo::FormatRun(d.runs[2], 3), "3 16 W\n");
  EXPECT_EQ(demo::FormatHeader(d) + "4 16 A S | Left Pad2A\n2 16 | Down\n3 16 W\n", text);

  // In version 2 the bar is read as one more key name, so both lines fail with the same "unknown
  // key" message.
  for (const char* older : {"tarvanel-demo 2\nscreen 800 600 0 1\nclock 1 0\n3 16 A | Left\n",
                            "tarvanel-demo 2\nscreen 800 600 0 1\nclock 1 0\n3 16 Pad2A\n"}) {
    EXPECT_FALSE(demo::ParseDemo(older, &d, &error)) << older;
    EXPECT_EQ(error.rfind("demo line 4: unknown key", 0), 0u) << error;
  }
}

// Version 5 holds what version 3 holds, and its matches count down; no
// version before it does, and none after it is read.
TEST(DemoFile, VersionFiveIsVersionThreeWithTheMatchsCountdowns) {
  const std::string text =
      "tarvanel-demo 5\nscreen 800 600 0 1\nclock 1 0\noption pace = 50\n"
      "4 16 A S | Left Pad2A\n3 16 W\n";
  demo::Demo d;
  std::string error;
  ASSERT_TRUE(demo::ParseDemo(text, &d, &error)) << error;
  EXPECT_EQ(d.version, 5);
  EXPECT_EQ(d.options, "pace = 50\n");
  EXPECT_TRUE(d.runs[0].second.test(KeyLeft));
  EXPECT_EQ(demo::FormatHeader(d) + demo::FormatRun(d.runs[0], 5) + demo::FormatRun(d.runs[1], 5),
            text);
  for (int version = 1; version <= demo::LatestVersion; ++version) {
    SCOPED_TRACE(version);
    EXPECT_EQ(demo::Holds(version).countdowns, version >= 5);
    if (version == 5) {
      const demo::VersionHolds three = demo::Holds(3);
      const demo::VersionHolds five = demo::Holds(5);
      EXPECT_EQ(five.keys, three.keys);
      EXPECT_EQ(five.secondKeys, three.secondKeys);
      EXPECT_EQ(five.options, three.options);
      // Version 5 follows version 3, not 4: it holds no game's start, although the version just
      // before it does.
      EXPECT_FALSE(five.start);
    }
  }
  EXPECT_FALSE(demo::ParseDemo("tarvanel-demo 6\nscreen 800 600 0 1\nclock 1 0\n", &d, &error));
  EXPECT_EQ(error.rfind("demo line 1:", 0), 0u) << error;
}

// A game from its start holds at most MostGameFrames frames, in a file as in
// the recorder; a run from start-up has no such limit.
TEST(DemoFile, AGameHoldsAtMostMostGameFramesInAFileAndInTheRecorder) {
  const std::string game =
      "tarvanel-demo 4\nscreen 800 600 0 1\nclock 1 0\nstart mode = level\nstart level = 1\n";
  const std::string most = std::to_string(demo::MostGameFrames);
  const std::string lessOne = std::to_string(demo::MostGameFrames - 1);
  demo::Demo d;
  std::string error;
  EXPECT_TRUE(demo::ParseDemo(game + most + " 16 -\n", &d, &error)) << error;
  // One less than the limit, then 1, then 0 frames: exactly the limit, and an empty run after it
  // is still accepted.
  EXPECT_TRUE(demo::ParseDemo(game + lessOne + " 16 -\n1 16 Left\n0 16 -\n", &d, &error)) << error;
  // One less than the limit plus 2 is one frame too many, reported at the run that passes the
  // limit.
  EXPECT_FALSE(demo::ParseDemo(game + lessOne + " 16 -\n2 16 Left\n", &d, &error));
  EXPECT_EQ(error.rfind("demo line 7: a game of more than " + most + " frames", 0), 0u) << error;
  EXPECT_FALSE(demo::ParseDemo(game + "4294967295 16 -\n", &d, &error));
  EXPECT_TRUE(demo::ParseDemo("tarvanel-demo 2\nscreen 800 600 0 1\nclock 1 0\n4294967295 16 -\n",
                              &d, &error))
      << error;

  // The recorder joins alike frames and stops at the same limit, adding nothing.
  demo::GameRecording recording;
  const demo::Run still{1, 16, {}, false};
  const demo::Run left{1, 16, Held({KeyLeft}), false};
  ASSERT_TRUE(demo::RecordFrames(&recording, still));
  ASSERT_TRUE(demo::RecordFrames(&recording, still));
  ASSERT_TRUE(demo::RecordFrames(&recording, left));
  EXPECT_EQ(recording.demo.runs,
            (std::vector<demo::Run>{{2, 16, {}, false}, {1, 16, Held({KeyLeft}), false}}));
  // Three frames are recorded already, so adding the limit less 4 leaves room for exactly one
  // more.
  ASSERT_TRUE(demo::RecordFrames(
      &recording, demo::Run{static_cast<uint32_t>(demo::MostGameFrames - 4), 16, {}, false}));
  ASSERT_TRUE(demo::RecordFrames(&recording, left));
  EXPECT_EQ(recording.frames, demo::MostGameFrames);
  const std::vector<demo::Run> kept = recording.demo.runs;
  // Both ways of adding are tried on a full recording: this frame would join the last run, and the
  // next would begin a new one.
  EXPECT_FALSE(demo::RecordFrames(&recording, left));
  EXPECT_FALSE(demo::RecordFrames(&recording, still));
  EXPECT_EQ(recording.demo.runs, kept);
  EXPECT_EQ(recording.frames, demo::MostGameFrames);

  // What it kept, the file reader takes.
  recording.demo.version = demo::GameStartVersion;
  // The start is stored without the word "start" before each line; the header's writer adds it, as
  // it adds "option" to the options.
  recording.demo.start = "mode = level\nlevel = 1\n";
  std::string text = demo::FormatHeader(recording.demo);
  for (const demo::Run& run : recording.demo.runs) text += demo::FormatRun(run, 4);
  ASSERT_TRUE(demo::ParseDemo(text, &d, &error)) << error;
  EXPECT_EQ(d.runs, kept);
}

TEST(DemoFile, BrokenFilesAreRefusedNamingTheLine) {
  const std::string header = "tarvanel-demo 1\nscreen 800 600 0 1\nclock 1 0\n";
  // Each case pairs a text with the beginning of its error. When the lines run out, the error
  // names the last line read: 0 for an empty text, 1 after the first line alone, and 3 where a
  // blank line follows the screen, since blank lines count too.
  const struct {
    std::string text;
    std::string where;
  } cases[] = {
      {"tarvanel-demo 2\n", "demo line 1:"},
      {"", "demo line 0:"},
      {"tarvanel-demo 1\nscreen 800 600 0\n", "demo line 2:"},
      {"tarvanel-demo 1\nscreen 800 600 0 1\n\n", "demo line 3: missing \"clock\""},
      {"tarvanel-demo 1\nscreen 800 600 0 1\n5 16 -\n", "demo line 3:"},
      {header + "1 16 -\n2 16 Tab\n", "demo line 5: unknown key \"Tab\""},
      {header + "-3 16 -\n", "demo line 4:"},
      {header + "3 16\n", "demo line 4:"},
      {header + "3 16 - Up\n", "demo line 4:"},
      // Numbers that would overflow the game's clock or take gigabytes of screen.
      {"tarvanel-demo 1\nscreen 800 600 0 1\nclock 9223372036854775807 0\n",
       "demo line 3: a start-up second of 9223372036854775807"},
      {"tarvanel-demo 1\nscreen 800 600 0 1\nclock 1099511627777 0\n", "demo line 3:"},
      {"tarvanel-demo 1\nscreen 16384 16384 1 1\n", "demo line 2: a screen of 16384 x 16384"},
      {"tarvanel-demo 1\nscreen 800 8193 1 1\n", "demo line 2:"},
      {"tarvanel-demo 1\nscreen 15 600 1 1\n", "demo line 2:"},
  };
  for (const auto& c : cases) {
    demo::Demo d;
    std::string error;
    EXPECT_FALSE(demo::ParseDemo(c.text, &d, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << "got: " << error;
  }
}

}  // namespace
