// SPDX-License-Identifier: MIT
// The words and numbers of the game screen and the information page, drawn by
// the game on the real SDL platform (SDL's dummy drivers, the software
// renderer) in each language, with the widest values the game can hold. The
// game textures are never loaded, so the frame is black but for the texts, and
// each text is told by its colour: labels white, values yellow.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamescreen/gamescreen.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "platform/run_control.h"
#include "shell/shell.h"
#include "state/game_state.h"
#include "tests/temp_folder.h"

namespace {

struct Language {
  const char* name;
  std::string localIni;  // the word table to play with
};

const Language Languages[] = {
    {"English", TARVANEL_GAME_FOLDER "/local.ini"},
    {"German", TARVANEL_SOURCE_DIR "/lang/de/local.ini"},
};

// The frame as drawn, 800 x 600 pixels.
struct Frame {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(800 * 600);
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * 800 + x)]; }
  static int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }
  bool Ink(int x, int y) const {
    const uint32_t argb = At(x, y);
    return Channel(argb, 16) > 64 || Channel(argb, 8) > 64 || Channel(argb, 0) > 64;
  }
  // Yellow ink (the values, the note under the information text) has far less
  // blue than green; white ink (the labels) has as much.
  bool Yellow(int x, int y) const { return Channel(At(x, y), 0) * 2 < Channel(At(x, y), 8); }
};

Frame ReadFrame() {
  Frame frame;
  EXPECT_TRUE(platform::ReadBackBuffer(0, 0, 800, 600, frame.pixels.data()));
  return frame;
}

// Where a text may put ink: columns left..right-1, rows top..bottom-1.
struct Box {
  const char* what;
  bool yellow;
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Every inked pixel lies in a box of its own colour, and every box has ink.
void ExpectInkOnlyInBoxes(const Frame& frame, const std::vector<Box>& boxes) {
  std::vector<int> inked(boxes.size(), 0);
  int stray = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (!frame.Ink(x, y))
        continue;
      bool held = false;
      for (size_t box = 0; box < boxes.size(); ++box) {
        if (boxes[box].yellow == frame.Yellow(x, y) && boxes[box].Holds(x, y)) {
          ++inked[box];
          held = true;
        }
      }
      if (!held && ++stray <= 5)
        ADD_FAILURE() << (frame.Yellow(x, y) ? "yellow" : "white") << " ink outside its box at "
                      << x << "," << y;
    }
  }
  EXPECT_EQ(stray, 0) << "inked pixels outside their boxes";
  for (size_t box = 0; box < boxes.size(); ++box) {
    EXPECT_GT(inked[box], 0) << boxes[box].what << " shows nothing";
  }
}

class TextFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::RunHeadless();
    folder = new TempFolder("tarvanel-text-fit");
    // The title pictures are all start-up needs; the game textures stay unloaded.
    std::filesystem::create_symlink(std::filesystem::path(TARVANEL_GAME_FOLDER) / "textures",
                                    "textures");
    TempFolder::Write("settings.cfg", "0 0 0");  // a window of 800 x 600, silent
    game = GameState{};
    ASSERT_TRUE(StartUp());
  }
  static void TearDownTestSuite() {
    Shutdown();
    delete folder;
  }

  // The word table of a language, read as the game reads it at start-up.
  static void Speak(const Language& language) {
    std::filesystem::copy_file(language.localIni, "local.ini",
                               std::filesystem::copy_options::overwrite_existing);
    ReadTextTable();
  }

  static TempFolder* folder;
};
TempFolder* TextFit::folder = nullptr;

// The status panel beside the jar: its texts stay left of its inner edge.
constexpr int PanelRight = 760;
// The level plate at the top left.
constexpr int PlateRight = 214;
// One line of the medium font is 40 pixels high at 800 x 600.
constexpr int Line = 40;

// The numbers at their widest: nine digits for the score, the best score and
// the endless mode's count of germs, the highest speed and a two-digit level.
// Each label ends before its value, each value stays in its box and on the panel.
TEST_F(TextFit, TheWidestNumbersAndEveryLabelStayInTheirBoxesOnThePanel) {
  for (const Language& language : Languages) {
    SCOPED_TRACE(language.name);
    Speak(language);
    game.scene = SceneGame;
    game.paused = false;
    game.jar.levelEnded = true;  // the results layer with no picture: the status texts alone
    game.jar.gameOver = false;
    game.jar.levelCleared = false;
    game.jar.score = HighestCount;
    game.bestScore = HighestCount;
    game.jar.germsLeft = HighestCount;
    game.jar.speed = 3;
    game.jar.level = 15;
    DrawGameScreen();
    ExpectInkOnlyInBoxes(ReadFrame(), {
                                          {"score label", false, 600, 320, 670, 320 + Line},
                                          {"score", true, 670, 320, 750, 320 + Line},
                                          {"germ label", false, 600, 360, 725, 360 + Line},
                                          {"germ count", true, 725, 360, 750, 360 + Line},
                                          {"speed label", false, 600, 400, 727, 400 + Line},
                                          {"speed", true, 727, 400, 750, 400 + Line},
                                          {"best label", false, 600, 440, 695, 440 + Line},
                                          {"best score", true, 695, 440, PanelRight, 440 + Line},
                                          {"level label", false, 30, 60, 155, 60 + Line},
                                          {"level", true, 155, 60, PlateRight, 60 + Line},
                                      });
  }
}

// The information page: name, version, how to play, the keys and the credits
// all stay in the text box and above the yellow line under them, on one line
// each (seven lines of the small font, 35 pixels apart).
TEST_F(TextFit, TheInformationPageFitsItsTextBoxInEveryLanguage) {
  for (const Language& language : Languages) {
    SCOPED_TRACE(language.name);
    Speak(language);
    game.scene = SceneMenu;
    game.menuPage = 2;
    DrawMenu();
    const Frame frame = ReadFrame();
    ExpectInkOnlyInBoxes(frame, {
                                    {"information text", false, 250, 300, 750, 300 + 7 * 35},
                                    {"line under it", true, 250, 550, 750, 600},
                                });
    // Every one of the seven lines has ink: none is empty, so none wrapped.
    for (int line = 0; line < 7; ++line) {
      bool ink = false;
      for (int y = 300 + 35 * line + 8; y < 300 + 35 * line + 27 && !ink; ++y) {
        for (int x = 250; x < 750 && !ink; ++x) ink = frame.Ink(x, y);
      }
      EXPECT_TRUE(ink) << "line " << line + 1;
    }
  }
}

}  // namespace
