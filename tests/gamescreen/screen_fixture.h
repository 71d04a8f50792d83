// SPDX-License-Identifier: MIT
// A game screen on the platform's test double: a surface with every texture
// loaded, the words of the text table named after their keys, and records of
// every sprite and text drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/fake/fake_platform.h"
#include "state/game_state.h"

class ScreenTest : public testing::Test {
 protected:
  void SetUp() override { Start(false); }
  void TearDown() override { ReleaseDisplayDevice(); }

  // A fresh program on a window (800 x 600) or full screen at 1024 x 768.
  void Start(bool fullScreen) {
    ReleaseDisplayDevice();
    fake::Reset();
    game = GameState{};
    StartLevelValues(game.jar);  // a jar as a new level has it, every big germ present
    fake::Get().desktopWidth = 1024;
    fake::Get().desktopHeight = 768;
    ComputeScreenScale(fullScreen);
    ASSERT_TRUE(CreateDisplayDevice());
    LoadGameTextures();
    for (int key = 1; key < TextEntries; ++key) {
      std::snprintf(game.text.entry[key], TextEntryBytes, "string%d", key);
    }
    fake::ClearRecords();
  }

  static std::vector<fake::SpriteCall>& Sprites() { return fake::Get().sprites; }
  static std::vector<fake::TextCall>& Texts() { return fake::Get().texts; }

  static std::vector<std::string> SpritePaths() {
    std::vector<std::string> paths;
    for (const fake::SpriteCall& sprite : Sprites()) paths.push_back(sprite.path);
    return paths;
  }
  static std::vector<std::string> TextStrings() {
    std::vector<std::string> strings;
    for (const fake::TextCall& text : Texts()) strings.push_back(text.text);
    return strings;
  }
  static int CountSprites(const std::string& path) {
    int count = 0;
    for (const fake::SpriteCall& sprite : Sprites()) count += sprite.path == path;
    return count;
  }
};
