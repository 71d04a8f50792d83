// SPDX-License-Identifier: MIT
// The verifier test's hand on links: shows a link as a demo file, and edits
// one the way a forger would, by decoding it, changing it and encoding it
// again, so the result is a well-formed link that claims something else.
//
//   link_tool show LINK                      the demo file and its claim
//   link_tool score LINK POINTS              the start line "score" set
//   link_tool later LINK MS                  the start's tick moved MS later, the
//                                            claimed time MS shorter
//   link_tool claim LINK cleared|lost MS SCORE
//                                            another claim on the same demo
//   link_tool more LINK FRAMES               FRAMES more frames of no key at the end
//   link_tool clock LINK SECONDS             the game begun SECONDS later on the wall
//                                            clock, all else alike: another link of a
//                                            game that plays the same
//   link_tool drive LINK SEED FRAMES [first] [easy|medium|hard]
//                                            the run lines of up to FRAMES more
//                                            frames of the link's game, played on
//                                            by the computer (hard unless named:
//                                            the easy and medium ones press as a
//                                            person does), with pauses and
//                                            lost focus, Return at each level's
//                                            end; they end where the game is left,
//                                            or at the end of a cleared level
//                                            (one in three; with "first", the
//                                            first)
//
// `drive` plays the link's game with the rules as the verifier does, so the
// game that the lines make, appended to the demo the link came from, clears
// levels as no random keys do.
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "computer/computer.h"
#include "computer/jar_view.h"
#include "demo/demo_file.h"
#include "demo/parse_number.h"
#include "demo/replay_link.h"
#include "play/replay.h"

namespace {

int Usage() {
  std::fputs("usage: link_tool show|score|later|claim|clock|more|drive LINK ...\n", stderr);
  return 2;
}

// Replaces the value of the start line `name` with `value`; false without one.
bool SetStartLine(demo::Demo& demo, const std::string& name, const std::string& value) {
  std::istringstream in(demo.start);
  std::string text;
  bool found = false;
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find('=');
    std::string key = line.substr(0, equals);
    key.erase(key.find_last_not_of(' ') + 1);
    if (equals != std::string::npos && key == name) {
      line = name + " = " + value;
      found = true;
    }
    text += line + '\n';
  }
  demo.start = text;
  return found;
}

std::string StartValue(const demo::Demo& demo, const std::string& name) {
  std::istringstream in(demo.start);
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find('=');
    std::string key = line.substr(0, equals);
    key.erase(key.find_last_not_of(' ') + 1);
    if (equals != std::string::npos && key == name) {
      const size_t value = line.find_first_not_of(' ', equals + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  }
  return {};
}

// A number below `bound` from the generator, the same on every library.
uint32_t Below(std::mt19937& random, uint32_t bound) {
  return static_cast<uint32_t>(random() % bound);
}

int Drive(const demo::Demo& demo, uint32_t seed, uint32_t frames, bool firstClear,
          ComputerStrength strength) {
  GameReplay replay;
  std::string why;
  if (StartReplay(demo, &replay, &why) != ReplayVerdict::Verified) {
    std::fprintf(stderr, "link_tool: %s\n", why.c_str());
    return 1;
  }
  for (const demo::Run& run : demo.runs) {
    for (uint32_t i = 0; i < run.frames; ++i) ReplayFrame(replay, run);
  }
  std::mt19937 random(seed);
  ComputerPlayer computer = StartComputer(strength, seed);
  const PlayState& play = replay.play;
  uint32_t stepMs = 16;
  uint32_t awayFrames = 0;    // frames of lost focus still to come
  uint32_t pressFrames = 0;   // frames of a menu key's press: held, then let go
  uint32_t pausedFrames = 0;  // frames the pause menu has been up
  std::string lines;
  demo::Run line;
  for (uint32_t frame = 0; frame < frames && !replay.left; ++frame) {
    if (Below(random, 200) == 0)
      stepMs = 7 + Below(random, 28);
    demo::Run run;
    run.frames = 1;
    run.stepMs = stepMs;
    if (awayFrames > 0) {
      --awayFrames;
      run.away = true;
    } else if (play.paused || play.jar.levelEnded) {
      // Return goes on at a level's end; Escape resumes a paused game. One
      // cleared level in three ends the lines there, so that they claim it.
      ++pausedFrames;
      if (!play.paused && pausedFrames == 1 && play.jar.levelCleared && !play.jar.gameOver &&
          (firstClear || Below(random, 3) == 0))
        break;
      if (pressFrames == 0 && pausedFrames > 20)
        pressFrames = 6;
      if (pressFrames > 0 && pressFrames-- > 3)
        run.keys.set(play.paused ? KeyEscape : KeyReturn);
    } else {
      pausedFrames = 0;
      uint8_t keys[256] = {};
      ComputerKeys(computer, ViewOfJar(play.jar), keys);
      for (int action = 0; action < ActionCount; ++action) {
        if (keys[ActionKeys[action]] != 0)
          run.keys.set(static_cast<size_t>(play.options.keys.keyboard[action]));
      }
      const uint32_t chance = Below(random, 600);
      if (chance == 0)
        awayFrames = 1 + Below(random, 30);
      else if (chance == 1)
        run.keys.set(KeyEscape);
      else if (chance == 2)
        run.keys.set(KeyF);
    }
    ReplayFrame(replay, run);
    if (line.frames > 0 && line.stepMs == run.stepMs && line.keys == run.keys &&
        line.away == run.away) {
      line.frames += 1;
    } else {
      if (line.frames > 0)
        lines += demo::FormatRun(line, demo.version);
      line = run;
    }
  }
  if (line.frames > 0)
    lines += demo::FormatRun(line, demo.version);
  std::fputs(lines.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return Usage();
  const std::string command = argv[1];
  demo::Demo demo;
  demo::Claim claim;
  std::string error;
  if (!demo::DecodeLink(argv[2], &demo, &claim, &error)) {
    std::fprintf(stderr, "link_tool: %s\n", error.c_str());
    return 1;
  }
  if (command == "show" && argc == 3) {
    std::string text = demo::FormatHeader(demo);
    for (const demo::Run& run : demo.runs) text += demo::FormatRun(run, demo.version);
    std::printf("%s# claim %s %d %d\n", text.c_str(), claim.cleared ? "cleared" : "lost",
                claim.timeMs, claim.score);
    return 0;
  }
  if (command == "score" && argc == 4) {
    if (!SetStartLine(demo, "score", argv[3]))
      return 1;
  } else if (command == "later" && argc == 4) {
    // The game begun MS later: its time shrinks by as much, and so does the claim.
    int32_t later = 0;
    uint32_t tick = 0;
    if (!ParseNumber(argv[3], &later) || later < 0 || !ParseNumber(StartValue(demo, "tick"), &tick))
      return Usage();
    SetStartLine(demo, "tick", std::to_string(tick + static_cast<uint32_t>(later)));
    claim.timeMs = claim.timeMs > later ? claim.timeMs - later : 0;
  } else if (command == "claim" && argc == 6) {
    if ((std::strcmp(argv[3], "cleared") != 0 && std::strcmp(argv[3], "lost") != 0) ||
        !ParseNumber(argv[4], &claim.timeMs) || !ParseNumber(argv[5], &claim.score))
      return Usage();
    claim.cleared = std::strcmp(argv[3], "cleared") == 0;
  } else if (command == "drive" && argc >= 5 && argc <= 7) {
    uint32_t seed = 0;
    uint32_t frames = 0;
    bool first = false;
    ComputerStrength strength = ComputerHard;
    if (!ParseNumber(argv[3], &seed) || !ParseNumber(argv[4], &frames))
      return Usage();
    for (int i = 5; i < argc; ++i) {
      if (std::strcmp(argv[i], "first") == 0 && !first)
        first = true;
      else if (std::strcmp(argv[i], "easy") == 0)
        strength = ComputerEasy;
      else if (std::strcmp(argv[i], "medium") == 0)
        strength = ComputerMedium;
      else if (std::strcmp(argv[i], "hard") != 0)
        return Usage();
    }
    return Drive(demo, seed, frames, first, strength);
  } else if (command == "clock" && argc == 4) {
    int64_t seconds = 0;
    if (!ParseNumber(argv[3], &seconds))
      return Usage();
    demo.seconds += seconds;
  } else if (command == "more" && argc == 4) {
    uint32_t frames = 0;
    if (!ParseNumber(argv[3], &frames) || frames == 0)
      return Usage();
    demo::Run run;
    run.frames = frames;
    run.stepMs = 16;
    demo.runs.push_back(run);
  } else {
    return Usage();
  }
  std::printf("%s\n", demo::EncodeLink(demo, claim).c_str());
  return 0;
}
