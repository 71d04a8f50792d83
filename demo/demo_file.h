// SPDX-License-Identifier: MIT
// Demo files: a recorded run of the game as plain text.
//
//   tarvanel-demo 1
//   screen 800 600 0 1          back buffer W H, full-screen and sound switches
//   clock 1765800000 5000       wall-clock seconds and millisecond tick at start-up
//   300 16 -                    N frames, tick +16 ms before each, no key held
//   40 17 Down Left             keys held through those frames
//   12 16 away                  the window has no keyboard focus
//   30 16 A S | Left Pad2A      version 3: a match's second player's keys after "|"
//
// Blank lines and lines starting with '#' are ignored. See docs/demo-format.md.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// The newest version of the format; version 1 and 2 files play exactly as before.
constexpr int LatestVersion = 5;
// Version 4: one game from its start, not a run from start-up. Its "start"
// lines hold what the game's frames depend on at the end of the frame in which
// it began (play/game_start.cpp); its clock and runs go on from there.
constexpr int GameStartVersion = 4;
// Version 5: a run from start-up as version 3 holds it, whose matches count
// down before each round and offer Rematch, Change settings and Menu at their
// end; the matches of the versions before play as they were recorded.
constexpr int CountdownVersion = 5;
// The most frames a game from its start holds, about three days at 60 frames a
// second: the recorder keeps no longer game, and neither a demo file nor a
// link of one is read, so a replay's frames and its runs stay bounded.
constexpr uint64_t MostGameFrames = uint64_t{1} << 24;
// The most runs a recorded game holds, so that its memory stays bounded (some
// hours of play at a display's changing steps).
constexpr size_t MostGameRuns = size_t{1} << 20;

// The keys a demo can hold, with their keyboard codes. Version 1 knows the first
// FirstVersionKeys of them, the game's nine; version 2 knows them all.
struct KeyName {
  const char* name;
  int code;
};
extern const KeyName Keys[];
extern const int KeyCount;
constexpr int FirstVersionKeys = 9;
// Version 2 knows the first SecondVersionKeys; version 3 adds the second pad's buttons.
extern const int SecondVersionKeys;

// What a demo of one version holds: the one rule of the file's reader and
// writer and of the link's packer and reader.
struct VersionHolds {
  int keys = FirstVersionKeys;  // the first `keys` of Keys
  bool secondKeys = false;      // a second player's keys apart, after "|"
  bool options = false;         // "option" lines
  bool start = false;           // "start" lines: one game from its start
  bool countdowns = false;      // a match counts down and offers its end's choices
};
VersionHolds Holds(int version);
// The name of a keyboard code, or null for a code no demo holds.
const char* KeyNameOf(int code);
// The keyboard code of a name, or -1.
int KeyCodeOf(const std::string& name);

struct Run {
  uint32_t frames = 0;    // how many frames this line covers
  uint32_t stepMs = 0;    // the tick advances by this much before each frame
  std::bitset<256> keys;  // by keyboard code: held through these frames
  bool away = false;      // the window has no keyboard focus
  // Version 3: the keys of a match's second player, written after a "|"; they
  // are held as the others are, the line only keeps them apart.
  std::bitset<256> second{};
  bool operator==(const Run&) const = default;
};

struct Demo {
  int width = 800;
  int height = 600;
  bool fullScreen = false;
  bool soundOn = true;
  int64_t seconds = 0;  // wall-clock seconds at start-up
  uint32_t tick = 0;    // millisecond tick at start-up
  int version = LatestVersion;
  // Version 2: the player's options the run began with, as the lines of
  // options.cfg ("pace = 50\n"); empty means the default options.
  std::string options;
  // Version 4: the game's start, as the lines "start NAME = VALUE" hold it
  // ("mode = daily\n"), in the order written.
  std::string start;
  std::vector<Run> runs;
};

// A run as a demo of `version` holds it: the keys it names, and the second
// player's keys among the first where it keeps none apart (the frames hold
// both alike). A run its version holds comes back as it was.
Run HeldIn(const Run& run, int version);

// A game being recorded from its start, a frame at a time, within the limits
// its readers hold it to.
struct GameRecording {
  Demo demo;
  uint64_t frames = 0;  // the frames of demo.runs
};
// Adds a run's frames to the end of the recording, joined to its last run when
// alike. False, adding nothing, when the game would hold more than
// MostGameFrames frames or MostGameRuns runs.
bool RecordFrames(GameRecording* recording, const Run& run);

// Reads a demo. On a broken file returns false and sets `error` to one line
// naming the line number and what is wrong.
bool ParseDemo(const std::string& text, Demo* demo, std::string* error);

// The text of the header lines and of one run line, each ending in a line feed,
// as a demo of its version holds them (a run line: HeldIn that version).
std::string FormatHeader(const Demo& demo);
std::string FormatRun(const Run& run, int version);

}  // namespace demo
