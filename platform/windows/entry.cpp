// SPDX-License-Identifier: MIT
// The Windows program's entry, around the game's own main (shell/main/main.cpp,
// named TarvanelMain in this build). Tarvanel is a GUI program, so Windows gives
// it no console; this entry
//   - hands the game its arguments in UTF-8 (Windows keeps them in wide characters);
//   - lets --help and the demo options print into the console it was started
//     from, if any, and otherwise collects what the game says on stderr and
//     shows it in a message box when the game ends in failure;
//   - gives the player a folder of their own, %APPDATA%\Tarvanel, with copies of
//     settings.cfg and local.ini made on the first start, and runs the game
//     there, as the desktop's launcher does with its XDG folder (files named on
//     the command line are taken from the starting folder). A demo played back
//     (--play, --make-link) runs in the current folder, beside the data it needs.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/windows/wide.h"

int TarvanelMain(int argc, char** argv);

namespace {

using platform::windows::Utf8;
using platform::windows::Wide;

bool HasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Where stderr goes when nobody reads it: a file of our own in the temporary
// folder, read back at the end for the message box. Empty when not collected.
std::wstring collectedFile;

void ConnectOutput() {
  const bool out = HasHandle(STD_OUTPUT_HANDLE);
  const bool err = HasHandle(STD_ERROR_HANDLE);
  if (out && err)
    return;  // redirected, or under a console already
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out)
      std::freopen("CONOUT$", "w", stdout);
    if (!err)
      std::freopen("CONOUT$", "w", stderr);
    return;
  }
  if (err)
    return;
  wchar_t folder[MAX_PATH + 1] = {};
  wchar_t file[MAX_PATH + 1] = {};
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"trv", 0, file) == 0)
    return;
  if (_wfreopen(file, L"w", stderr) != nullptr) {
    collectedFile = file;
  } else {
    DeleteFileW(file);
  }
}

// What the game said on stderr, when it was collected; the file goes.
std::string CollectedMessages() {
  if (collectedFile.empty())
    return {};
  std::fclose(stderr);
  std::string text;
  if (std::FILE* file = _wfopen(collectedFile.c_str(), L"rb")) {
    char block[1024];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, read);
    std::fclose(file);
  }
  DeleteFileW(collectedFile.c_str());
  return text;
}

// Makes %APPDATA%\Tarvanel the working folder, with the player's own copies of
// the two files they may edit (made once; later starts never overwrite them).
bool EnterPlayersFolder() {
  char* folder = SDL_GetPrefPath("", "Tarvanel");
  if (folder == nullptr) {
    std::fprintf(stderr, "tarvanel: no folder for the player's files in %%APPDATA%%: %s\n",
                 SDL_GetError());
    return false;
  }
  const std::wstring players = Wide(folder);
  SDL_free(folder);
  const std::wstring program = platform::windows::ProgramFolder();
  for (const wchar_t* name : {L"settings.cfg", L"local.ini"}) {
    CopyFileW((program + name).c_str(), (players + name).c_str(), TRUE);
    // A copy of a read-only original must still be the player's to edit.
    const DWORD attributes = GetFileAttributesW((players + name).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
      SetFileAttributesW((players + name).c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  }
  if (!SetCurrentDirectoryW(players.c_str())) {
    std::fprintf(stderr, "tarvanel: cannot enter the player's folder %s\n", Utf8(players).c_str());
    return false;
  }
  return true;
}

// The options of the game's command line that a file name follows.
bool NamesFile(const std::string& option) {
  for (const char* named : {"--record", "--play", "--dump-state", "--screenshot", "--effects-log",
                            "--frame-log", "--text-log", "--live-state"}) {
    if (option == named)
      return true;
  }
  return false;
}

std::string FullPath(const std::string& path) {
  const std::wstring name = Wide(path);
  const DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (length == 0)
    return path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length)
    return path;
  full.resize(written);
  return Utf8(full);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ConnectOutput();

  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; wide != nullptr && i < count; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  if (arguments.empty())
    arguments.emplace_back("tarvanel");
  bool playing = false;
  // A demo played back, also for its link (--make-link), stays where it was started.
  for (const std::string& argument : arguments)
    playing = playing || argument == "--play" || argument == "--make-link";
  // The files named on the command line are where the player meant them, in
  // the folder the game was started from, wherever the game then runs.
  if (!playing) {
    for (size_t i = 1; i + 1 < arguments.size(); ++i) {
      if (NamesFile(arguments[i]))
        arguments[i + 1] = FullPath(arguments[i + 1]);
    }
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int status = 1;
  if (playing || EnterPlayersFolder())
    status = TarvanelMain(static_cast<int>(arguments.size()), argv.data());
  std::fflush(stdout);
  std::fflush(stderr);
  const std::string said = CollectedMessages();
  if (status != 0 && !said.empty())
    MessageBoxW(nullptr, Wide(said).c_str(), L"Tarvanel", MB_OK | MB_ICONERROR);
  return status;
}
