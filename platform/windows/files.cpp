// SPDX-License-Identifier: MIT
// The player's files on Windows: names are UTF-8 in the game and wide at the
// system's calls, and a file is written all at once, so that a crash, a power
// cut or a full disk in the middle of a save never destroys the file that was
// there before. NTFS keeps a replacing move with write-through by itself: the
// folder needs no flush of its own.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace platform {

namespace {

// errno for the Windows errors a save meets, so the caller can name them.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    default:
      return EIO;
  }
}

// Six letters or digits for a temporary file's name, from the process and a
// count: two games saving at once rarely pick the same, and when they do the
// second makes its file under the next count.
std::string UniqueLetters(unsigned count) {
  constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned long long number = GetCurrentProcessId() * 1000003ull + count;
  std::string letters(6, '0');
  for (char& letter : letters) {
    letter = Digits[number % 36];
    number /= 36;
  }
  return letters;
}

}  // namespace

std::FILE* OpenFile(const char* path, const char* mode) {
  return _wfopen(windows::Wide(path).c_str(), windows::Wide(mode).c_str());
}

bool ReplaceFileContents(const char* path, const std::string& bytes) {
  const std::wstring target = windows::Wide(path);
  // The temporary file lies beside the real one, so the move only swaps names.
  // Its name is its own (from the process and a count), and it is made new, never
  // opened over another's: two games saving into one folder at once each write
  // their own.
  static unsigned counter = 0;
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = windows::Wide(TemporaryFileName(path, UniqueLetters(++counter).c_str()));
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return false;
  }
  bool written = true;
  size_t done = 0;
  while (written && done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD wrote = 0;
    written = WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) != 0 && wrote > 0;
    done += wrote;
  }
  written = written && FlushFileBuffers(file) != 0;
  DWORD error = written ? ERROR_SUCCESS : GetLastError();
  if (CloseHandle(file) == 0 && written) {
    written = false;
    error = GetLastError();
  }
  if (written && MoveFileExW(temporary.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    return true;
  }
  if (written)
    error = GetLastError();
  DeleteFileW(temporary.c_str());
  errno = ErrnoOf(error);  // the caller names the first thing that went wrong
  return false;
}

}  // namespace platform
