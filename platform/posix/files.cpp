// SPDX-License-Identifier: MIT
// The player's files on a POSIX system (the desktop, the browser's Emscripten
// and the tests on Linux): names are bytes as they stand, and a file is written
// all at once, so that a crash, a power cut or a full disk in the middle of a
// save never destroys the file that was there before, and a save that was
// reported done is still there after a power cut.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

// The folder that holds `path`, for flushing the rename: the working directory
// when the path names no folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int descriptor, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      if (written == 0)
        errno = EIO;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// A rename is kept by the folder, not by the file: without this flush a power
// cut can bring the old file back after the game said it was saved. A file
// system that cannot flush a folder (EINVAL) keeps nothing more that way.
bool FlushFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0)
    return false;
  const bool flushed = fsync(descriptor) == 0 || errno == EINVAL;
  const int error = errno;
  close(descriptor);
  errno = error;
  return flushed;
}

// The mode a file made by fopen would have: readable and writable by everyone
// the player's umask lets in, as a player's own file should be.
mode_t PlayerFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::FILE* OpenFile(const char* path, const char* mode) {
  return std::fopen(path, mode);
}

bool ReplaceFileContents(const char* path, const std::string& bytes) {
  // The temporary file lies beside the real one, in the same folder, so that the
  // rename only swaps names and never copies. Its name is its own: two games
  // saving into one folder at once (two windows, two browser tabs) each write
  // their own temporary file, and neither can empty the file the other is about
  // to rename into place.
  std::string temporary = TemporaryFileName(path, "XXXXXX");
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0)
    return false;
  bool written = fchmod(descriptor, PlayerFileMode()) == 0 && WriteAll(descriptor, bytes) &&
                 fsync(descriptor) == 0;
  int error = errno;
  if (close(descriptor) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && std::rename(temporary.c_str(), path) == 0) {
    // From here on the save is made: the old file is gone and the new one is
    // read by the next load. A folder that cannot be flushed (one the player may
    // write but not list) only makes the rename less sure to outlive a power
    // cut, so it is said, not reported as a failed save.
    const std::string folder = FolderOf(path);
    if (!FlushFolder(folder))
      std::fprintf(stderr, "tarvanel: saved %s, but cannot flush its folder %s: %s\n", path,
                   folder.c_str(), std::strerror(errno));
    return true;
  }
  if (written)
    error = errno;
  unlink(temporary.c_str());
  errno = error;  // the caller names the first thing that went wrong
  return false;
}

}  // namespace platform
