// SPDX-License-Identifier: MIT
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/run_control.h"

namespace fake {

namespace {
// Stands in for the platform in tests, with no real window, sound, network or clock. A test sets
// up this one shared state through Get, the game calls the platform functions, and these answer
// from the state and record what was asked of them. BeginFrameInput opens each frame: it moves a
// watched demo on or takes over the pending taps, and the key readers then report what it left.
// Reset brings everything back to the start between tests.
FakeState state;
// Textures, fonts and effects draw from one counter, so no two share a number until Reset; 0 is
// kept for a load that failed.
int32_t nextHandle = 1;
}  // namespace

FakeState& Get() {
  return state;
}

void Reset() {
  // Destroying and rebuilding in place gives every field its default again, and the object keeps
  // its address.
  state.~FakeState();
  new (&state) FakeState();
  nextHandle = 1;
}

// The list replaces the keys held before: a key not named in it is let go. The mask keeps any code
// inside the 256 entries.
void PressKeys(std::initializer_list<int> codes) {
  std::memset(state.keys, 0, sizeof state.keys);
  for (int code : codes) state.keys[code & 0xFF] = 0x80;
}

void ReleaseAllKeys() {
  std::memset(state.keys, 0, sizeof state.keys);
}

// The tap waits here until the next BeginFrameInput, which shows it for a single frame.
void TapKey(int code) {
  state.taps[code & 0xFF] = 0x80;
}

void ClearRecords() {
  state.sprites.clear();
  state.texts.clear();
  state.effectRequests.clear();
}

std::vector<std::string> EffectsStarted() {
  std::vector<std::string> names;
  for (const EffectRequest& request : state.effectRequests) {
    if (request.started)
      names.push_back(request.path);
  }
  return names;
}

}  // namespace fake

namespace platform {

using fake::state;

bool CreateGameWindow(const WindowSpec& spec) {
  if (state.failWindow)
    return false;
  state.windowExists = true;
  state.windowShown = false;
  state.window = spec;
  state.windowTitle = spec.title ? spec.title : "";
  state.windowClass = spec.className ? spec.className : "";
  return true;
}

void ShowGameWindow() {
  state.windowShown = state.windowExists;
}

void DestroyGameWindow() {
  state.windowExists = false;
  state.windowShown = false;
}

Event PumpOneEvent() {
  if (state.events.empty())
    return Event::None;
  Event event = state.events.front();
  state.events.pop_front();
  // The letters in loopSteps keep the order of the loop's work: E for an event, W for a wait, B
  // for a frame begun. An empty queue leaves no mark.
  if (event != Event::None)
    state.loopSteps += 'E';
  return event;
}

void DesktopSize(int* width, int* height) {
  *width = state.desktopWidth;
  *height = state.desktopHeight;
}

void AwaitFrame() {
  state.framesAwaited++;
  state.loopSteps += 'W';
}

bool BeginFrameInput() {
  state.framesBegun++;
  state.loopSteps += 'B';
  // Runs of 0 frames are passed over here: with runs of 2, 0 and 3 frames, the third frame already
  // belongs to the last run. The loop ends because it either finds frames or empties the list.
  while (state.watchedFramesLeft == 0 && !state.watchedRuns.empty()) {
    if (++state.watchedRun < state.watchedRuns.size()) {
      state.watchedFramesLeft = state.watchedRuns[state.watchedRun].frames;
    } else {
      // The watched demo is over: the scripted keys again, none held.
      state.watchedRuns.clear();
      std::memset(state.keys, 0, sizeof state.keys);
    }
  }
  if (state.watchedRun < state.watchedRuns.size()) {
    // A watched demo's frame: the scripted keys stand aside.
    const demo::Run& run = state.watchedRuns[state.watchedRun];
    state.watchedFramesLeft--;
    // The watched demo's own ticks, whatever the test has set meanwhile.
    state.watchedTick += run.stepMs;
    state.ticks = state.watchedTick;
    state.focused = !run.away;
    for (size_t code = 0; code < 256; ++code)
      state.keys[code] = (run.keys | run.second).test(code) ? 0x80 : 0;
    std::memset(state.taps, 0, sizeof state.taps);
    std::memset(state.tapsInFrame, 0, sizeof state.tapsInFrame);
    return state.framesLeft < 0 || state.framesLeft-- > 0;
  }
  // A tap counts in this frame only; a window without the focus sees none.
  std::memcpy(state.tapsInFrame, state.taps, sizeof state.taps);
  // Pending taps are cleared whether or not the window has the focus, so one made without it is
  // lost, not shown later.
  std::memset(state.taps, 0, sizeof state.taps);
  if (!state.focused)
    std::memset(state.tapsInFrame, 0, sizeof state.tapsInFrame);
  // A negative framesLeft sets no limit. With 2, two calls return true and the third returns
  // false.
  return state.framesLeft < 0 || state.framesLeft-- > 0;
}

void FrameKeys(uint8_t keys[256], bool* focused) {
  *focused = state.focused;
  for (int code = 0; code < 256; ++code)
    keys[code] = state.focused && (state.keys[code] || state.tapsInFrame[code]) ? 0x80 : 0;
}

void WatcherKeys(uint8_t keys[256]) {
  const bool watching = state.watchedRun < state.watchedRuns.size();
  for (int code = 0; code < 256; ++code) keys[code] = watching ? state.watcherKeys[code] : 0;
}

void EndPlayback() {
  // Without this return, a call with no demo being watched would let go of the keys the test
  // holds.
  if (state.watchedRuns.empty())
    return;
  // As after the watched demo's last frame: the scripted keys again, none held.
  state.watchedRuns.clear();
  std::memset(state.keys, 0, sizeof state.keys);
}

// The clock starts at the demo's tick, and each frame adds its step before the game reads it: tick
// 1000 with steps of 16 shows 1016 in the first frame. A demo without runs sets the clock and is
// not watched.
void WatchRun(const demo::Demo& demo) {
  state.watchedRuns = demo.runs;
  state.watchedRun = 0;
  state.watchedFramesLeft = demo.runs.empty() ? 0 : demo.runs[0].frames;
  state.watchedTick = demo.tick;
  state.ticks = demo.tick;
}

Request StartRequest(const char* method, const std::string& address, const std::string& body) {
  const std::string verb = method != nullptr ? method : "";
  if ((verb != "GET" && verb != "POST") || !AllowedWebAddress(address) ||
      body.size() > RequestBodyLimit)
    return 0;
  state.requests.push_back({verb, address, body});
  // The handle is the request's place in the list plus one, so 0 is free to mean refused. Entries
  // stay in the list after they close, which keeps later handles right.
  return static_cast<Request>(state.requests.size());
}

Answer PollRequest(Request request) {
  if (request <= 0 || static_cast<size_t>(request) > state.requests.size() ||
      !state.requests[static_cast<size_t>(request) - 1].open)
    return {RequestState::Failed, 0, {}};
  fake::FakeState::SentRequest& sent = state.requests[static_cast<size_t>(request) - 1];
  // With pollsBeforeAnswer at 2, the first two polls return a default Answer and the third settles
  // the request. From then on it is closed, and further polls report Failed.
  if (sent.polls++ < state.pollsBeforeAnswer)
    return {};
  sent.open = false;
  // Answers are filed under the method, a space and the address. A request with no answer filed
  // fails just as it does with the server down.
  auto found = state.serverAnswers.find(sent.method + " " + sent.address);
  if (!state.serverUp || found == state.serverAnswers.end())
    return {RequestState::Failed, 0, {}};
  return found->second;
}

void CancelRequest(Request request) {
  if (request > 0 && static_cast<size_t>(request) <= state.requests.size())
    state.requests[static_cast<size_t>(request) - 1].open = false;
}

ShareResult ShareText(const std::string& text) {
  state.shared.push_back(text);
  return state.shareResult;
}

void RunSwitches(bool*, bool*) {}
void SetSecondPlayerKeys(const uint8_t*) {}
bool LatestMatches() {
  return true;
}
bool RunOptions(std::string* options) {
  if (!state.playedOptions)
    return false;
  *options = *state.playedOptions;
  return true;
}

uint32_t Ticks() {
  return state.ticks;
}
int64_t StartupSeconds() {
  return state.startupSeconds;
}
uint32_t StartupTicks() {
  return state.startupTicks;
}

bool CreateRenderer(int width, int height) {
  if (state.failRenderer)
    return false;
  state.rendererExists = true;
  state.rendererWidth = width;
  state.rendererHeight = height;
  state.renderersCreated++;
  return true;
}

void ResizeBackBuffer(int width, int height) {
  if (!state.rendererExists)
    return;
  state.rendererWidth = width;
  state.rendererHeight = height;
}

bool ScreenUpright() {
  return state.upright;
}

void SetSaveAvailable(bool available) {
  state.saveAvailable = available;
}

// Textures and fonts go with the renderer, so handles from before it no longer resolve and must be
// loaded anew; ResizeBackBuffer leaves them alive.
void DestroyRenderer() {
  state.rendererExists = false;
  state.liveTextures.clear();
  state.liveFonts.clear();
}

bool RendererExists() {
  return state.rendererExists;
}

void Clear(uint32_t argb) {
  state.clears++;
  state.lastClear = argb;
}

bool Present() {
  state.presents++;
  // The loss happens once: the flag clears itself, and the next Present succeeds.
  if (state.loseOnNextPresent) {
    state.loseOnNextPresent = false;
    return false;
  }
  return true;
}

bool SurfaceCanBeRebuilt() {
  return state.canRebuild;
}

void SetPresentPacing(bool on) {
  state.presentPacing = on;
}

// The double keeps no pixels: there is nothing to read back or save.
bool ReadBackBuffer(int, int, int, int, uint32_t*) {
  return false;
}
bool SaveScreenshot(const char*) {
  return false;
}

Texture LoadTexture(const char* path) {
  if (!state.rendererExists || state.missingFiles.count(path))
    return 0;
  Texture handle = fake::nextHandle++;
  state.liveTextures[handle] = path;
  state.texturesLoaded.push_back(path);
  return handle;
}

void ReleaseTexture(Texture texture) {
  state.liveTextures.erase(texture);
}

void TextureSize(Texture texture, int* width, int* height) {
  *width = *height = 0;
  auto live = state.liveTextures.find(texture);
  if (live == state.liveTextures.end())
    return;
  // A live texture without a size of its own counts as 256 x 256; an unknown handle gives 0 x 0.
  auto size = state.textureSizes.find(live->second);
  *width = size == state.textureSizes.end() ? 256 : size->second.first;
  *height = size == state.textureSizes.end() ? 256 : size->second.second;
}

void DrawSprite(Texture texture, int left, int top, int right, int bottom, Vec2 scale, Vec2 centre,
                float rotation, Vec2 translation, uint32_t argb) {
  auto live = state.liveTextures.find(texture);
  std::string path = live == state.liveTextures.end() ? std::string() : live->second;
  // The call is recorded even when the handle is dead, with an empty path, so a test can find such
  // draws.
  state.sprites.push_back(
      {texture, path, left, top, right, bottom, scale, centre, rotation, translation, argb});
}

Font CreateFont(int height, int width) {
  // Recorded before the renderer is checked, so a request that gets no font is listed too.
  state.fontsCreated.emplace_back(height, width);
  if (!state.rendererExists)
    return 0;
  Font handle = fake::nextHandle++;
  state.liveFonts[handle] = {height, width};
  return handle;
}

void ReleaseFont(Font font) {
  state.liveFonts.erase(font);
}

TextExtent DrawText(Font font, const char* text, int left, int top, int right, int bottom,
                    uint32_t argb) {
  auto live = state.liveFonts.find(font);
  int height = live == state.liveFonts.end() ? 0 : live->second.first;
  int width = live == state.liveFonts.end() ? 0 : live->second.second;
  state.texts.push_back({font, height, width, text ? text : "", left, top, right, bottom, argb});
  if (live == state.liveFonts.end() || text == nullptr || text[0] == '\0')
    return {};
  // Every character the font's average width, no line broken but at line feeds.
  int lines = 1;
  int longest = 0;
  int length = 0;
  // UTF-8 continuation bytes (binary 10xxxxxx) are not counted, so a two-byte letter is one
  // character wide.
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '\n') {
      ++lines;
      length = 0;
    } else if ((static_cast<unsigned char>(*at) & 0xC0) != 0x80) {
      longest = std::max(longest, ++length);
    }
  }
  // For "ab\ncde" at left 10, top 20 in a font 8 wide and 16 high: longest is 3 and lines is 2, so
  // the extent ends at 34, 52. The right and bottom passed in do not limit it.
  return {left, top, left + longest * width, top + lines * height};
}

bool OpenKeyboard() {
  if (state.failKeyboard)
    return false;
  state.keyboardOpen = true;
  state.acquired = false;
  return true;
}

void CloseKeyboard() {
  state.keyboardOpen = false;
  state.acquired = false;
}

uint32_t ReadKeyboard(uint8_t keyState[256]) {
  // Losing the focus drops the keyboard for good: after it returns, reads keep failing until
  // AcquireKeyboard is called. A failed read leaves keyState untouched.
  if (!state.focused)
    state.acquired = false;
  if (!state.keyboardOpen || !state.acquired)
    return KeyboardNotAcquired;
  for (int code = 0; code < 256; ++code)
    keyState[code] = state.keys[code] | state.tapsInFrame[code];
  return KeyboardOk;
}

uint32_t AcquireKeyboard() {
  if (!state.focused)
    return KeyboardOtherAppHasPriority;
  state.acquired = state.keyboardOpen;
  return KeyboardOk;
}

bool OpenAudio() {
  if (state.failAudio)
    return false;
  state.audioOpen = true;
  return true;
}

void CloseAudio() {
  state.audioOpen = false;
  state.music.clear();
  state.effects.clear();
  state.voiceBusyUntil.clear();
}

Effect LoadEffect(const char* path, int voices) {
  if (!state.audioOpen || state.missingFiles.count(path) || voices <= 0)
    return 0;
  Effect handle = fake::nextHandle++;
  state.effects[handle] = path;
  state.voiceBusyUntil[handle].assign(voices, 0);
  return handle;
}

void ReleaseEffect(Effect effect) {
  state.effects.erase(effect);
}

void SetEffectsVolume(int tenths) {
  state.effectsVolume = tenths;
}

// A module plays when the mixer is open and its file is there; a missing file
// stands for a damaged one, which the real mixer refuses the same way.
bool PlayMusic(const char* path) {
  const bool plays = state.audioOpen && path != nullptr && !state.missingFiles.count(path);
  // A refused module also ends the one before it, since the name is emptied.
  state.music = plays ? path : "";
  if (plays)
    state.musicStarted.push_back(path);
  return plays;
}

void StopMusic() {
  state.music.clear();
}

void SetMusicVolume(int percent) {
  state.musicPercent = percent;
}

void StartEffect(Effect effect) {
  auto known = state.effects.find(effect);
  if (known == state.effects.end())
    return;
  std::vector<uint32_t>& voices = state.voiceBusyUntil[effect];
  // A voice is idle once its sound has run its length on the fake clock.
  auto idle = std::find_if(voices.begin(), voices.end(), [](uint32_t busyUntil) {
    // The signed difference holds when the tick counter wraps: at tick 5, a voice busy until
    // 0xFFFFFFF0 gives 21 and is idle.
    return static_cast<int32_t>(state.ticks - busyUntil) >= 0;
  });
  // With two voices and no time passing, a third request finds none idle; it is still recorded, as
  // not started, and EffectsStarted leaves it out.
  bool started = idle != voices.end();
  if (started)
    *idle = state.ticks + state.effectLengthMs;
  state.effectRequests.push_back({effect, known->second, started});
}

void RunFrames(bool (*frame)(), void (*ended)()) {
  // The frame function runs at least once, and `ended` runs once, after the first false.
  while (frame()) {
  }
  ended();
}

void FileWritten(const char* path) {
  state.filesWritten.push_back(path);
}

std::string GameDataFile(const char* path) {
  return path;  // the test's folder is the game's
}

std::vector<std::string> SystemLocales() {
  return state.systemLocales;
}

}  // namespace platform
