// SPDX-License-Identifier: MIT
// What the desktop does differently from the browser, for the rest of the SDL
// layer: the bold face comes from fontconfig, a GPU shows itself by its device
// node, the files the game writes need no further step to last, and the
// player's language is the one their environment gives gettext.
#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

void FollowBackBuffer(int /*width*/, int /*height*/) {
  // The window keeps the size the player gave it; the frame is scaled into it.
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

bool ScreenUpright() {
  // A window of the 800 x 600 layout, whatever its shape; the tests of the
  // portrait layouts (their texts' check, their screenshots) ask for them with
  // TARVANEL_UPRIGHT=1.
  static const bool upright = [] {
    const char* value = std::getenv("TARVANEL_UPRIGHT");
    return value != nullptr && std::string_view(value) == "1";
  }();
  return upright;
}

void SetSaveAvailable(bool /*available*/) {
  // The keyboard's and the pad's save keys are always there.
}

void OfferState(std::string (* /*stateJson*/)()) {
  // Tests of the desktop game read its state from the files it writes
  // (--live-state, --dump-state).
}

ShareResult ShareText(const std::string& text) {
  // The clipboard, for the player to paste where they like.
  return SDL_SetClipboardText(text.c_str()) == 0 ? ShareResult::Copied : ShareResult::Failed;
}

std::vector<std::string> SystemLocales() {
  const auto value = [](const char* name) -> std::string_view {
    const char* text = std::getenv(name);
    return text != nullptr ? text : "";
  };
  // The locale of messages: the first of these that is set, else C.
  std::string_view locale = value("LC_ALL");
  if (locale.empty())
    locale = value("LC_MESSAGES");
  if (locale.empty())
    locale = value("LANG");
  if (locale.empty())
    locale = "C";
  std::vector<std::string> locales;
  // LANGUAGE's list comes first, as gettext takes it, but only when the locale
  // is not C or POSIX: there it asks for the untranslated words, whatever
  // LANGUAGE says.
  if (locale != "C" && locale != "POSIX") {
    std::string_view list = value("LANGUAGE");
    while (!list.empty()) {
      const size_t colon = list.find(':');
      if (const std::string_view name = list.substr(0, colon); !name.empty())
        locales.emplace_back(name);
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  locales.emplace_back(locale);
  return locales;
}

}  // namespace platform
