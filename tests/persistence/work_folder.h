// SPDX-License-Identifier: MIT
// Each persistence test runs in a fresh folder of its own, since the game reads
// and writes its files in the working directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "state/game_state.h"
#include "tests/temp_folder.h"
#include "tests/unprivileged.h"

class InWorkFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameState{};
    fake::Reset();
    WritePlayerFiles(true);  // as every run starts
  }

  static std::string ReadFile(const char* path) { return TempFolder::Read(path); }
  static void WriteFile(const char* path, const std::string& bytes) {
    TempFolder::Write(path, bytes);
  }
  static bool Exists(const char* path) { return TempFolder::Exists(path); }

  TempFolder folder{"tarvanel-persistence"};
};
