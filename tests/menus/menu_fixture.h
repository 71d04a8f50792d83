// The menus on the platform's test double: a surface with every texture, the
// keyboard acquired, the sound bank loaded, the words of the text table named
// after their keys, and a scratch working folder for the saved files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "platform/fake/fake_platform.h"
#include "shell/game_state.h"
#include "sound/sound.h"

class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tarvanel-menus-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);

    fake::Reset();
    game = GameState{};
    ComputeScreenScale(false);
    ASSERT_TRUE(CreateDisplayDevice());
    LoadGameTextures();
    for (int key = 1; key < TextEntries; ++key) {
      std::snprintf(game.text.entry[key], TextEntryBytes, "string%d", key);
    }
    ASSERT_TRUE(SetUpKeyboard());
    PollKeyboard();  // the first poll acquires the keyboard
    game.settings.soundOn = true;
    SetUpSound();
    game.scene = SceneMenu;
    fake::ClearRecords();
  }

  void TearDown() override {
    ForgetSound();
    ReleaseKeyboard();
    ReleaseDisplayDevice();
    std::filesystem::current_path(previousFolder_);
    std::filesystem::remove_all(folder_);
  }

  // One frame of a handler with exactly these keys held.
  static void Frame(void (*handler)(), std::initializer_list<int> keys) {
    fake::PressKeys(keys);
    handler();
  }

  static int Requests(const char* path) {
    int count = 0;
    for (const fake::EffectRequest& request : fake::Get().effectRequests) {
      count += request.path == path;
    }
    return count;
  }
  static int Clicks() { return Requests("sounds/menu.wav"); }

  static bool FileExists(const char* name) { return std::filesystem::exists(name); }
  static std::string FileText(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  static void WriteFile(const char* name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }

  static std::vector<fake::SpriteCall>& Sprites() { return fake::Get().sprites; }
  static std::vector<fake::TextCall>& Texts() { return fake::Get().texts; }
  static std::vector<std::string> SpritePaths() {
    std::vector<std::string> paths;
    for (const fake::SpriteCall& sprite : Sprites()) paths.push_back(sprite.path);
    return paths;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previousFolder_;
};
