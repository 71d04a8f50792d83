// SPDX-License-Identifier: MIT
// Recorded and played-back runs.
//
// Everything that makes one run of the game differ from another passes through
// here once per frame: the millisecond tick, the keys held and whether the window
// has the keyboard focus, plus the screen size and the two switches of
// settings.cfg at start-up. A live run samples them from SDL at the start of each
// frame (and writes them to a demo file when recording); a played-back run takes
// them from the demo instead, so the same frames run with the same results.
#include <SDL.h>

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/demo_file.h"
#include "platform/platform.h"
#include "platform/run_control.h"
#include "platform/sdl/home.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/window.h"

namespace platform {

namespace {

enum class Mode { Live, Recording, PlayingBack };

struct ScriptedRun {
  Mode mode = Mode::Live;
  sdl::FrameInput frame;  // what this frame sees
  // Playing back.
  demo::Demo demo;
  bool thenLive = false;  // after the demo the frames go on
  // Watching a demo within a run: how the frames came before, and come again
  // after its last frame (a demo played back goes on where it was).
  struct Before {
    Mode mode = Mode::Live;
    demo::Demo demo;
    size_t runIndex = 0;
    uint32_t framesLeftInRun = 0;
    bool thenLive = false;
  };
  bool watching = false;
  Before before;
  size_t runIndex = 0;  // the demo line being played
  uint32_t framesLeftInRun = 0;
  uint8_t watcher[256] = {};  // the keys the one watching holds in this frame
  // Recording.
  std::FILE* file = nullptr;
  bool headerWritten = false;
  bool fullScreen = false;  // the switches of the recorded run
  bool soundOn = true;
  std::string options;            // the options the recorded run began with
  demo::Run pending;              // frames not yet written, all alike
  bool headless = false;          // asked for no window on a display
  std::bitset<256> secondPlayer;  // a match's second player's keys, written apart
  int version = 2;                // the version the file is written in so far
};
ScriptedRun run;

// A demo line covers at most this many frames while recording, so that a killed
// program loses at most about a second of its demo.
constexpr uint32_t MaxFramesPerLine = 60;

// The keys a demo can name: a key of no name is not recorded.
std::bitset<256> KeyBits(const uint8_t keys[256]) {
  std::bitset<256> bits;
  for (int k = 0; k < demo::KeyCount; ++k) {
    if (keys[demo::Keys[k].code])
      bits.set(static_cast<size_t>(demo::Keys[k].code));
  }
  return bits;
}

void WriteLine(const std::string& line) {
  if (run.file == nullptr)
    return;
  std::fputs(line.c_str(), run.file);
  std::fflush(run.file);
}

// A recording is written in version 2 until its first line that version does
// not hold (a second player's keys, the second pad's buttons), which version 3
// reads, or its first match, which version 5 counts down: the header's version
// is then made the newer one in place ("tarvanel-demo 2" and "tarvanel-demo 5"
// have one length), so a recording cut short anywhere still reads.
void RaiseVersion(int version) {
  if (version <= run.version)
    return;
  run.version = version;
  if (run.file == nullptr || !run.headerWritten)
    return;  // the header, when written, names it
  std::fflush(run.file);
  std::fseek(run.file, 0, SEEK_SET);
  std::fputs(("tarvanel-demo " + std::to_string(version)).c_str(), run.file);
  std::fseek(run.file, 0, SEEK_END);
}

void FlushPending() {
  if (run.pending.frames > 0 && !(demo::HeldIn(run.pending, run.version) == run.pending))
    RaiseVersion(3);
  if (run.pending.frames > 0)
    WriteLine(demo::FormatRun(run.pending, run.version));
  run.pending = demo::Run{};
}

// The header waits for the first frame, when the back buffer's size is known.
void WriteHeader() {
  demo::Demo header;
  header.width = sdl::Get().backWidth > 0 ? sdl::Get().backWidth : 800;
  header.height = sdl::Get().backHeight > 0 ? sdl::Get().backHeight : 600;
  header.fullScreen = run.fullScreen;
  header.soundOn = run.soundOn;
  header.seconds = StartupSeconds();
  header.tick = StartupTicks();
  header.options = run.options;
  header.version = run.version;  // 2 until a line or a match needs more (RaiseVersion)
  WriteLine(demo::FormatHeader(header));
  run.headerWritten = true;
}

void RecordFrame(uint32_t stepMs) {
  if (!run.headerWritten)
    WriteHeader();
  const std::bitset<256> keys = KeyBits(run.frame.keys);
  demo::Run now{1, stepMs, keys & ~run.secondPlayer, !run.frame.focused, keys & run.secondPlayer};
  demo::Run& pending = run.pending;
  if (pending.frames > 0 && pending.frames < MaxFramesPerLine && pending.stepMs == now.stepMs &&
      pending.keys == now.keys && pending.second == now.second && pending.away == now.away) {
    pending.frames++;
  } else {
    FlushPending();
    pending = now;
  }
}

}  // namespace

namespace sdl {

const FrameInput& CurrentFrameInput() {
  return run.frame;
}

bool PlayingBack() {
  return run.mode == Mode::PlayingBack;
}

bool Watched() {
  // A replay watched within a demo played back is the demo's: its frames after
  // it are the demo's too, and no one at the machine changes them.
  return PlayingBack() && run.thenLive && !(run.watching && run.before.mode == Mode::PlayingBack);
}

const demo::Demo* PlayedDemo() {
  return PlayingBack() ? &run.demo : nullptr;
}

bool HeadlessRun() {
  return run.headless;
}

}  // namespace sdl

void RunHeadless() {
  // No window on a display and no sound card: SDL's dummy drivers take both (the
  // browser keeps its own sound), the software renderer draws into an off-screen
  // buffer and the mixer plays nothing.
  sdl::SetEnvironment("SDL_VIDEODRIVER", "dummy");
  if (const char* audio = sdl::HeadlessAudioDriver())
    sdl::SetEnvironment("SDL_AUDIODRIVER", audio);
  // Nor the desktop's session bus: SDL joins it whenever it starts, on the dummy
  // drivers too, though nothing of a run without a window or a sound card uses
  // it; and with an X display named but no bus, libdbus would launch a bus for
  // that display (and keep a block of the failed try to the end). No address
  // libdbus can reach means no bus, so SDL uses none.
  sdl::SetEnvironment("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  run.headless = true;
  SetPresentPacing(false);
}

void PlayRun(const demo::Demo& demo, bool thenLive) {
  run.thenLive = thenLive;
  run.mode = Mode::PlayingBack;
  run.demo = demo;
  run.runIndex = 0;
  run.framesLeftInRun = demo.runs.empty() ? 0 : demo.runs[0].frames;
  run.frame = sdl::FrameInput{};
  run.frame.sampled = true;
  run.frame.tick = demo.tick;
  run.frame.focused = true;
}

void WatchRun(const demo::Demo& demo) {
  if (!run.watching) {
    run.before = {run.mode, std::move(run.demo), run.runIndex, run.framesLeftInRun, run.thenLive};
    run.watching = true;
  }
  run.thenLive = true;
  run.mode = Mode::PlayingBack;
  run.demo = demo;
  run.runIndex = 0;
  run.framesLeftInRun = demo.runs.empty() ? 0 : demo.runs[0].frames;
  run.frame.tick = demo.tick;
}

bool RecordRun(const char* path) {
  run.file = OpenFile(path, "wb");  // LF lines on every system
  if (run.file == nullptr)
    return false;
  run.mode = Mode::Recording;
  return true;
}

void FinishRecording() {
  if (run.file == nullptr)
    return;
  // A run that ended before its first frame (a start-up that failed) still says
  // how it started. Mended: it used to record a frame here that never ran.
  if (!run.headerWritten)
    WriteHeader();
  FlushPending();
  std::fclose(run.file);
  run.file = nullptr;
}

void RunSwitches(bool* fullScreen, bool* soundOn) {
  if (run.mode == Mode::PlayingBack) {
    *fullScreen = run.demo.fullScreen;
    *soundOn = run.demo.soundOn;
  } else if (run.mode == Mode::Recording) {
    run.fullScreen = *fullScreen;
    run.soundOn = *soundOn;
  }
}

void SetSecondPlayerKeys(const uint8_t* keys) {
  run.secondPlayer.reset();
  for (size_t code = 0; keys != nullptr && code < 256; ++code) {
    if (keys[code] != 0)
      run.secondPlayer.set(code);
  }
}

bool RunOptions(std::string* options) {
  if (run.mode == Mode::PlayingBack) {
    *options = run.demo.options;
    return true;
  }
  if (run.mode == Mode::Recording)
    run.options = *options;
  return false;
}

void WatcherKeys(uint8_t keys[256]) {
  std::memcpy(keys, run.watcher, sizeof run.watcher);
}

void EndPlayback() {
  if (run.mode != Mode::PlayingBack)
    return;
  run.runIndex = run.demo.runs.size();
  run.framesLeftInRun = 0;
}

bool LatestMatches() {
  if (run.mode == Mode::PlayingBack)
    return demo::Holds(run.demo.version).countdowns;
  if (run.mode == Mode::Recording) {
    FlushPending();  // the frames before it, as their version holds them
    RaiseVersion(demo::CountdownVersion);
  }
  return true;
}

void FrameKeys(uint8_t keys[256], bool* focused) {
  std::memcpy(keys, run.frame.keys, sizeof run.frame.keys);
  *focused = run.frame.focused;
}

bool BeginFrameInput() {
  sdl::FrameInput& frame = run.frame;
  if (run.mode == Mode::PlayingBack) {
    while (run.framesLeftInRun == 0 && run.runIndex < run.demo.runs.size()) {
      if (++run.runIndex < run.demo.runs.size())
        run.framesLeftInRun = run.demo.runs[run.runIndex].frames;
    }
    if (run.runIndex >= run.demo.runs.size()) {
      if (!run.thenLive)
        return false;  // the demo is over, and the run with it
      // The demo is over: the frames come as before, from the tick it reached.
      if (run.watching) {
        run.watching = false;
        run.mode = run.before.mode;
        run.demo = std::move(run.before.demo);
        run.runIndex = run.before.runIndex;
        run.framesLeftInRun = run.before.framesLeftInRun;
        run.thenLive = run.before.thenLive;
      } else {
        run.mode = Mode::Live;
        run.thenLive = false;
      }
      return BeginFrameInput();
    }
    const demo::Run& line = run.demo.runs[run.runIndex];
    run.framesLeftInRun--;
    // The one watching has the machine's keys, apart from the game's; taken
    // every frame, so no tap of theirs is left over for the frames after.
    std::memset(run.watcher, 0, sizeof run.watcher);
    if (sdl::Watched()) {
      sdl::TakeFrameKeys(run.watcher);
      sdl::AddGamepadKeys(run.watcher);
      if (!sdl::MachineHasKeyboardFocus())
        std::memset(run.watcher, 0, sizeof run.watcher);
    }
    frame.tick += line.stepMs;
    frame.focused = !line.away;
    std::memset(frame.keys, 0, sizeof frame.keys);
    for (size_t code = 0; code < 256; ++code) {
      if (line.keys.test(code) || line.second.test(code))
        frame.keys[code] = 0x80;
    }
    return true;
  }

  std::memset(run.watcher, 0, sizeof run.watcher);
  // A live frame: the tick, the focus and the keys as SDL has them now, with
  // the keys tapped since the last frame. Nothing changes them until the next
  // frame, since events are handled between frames.
  const uint32_t previous = frame.sampled ? frame.tick : StartupTicks();
  frame.tick = SDL_GetTicks();
  frame.focused = sdl::WindowHasKeyboardFocus();
  sdl::TakeFrameKeys(frame.keys);
  sdl::HideWindowKeys(frame.keys);
  // A pad's keys are keys: a demo records them, and plays back without a pad.
  sdl::AddGamepadKeys(frame.keys);
  if (!frame.focused)
    std::memset(frame.keys, 0, sizeof frame.keys);
  frame.sampled = true;
  if (run.mode == Mode::Recording)
    RecordFrame(frame.tick - previous);
  return true;
}

}  // namespace platform
