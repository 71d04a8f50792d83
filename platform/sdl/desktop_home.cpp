// SPDX-License-Identifier: MIT
// What the desktop does differently from the browser, for the rest of the SDL
// layer: the bold face comes from fontconfig, a GPU shows itself by its device
// node, and the files the game writes need no further step to last.
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/home.h"

namespace platform {

namespace sdl {

const std::string& BoldArialFile() {
  static const std::string file = [] {
    std::string path;
    if (FcInit() == FcFalse)
      return path;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Arial:bold"))) {
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name != nullptr) {
          path = reinterpret_cast<const char*>(name);
        }
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
    // One lookup is all the game asks of fontconfig: its parsed configuration
    // and font lists (a few hundred kilobytes) are let go at once.
    FcFini();
    return path;
  }();
  return file;
}

bool GpuDevicePresent() {
  std::error_code error;
  if (std::filesystem::exists("/dev/nvidia0", error))
    return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0)
      return true;
  }
  return false;
}

const char* HeadlessAudioDriver() {
  return "dummy";  // accepts the device and plays nothing
}

std::string GameFile(const char* path) {
  return path;  // the game's folder is the working folder (or linked into it)
}

bool DisplayNamed() {
  const auto named = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
  };
  return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

void NameWindowClass(const char* className) {
  // Read by SDL's X11 and Wayland drivers from the environment.
  SetEnvironment("SDL_VIDEO_X11_WMCLASS", className);
  SetEnvironment("SDL_VIDEO_WAYLAND_WMCLASS", className);
}

}  // namespace sdl

void FileWritten(const char* /*path*/) {
  // A renamed file in the player's folder is already where it lasts.
}

}  // namespace platform
