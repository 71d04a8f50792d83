// SPDX-License-Identifier: MIT
// Every fuzz target hands its input to the game as a file in the working
// directory. Each input gets a fresh private folder, entered for the call and
// removed afterwards, so that paths given on the command line keep working and
// no input sees the files of another.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class FuzzFolder {
 public:
  FuzzFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
    // In memory where the machine offers it: every save flushes its file to the
    // disk, and on a disk that costs more than the rest of an input.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    folder_ = (base / "tarvanel-fuzz-XXXXXX").string();
    if (previous_ < 0 || mkdtemp(folder_.data()) == nullptr || chdir(folder_.c_str()) != 0)
      Fail("cannot enter a fuzz folder");
  }
  ~FuzzFolder() {
    if (fchdir(previous_) != 0)
      Fail("cannot leave the fuzz folder");
    close(previous_);
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  // Puts the input into `name` in the folder.
  static void Put(const char* name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr)
      Fail("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
      Fail("short write");
    std::fclose(file);
  }

  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
  }

 private:
  int previous_;
  std::string folder_;
};

// A target may say more about the state in which an invariant broke.
inline void (*fuzzDescribe)() = nullptr;

// A broken invariant is a finding: say which, and stop where libFuzzer sees it.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "fuzz: %s:%d: %s does not hold\n", __FILE__, __LINE__, #condition); \
      if (fuzzDescribe != nullptr)                                                             \
        fuzzDescribe();                                                                        \
      std::abort();                                                                            \
    }                                                                                          \
  } while (false)
