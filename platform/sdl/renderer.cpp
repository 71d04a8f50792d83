// SPDX-License-Identifier: MIT
// The drawing surface: choosing the renderer, clearing, presenting in step with
// the display, and the lost-surface signal.
//
// Which renderer draws the frames:
// - With a real GPU, SDL's accelerated renderer with vsync.
// - Without one (no GPU device node, Mesa's llvmpipe or softpipe behind OpenGL,
//   or the dummy/offscreen video driver), SDL's software renderer, with
//   SDL_HINT_FRAMEBUFFER_ACCELERATION "0" so that the frame goes to the window
//   through X shared memory instead of through a software-emulated OpenGL
//   texture: about a tenth of the memory and of the processor time.
// - The environment variable TARVANEL_RENDERER=software or
//   TARVANEL_RENDERER=accelerated overrides the choice.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/files.h"
#include "platform/sdl/home.h"
#include "platform/sdl/window.h"

namespace platform {

using sdl::Get;

namespace {

using Clock = std::chrono::steady_clock;

// The pace of frames: the display's refresh, or on a display faster than
// 80 Hz the whole fraction of it that is 80 Hz or less, since the game's motion
// is tuned for 45 to 80 frames a second.
//
// A frame waits for its moment first (AwaitFrame), then reads the keys, runs the
// rules, draws and presents at once, so nothing waits between the key read and
// the picture:
// - Without vsync (the software renderer, virtual displays) the moment is a
//   schedule of the clock: one frame interval after the last.
// - With vsync the present waits for the blank by itself; the frame starts as
//   late as it can and still make the blank it is meant for: one frame
//   interval after the last present returned, less the longest recent time a
//   frame took to draw and a quarter of a refresh to spare.
struct Pacing {
  bool on = true;              // SetPresentPacing
  Clock::duration refresh{};   // one refresh of the display
  Clock::duration interval{};  // one frame: refresh x refreshesPerFrame
  int refreshesPerFrame = 1;
  Clock::time_point nextFrame{};    // when the next frame is due (clock-paced)
  Clock::time_point frameStart{};   // when the frame being drawn began
  Clock::time_point lastPresent{};  // when the last present returned
  Clock::duration drawTime{};       // longest recent time from a frame's start to its present
  int quickPresents = 0;            // presents in a row that came back too soon for vsync
};
Pacing pacing;

bool WantSoftwareRenderer() {
  if (const char* choice = SDL_getenv("TARVANEL_RENDERER")) {
    if (SDL_strcasecmp(choice, "software") == 0)
      return true;
    if (SDL_strcasecmp(choice, "accelerated") == 0)
      return false;
  }
  return sdl::HeadlessVideoDriver() || !sdl::GpuDevicePresent();
}

// True when the accelerated renderer turns out to be OpenGL drawn by the
// processor (Mesa's llvmpipe or softpipe, as under a virtual X display).
bool RendererIsEmulatedOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr)
    return false;
  if (std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  if (SDL_GL_GetCurrentContext() == nullptr)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr)
    return false;
  constexpr unsigned int GlRenderer = 0x1F01;
  const unsigned char* name = getString(GlRenderer);
  if (name == nullptr)
    return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("Software Rasterizer") != std::string::npos;
}

SDL_Renderer* MakeSoftwareRenderer(SDL_Window* window) {
  // Read by SDL when the window's frame surface is first made.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void SetUpPacing(SDL_Window* window) {
  SDL_DisplayMode mode;
  int hertz = 60;  // when the display does not say
  const int display = SDL_GetWindowDisplayIndex(window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
    hertz = mode.refresh_rate;
  }
  pacing.refreshesPerFrame = (hertz + 79) / 80;  // 120 and 144 Hz: 2, 240 Hz: 3
  pacing.refresh =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
  pacing.interval = pacing.refresh * pacing.refreshesPerFrame;
  pacing.nextFrame = Clock::time_point{};
  pacing.lastPresent = Clock::time_point{};
  pacing.drawTime = Clock::duration{};
  pacing.quickPresents = 0;
}

// Without vsync: sleep until the frame's moment on the clock's schedule, so an
// idle game never spins a core. A frame that comes late (a slow frame before it,
// a busy machine) starts a new schedule, one interval after the last present,
// instead of hurrying out right behind it.
void WaitForScheduledMoment() {
  const Clock::time_point now = Clock::now();
  if (pacing.nextFrame == Clock::time_point{}) {
    pacing.nextFrame = now;
  } else if (now - pacing.nextFrame > pacing.interval / 4) {
    pacing.nextFrame = std::max(now, pacing.lastPresent + pacing.interval);
  }
  if (pacing.nextFrame > now)
    std::this_thread::sleep_until(pacing.nextFrame);
  pacing.nextFrame += pacing.interval;
}

// With vsync: sleep until the latest moment from which the frame still makes
// the blank it is meant for (on a fast display, the one that ends the frame's
// whole fraction of refreshes).
void WaitForLateMomentBeforeBlank() {
  const Clock::time_point due =
      pacing.lastPresent + pacing.interval - pacing.drawTime - pacing.refresh / 4;
  if (due > Clock::now())
    std::this_thread::sleep_until(due);
}

// Notes how long the frame took from its start to its present. The longest
// recent time counts, and it fades by a thirty-second each frame, so one slow
// frame does not keep the keys early for long.
void NoteDrawTime() {
  if (pacing.frameStart == Clock::time_point{})
    return;
  const Clock::duration took = Clock::now() - pacing.frameStart;
  pacing.drawTime = std::max(took, pacing.drawTime - pacing.drawTime / 32);
  pacing.drawTime = std::min(pacing.drawTime, pacing.interval - pacing.refresh / 2);
}

// Some drivers accept vsync and never wait. Presents that keep coming back in
// under half a refresh show it; from then on the clock paces the frames.
void CheckVsyncKeepsPace() {
  const Clock::time_point now = Clock::now();
  if (pacing.lastPresent != Clock::time_point{} && now - pacing.lastPresent < pacing.refresh / 2) {
    if (++pacing.quickPresents >= 30) {
      Get().vsyncTrusted = false;
      SDL_Log("Tarvanel: the display does not wait for vsync; frames are paced by the clock");
    }
  } else {
    pacing.quickPresents = 0;
  }
  pacing.lastPresent = now;
}

}  // namespace

bool CreateRenderer(int width, int height) {
  sdl::Machine& machine = Get();
  if (machine.window == nullptr || width <= 0 || height <= 0)
    return false;
  DestroyRenderer();

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Renderer* renderer = nullptr;
  bool software = WantSoftwareRenderer();
  if (!software) {
    // The dummy driver refuses vsync; any driver may: then try without.
    renderer = SDL_CreateRenderer(machine.window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
      renderer = SDL_CreateRenderer(machine.window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (renderer != nullptr && RendererIsEmulatedOpenGl(renderer) &&
        SDL_getenv("TARVANEL_RENDERER") == nullptr) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
    software = renderer == nullptr;
  }
  if (renderer == nullptr)
    renderer = MakeSoftwareRenderer(machine.window);
  if (renderer == nullptr) {
    std::fprintf(stderr, "tarvanel: no renderer can draw in the window: %s\n", SDL_GetError());
    return false;
  }

  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  machine.renderer = renderer;
  machine.softwareRenderer = software || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The dummy driver reports vsync while nothing waits: do not believe it.
  machine.vsyncTrusted = !machine.softwareRenderer && !sdl::HeadlessVideoDriver() &&
                         (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  machine.surfaceLost = false;
  machine.backWidth = width;
  machine.backHeight = height;

  // The game draws in back-buffer pixels; should the window have another size
  // (the window manager's choice, or the player's), the frame is scaled to it.
  sdl::FitFrameToWindow();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SetUpPacing(machine.window);
  return true;
}

void ResizeBackBuffer(int width, int height) {
  sdl::Machine& machine = Get();
  if (machine.renderer == nullptr || width <= 0 || height <= 0 ||
      (width == machine.backWidth && height == machine.backHeight))
    return;
  // The frame's texture had the old size; the next one is made at the new.
  sdl::ReleaseFrameTarget();
  machine.backWidth = width;
  machine.backHeight = height;
  sdl::FollowBackBuffer(width, height);
  sdl::FitFrameToWindow();
}

void DestroyRenderer() {
  sdl::Machine& machine = Get();
  if (machine.renderer == nullptr)
    return;
  // Everything made from the renderer goes with it; its handles stay invalid.
  sdl::ReleaseFrameTarget();
  sdl::ReleaseAllFonts();
  sdl::ReleaseAllTextures();
  SDL_DestroyRenderer(machine.renderer);
  machine.renderer = nullptr;
  machine.surfaceLost = false;
}

bool RendererExists() {
  return Get().renderer != nullptr;
}

void Clear(uint32_t argb) {
  SDL_Renderer* renderer = Get().renderer;
  if (renderer == nullptr)
    return;
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                         static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
  SDL_RenderClear(renderer);
}

void AwaitFrame() {
  // Before the first renderer there is no display to keep pace with.
  if (!pacing.on || pacing.interval == Clock::duration{})
    return;
  // With vsync the moment follows the last present; while nothing presents (a
  // lost surface waiting for its window to show again) the clock paces the
  // frames instead, so a minimised game does not spin.
  const bool presentingRecently = pacing.lastPresent != Clock::time_point{} &&
                                  Clock::now() - pacing.lastPresent < 2 * pacing.interval;
  if (Get().vsyncTrusted && Get().renderer != nullptr && presentingRecently) {
    WaitForLateMomentBeforeBlank();
  } else {
    WaitForScheduledMoment();
  }
  pacing.frameStart = Clock::now();
}

bool Present() {
  sdl::Machine& machine = Get();
  if (machine.renderer == nullptr)
    return true;
  if (machine.surfaceLost) {
    machine.surfaceLost = false;
    return false;
  }
  if (machine.vsyncTrusted) {
    NoteDrawTime();
    sdl::PresentFrame();
    CheckVsyncKeepsPace();
  } else {
    sdl::PresentFrame();
    pacing.lastPresent = Clock::now();
  }
  sdl::AgeScaledCopies();
  sdl::AgeTextCache();
  // Fonts are opened one a frame in the first frames after start-up, while the
  // title sequence runs, instead of keeping the window waiting for them.
  sdl::OpenWaitingFont();
  return true;
}

bool SurfaceCanBeRebuilt() {
  SDL_Window* window = Get().window;
  if (window == nullptr)
    return false;
  const Uint32 flags = SDL_GetWindowFlags(window);
  const bool visible =
      (flags & SDL_WINDOW_SHOWN) != 0 && (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
  // A minimised game asks once a frame, and each frame waits for its moment
  // first: it does not spin.
  return visible;
}

void SetPresentPacing(bool on) {
  pacing.on = on;
  pacing.nextFrame = Clock::time_point{};
}

bool ReadBackBuffer(int x, int y, int width, int height, uint32_t* argb) {
  SDL_Renderer* renderer = Get().renderer;
  if (renderer == nullptr || argb == nullptr || width <= 0 || height <= 0)
    return false;
  const SDL_Rect area{x, y, width, height};
  return SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, argb, width * 4) == 0;
}

bool SaveScreenshot(const char* path) {
  const sdl::Machine& machine = Get();
  if (machine.renderer == nullptr || path == nullptr)
    return false;
  const int width = machine.backWidth;
  const int height = machine.backHeight;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!ReadBackBuffer(0, 0, width, height, pixels.data()))
    return false;
  return sdl::SavePng(path, pixels.data(), width, height);
}

}  // namespace platform
