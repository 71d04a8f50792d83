// Writing a file all at once, so that a crash or a full disk in the middle of a
// save never destroys the file that was there before.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "persistence/persistence.h"

bool ReplaceFile(const char* path, const std::string& bytes) {
  // The temporary file lies beside the real one, in the same folder, so that the
  // rename only swaps names and never copies.
  const std::string temporary = std::string(path) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr)
    return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  written = fsync(fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
