// SPDX-License-Identifier: MIT
// The test double of the platform layer.
//
// It implements every function of platform/platform.h without a display, a
// keyboard or a sound card: it records each sprite, text, clear and present,
// each effect request, and plays back scripted clocks, key snapshots, events and
// failures. Tests reach its state through fake::Get() and start clean with
// fake::Reset().
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "platform/platform.h"

namespace fake {

struct SpriteCall {
  platform::Texture texture;
  std::string path;  // file the texture came from
  int left, top, right, bottom;
  platform::Vec2 scale, centre;
  float rotation;
  platform::Vec2 translation;
  uint32_t argb;
};

struct TextCall {
  platform::Font font;
  int fontHeight, fontWidth;  // the size the font was made with
  std::string text;
  int left, top, right, bottom;
  uint32_t argb;
};

struct EffectRequest {
  platform::Effect effect;
  std::string path;  // file the effect came from
  bool started;      // a voice was free
};

struct FakeState {
  // Clocks.
  uint32_t ticks = 0;
  int64_t startupSeconds = 1765800000;
  uint32_t startupTicks = 0;

  // Frames.
  int framesBegun = 0;    // BeginFrameInput calls
  int framesAwaited = 0;  // AwaitFrame calls
  // The loop's calls in order: 'W' AwaitFrame, 'E' an event, 'B' BeginFrameInput.
  std::string loopSteps;
  int framesLeft = -1;  // BeginFrameInput answers false once this reaches 0; -1 never

  // Window.
  bool failWindow = false;
  bool windowExists = false;
  bool windowShown = false;
  platform::WindowSpec window{};
  std::string windowTitle, windowClass;
  std::deque<platform::Event> events;  // handed out by PumpOneEvent, then None
  int desktopWidth = 1920, desktopHeight = 1080;

  // Drawing surface.
  bool failRenderer = false;
  bool rendererExists = false;
  int rendererWidth = 0, rendererHeight = 0;
  int renderersCreated = 0;
  bool upright = false;            // the answer of ScreenUpright
  bool saveAvailable = false;      // as the game last said (SetSaveAvailable)
  bool loseOnNextPresent = false;  // the next Present reports the surface lost
  bool canRebuild = true;          // answer of SurfaceCanBeRebuilt
  int clears = 0, presents = 0;
  bool presentPacing = true;  // last value given to SetPresentPacing
  uint32_t lastClear = 0;
  std::set<std::string> missingFiles;                       // pictures and sounds that fail to load
  std::map<std::string, std::pair<int, int>> textureSizes;  // texel sizes; default 256 x 256
  std::map<platform::Texture, std::string> liveTextures;    // loaded and not released
  std::vector<std::string> texturesLoaded;                  // every load, in order
  std::map<platform::Font, std::pair<int, int>> liveFonts;  // height, width
  std::vector<std::pair<int, int>> fontsCreated;            // every creation, in order
  std::vector<SpriteCall> sprites;
  std::vector<TextCall> texts;

  // Keyboard.
  bool failKeyboard = false;
  bool keyboardOpen = false;
  bool acquired = false;
  bool focused = true;
  uint8_t keys[256] = {};         // keys held down, by keyboard code
  uint8_t taps[256] = {};         // keys tapped (down and up again) since the last frame began
  uint8_t tapsInFrame[256] = {};  // the taps the current frame counts as held

  // Sound.
  bool failAudio = false;
  bool audioOpen = false;
  uint32_t effectLengthMs = 100;  // how long a started voice stays busy
  std::map<platform::Effect, std::string> effects;
  std::map<platform::Effect, std::vector<uint32_t>> voiceBusyUntil;
  std::vector<EffectRequest> effectRequests;
  int effectsVolume = 10;  // tenths, as the game last set it
  // Music: what the mixer would be playing now, as the game last asked.
  std::string music;                      // the module's path, or empty for silence
  int musicPercent = 100;                 // the music's gain, as the game last set it
  std::vector<std::string> musicStarted;  // every PlayMusic that started a track, in order
  // The options a played-back run would bring (RunOptions), or none.
  std::optional<std::string> playedOptions;

  // The system's languages (SystemLocales), the preferred first.
  std::vector<std::string> systemLocales;

  // Files the game reported as written, in order.
  std::vector<std::string> filesWritten;

  // Texts handed to ShareText, in order, and what the system made of each.
  std::vector<std::string> shared;
  platform::ShareResult shareResult = platform::ShareResult::Copied;

  // The network: the answers a server would give, by method and address
  // ("POST http://127.0.0.1:8080/api/results"); a request to any other fails.
  // A request waits for `pollsBeforeAnswer` polls, then is answered from the table
  // as it stands then (false: no server, the request fails).
  std::map<std::string, platform::Answer> serverAnswers;
  bool serverUp = true;
  int pollsBeforeAnswer = 0;
  struct SentRequest {
    std::string method, address, body;
    int polls = 0;
    bool open = true;  // neither answered, failed nor cancelled yet
  };
  std::vector<SentRequest> requests;  // every request started, its handle its index + 1

  // A demo being watched (WatchRun): its frames' ticks, keys and focus replace
  // the scripted ones until its last frame.
  std::vector<demo::Run> watchedRuns;
  size_t watchedRun = 0;
  uint32_t watchedFramesLeft = 0;
  uint32_t watchedTick = 0;  // the tick its frames have reached
  // The keys the one watching holds meanwhile (WatcherKeys), by keyboard code.
  uint8_t watcherKeys[256] = {};
};

FakeState& Get();
void Reset();

// Conveniences for tests.
void PressKeys(std::initializer_list<int> codes);  // these keys down, all others up
void ReleaseAllKeys();
// The key went down and came up again before the next frame begins: that frame
// sees it held, as the platform promises.
void TapKey(int code);
void ClearRecords();                        // forget recorded sprites, texts and effect requests
std::vector<std::string> EffectsStarted();  // file names of effects that got a voice

}  // namespace fake
