// SPDX-License-Identifier: MIT
// The whole game, headless, through its own frame loop for a long run of random
// key snapshots: the title, every menu page, games in both modes with pauses,
// saves, level ends and game overs, the closing screen and a fresh start after
// it. Focus comes and goes, the frame rate wanders so that every speed class
// plays, and now and then the drawing surface is lost. After every frame the
// game's invariants must hold.
//
// TARVANEL_SOAK_FRAMES sets the length (50,000 by default; scripts/soak runs a
// million under the sanitizers), TARVANEL_SOAK_SEED the key storm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "rules/rules.h"
#include "shell/shell.h"
#include "state/game_state.h"
#include "tests/temp_folder.h"

namespace {

constexpr int KeyCodes[] = {KeyEscape, KeyReturn, KeyF,     KeySpace, KeyF5,
                            KeyUp,     KeyLeft,   KeyRight, KeyDown};
// Milliseconds between frames: 83 and 62 frames a second play at speed class 1,
// 40 at class 2, 25 at class 3.
constexpr uint32_t FrameSteps[] = {12, 16, 25, 40};
constexpr int MainRows = 5;
constexpr int OptionRows = 3;
constexpr int PauseRows = 3;
constexpr int HighestCode = 18;

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// What the run went through, so that a storm that never left the menu fails.
struct Seen {
  bool scene[4] = {};
  bool page[3] = {};
  bool speedClass[4] = {};
  bool paused = false, levelEnded = false, endless = false, fallingPhase = false;
  int starts = 0;
};

std::string CapsuleText() {
  const Capsule& capsule = game.jar.capsule;
  return "capsule row " + std::to_string(capsule.row) + " y " + std::to_string(capsule.y) +
         " column " + std::to_string(capsule.column) +
         (capsule.horizontal ? " lying" : " standing") + ", landing row " +
         std::to_string(game.jar.landingRow) + (game.jar.settling ? ", settling" : "") +
         (game.paused ? ", paused" : "") + (game.jar.levelEnded ? ", level ended" : "") +
         (game.jar.gameOver ? ", game over" : "") + (game.jar.levelCleared ? ", cleared" : "") +
         ", speed class " + std::to_string(game.SpeedClass) + ", speed " +
         std::to_string(game.jar.speed) + ", fast drop " + std::to_string(game.jar.fastDrop);
}

void ExpectInvariants(int64_t frame, bool gameBegun) {
  SCOPED_TRACE("frame " + std::to_string(frame));
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(game.jar, row, column);
      ASSERT_TRUE(code >= 0 && code <= HighestCode) << "board " << row << "," << column;
    }
  }
  bool layerEmpty = true;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = FallingCell(game.jar, row, column);
      ASSERT_TRUE(code >= 0 && code <= HighestCode) << "layer " << row << "," << column;
      layerEmpty = layerEmpty && code == 0;
    }
  }

  ASSERT_TRUE(game.scene >= SceneTitle && game.scene <= SceneClosing) << game.scene;
  ASSERT_TRUE(game.menuPage >= 0 && game.menuPage <= 2) << game.menuPage;
  ASSERT_TRUE(game.jar.level >= 0 && game.jar.level <= 15) << game.jar.level;
  ASSERT_TRUE(game.jar.speed >= 1 && game.jar.speed <= 3) << game.jar.speed;
  ASSERT_TRUE(game.SpeedClass == 1.0f || game.SpeedClass == 2.0f || game.SpeedClass == 3.0f)
      << game.SpeedClass;
  // The preview holds a capsule's colours from the first game on; before it
  // the jar is as plain data starts, at zero.
  if (gameBegun) {
    ASSERT_TRUE(game.jar.nextLeftColour >= Blue && game.jar.nextLeftColour <= Yellow);
    ASSERT_TRUE(game.jar.nextRightColour >= Blue && game.jar.nextRightColour <= Yellow);
  } else {
    ASSERT_EQ(game.jar.nextLeftColour, 0);
    ASSERT_EQ(game.jar.nextRightColour, 0);
  }
  if (game.scene == SceneMenu) {
    const int rows = game.menuPage == 1 ? OptionRows : MainRows;
    ASSERT_TRUE(game.menuItem >= 0 && game.menuItem < rows)
        << "page " << game.menuPage << " item " << game.menuItem;
  }
  if (game.scene == SceneGame && game.paused) {
    ASSERT_TRUE(game.menuItem >= 0 && game.menuItem < PauseRows) << game.menuItem;
  }

  // Once a game is lost, the capsule that could not enter is no longer played:
  // it sinks on behind the game-over prompt, so only a running level is held to it.
  if (game.scene == SceneGame && game.jar.capsuleActive && !game.jar.levelEnded) {
    ASSERT_TRUE(layerEmpty) << "the falling layer holds pieces while a capsule is in play";
    const Capsule& capsule = game.jar.capsule;
    ASSERT_TRUE(capsule.row >= 0 && capsule.row < BoardRows) << CapsuleText();
    if (capsule.horizontal) {
      ASSERT_TRUE(capsule.column >= 0 && capsule.column <= BoardColumns - 2) << capsule.column;
      ASSERT_TRUE(capsule.leftColour >= Blue && capsule.leftColour <= Yellow);
      ASSERT_TRUE(capsule.rightColour >= Blue && capsule.rightColour <= Yellow);
    } else {
      ASSERT_TRUE(capsule.column >= 0 && capsule.column < BoardColumns) << capsule.column;
      ASSERT_TRUE(capsule.upperColour >= Blue && capsule.upperColour <= Yellow);
      ASSERT_TRUE(capsule.lowerColour >= Blue && capsule.lowerColour <= Yellow);
    }
  }

  // Nothing made from the surface piles up: at most every picture and three fonts.
  ASSERT_LE(fake::Get().liveTextures.size(), static_cast<size_t>(TextureCount));
  ASSERT_LE(fake::Get().liveFonts.size(), 3u);
}

void Note(Seen* seen) {
  seen->scene[game.scene] = true;
  if (game.scene == SceneMenu)
    seen->page[game.menuPage] = true;
  seen->speedClass[static_cast<int>(game.SpeedClass)] = true;
  if (game.scene == SceneGame) {
    seen->paused = seen->paused || game.paused;
    seen->levelEnded = seen->levelEnded || game.jar.levelEnded;
    seen->endless = seen->endless || game.jar.level == 0;
    seen->fallingPhase = seen->fallingPhase || !game.jar.capsuleActive;
  }
}

TEST(Soak, RandomKeysThroughEverySceneKeepTheGameSound) {
  const uint64_t frames = FromEnvironment("TARVANEL_SOAK_FRAMES", 50000);
  const uint64_t seed = FromEnvironment("TARVANEL_SOAK_SEED", 20240611);
  SCOPED_TRACE("seed " + std::to_string(seed));
  TempFolder folder("tarvanel-soak");
  fake::Reset();
  game = GameState{};
  ASSERT_TRUE(StartUp());

  std::mt19937_64 storm(seed);
  auto chance = [&storm](int percent) { return static_cast<int>(storm() % 100) < percent; };
  uint32_t step = FrameSteps[1];
  int holdFrames = 0;
  Seen seen;
  bool gameBegun = false;
  seen.starts = 1;

  for (uint64_t frame = 1; frame <= frames; ++frame) {
    // The frame rate changes now and then, for some seconds of play.
    if (frame % 400 == 0)
      step = FrameSteps[storm() % std::size(FrameSteps)];
    // A new key snapshot, held for a while: none, one key, or two at once.
    if (--holdFrames <= 0) {
      holdFrames = 1 + static_cast<int>(storm() % 40);
      fake::ReleaseAllKeys();
      const int keys = chance(25) ? 0 : chance(80) ? 1 : 2;
      for (int key = 0; key < keys; ++key) {
        // Escape rarely, or the storm would spend its life leaving screens.
        const int code = chance(8) ? KeyEscape : KeyCodes[1 + storm() % (std::size(KeyCodes) - 1)];
        fake::Get().keys[code] = 0x80;
      }
      fake::Get().focused = !chance(4);
    }
    if (storm() % 3000 == 0)
      fake::Get().loseOnNextPresent = true;

    fake::Get().ticks += step;
    RunFrame();
    fake::ClearRecords();
    gameBegun = gameBegun || game.scene == SceneGame;
    ExpectInvariants(game.frame, gameBegun);
    if (HasFatalFailure())
      return;
    Note(&seen);

    // Escape on the closing screen ends the program; it is started again.
    if (game.quitRequested) {
      platform::DestroyGameWindow();
      game = GameState{};
      ASSERT_TRUE(StartUp());
      ++seen.starts;
      gameBegun = false;
    }
  }

  EXPECT_TRUE(seen.scene[SceneTitle] && seen.scene[SceneMenu] && seen.scene[SceneGame] &&
              seen.scene[SceneClosing]);
  EXPECT_TRUE(seen.page[0] && seen.page[1] && seen.page[2]);
  EXPECT_TRUE(seen.speedClass[1] && seen.speedClass[2] && seen.speedClass[3]);
  EXPECT_TRUE(seen.paused && seen.fallingPhase);
  if (frames >= 50000) {
    EXPECT_TRUE(seen.levelEnded && seen.endless && seen.starts > 1);
  }
  std::printf("soak: %llu frames, %d starts\n", static_cast<unsigned long long>(frames),
              seen.starts);
}

}  // namespace
