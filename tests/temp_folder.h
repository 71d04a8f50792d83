// SPDX-License-Identifier: MIT
// A fresh empty folder that is the working directory for the life of a test,
// so that the files a test writes are the only ones the game can find, and the
// files the game writes land nowhere else.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
 public:
  explicit TempFolder(const std::string& name = "tarvanel") {
    previousFolder = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
      ADD_FAILURE() << "cannot make a temporary folder";
    folder = pattern;
    std::filesystem::current_path(folder);
  }
  ~TempFolder() {
    std::filesystem::current_path(previousFolder);
    chmod(folder.c_str(), 0755);  // a test may have made it read-only
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Files of the working directory, byte for byte.
  static void Write(const std::string& name, const std::string& contents) {
    std::ofstream(name, std::ios::binary) << contents;
  }
  static std::string Read(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

 private:
  std::filesystem::path previousFolder;
  std::filesystem::path folder;
};

// Root may write into any folder whatever its mode, so a check of a folder the
// game may not write runs as an unprivileged user for the life of this guard.
class Unprivileged {
 public:
  Unprivileged() {
    if (geteuid() == 0)
      switched = seteuid(65534) == 0;
  }
  ~Unprivileged() {
    if (switched) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  bool switched = false;
};
