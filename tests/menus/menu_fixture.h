// SPDX-License-Identifier: MIT
// The menus on the platform's test double: a surface with every texture, the
// keyboard acquired, the sound bank loaded, the words of the text table named
// after their keys, and a scratch working folder for the saved files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "platform/fake/fake_platform.h"
#include "sound/sound.h"
#include "state/game_state.h"
#include "tests/temp_folder.h"

class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    game = GameState{};
    ComputeScreenScale(false);
    ASSERT_TRUE(CreateDisplayDevice());
    LoadGameTextures();
    for (int word = 0; word < WordCount; ++word)
      std::snprintf(game.text.word[word], TextEntryBytes, "word%d", word);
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

  static bool FileExists(const char* name) { return TempFolder::Exists(name); }
  static std::string FileText(const char* name) { return TempFolder::Read(name); }
  static void WriteFile(const char* name, const std::string& text) {
    TempFolder::Write(name, text);
  }

  static std::vector<fake::SpriteCall>& Sprites() { return fake::Get().sprites; }
  static std::vector<fake::TextCall>& Texts() { return fake::Get().texts; }
  static std::vector<std::string> SpritePaths() {
    std::vector<std::string> paths;
    for (const fake::SpriteCall& sprite : Sprites()) paths.push_back(sprite.path);
    return paths;
  }

 private:
  TempFolder folder{"tarvanel-menus"};
};
