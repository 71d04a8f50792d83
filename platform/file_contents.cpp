// SPDX-License-Identifier: MIT
// A whole file read at once, by its UTF-8 name: one way for every home, over
// OpenFile, which knows how the system takes a name.
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace platform {

bool ReadFileContents(const char* path, std::string* bytes, size_t limit) {
  bytes->clear();
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr)
    return false;
  char block[4096];
  size_t read = 0;
  while (bytes->size() <= limit && (read = std::fread(block, 1, sizeof block, file)) > 0)
    bytes->append(block, read);
  const bool whole = std::ferror(file) == 0;
  std::fclose(file);
  return whole;
}

}  // namespace platform
