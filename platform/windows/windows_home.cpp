// SPDX-License-Identifier: MIT
// The platform's home on Windows, for the SDL layer cross-built with MinGW-w64:
// the game's own data (pictures, sounds, the font) lies beside the program while
// the player's files are in the working folder (entry.cpp makes it
// %APPDATA%\Tarvanel), every Windows machine draws with Direct3D, there is no
// X or Wayland display to name, a replaced file is already where it lasts, and
// the player's language is their interface language.
#include <SDL.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/home.h"
#include "platform/windows/wide.h"

namespace platform {

namespace sdl {

std::string GameFile(const char* path) {
  // The player's folder first, as on the desktop, where a folder of the
  // player's own pictures may stand in for the game's; else beside the program.
  const std::wstring name = windows::Wide(path);
  if (name.empty() || name[0] == L'\\' || name[0] == L'/' ||
      name.find(L':') != std::wstring::npos ||
      GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
    return path;
  return windows::Utf8(windows::ProgramFolder() + name);
}

const std::string& BoldArialFile() {
  // Shipped beside the game, with its licence.
  static const std::string file = GameFile("fonts/LiberationSans-Bold.ttf");
  return file;
}

bool GpuDevicePresent() {
  return true;  // Direct3D draws on every Windows machine, if only on the processor
}

const char* HeadlessAudioDriver() {
  return "dummy";  // accepts the device and plays nothing
}

void HoldBackAlsaMessages(bool /*holdBack*/) {
  // Windows' sound has no ALSA to hold back.
}

bool DisplayNamed() {
  return true;  // a Windows session always has its desktop
}

void FollowBackBuffer(int /*width*/, int /*height*/) {
  // The window keeps the size the player gave it; the frame is scaled into it.
}

void NameWindowClass(const char* className) {
  // The window class SDL registers for its windows, with the program's own
  // icons (resources 107 and 108) in place of the first one found.
  SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON, "107");
  SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON_SMALL, "108");
  SDL_RegisterApp(className, CS_BYTEALIGNCLIENT | CS_OWNDC, GetModuleHandleW(nullptr));
}

void SetEnvironment(const char* name, const char* value) {
  // Both the C library's copy and the process's own, which SDL reads.
  const std::wstring wideName = windows::Wide(name);
  const std::wstring wideValue = value != nullptr ? windows::Wide(value) : std::wstring();
  _wputenv_s(wideName.c_str(), wideValue.c_str());
  SetEnvironmentVariableW(wideName.c_str(), value != nullptr ? wideValue.c_str() : nullptr);
}

}  // namespace sdl

void FileWritten(const char* /*path*/) {
  // A moved file in the player's folder is already where it lasts.
}

bool ScreenUpright() {
  return false;  // a window of the 800 x 600 layout, whatever its shape
}

void SetSaveAvailable(bool /*available*/) {
  // The keyboard's and the pad's save keys are always there.
}

void OfferState(std::string (* /*stateJson*/)()) {
  // Tests of the Windows game read its state from the files it writes
  // (--live-state, --dump-state).
}

ShareResult ShareText(const std::string& text) {
  // The clipboard, for the player to paste where they like.
  return SDL_SetClipboardText(text.c_str()) == 0 ? ShareResult::Copied : ShareResult::Failed;
}

std::vector<std::string> SystemLocales() {
  // The language of the user's menus and dialogs, by its name ("de-DE").
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
    return {};
  return {windows::Utf8(name)};
}

}  // namespace platform
