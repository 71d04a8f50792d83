// SPDX-License-Identifier: MIT
// The platform's home in the browser, for the SDL layer built with Emscripten:
// the frames run once per display frame of the browser, the bold face comes with
// the page's packed data, the browser draws with WebGL, and a file the game has
// written is handed to the page, which keeps it in the browser's storage. The
// player's languages and the ranking server's address are the page's.
// The page (page/tarvanel-page.js) provides the Module.tarvanel* functions.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/home.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/window.h"

// The page's functions (page/tarvanel-page.js), each called only if the page has it.
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(void, TellPageFirstFrame, (), {
  if (Module.tarvanelFirstFrame)
    Module.tarvanelFirstFrame();
});
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(void, TellPageEnded, (), {
  if (Module.tarvanelEnded)
    Module.tarvanelEnded();
});
// The languages the page hands the game (Module.tarvanelLanguages), else the
// browser's own, joined by colons into buffer, as much as fits (the preferred
// come first).
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(void, AskPageLanguages, (char* buffer, int size), {
  const list = Module.tarvanelLanguages || navigator.languages || [];
  stringToUTF8(list.join(':'), buffer, size);
});
// The ranking server's address the page was opened with (its ?server=,
// Module.tarvanelServer) into buffer; empty when there is none or it does not
// fit, since a cut address would name another server.
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(void, AskPageServer, (char* buffer, int size), {
  const address = Module.tarvanelServer || '';
  stringToUTF8(lengthBytesUTF8(address) < size ? address : '', buffer, size);
});
// Whether the page is held upright, so the game and the match take their
// portrait layout (the page's decision: a touch screen taller than wide).
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(int, AskPageUpright, (),
      { return Module.tarvanelUpright ? (Module.tarvanelUpright() ? 1 : 0) : 0; });
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(void, TellPagePictureShape, (int width, int height), {
  if (Module.tarvanelPictureShape)
    Module.tarvanelPictureShape(width, height);
});
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(void, TellPageSaveAvailable, (int available), {
  if (Module.tarvanelSaveAvailable)
    Module.tarvanelSaveAvailable(available != 0);
});
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(void, TellPageFileWritten, (const char* path), {
  if (Module.tarvanelFileWritten)
    Module.tarvanelFileWritten(UTF8ToString(path));
});

// A phone's share sheet where the browser has one, else the clipboard; the
// page may offer its own way (Module.tarvanelShare, which tells what it did as
// ShareResult does: 0 copied, 1 shared, 2 not handed over). The share sheet
// and the clipboard answer later: what the game is told is that the text went
// to one of them, and a refusal after that is only logged.
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(int, ShareWithPage, (const char* text), {
  var words = UTF8ToString(text);
  var refused = function(error) {
    console.log('tarvanel: the text was not shared: ' + error);
  };
  if (Module.tarvanelShare)
    return Module.tarvanelShare(words);
  if (navigator.share && navigator.maxTouchPoints > 0) {
    navigator.share({text : words}).catch(refused);
    return 1;
  }
  if (navigator.clipboard) {
    navigator.clipboard.writeText(words).catch(refused);
    return 0;
  }
  return 2;
});

// The game's state now, for a script on the page (window.tarvanelState): empty
// before the game has offered it. The text lasts until the next call.
namespace {
std::string (*offeredState)() = nullptr;
}  // namespace
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvanel_state() {
  static std::string text;
  text = offeredState != nullptr ? offeredState() : std::string();
  return text.c_str();
}

// The page's touch controls hold the game's actions through this, not through
// keys, so they do what they show whatever keys the player chose.
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvanel_touch(int action, int down) {
  platform::sdl::HoldTouchControl(action, down != 0);
}

namespace platform {

namespace sdl {

const std::string& BoldArialFile() {
  // Packed beside the pictures, with its licence, in the game's folder.
  static const std::string file = "fonts/LiberationSans-Bold.ttf";
  return file;
}

bool GpuDevicePresent() {
  return true;  // the browser draws the canvas with WebGL
}

void HoldBackAlsaMessages(bool /*holdBack*/) {
  // The browser's sound has no ALSA to hold back.
}

const char* HeadlessAudioDriver() {
  return nullptr;  // the browser's own: it plays nothing until a key is pressed
}

std::string GameFile(const char* path) {
  return path;  // packed into the game's folder
}

bool DisplayNamed() {
  return true;  // the browser's page is the display
}

void NameWindowClass(const char* /*className*/) {
  // The page's canvas has no window class.
}

void FollowBackBuffer(int width, int height) {
  // The canvas's own pixels, and the page lays the picture out at this shape.
  SDL_SetWindowSize(Get().window, width, height);
  TellPagePictureShape(width, height);
}

}  // namespace sdl

namespace {

// Emscripten's C library starts with a umask of 0777, under which every file the
// game writes would have no permissions at all and could not even be read back
// by the game; the player's files are made as on a desktop instead.
[[maybe_unused]] const mode_t StartMask = umask(022);

bool (*loopFrame)() = nullptr;
void (*loopEnded)() = nullptr;
bool frameShown = false;

// The display's refresh, measured over the first browser frames: on a display
// faster than 80 Hz the game runs on every second (or third) one, as on the
// desktop, since its motion is tuned for 45 to 80 frames a second.
constexpr int MeasuredFrames = 31;
double frameStarts[MeasuredFrames] = {};
int framesMeasured = 0;

void MeasureRefresh(double now) {
  if (framesMeasured >= MeasuredFrames)
    return;
  frameStarts[framesMeasured++] = now;
  if (framesMeasured < MeasuredFrames)
    return;
  double intervals[MeasuredFrames - 1];
  for (int i = 0; i + 1 < MeasuredFrames; ++i) intervals[i] = frameStarts[i + 1] - frameStarts[i];
  std::nth_element(intervals, intervals + MeasuredFrames / 2, intervals + MeasuredFrames - 1);
  const double refreshMs = intervals[MeasuredFrames / 2];
  if (refreshMs <= 0.0)
    return;
  const int hertz = static_cast<int>(1000.0 / refreshMs + 0.5);
  const int refreshesPerFrame = (hertz + 79) / 80;  // 120 and 144 Hz: 2, 240 Hz: 3
  if (refreshesPerFrame > 1)
    emscripten_set_main_loop_timing(EM_TIMING_RAF, refreshesPerFrame);
}

// One browser frame. A demo played headless runs as many game frames as fit in
// most of a display frame, as fast as the page can; otherwise one game frame.
void BrowserFrame() {
  const double start = emscripten_get_now();
  const bool headless = sdl::HeadlessVideoDriver();
  if (!headless)
    MeasureRefresh(start);
  bool going = true;
  do {
    going = loopFrame();
  } while (going && headless && emscripten_get_now() - start < 12.0);

  if (!frameShown) {
    frameShown = true;
    TellPageFirstFrame();
  }
  if (!going) {
    emscripten_cancel_main_loop();
    if (loopEnded != nullptr)
      loopEnded();
    TellPageEnded();
  }
}

}  // namespace

void RunFrames(bool (*frame)(), void (*ended)()) {
  loopFrame = frame;
  loopEnded = ended;
  // The browser paces the frames; the layer never waits by itself, since a wait
  // would hold the page's only thread.
  SetPresentPacing(false);
  // Returns to the browser at once; the frames run from its display frames.
  emscripten_set_main_loop(BrowserFrame, 0, true);
}

bool ScreenUpright() {
  return AskPageUpright() != 0;
}

void SetSaveAvailable(bool available) {
  // Told the page only when it changes, not once a frame.
  static int told = -1;
  if (told == (available ? 1 : 0))
    return;
  told = available ? 1 : 0;
  TellPageSaveAvailable(told);
}

void OfferState(std::string (*stateJson)()) {
  offeredState = stateJson;
}

ShareResult ShareText(const std::string& text) {
  switch (ShareWithPage(text.c_str())) {
    case 0:
      return ShareResult::Copied;
    case 1:
      return ShareResult::Shared;
    default:
      return ShareResult::Failed;
  }
}

void FileWritten(const char* path) {
  TellPageFileWritten(path);
}

// The browser has no environment: the page's address of the ranking server
// stands for TARVANEL_SERVER, and nothing else has a value.
std::string EnvironmentValue(const char* name) {
  if (std::string_view(name) != "TARVANEL_SERVER")
    return {};
  char address[1024] = {};
  AskPageServer(address, sizeof address);
  return address;
}

std::vector<std::string> SystemLocales() {
  char text[512] = {};
  AskPageLanguages(text, sizeof text);
  std::vector<std::string> locales;
  const std::string list = text;
  for (size_t start = 0; start < list.size();) {
    const size_t colon = std::min(list.find(':', start), list.size());
    if (colon > start)
      locales.push_back(list.substr(start, colon - start));
    start = colon + 1;
  }
  return locales;
}

}  // namespace platform
