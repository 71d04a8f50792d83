// SPDX-License-Identifier: MIT
// The window, its events, the clocks and the desktop size over SDL2.
#include "platform/sdl/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "demo/demo_file.h"
#include "platform/platform.h"
#include "platform/sdl/files.h"
#include "platform/sdl/home.h"
#include "platform/sdl/keys.h"

namespace platform::sdl {

Machine& Get() {
  static Machine machine;
  return machine;
}

bool HeadlessVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) {
    driver = SDL_getenv("SDL_VIDEODRIVER");
  }
  return driver != nullptr &&
         (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0);
}

}  // namespace platform::sdl

namespace platform {

using sdl::Get;

namespace {

// The wall-clock second and the tick read together, once, so that the game
// derives every later second from one clock and a recorded run replays exactly.
// A played-back run starts at the clock it recorded.
struct StartupClock {
  int64_t seconds;
  uint32_t ticks;
};
const StartupClock& Startup() {
  static const StartupClock clock = [] {
    if (const demo::Demo* played = sdl::PlayedDemo())
      return StartupClock{played->seconds, played->tick};
    return StartupClock{static_cast<int64_t>(std::time(nullptr)), SDL_GetTicks()};
  }();
  return clock;
}

std::string iconPath;  // the window's icon, set when the window is first shown

// An environment variable's value, or null when it is unset or empty.
const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Outside a headless run, with no driver asked for and neither an X nor a
// Wayland display named, there is no display to reach: SDL would end on a
// driver that draws off screen (after Wayland's own complaint). Known before
// video starts, so the game ends at once.
bool NoDisplayNamed() {
  return !sdl::HeadlessRun() && Setting("SDL_VIDEODRIVER") == nullptr && !sdl::DisplayNamed();
}

// Why no display could be reached, as the end of the one line the player reads.
std::string WhyNoDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = Setting("SDL_VIDEODRIVER");
  if (asked != nullptr && driver != nullptr && SDL_strcasecmp(asked, driver) == 0)
    return std::string("SDL_VIDEODRIVER=") + asked + " shows no window";
  const char* x11 = Setting("DISPLAY");
  const char* wayland = Setting("WAYLAND_DISPLAY");
  if (x11 == nullptr && wayland == nullptr)
    return "DISPLAY and WAYLAND_DISPLAY are not set";
  std::string why = "cannot open ";
  if (x11 != nullptr)
    why += std::string("DISPLAY=") + x11;
  if (wayland != nullptr)
    why += std::string(x11 != nullptr ? " or " : "") + "WAYLAND_DISPLAY=" + wayland;
  return why;
}

// Starts SDL's video. The game reads the keyboard as keys held, never as typed
// text, so the X input method's table of compose sequences is no use to it;
// reading that table (thousands of lines, at every start) took most of video's
// start-up, so while video starts the table is an empty file.
bool StartVideo() {
  const char* composeFile = std::getenv("XCOMPOSEFILE");
  const std::string playersComposeFile = composeFile != nullptr ? composeFile : "";
  sdl::SetEnvironment("XCOMPOSEFILE", "/dev/null");
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  sdl::SetEnvironment("XCOMPOSEFILE",
                      composeFile != nullptr ? playersComposeFile.c_str() : nullptr);
  return started;
}

}  // namespace

bool CreateGameWindow(const WindowSpec& spec) {
  sdl::Machine& machine = Get();
  if (machine.window != nullptr)
    return false;
  Startup();

  // SDL's video drivers read the class name when video starts.
  if (spec.className != nullptr && spec.className[0] != '\0')
    sdl::NameWindowClass(spec.className);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (NoDisplayNamed()) {
    std::fprintf(stderr, "tarvanel: no display to open a window on (%s)\n", WhyNoDisplay().c_str());
    return false;
  }
  if (!StartVideo()) {
    std::fprintf(stderr, "tarvanel: no display to open a window on (%s)\n", SDL_GetError());
    return false;
  }
  // With no display to reach, SDL falls back to a driver that draws off screen,
  // and the game would run unseen for ever. Only a headless run wants that.
  if (sdl::HeadlessVideoDriver() && !sdl::HeadlessRun()) {
    std::fprintf(stderr, "tarvanel: no display to open a window on (%s)\n", WhyNoDisplay().c_str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }

  int width = spec.width;
  int height = spec.height;
  // The player may resize or maximise the window; the frame keeps its size and
  // is scaled to it.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  // Without a display the back buffer is an off-screen window of the run's size.
  if (spec.fullScreen && !sdl::HeadlessVideoDriver()) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    DesktopSize(&width, &height);
  }
  machine.window = SDL_CreateWindow(spec.title != nullptr ? spec.title : "", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (machine.window == nullptr) {
    std::fprintf(stderr, "tarvanel: the window cannot be made: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  if (spec.fullScreen)
    SDL_ShowCursor(SDL_DISABLE);

  iconPath = spec.iconPath != nullptr ? spec.iconPath : "";
  machine.focusLostEvent = false;
  machine.surfaceLost = false;
  return true;
}

void ShowGameWindow() {
  SDL_Window* window = Get().window;
  if (window == nullptr)
    return;
  SDL_ShowWindow(window);
  // The icon is a nicety, set once the window is up so that it does not hold
  // up the first sight of it; a missing picture leaves the desktop's default.
  if (!iconPath.empty()) {
    if (SDL_Surface* icon = sdl::LoadPictureFile(iconPath.c_str())) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
    iconPath.clear();
  }
  // Pads are looked for once the window is up, so the search does not hold up
  // the first sight of it.
  sdl::StartGamepads();
}

void DestroyGameWindow() {
  sdl::Machine& machine = Get();
  if (machine.window == nullptr)
    return;
  sdl::StopGamepads();
  DestroyRenderer();
  SDL_DestroyWindow(machine.window);
  machine.window = nullptr;
  SDL_ShowCursor(SDL_ENABLE);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Event PumpOneEvent() {
  SDL_Event event;
  if (SDL_PollEvent(&event) == 0)
    return Event::None;
  sdl::Machine& machine = Get();
  if (sdl::HandleWindowKey(event) || sdl::HandleGamepadEvent(event))
    return Event::Other;
  switch (event.type) {
    case SDL_QUIT:
      return Event::Quit;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        sdl::FitFrameToWindow();
      if (sdl::PlayingBack()) {
        // A played-back run has the focus its demo says, whatever the window
        // has; the one watching it has the window's.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          machine.focusLostEvent = true;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          machine.focusLostEvent = false;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        machine.focusLostEvent = true;
        sdl::KeyboardFocusLost();
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        machine.focusLostEvent = false;
      }
      break;
    case SDL_KEYDOWN:
      if (!sdl::PlayingBack() || sdl::Watched())
        sdl::NoteKeyDown(event.key.keysym.scancode);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The textures (or the whole device) are gone; the next present says so
      // and the game builds everything again.
      machine.surfaceLost = true;
      break;
    default:
      break;
  }
  return Event::Other;
}

void DesktopSize(int* width, int* height) {
  if (const demo::Demo* played = sdl::PlayedDemo()) {
    *width = played->width;
    *height = played->height;
    return;
  }
  *width = 800;
  *height = 600;
  // Asked before the window exists: video starts for the question only and
  // stops again, so that the window's class name can still be set.
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!started && (NoDisplayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0))
    return;
  SDL_DisplayMode mode;
  const int display = Get().window != nullptr ? SDL_GetWindowDisplayIndex(Get().window) : 0;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.w > 0 &&
      mode.h > 0) {
    *width = mode.w;
    *height = mode.h;
  }
  if (!started)
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t Ticks() {
  // Within a frame the tick stands still at the value the frame began with.
  const sdl::FrameInput& frame = sdl::CurrentFrameInput();
  return frame.sampled ? frame.tick : SDL_GetTicks();
}

int64_t StartupSeconds() {
  return Startup().seconds;
}

uint32_t StartupTicks() {
  return Startup().ticks;
}

}  // namespace platform
