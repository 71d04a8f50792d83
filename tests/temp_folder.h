// SPDX-License-Identifier: MIT
// A fresh empty folder that is the working directory for the life of a test,
// so that the files a test writes are the only ones the game can find, and the
// files the game writes land nowhere else.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TempFolder {
 public:
  explicit TempFolder(const std::string& name = "tarvanel") {
    previousFolder = std::filesystem::current_path();
    // A name no other test has taken (mkdtemp is POSIX only; the tests also
    // run on Windows).
    std::random_device random;
    for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
      const auto candidate =
          std::filesystem::temp_directory_path() / (name + "-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error))
        folder = candidate;
    }
    if (folder.empty())
      ADD_FAILURE() << "cannot make a temporary folder";
    else
      std::filesystem::current_path(folder);
  }
  ~TempFolder() {
    std::filesystem::current_path(previousFolder);
    std::error_code ignored;
    // A test may have made it read-only.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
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
