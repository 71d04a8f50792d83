// A fresh empty folder that is the working directory for the life of a test,
// so that the files a test writes are the only ones the game can find.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvanel-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      ADD_FAILURE() << "cannot make a temporary folder";
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes a file of the working directory byte for byte.
  static void Write(const std::string& name, const std::string& contents) {
    std::ofstream file(name, std::ios::binary);
    file << contents;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};
