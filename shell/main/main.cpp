// SPDX-License-Identifier: MIT
// Tarvanel: the program's entry. Everything else starts from StartUp.
//
// With no arguments the game simply runs. The options record a run into a demo
// file, play one back (in a window, or headless as fast as the machine allows),
// and on the way out write what happened: the game state as JSON, the last
// frame as PNG, and the effects that were asked for; or, frame by frame, how
// light the picture is, for the check that no screen flashes.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/demo_file.h"
#include "demo/replay_link.h"
#include "menus/game_start.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "platform/run_control.h"
#include "play/replay.h"
#include "rules/daily.h"
#include "shell/frame_log.h"
#include "shell/shell.h"
#include "shell/state_dump.h"
#include "shell/text_log.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace {

constexpr const char* Usage =
    "Usage: tarvanel [OPTION]... [LINK]\n"
    "Play Tarvanel, the falling-capsule puzzle game, in the current folder.\n"
    "A replay link alone is watched as --play LINK watches it.\n"
    "A demo or a link played back writes none of the player's files.\n"
    "\n"
    "  --record FILE        write a demo of this run to FILE\n"
    "  --play FILE          play the demo FILE back in a window\n"
    "  --play LINK          watch a replay link's game, then whether its result holds\n"
    "  --headless           with --play: no window, no sound card, as fast as possible\n"
    "  --daily YYYY-MM-DD   play that day's jar as practice (with --headless: a frame)\n"
    "  --make-link DEMO     play the demo file DEMO headless, print its last game's link\n"
    "  --write-files        with --play FILE or --make-link: the demo writes the player's files\n"
    "  --dump-state FILE    when the run ends, write the game state to FILE as JSON\n"
    "  --screenshot FILE    when the run ends, write the last frame to FILE as PNG\n"
    "  --effects-log FILE   write one line \"FRAME EFFECT\" per sound effect request\n"
    "  --frame-log FILE     write each frame's number, tick, screen and lightness\n"
    "  --text-log FILE      write each text drawn: its frame, pixels and panel\n"
    "  --live-state FILE    after every frame, write the game state to FILE as JSON\n"
    "  --computer-match SEED  play a match of two computer players from SEED\n"
    "  --strength NAME      with --computer-match: easy, medium, hard or LEFT/RIGHT\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n";

struct Options {
  const char* record = nullptr;
  const char* play = nullptr;
  bool headless = false;
  const char* dumpState = nullptr;
  const char* screenshot = nullptr;
  const char* effectsLog = nullptr;
  const char* frameLog = nullptr;
  const char* textLog = nullptr;
  const char* liveState = nullptr;
  const char* computerMatch = nullptr;  // the match's seed
  int32_t strength[2] = {1, 1};         // left and right: medium
  const char* daily = nullptr;
  const char* makeLink = nullptr;
  bool writeFiles = false;  // a demo played back writes the player's files
};
Options options;
demo::Demo linked;          // the demo --make-link plays
bool watchingLink = false;  // the run plays a replay link

// A computer's strength by its name, or -1.
int32_t StrengthOf(const std::string& name) {
  constexpr const char* Strengths[] = {"easy", "medium", "hard"};
  for (int32_t strength = 0; strength < 3; ++strength) {
    if (name == Strengths[strength])
      return strength;
  }
  return -1;
}

// Parses the command line; false (with a message) on anything it doesn't know.
bool ParseOptions(int argc, char** argv, bool* done) {
  *done = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    auto value = [&](const char** field) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tarvanel: %s needs a file name\n", arg);
        return false;
      }
      *field = argv[++i];
      return true;
    };
    if (!std::strcmp(arg, "--help")) {
      std::fputs(Usage, stdout);
      *done = true;
      return true;
    } else if (!std::strcmp(arg, "--version")) {
      std::puts("Tarvanel 1.3");
      *done = true;
      return true;
    } else if (!std::strcmp(arg, "--headless")) {
      options.headless = true;
    } else if (!std::strcmp(arg, "--write-files")) {
      options.writeFiles = true;
    } else if (!std::strcmp(arg, "--record")) {
      if (!value(&options.record))
        return false;
    } else if (!std::strcmp(arg, "--play")) {
      if (!value(&options.play))
        return false;
    } else if (!std::strcmp(arg, "--dump-state")) {
      if (!value(&options.dumpState))
        return false;
    } else if (!std::strcmp(arg, "--screenshot")) {
      if (!value(&options.screenshot))
        return false;
    } else if (!std::strcmp(arg, "--effects-log")) {
      if (!value(&options.effectsLog))
        return false;
    } else if (!std::strcmp(arg, "--frame-log")) {
      if (!value(&options.frameLog))
        return false;
    } else if (!std::strcmp(arg, "--text-log")) {
      if (!value(&options.textLog))
        return false;
    } else if (!std::strcmp(arg, "--live-state")) {
      if (!value(&options.liveState))
        return false;
    } else if (!std::strcmp(arg, "--computer-match")) {
      if (i + 1 >= argc) {
        std::fputs("tarvanel: --computer-match needs a seed\n", stderr);
        return false;
      }
      options.computerMatch = argv[++i];
    } else if (!std::strcmp(arg, "--strength")) {
      // One strength for both, or LEFT/RIGHT.
      const std::string given = i + 1 < argc ? argv[++i] : "";
      const size_t slash = given.find('/');
      const std::string names[2] = {given.substr(0, slash),
                                    slash == std::string::npos ? given : given.substr(slash + 1)};
      for (int side = 0; side < 2; ++side) {
        options.strength[side] = StrengthOf(names[side]);
        if (options.strength[side] < 0) {
          std::fprintf(stderr,
                       "tarvanel: --strength is easy, medium or hard (or LEFT/RIGHT), not \"%s\"\n",
                       given.c_str());
          return false;
        }
      }
    } else if (!std::strcmp(arg, "--daily")) {
      if (!value(&options.daily))
        return false;
    } else if (!std::strcmp(arg, "--make-link")) {
      if (!value(&options.makeLink))
        return false;
    } else if (arg[0] != '-' && demo::LooksLikeLink(arg) && !options.play) {
      options.play = arg;  // a link alone is watched
    } else {
      std::fprintf(stderr, "tarvanel: unknown option %s\n%s", arg, Usage);
      return false;
    }
  }
  if (options.computerMatch) {
    uint32_t seed = 0;
    const char* end = options.computerMatch + std::strlen(options.computerMatch);
    auto [ptr, ec] = std::from_chars(options.computerMatch, end, seed);
    if (ec != std::errc() || ptr != end || ptr == options.computerMatch) {
      std::fprintf(stderr, "tarvanel: --computer-match needs a seed of 0 to 4294967295, not %s\n",
                   options.computerMatch);
      return false;
    }
    if (options.play || options.record) {
      std::fputs("tarvanel: --computer-match goes with neither --play nor --record\n", stderr);
      return false;
    }
  }
  if (options.headless && !options.play && !options.computerMatch && !options.daily) {
    std::fputs("tarvanel: --headless plays a demo: give --play FILE too\n", stderr);
    return false;
  }
  if (options.play && options.record) {
    std::fputs("tarvanel: --play and --record cannot go together\n", stderr);
    return false;
  }
  if ((options.daily != nullptr) + (options.play != nullptr) + (options.makeLink != nullptr) > 1) {
    std::fputs("tarvanel: --daily, --play and --make-link each make a run of their own\n", stderr);
    return false;
  }
  if (options.makeLink != nullptr && options.record != nullptr) {
    std::fputs("tarvanel: --make-link and --record cannot go together\n", stderr);
    return false;
  }
  if (options.writeFiles && !options.play && !options.makeLink) {
    std::fputs("tarvanel: --write-files plays a demo: give --play FILE or --make-link too\n",
               stderr);
    return false;
  }
  return true;
}

// The game's state, written whole over the file after each frame, for a test
// that plays the game from outside to wait for the state it needs. A reader may
// find the file cut short while it is written; what it finds is of one frame.
bool WriteLiveState() {
  const std::string json = GameStateJson();
  std::FILE* out = platform::OpenFile(options.liveState, "wb");
  if (out == nullptr)
    return false;
  const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
  return std::fclose(out) == 0 && written;
}

// What is written after each frame: the frame log's line, the live state.
void AfterEachFrame() {
  if (options.frameLog)
    LogFrame();
  if (options.liveState)
    WriteLiveState();
}

// A replay's verdict on stdout, as its page shows it.
void SayReplayResult() {
  GameResult reached;
  GameResult claimed;
  bool verified = false;
  if (!LinkReplayEnd(&reached, &claimed, &verified)) {
    std::puts("tarvanel: the replay was left before its end");
    return;
  }
  std::printf("tarvanel: the replay: %s; its link claims: %s; %s\n", ResultText(reached).c_str(),
              ResultText(claimed).c_str(), verified ? "verified" : "not verified: they differ");
}

// When the run ends, while the drawing surface still stands.
void WriteRunResults() {
  if (options.makeLink) {
    // A demo of a game from its start is that game's link; a run from
    // start-up gives the last game played in it, also when it ends while
    // that game is watched again.
    FinishLastGame();
    std::string link;
    if (Replaying() && linked.version == demo::GameStartVersion) {
      const GameResult reached = ReplayReached();
      link = demo::EncodeLink(linked, {reached.cleared, reached.timeMs, reached.score});
      if (link.empty())
        std::fprintf(stderr, "tarvanel: %s: its game is too long for a link\n", options.makeLink);
    } else if (HaveLastGame()) {
      link = LastGameLink();  // which says so when the game is too long for one
    } else {
      std::fprintf(stderr, "tarvanel: %s: no game was played in it\n", options.makeLink);
    }
    if (!link.empty())
      std::printf("%s%s\n", LinkPage().c_str(), link.c_str());
  } else if (watchingLink) {
    SayReplayResult();
  }
  if (options.record)
    platform::FinishRecording();
  if (options.screenshot && !platform::SaveScreenshot(options.screenshot)) {
    std::fprintf(stderr, "tarvanel: cannot write %s\n", options.screenshot);
  }
  if (options.dumpState) {
    const std::string json = options.computerMatch ? MatchStateJson() : GameStateJson();
    std::FILE* out = platform::OpenFile(options.dumpState, "wb");
    const bool written =
        out != nullptr && std::fwrite(json.data(), 1, json.size(), out) == json.size();
    if ((out != nullptr && std::fclose(out) != 0) || !written)
      std::fprintf(stderr, "tarvanel: cannot write %s\n", options.dumpState);
  }
  CloseEffectsLog();
  CloseFrameLog();
  CloseTextLog();
}

}  // namespace

int main(int argc, char** argv) {
  bool done = false;
  if (!ParseOptions(argc, argv, &done))
    return 2;
  if (done)
    return 0;

  demo::Demo run;
  demo::Demo shown;  // the frames of `run` that are played
  demo::Claim claim;
  GameStart start;
  bool link = false;
  if (options.makeLink) {
    options.play = options.makeLink;
    options.headless = true;
  }
  if (options.play) {
    std::string error;
    // A link, unless it is the name of a file ("1.demo").
    std::string probe;
    link = demo::LooksLikeLink(options.play) && options.makeLink == nullptr &&
           (std::strchr(options.play, '#') != nullptr ||
            !platform::ReadFileContents(options.play, &probe, 0));
    if (link && options.writeFiles) {
      std::fputs(
          "tarvanel: --write-files: a replay link's game writes none of the player's files\n",
          stderr);
      return 2;
    }
    if (link) {
      // A link is input from anyone: refused with one line when it is not one.
      if (!demo::DecodeLink(options.play, &run, &claim, &error)) {
        std::fprintf(stderr, "tarvanel: %s\n", error.c_str());
        return 1;
      }
    } else {
      std::string text;
      if (!platform::ReadFileContents(options.play, &text)) {
        std::fprintf(stderr, "tarvanel: cannot read %s\n", options.play);
        return 1;
      }
      if (!demo::ParseDemo(text, &run, &error)) {
        std::fprintf(stderr, "tarvanel: %s: %s\n", options.play, error.c_str());
        return 1;
      }
    }
    if (run.version == demo::GameStartVersion && !ParseGameStart(run.start, &start, &error)) {
      if (link)
        std::fprintf(stderr, "tarvanel: %s\n", error.c_str());
      else
        std::fprintf(stderr, "tarvanel: %s: %s\n", options.play, error.c_str());
      return 1;
    }
    if (options.headless)
      platform::RunHeadless();
    // A game from its start is watched up to its end, not through the wait on
    // its last prompt; a link watched in a window then shows its verdict.
    if (run.version == demo::GameStartVersion)
      shown = UpToItsEnd(run);
    else
      shown = run;
    platform::PlayRun(shown, link && !options.headless);
    linked = run;
    watchingLink = link;
  }
  int32_t dailyDay = -1;
  if (options.daily) {
    dailyDay = DayOfDate(options.daily);
    if (dailyDay < 0) {
      std::fprintf(stderr, "tarvanel: --daily %s: expected a date YYYY-MM-DD of 1970 to 9999\n",
                   options.daily);
      return 2;
    }
    if (options.headless) {
      // No window: the day's jar, one frame of it, at the day's first second.
      demo::Demo look;
      look.seconds = static_cast<int64_t>(dailyDay) * 86400;
      look.runs = {demo::Run{1, 16, {}, false}};
      platform::RunHeadless();
      platform::PlayRun(look);
    }
  }
  if (options.computerMatch && options.headless) {
    // Without a window the match runs on a clock of its own, a frame every
    // 16 ms from a fixed start, and no key held: the same seed gives the same
    // match on every machine. The run ends with the match.
    demo::Demo matchClock;
    matchClock.soundOn = false;
    matchClock.seconds = 1;
    matchClock.runs.push_back(demo::Run{4000000000u, 16, {}, false});
    platform::RunHeadless();
    platform::PlayRun(matchClock);
  }
  if (options.record && !platform::RecordRun(options.record)) {
    std::fprintf(stderr, "tarvanel: cannot write %s\n", options.record);
    return 1;
  }
  if (options.effectsLog && !OpenEffectsLog(options.effectsLog)) {
    std::fprintf(stderr, "tarvanel: cannot write %s\n", options.effectsLog);
    if (options.record)
      platform::FinishRecording();  // the demo says how the run began
    return 1;
  }
  if (options.frameLog) {
    if (!OpenFrameLog(options.frameLog)) {
      std::fprintf(stderr, "tarvanel: cannot write %s\n", options.frameLog);
      CloseEffectsLog();
      if (options.record)
        platform::FinishRecording();
      return 1;
    }
  }
  if (options.textLog && !OpenTextLog(options.textLog)) {
    std::fprintf(stderr, "tarvanel: cannot write %s\n", options.textLog);
    CloseEffectsLog();
    CloseFrameLog();
    if (options.record)
      platform::FinishRecording();
    return 1;
  }
  if (options.liveState && !WriteLiveState()) {
    std::fprintf(stderr, "tarvanel: cannot write %s\n", options.liveState);
    CloseEffectsLog();
    CloseFrameLog();
    CloseTextLog();
    if (options.record)
      platform::FinishRecording();
    return 1;
  }
  if (options.frameLog || options.liveState)
    afterFrame = AfterEachFrame;
  atRunEnd = WriteRunResults;
  // A run played back from a demo (a demo file, a link, a headless look at a
  // day's jar or a computer match) leaves the player's files as they were, and
  // a demo file writes them as its recorded run did only when asked to: from
  // start-up on, so the tidy-up at start takes none of theirs either.
  const bool playedBack =
      options.play != nullptr || (options.headless && (options.daily || options.computerMatch));
  WritePlayerFiles(!playedBack || options.writeFiles);
  platform::OfferState(GameStateJson);

  // A start-up that cannot show the game (no display, no renderer, a title
  // picture missing) has said why in one line; it ends as a failure, so that
  // scripts and desktop launchers see that the game never came up. Mended: when
  // the window could not be made, Shutdown never ran and the demo being recorded
  // was left empty; it is finished here (finishing it again does nothing).
  if (!StartUp()) {
    if (options.record)
      platform::FinishRecording();
    return 1;
  }
  if (options.computerMatch)
    BeginComputerMatch(static_cast<uint32_t>(std::strtoul(options.computerMatch, nullptr, 10)),
                       options.strength, options.headless);
  if (run.version == demo::GameStartVersion) {
    BeginReplayAtStart(run, shown, claim, start);
  } else if (dailyDay >= 0) {
    EndTitleSequence();
    StartDailyJar(dailyDay, false);
  }
  return MainLoop();
}
