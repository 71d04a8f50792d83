// SPDX-License-Identifier: MIT
// The whole game meeting a hostile machine: a working folder it may not write,
// a drawing surface lost while pieces fall, no sound device, and each of its
// pictures and sounds missing or unreadable. In every case the game goes on.
//
// The game runs through its own frame loop on the platform's test double, with
// a scripted player. Saving into a refused folder and interrupted saves at the
// file level are checked with the saved game itself (tests/persistence); here the
// whole game plays on through them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "rules/rules.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "state/game_state.h"
#include "tests/game_steps.h"
#include "tests/temp_folder.h"
#include "tests/unprivileged.h"

namespace {

constexpr uint32_t FrameMs = 16;

class FaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    game = GameState{};
  }
  void TearDown() override {
    if (!game.quitRequested)
      Shutdown();
  }

  // Frames with these keys held; released again afterwards.
  static void Frames(int count, std::initializer_list<int> keys = {}) {
    fake::PressKeys(keys);
    for (int frame = 0; frame < count && !game.quitRequested; ++frame) {
      fake::Get().ticks += FrameMs;
      RunFrame();
    }
    fake::ReleaseAllKeys();
  }
  // A gated key pressed for a few frames, then let go long enough to act again.
  static void Press(int key) {
    Frames(3, {key});
    Frames(3);
  }
  static void UntilScene(int scene, int limit = 2000) {
    for (int frame = 0; frame < limit && game.scene != scene; ++frame) Frames(1);
  }

  TempFolder folder{"tarvanel-faults"};
};

// ---- A working folder the game may not write ----

TEST_F(FaultsTest, ReadOnlyFolderRefusesEverySaveAndTheGamePlaysOn) {
  TempFolder::Write("savegame.sav", "an older game");
  TempFolder::Write("best.sav", "10");
  ASSERT_TRUE(StartUp());
  UntilScene(SceneMenu);
  ASSERT_EQ(game.scene, SceneMenu);
  ASSERT_EQ(chmod(".", 0555), 0);
  Unprivileged unprivileged;
  if (faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0)
    GTEST_SKIP() << "this folder stays writable";

  // A new game at level 1; F5 saves at once, the pause menu's row saves again.
  Press(KeyReturn);
  Press(KeyReturn);
  ASSERT_EQ(game.scene, SceneGame);
  Press(KeyF5);
  Press(KeyEscape);
  ASSERT_TRUE(game.paused);
  Press(KeyDown);
  Press(KeyReturn);
  EXPECT_FALSE(game.paused);

  // The game goes on: the capsule still falls and moves.
  const int32_t y = game.jar.capsule.y;
  Frames(20);
  EXPECT_GT(game.jar.capsule.y, y);

  // A lost game with a beaten best score: writing it fails, the menu comes back.
  game.jar.score = 5000;
  SetCell(game.jar, 0, 3, CodeFor(Blue, KindGerm));
  Frames(5);
  ASSERT_TRUE(game.jar.gameOver);
  Press(KeyReturn);
  EXPECT_EQ(game.scene, SceneMenu);
  EXPECT_EQ(game.jar.score, 0);
  Frames(30);
  EXPECT_FALSE(game.quitRequested);

  EXPECT_EQ(TempFolder::Read("savegame.sav"), "an older game");
  EXPECT_EQ(TempFolder::Read("best.sav"), "10");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names.size(), 2u) << "a temporary file was left behind";
}

// ---- The surface lost while pieces fall ----

TEST_F(FaultsTest, SurfaceLostWhilePiecesFallResumesExactlyWhereItWas) {
  ASSERT_TRUE(StartUp());
  UntilScene(SceneMenu);
  game.jar.level = 1;
  NewSinglePlayerGame();
  Frames(2);

  // A lying capsule and a single half left hanging high in the jar: the falling
  // phase carries them down row after row.
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) SetFallingCell(game.jar, row, column, 0);
  }
  SetFallingCell(game.jar, 1, 1, CodeFor(Red, KindLeftHalf));
  SetFallingCell(game.jar, 1, 2, CodeFor(Yellow, KindRightHalf));
  SetFallingCell(game.jar, 2, 6, CodeFor(Blue, KindSingle));
  game.jar.capsuleActive = false;
  game.jar.fallY = game.scale.boardTop;
  game.jar.fallVelocity = 3.0f;
  Frames(10);
  ASSERT_FALSE(game.jar.capsuleActive);

  // The present of this frame reports the surface lost; it cannot be rebuilt
  // until the window is shown again.
  fake::Get().loseOnNextPresent = true;
  fake::Get().canRebuild = false;
  Frames(1);
  ASSERT_TRUE(game.deviceLost);
  const float fallY = game.jar.fallY;
  const float fallVelocity = game.jar.fallVelocity;
  const GameState atLoss = game;
  const int presents = fake::Get().presents;

  Frames(50);
  EXPECT_EQ(fake::Get().presents, presents);
  EXPECT_EQ(game.jar.fallY, fallY);
  EXPECT_EQ(game.jar.fallVelocity, fallVelocity);
  EXPECT_EQ(std::memcmp(game.jar.board, atLoss.jar.board, sizeof game.jar.board), 0);
  EXPECT_EQ(
      std::memcmp(game.jar.fallingLayer, atLoss.jar.fallingLayer, sizeof game.jar.fallingLayer), 0);
  EXPECT_FALSE(game.jar.capsuleActive);

  // Shown again: everything is rebuilt, and the fall takes its next step from
  // exactly where it stopped.
  fake::Get().canRebuild = true;
  Frames(1);
  EXPECT_FALSE(game.deviceLost);
  EXPECT_EQ(fake::Get().presents, presents + 1);
  EXPECT_EQ(fake::Get().liveTextures.size(), static_cast<size_t>(TextureCount - 1));
  EXPECT_FLOAT_EQ(game.jar.fallY, fallY + fallVelocity);

  // The pieces land and the next capsule comes.
  for (int frame = 0; frame < 400 && !game.jar.capsuleActive; ++frame) Frames(1);
  EXPECT_TRUE(game.jar.capsuleActive);
  int landed = -1;
  for (int row = 0; row < BoardRows; ++row) {
    if (Cell(game.jar, row, 1) == CodeFor(Red, KindLeftHalf) &&
        Cell(game.jar, row, 2) == CodeFor(Yellow, KindRightHalf))
      landed = row;
  }
  EXPECT_GE(landed, 2) << "the lying capsule landed in one piece below where it hung";
}

// ---- No sound device ----

TEST_F(FaultsTest, NoSoundDeviceMeansASilentGameThatPlaysOn) {
  fake::Get().failAudio = true;
  TempFolder::Write("settings.cfg", "0\n1\n");
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(game.settings.soundOn);
  UntilScene(SceneMenu);
  ASSERT_EQ(game.scene, SceneMenu);
  EXPECT_FALSE(game.settings.soundOn);
  EXPECT_FALSE(fake::Get().audioOpen);

  Press(KeyDown);
  Press(KeyUp);
  Press(KeyReturn);
  Press(KeyReturn);
  ASSERT_EQ(game.scene, SceneGame);
  const int32_t column = game.jar.capsule.column;
  Press(KeyLeft);
  EXPECT_EQ(game.jar.capsule.column, column - 1);
  Frames(200, {KeyDown});
  EXPECT_TRUE(fake::Get().effectRequests.empty());
  EXPECT_FALSE(fake::Get().sprites.empty());
  EXPECT_FALSE(game.quitRequested);
}

// ---- Each picture and sound missing or unreadable ----

// What a scripted game shows and sounds: the title, the menu and its options,
// a game with moves, a pause and a save, a cleared level, the next level lost,
// and back in the menu.
struct Shown {
  std::set<std::string> pictures;
  std::set<std::string> effects;
  size_t texts = 0;
  int64_t frames = 0;
  int scene = -1;
  int level = -1;
  bool operator==(const Shown&) const = default;
};

Shown PlayScriptedGame(const std::set<std::string>& missing) {
  fake::Reset();
  game = GameState{};
  fake::Get().missingFiles = missing;
  Shown shown;
  auto frames = [&shown](int count, std::initializer_list<int> keys) {
    fake::PressKeys(keys);
    for (int frame = 0; frame < count && !game.quitRequested; ++frame) {
      fake::Get().ticks += FrameMs;
      RunFrame();
      for (const fake::SpriteCall& sprite : fake::Get().sprites) shown.pictures.insert(sprite.path);
      for (const fake::EffectRequest& effect : fake::Get().effectRequests)
        shown.effects.insert(effect.path);
      shown.texts += fake::Get().texts.size();
      fake::ClearRecords();
    }
    fake::ReleaseAllKeys();
  };
  auto press = [&frames](int key) {
    frames(3, {key});
    frames(3, {});
  };
  if (!StartUp())
    return shown;
  frames(600, {});  // the title
  press(KeyDown);   // the menu: through its rows
  press(KeyUp);
  press(KeyReturn);  // new game: the options page
  press(KeyRight);   // level 2
  press(KeyReturn);  // the game
  press(KeyLeft);
  press(KeyUp);
  press(KeySpace);
  press(KeyF);       // the frame counter
  press(KeyEscape);  // pause
  press(KeyDown);
  press(KeyReturn);        // save and go on
  frames(300, {KeyDown});  // capsules drop and lock
  game.jar.germsLeft = 0;  // every germ gone: the level is cleared
  frames(60, {});
  press(KeyReturn);                                 // the next level
  SetCell(game.jar, 0, 4, CodeFor(Red, KindGerm));  // and it is lost at once
  frames(60, {});
  press(KeyReturn);  // back to the menu
  frames(30, {});
  shown.frames = game.frame;
  shown.scene = game.scene;
  shown.level = game.jar.level;
  Shutdown();
  return shown;
}

TEST_F(FaultsTest, EachMissingOrUnreadableFileLeavesOnlyItselfOut) {
  // The platform reports a corrupt file exactly as a missing one (a failed
  // load; tests/platform_sdl checks that), so one list covers both.
  const Shown full = PlayScriptedGame({});
  ASSERT_EQ(full.scene, SceneMenu);
  ASSERT_GE(full.pictures.size(), 14u);
  ASSERT_GE(full.effects.size(), 7u);

  std::vector<std::string> files;
  for (int id = TexBack; id < TextureCount; ++id) {
    files.push_back(TexturePath(static_cast<TextureId>(id)));
  }
  for (int id = 0; id < EffectCount; ++id) {
    files.push_back(EffectPath(static_cast<EffectId>(id)));
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Shown expected = full;
    expected.pictures.erase(file);
    expected.effects.erase(file);
    EXPECT_EQ(PlayScriptedGame({file}), expected);
  }
}

}  // namespace
