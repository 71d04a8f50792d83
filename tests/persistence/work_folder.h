// Each persistence test runs in a fresh folder of its own, since the game reads
// and writes its files in the working directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/fake/fake_platform.h"
#include "shell/game_state.h"

class InWorkFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvanel-persistence-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    game = GameState{};
    fake::Reset();
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    chmod(folder_.c_str(), 0755);
    std::filesystem::remove_all(folder_);
  }

  static std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const char* path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static bool Exists(const char* path) { return std::filesystem::exists(path); }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};
