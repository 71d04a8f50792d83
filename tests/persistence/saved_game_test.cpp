// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "input/input.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "rules/rules.h"
#include "sound/sound.h"
#include "tests/game_steps.h"
#include "tests/persistence/work_folder.h"

namespace {

using SavedGame = InWorkFolder;

std::string Line(const std::string& text) {
  return text + "\r\n";
}
std::string Line(int value) {
  return Line(std::to_string(value));
}
std::string FlagLine(bool flag) {
  return Line(std::string(1, flag ? '\x01' : '\x00'));
}

// A game some way in: pairs lying and standing, a single half, germs, a capsule
// standing upright that has turned once, and the board's first cells filled so
// that the falling section's tail repeats something.
void SetUpMidGame(int level, bool fallingPhase) {
  game.jar.level = level;
  game.jar.speed = 2;
  game.soundOption = 0;
  game.jar.score = 1234;
  NewSinglePlayerGame();
  std::memset(game.jar.board, 0, sizeof game.jar.board);
  SetCell(game.jar, 0, 1, 13);             // yellow left half
  SetCell(game.jar, 0, 2, 2);              // blue right half
  SetCell(game.jar, 1, 0, 17);             // yellow single
  SetCell(game.jar, 9, 2, 12);             // red germ
  SetCell(game.jar, 10, 5, 4);             // blue upper half
  SetCell(game.jar, 11, 5, 15);            // yellow lower half
  SetCell(game.jar, 12, 0, 7);             // red left half
  SetCell(game.jar, 12, 1, 14);            // yellow right half
  SetCell(game.jar, 12, 3, 6);             // blue germ
  SetCell(game.jar, 12, 7, 11);            // red single
  game.jar.germsLeft = level > 0 ? 2 : 7;  // the two germs in the jar, or germs destroyed
  // No yellow germ is in the jar, and the last check pass said so.
  game.jar.germColourPresent[Yellow - 1] = false;
  game.jar.capsule.horizontal = false;
  game.jar.capsule.column = 6;
  game.jar.capsule.y = 300;
  game.jar.capsule.upperColour = 3;
  game.jar.capsule.lowerColour = 2;
  game.jar.capsule.leftColour = 2;
  game.jar.capsule.rightColour = 3;
  game.jar.nextLeftColour = 3;
  game.jar.nextRightColour = 1;
  game.jar.fallY = 587.5f;  // where the last fall ended, below the jar's floor
  if (fallingPhase) {
    game.jar.capsuleActive = false;
    SetFallingCell(game.jar, 3, 2, 1);   // blue left half
    SetFallingCell(game.jar, 3, 3, 8);   // red right half
    SetFallingCell(game.jar, 4, 0, 10);  // red upper half
    SetFallingCell(game.jar, 5, 0, 3);   // blue lower half
    SetFallingCell(game.jar, 6, 6, 17);  // yellow single
    game.jar.fallY = 104.5f;             // one row down
  }
}

void ExpectSameStoredFields(const GameState& saved) {
  EXPECT_EQ(game.jar.capsuleActive, saved.jar.capsuleActive);
  EXPECT_EQ(game.jar.capsule.y, saved.jar.capsule.y);
  EXPECT_EQ(game.jar.capsule.column, saved.jar.capsule.column);
  EXPECT_EQ(game.jar.fallY, saved.jar.fallY);
  EXPECT_EQ(game.jar.level, saved.jar.level);
  EXPECT_EQ(game.jar.germsLeft, saved.jar.germsLeft);
  EXPECT_EQ(game.jar.score, saved.jar.score);
  for (int colour = 0; colour < 3; ++colour)
    EXPECT_EQ(game.jar.germColourPresent[colour], saved.jar.germColourPresent[colour]) << colour;
  EXPECT_EQ(game.jar.capsule.horizontal, saved.jar.capsule.horizontal);
  EXPECT_EQ(game.jar.capsule.leftColour, saved.jar.capsule.leftColour);
  EXPECT_EQ(game.jar.capsule.rightColour, saved.jar.capsule.rightColour);
  EXPECT_EQ(game.jar.capsule.upperColour, saved.jar.capsule.upperColour);
  EXPECT_EQ(game.jar.capsule.lowerColour, saved.jar.capsule.lowerColour);
  EXPECT_EQ(game.jar.nextLeftColour, saved.jar.nextLeftColour);
  EXPECT_EQ(game.jar.nextRightColour, saved.jar.nextRightColour);
  EXPECT_EQ(game.jar.speed, saved.jar.speed);
  EXPECT_EQ(game.soundOption, saved.soundOption);
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      EXPECT_EQ(game.jar.board[row + HiddenRows][column], saved.jar.board[row + HiddenRows][column])
          << "board " << row << "," << column;
      EXPECT_EQ(game.jar.fallingLayer[row][column], saved.jar.fallingLayer[row][column])
          << "falling " << row << "," << column;
    }
  }
}

// Every field a file can reach lies in its range, and the rules' invariants hold.
void ExpectPlayableState() {
  EXPECT_GE(game.jar.score, 0);
  EXPECT_LE(game.jar.score, HighestCount);
  int germs = 0;
  for (int row = 0; row < BoardRows; ++row)
    for (int column = 0; column < BoardColumns; ++column)
      germs += IsGerm(Cell(game.jar, row, column)) ? 1 : 0;
  if (game.jar.level > 0) {
    EXPECT_EQ(game.jar.germsLeft, germs) << "the level's count is the germs in the jar";
  } else {
    EXPECT_GE(game.jar.germsLeft, 0);
  }
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      EXPECT_GE(Cell(game.jar, row, column), 0);
      EXPECT_LE(Cell(game.jar, row, column), 18);
      EXPECT_GE(FallingCell(game.jar, row, column), 0);
      EXPECT_LE(FallingCell(game.jar, row, column), 18);
    }
  }
  // Halves stand next to their partners in the board and in the falling layer.
  const auto expectPartners = [](CellCode (*read)(const Jar&, int, int), const char* grid) {
    for (int row = 0; row < BoardRows; ++row) {
      for (int column = 0; column < BoardColumns; ++column) {
        const CellCode code = read(game.jar, row, column);
        if (code == 0 || IsGerm(code))
          continue;
        const int kind = CodeKind(code);
        if (kind == KindLeftHalf) {
          EXPECT_EQ(CodeKind(read(game.jar, row, column + 1)), KindRightHalf)
              << grid << row << column;
        }
        if (kind == KindRightHalf) {
          EXPECT_EQ(CodeKind(read(game.jar, row, column - 1)), KindLeftHalf)
              << grid << row << column;
        }
        if (kind == KindLowerHalf) {
          EXPECT_EQ(CodeKind(read(game.jar, row - 1, column)), KindUpperHalf)
              << grid << row << column;
        }
        if (kind == KindUpperHalf) {
          EXPECT_EQ(CodeKind(read(game.jar, row + 1, column)), KindLowerHalf)
              << grid << row << column;
        }
      }
    }
  };
  expectPartners(Cell, "board ");
  expectPartners(FallingCell, "falling ");

  const Capsule& capsule = game.jar.capsule;
  EXPECT_GE(capsule.column, 0);
  EXPECT_LE(capsule.column, capsule.horizontal ? 6 : 7);
  const int activeFirst = capsule.horizontal ? capsule.leftColour : capsule.upperColour;
  const int activeSecond = capsule.horizontal ? capsule.rightColour : capsule.lowerColour;
  for (int colour :
       {activeFirst, activeSecond, game.jar.nextLeftColour, game.jar.nextRightColour}) {
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 3);
  }
  const int row = CapsuleRowAt(capsule.y, GameContext());
  EXPECT_GE(row, 0);
  EXPECT_LE(row, 12);
  EXPECT_GE(game.jar.level, 0);
  EXPECT_LE(game.jar.level, 15);
  EXPECT_GE(game.jar.speed, 1);
  EXPECT_LE(game.jar.speed, 3);
  EXPECT_TRUE(game.soundOption == 0 || game.soundOption == 1);
  ASSERT_TRUE(std::isfinite(game.jar.fallY));
  const int shift = BoardRowAt(game.jar.fallY, GameContext());
  for (int layerRow = 0; layerRow < BoardRows; ++layerRow) {
    for (int column = 0; column < BoardColumns; ++column) {
      if (FallingCell(game.jar, layerRow, column) == 0)
        continue;
      EXPECT_FALSE(game.jar.capsuleActive) << "a capsule in play beside a falling layer";
      EXPECT_GE(shift, 0);
      EXPECT_LE(shift + layerRow, 12) << "a falling piece below the floor";
      EXPECT_EQ(Cell(game.jar, shift + layerRow, column), 0) << "a falling piece inside the board";
    }
  }
}

// The names in the working folder, in order: a save leaves no temporary file.
std::vector<std::string> FilesInFolder() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A few hundred frames of play with keys held now and then: nothing may crash.
void PlayFrames(int frames) {
  SetUpKeyboard();
  const int keys[] = {KeyLeft, KeyRight, KeySpace, KeyUp, KeyDown};
  for (int frame = 0; frame < frames; ++frame) {
    fake::PressKeys({keys[frame / 7 % 5]});
    game.keyGate = false;
    if (!game.paused && !game.jar.levelEnded)
      GameInput();
    game.paused = false;
    GameUpdate();
    if (!game.jar.capsuleActive && !game.jar.levelEnded)
      GameFallStep();
  }
}

TEST_F(SavedGame, FreshLevelOneGameIsWrittenByteForByte) {
  game.jar.level = 1;
  game.jar.speed = 1;
  game.jar.score = 0;
  NewSinglePlayerGame();
  WriteSavedGame();

  // Lines 1 to 19, as a game that has just begun holds them.
  std::string expected =
      FlagLine(true) + Line(63) + Line(3) + Line("0") + Line(1) + Line(4) + Line(0) +
      FlagLine(true) + FlagLine(true) + FlagLine(true) + FlagLine(true) +
      Line(game.jar.capsule.leftColour) + Line(game.jar.capsule.rightColour) + Line(0) + Line(0) +
      Line(game.jar.nextLeftColour) + Line(game.jar.nextRightColour) + Line(1) + Line(1);
  // Both grids row by row: each row's eight cells and then the first cell of the
  // next row. The board has nothing below row 12; the falling layer continues
  // with the board's top rows.
  const auto boardAt = [](int row, int column) {
    return row <= 12 ? Cell(game.jar, row, column) : 0;
  };
  const auto layerAt = [](int row, int column) {
    return row <= 12 ? FallingCell(game.jar, row, column) : Cell(game.jar, row - 13, column);
  };
  for (int row = 0; row < 14; ++row) {
    for (int column = 0; column < 8; ++column) expected += Line(boardAt(row, column));
    expected += Line(boardAt(row + 1, 0));
  }
  for (int row = 0; row < 14; ++row) {
    for (int column = 0; column < 8; ++column) expected += Line(layerAt(row, column));
    expected += Line(layerAt(row + 1, 0));
  }

  const std::string written = ReadFile("savegame.sav");
  EXPECT_EQ(written, expected);
  EXPECT_EQ(written.substr(0, 3), std::string("\x01\r\n", 3));
  size_t lines = 0;
  for (size_t at = written.find("\r\n"); at != std::string::npos; at = written.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 271u);
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  // The level's four germs are in the file.
  int germs = 0;
  for (int row = 5; row <= 12; ++row)
    for (int column = 0; column < 8; ++column) germs += IsGerm(Cell(game.jar, row, column)) ? 1 : 0;
  EXPECT_EQ(germs, 4);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"savegame.sav"});
  EXPECT_EQ(fake::Get().filesWritten, std::vector<std::string>{"savegame.sav"});

  // A player's file, as any program of theirs would make it under their umask:
  // not the private mode of a temporary file.
  const mode_t mask = umask(027);
  const bool saved = WriteSavedGame();
  umask(mask);
  ASSERT_TRUE(saved);
  struct stat status {};
  ASSERT_EQ(stat("savegame.sav", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(SavedGame, RoundTripsKeepEveryStoredField) {
  WriteFile("best.sav", "500");
  WriteFile("best2.sav", "77");
  struct Case {
    int level;
    bool fallingPhase;
    int bestScore;
  };
  for (const Case& c :
       {Case{5, false, 500}, Case{0, false, 77}, Case{3, true, 500}, Case{0, true, 77}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " falling " << c.fallingPhase);
    game = GameState{};
    SetUpMidGame(c.level, c.fallingPhase);
    WriteSavedGame();
    const GameState saved = game;

    // The continue row runs NewGame with whatever the options page showed.
    game = GameState{};
    game.jar.level = 9;
    game.jar.speed = 3;
    game.soundOption = 1;
    NewSinglePlayerGame();
    ASSERT_TRUE(LoadSavedGame());
    ExpectSameStoredFields(saved);
    EXPECT_EQ(game.bestScore, c.bestScore);
    ExpectPlayableState();
  }
}

TEST_F(SavedGame, LineFeedsAloneLoadLikeCarriageReturnLineFeeds) {
  SetUpMidGame(4, true);
  WriteSavedGame();
  const GameState saved = game;
  std::string bytes = ReadFile("savegame.sav");
  std::string lineFeeds;
  for (char c : bytes)
    if (c != '\r')
      lineFeeds += c;
  ASSERT_EQ(lineFeeds.size(), bytes.size() - 271);
  WriteFile("savegame.sav", lineFeeds);

  game = GameState{};
  NewSinglePlayerGame();
  ASSERT_TRUE(LoadSavedGame());
  ExpectSameStoredFields(saved);
}

TEST_F(SavedGame, FileCutAfterLineSevenKeepsTheNewGameForTheRest) {
  SetUpMidGame(6, true);
  WriteSavedGame();
  const GameState saved = game;
  std::string bytes = ReadFile("savegame.sav");
  size_t end = 0;
  for (int line = 0; line < 7; ++line) end = bytes.find("\r\n", end) + 2;
  WriteFile("savegame.sav", bytes.substr(0, end));

  game = GameState{};
  game.jar.level = 2;
  game.jar.speed = 3;
  NewSinglePlayerGame();
  const GameState fresh = game;
  ASSERT_TRUE(LoadSavedGame());
  EXPECT_EQ(game.jar.capsuleActive, saved.jar.capsuleActive);
  EXPECT_EQ(game.jar.capsule.y, saved.jar.capsule.y);
  EXPECT_EQ(game.jar.capsule.column, saved.jar.capsule.column);
  EXPECT_EQ(game.jar.fallY, saved.jar.fallY);
  EXPECT_EQ(game.jar.level, saved.jar.level);
  // The jar is the one NewGame filled, and the level's count is its germs.
  EXPECT_EQ(game.jar.germsLeft, fresh.jar.germsLeft);
  EXPECT_EQ(game.jar.score, saved.jar.score);
  // From line 8 on, what NewGame prepared.
  EXPECT_EQ(game.jar.germColourPresent[Yellow - 1], fresh.jar.germColourPresent[Yellow - 1]);
  EXPECT_EQ(game.jar.capsule.horizontal, fresh.jar.capsule.horizontal);
  EXPECT_EQ(game.jar.capsule.leftColour, fresh.jar.capsule.leftColour);
  EXPECT_EQ(game.jar.capsule.upperColour, fresh.jar.capsule.upperColour);
  EXPECT_EQ(game.jar.nextLeftColour, fresh.jar.nextLeftColour);
  EXPECT_EQ(game.jar.speed, 3);
  EXPECT_EQ(game.soundOption, fresh.soundOption);
  EXPECT_EQ(std::memcmp(game.jar.board, fresh.jar.board, sizeof game.jar.board), 0);
  EXPECT_EQ(
      std::memcmp(game.jar.fallingLayer, fresh.jar.fallingLayer, sizeof game.jar.fallingLayer), 0);
}

TEST_F(SavedGame, ZeroByteFileStartsTheGameNewGamePrepared) {
  WriteFile("savegame.sav", "");
  game.jar.level = 7;
  NewSinglePlayerGame();
  const GameState fresh = game;
  ASSERT_TRUE(LoadSavedGame());
  ExpectSameStoredFields(fresh);
  EXPECT_EQ(game.jar.level, 7);
}

TEST_F(SavedGame, MissingFileChangesNothing) {
  game.jar.level = 7;
  NewSinglePlayerGame();
  const GameState before = game;
  EXPECT_FALSE(LoadSavedGame());
  ExpectSameStoredFields(before);
}

// The reader follows stream extraction: white space is skipped, a number is the
// longest run that forms one, and the first failed read fails all that follow.
TEST_F(SavedGame, ValuesAreReadAsStreamExtractionReadsThem) {
  struct Case {
    const char* file;
    int y, column;
    float fallY;
    int level;
  };
  // NewGame below leaves y 63, column 3, fallY 0 and level 2.
  const Case cases[] = {
      {"\x01\r\n+120\r\n  5\r\n1.5e2\r\n7\r\n", 120, 5, 150.0f, 7},
      {"\x01\n\n\t120 5 250.25 7", 120, 5, 250.25f, 7},
      {"\x01\r\n120.5\r\n5\r\n", 120, 3, 0.0f, 2},      // ".5" is not an int
      {"\x01\r\n2147483648\r\n5\r\n", 63, 3, 0.0f, 2},  // past 32 bits
      {"\x01\r\n120\r\n5\r\n1e\r\n7\r\n", 120, 5, 0.0f, 2},
      {"\x01\r\n120\r\n5\r\n.\r\n7\r\n", 120, 5, 0.0f, 2},
      {"\x01\r\n120\r\nfive\r\n80\r\n7\r\n", 120, 3, 0.0f, 2},
      {"\x01\r\n120\r\n5\r\n1e999\r\n7\r\n", 120, 5, 0.0f, 2},  // beyond a float
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    game = GameState{};
    game.jar.level = 2;
    NewSinglePlayerGame();
    WriteFile("savegame.sav", c.file);
    ASSERT_TRUE(LoadSavedGame());
    EXPECT_EQ(game.jar.capsule.y, c.y);
    EXPECT_EQ(game.jar.capsule.column, c.column);
    EXPECT_EQ(game.jar.fallY, c.fallY);
    EXPECT_EQ(game.jar.level, c.level);
  }
}

TEST_F(SavedGame, FlagIsAnyByteButZero) {
  for (char flag : {'\x00', '\x01', '0', '\x7f'}) {
    game = GameState{};
    NewSinglePlayerGame();
    WriteFile("savegame.sav", std::string(1, flag) + "\r\n");
    ASSERT_TRUE(LoadSavedGame());
    EXPECT_EQ(game.jar.capsuleActive, flag != 0) << int(flag);
  }
}

// Later values of the same cell win: position 8 of each board group repeats
// position 0 of the next, and only the second one counts.
TEST_F(SavedGame, LaterValueOfACellWins) {
  SetUpMidGame(4, false);
  WriteSavedGame();
  std::string bytes = ReadFile("savegame.sav");
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 271u);
  lines[19 + 5 * 9 + 8] = "12";    // group 5, value 8: position 48, the cell (6, 0), first mention
  lines[19 + 6 * 9] = "6";         // group 6, value 0: position 48 again
  lines[145 + 13 * 9 + 8] = "18";  // falling tail: board position 8, read and dropped
  std::string edited;
  for (const std::string& line : lines) edited += line + "\r\n";
  WriteFile("savegame.sav", edited);
  game = GameState{};
  NewSinglePlayerGame();
  ASSERT_TRUE(LoadSavedGame());
  EXPECT_EQ(Cell(game.jar, 6, 0), 6);
}

// Six significant digits and a three-digit exponent, as the game has always
// written them, and more digits only where six would not read back the same float.
TEST(SavedFloat, WrittenWithSixSignificantDigitsOrAsManyAsItTakes) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {63.16f, "63.16"},
      {101.5f, "101.5"},
      {80.0f, "80"},
      {0.0f, "0"},
      {1e6f, "1e+006"},
      {80.8448f, "80.8448"},
      {547.0f, "547"},
      {123456.7f, "123456.7"},  // more digits where six would not give the float back
      {999999.4f, "999999.4"},
      {999999.5f, "999999.5"},
      {1234567.0f, "1234567"},
      {1.234567e9f, "1.234567e+009"},
      {2e6f, "2e+006"},
      {264.76f, "264.76"},
      {264.759979f, "264.75998"},
      {1.0f / 3.0f, "0.33333334"},
      {-2.5f, "-2.5"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {0.00001f, "1e-005"},
      {1.5e-7f, "1.5e-007"},
      {3.4e38f, "3.4e+038"},
      {-1e-30f, "-1e-030"},
      {104.5f, "104.5"},
      {0.1f, "0.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSavedFloat(c.value), c.text) << c.value;
}

// Every float comes back from its text as it was: the heights of a game in the
// jar, whatever the screen, and a spread of bit patterns over the whole range.
TEST(SavedFloat, ReadsBackAsTheSameFloat) {
  std::vector<float> values;
  for (float y = 0.0f; y < 2000.0f; y = std::nextafter(y + 0.37f, 3000.0f)) values.push_back(y);
  uint32_t bits = 12345;
  for (int i = 0; i < 200000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value))
      values.push_back(value);
  }
  int different = 0;
  for (float value : values) {
    const std::string text = FormatSavedFloat(value);
    if (std::strtof(text.c_str(), nullptr) != value && ++different <= 5)
      ADD_FAILURE() << value << " written as " << text;
  }
  EXPECT_EQ(different, 0);
}

// A game saved in its falling phase a hair above the end of a row comes back
// with its falling pieces. In six digits that height rounds into the next row,
// where the piece would lie inside the board and be dropped by the load.
TEST_F(SavedGame, FallHeightJustAboveARowEndComesBackWithItsPieces) {
  const ScreenScale& scale = game.scale;
  float fallY = 0.0f;
  int shift = 0;
  for (shift = 0; shift < 8; ++shift) {
    fallY = scale.boardTop + static_cast<float>(shift + 1) * scale.cellHeight;
    while (BoardRowAt(fallY, GameContext()) > shift) fallY = std::nextafter(fallY, 0.0f);
    char sixDigits[32];
    std::snprintf(sixDigits, sizeof sixDigits, "%.6g", static_cast<double>(fallY));
    if (BoardRowAt(std::strtof(sixDigits, nullptr), GameContext()) > shift)
      break;
  }
  ASSERT_LT(shift, 8) << "no row end where six digits round into the next row";

  game.jar.level = 2;
  NewSinglePlayerGame();
  std::memset(game.jar.board, 0, sizeof game.jar.board);
  std::memset(game.jar.fallingLayer, 0, sizeof game.jar.fallingLayer);
  game.jar.capsuleActive = false;
  game.jar.fallY = fallY;
  SetFallingCell(game.jar, 4, 2, 17);  // a yellow single over row shift + 4 ...
  SetCell(game.jar, shift + 5, 2, 6);  // ... that lands on this germ in the next frame
  game.jar.germsLeft = 1;
  game.jar.germColourPresent[Red - 1] = game.jar.germColourPresent[Yellow - 1] = false;
  WriteSavedGame();
  const GameState saved = game;

  game = GameState{};
  NewSinglePlayerGame();
  ASSERT_TRUE(LoadSavedGame());
  ExpectSameStoredFields(saved);
  PlayFrames(1);
  EXPECT_EQ(Cell(game.jar, shift + 4, 2), 17) << "the piece landed on the germ";
}

// A file full of values no game could hold: nothing may crash or reach outside
// an array, and every field comes back into its range.
TEST_F(SavedGame, DamagedFileIsBroughtIntoRange) {
  for (const char* active : {"\x07", "\x00"}) {
    SCOPED_TRACE(int(active[0]));
    std::string file = Line(std::string(1, active[0])) + Line(99999) + Line(-40) + Line("1e+030") +
                       Line(99) + Line(-5) + Line(123) + Line("\x02") + Line("\xff") +
                       Line(std::string(1, '\0')) + Line(std::string(1, '\0')) + Line(77) +
                       Line(-3) + Line(9) + Line(0) + Line(0) + Line(50) + Line(9) + Line(-2);
    const int boardValues[] = {99, -1, 1, 4, 3, 2, 6, 19, 18, -2147483647, 9, 16, 17, 14, 13};
    const int layerValues[] = {12, 1, 40, 3, 7, 8, 10, 9, -6, 15, 2, 5};
    for (int i = 0; i < 126; ++i) file += Line(boardValues[i % 15] * (i % 4 == 0 ? 0 : 1));
    for (int i = 0; i < 126; ++i) file += Line(layerValues[i % 12]);
    game = GameState{};
    NewSinglePlayerGame();
    WriteFile("savegame.sav", file);
    ASSERT_TRUE(LoadSavedGame());
    EXPECT_EQ(game.jar.level, 15);
    EXPECT_EQ(game.jar.score, 123);
    ExpectPlayableState();
    PlayFrames(400);
    for (int row = -1; row < BoardRows; ++row) {
      for (int column = 0; column < BoardColumns; ++column) {
        EXPECT_GE(Cell(game.jar, row, column), 0);
        EXPECT_LE(Cell(game.jar, row, column), 18);
      }
    }
  }
}

// A level's colour flags come from its germs, not from the file: flags that say
// a colour is gone while its germs are in the jar would make its big germ vanish
// at once, and clearing its real last germ later would do nothing.
TEST_F(SavedGame, LevelColourFlagsFollowTheGermsInTheJar) {
  struct Case {
    bool flagsInFile[3];
    std::vector<int> germColours;
    bool present[3];
    int germdies;  // effects at the first update after the load
  };
  const Case cases[] = {
      {{false, false, false}, {Blue, Red, Yellow}, {true, true, true}, 0},
      {{true, false, true}, {Blue, Red, Yellow}, {true, true, true}, 0},
      {{true, true, true}, {Blue, Red}, {true, true, false}, 1},
  };
  const auto germdies = [] {
    int count = 0;
    for (const fake::EffectRequest& request : fake::Get().effectRequests)
      count += request.path == "sounds/germdie.wav" ? 1 : 0;
    return count;
  };
  SetUpSound();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.germColours.size() << " colours, flags "
                                    << c.flagsInFile[0] << c.flagsInFile[1] << c.flagsInFile[2]);
    game = GameState{};
    game.jar.level = 2;
    NewSinglePlayerGame();
    std::memset(game.jar.board, 0, sizeof game.jar.board);
    int column = 0;
    for (int colour : c.germColours) {
      SetCell(game.jar, 12, column, CodeFor(colour, KindGerm));
      column += 2;
    }
    std::copy(std::begin(c.flagsInFile), std::end(c.flagsInFile), game.jar.germColourPresent);
    WriteSavedGame();

    game = GameState{};
    NewSinglePlayerGame();
    ASSERT_TRUE(LoadSavedGame());
    fake::Get().effectRequests.clear();
    GameUpdate();
    EXPECT_EQ(germdies(), c.germdies);
    for (int colour = 0; colour < 3; ++colour) {
      EXPECT_EQ(game.jar.germColourPresent[colour], c.present[colour]) << colour;
      EXPECT_EQ(game.jar.colourGoneStage[colour] == -1, c.present[colour]) << colour;
    }
  }
  // Red's real last germ goes with a run: then, and only then, its big germ vanishes.
  for (int row = 8; row < 12; ++row) SetCell(game.jar, row, 2, CodeFor(Red, KindSingle));
  GameResolveRuns();
  fake::Get().effectRequests.clear();
  GameUpdate();
  EXPECT_EQ(germdies(), 1);
  EXPECT_FALSE(game.jar.germColourPresent[Red - 1]);
  EXPECT_EQ(game.jar.colourGoneStage[Red - 1], 0);
  ForgetSound();
}

// A game saved full screen at 1024 x 768 and continued in an 800 x 600 window:
// its pixels lie below the smaller jar, and they are brought back into it.
TEST_F(SavedGame, FileFromALargerScreenIsBroughtBackIntoTheJar) {
  for (bool fallingPhase : {false, true}) {
    SCOPED_TRACE(fallingPhase);
    game = GameState{};
    game.scale.sx = game.scale.sy = 1.28f;
    game.scale.cellHeight = 1.28f * 40.32f;
    game.scale.boardTop = 1.28f * 63.16f;
    SetUpMidGame(5, fallingPhase);
    game.jar.capsule.y = static_cast<int>(game.scale.boardTop + 12.5f * game.scale.cellHeight);
    game.jar.capsule.column = 2;  // over an empty column
    if (fallingPhase)
      game.jar.fallY = game.scale.boardTop + 6.5f * game.scale.cellHeight;
    WriteSavedGame();

    game = GameState{};
    NewSinglePlayerGame();
    ASSERT_TRUE(LoadSavedGame());
    ExpectPlayableState();
    if (fallingPhase) {
      // Raised until the lowest piece (layer row 6) stands over row 12, and no more.
      EXPECT_EQ(BoardRowAt(game.jar.fallY, GameContext()), 6);
      EXPECT_GT(game.jar.fallY, 63.16f + 6.99f * 40.32f);
    } else {
      EXPECT_EQ(game.jar.capsule.y, 586);  // the last pixel of row 12 a settling capsule keeps
    }
    PlayFrames(300);
  }
}

TEST_F(SavedGame, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  WriteFile("savegame.sav", "an older game");
  WriteFile("best.sav", "900");
  game.jar.level = 1;
  NewSinglePlayerGame();
  ASSERT_EQ(chmod(".", 0555), 0);
  {
    Unprivileged unprivileged;
    if (faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0)
      GTEST_SKIP() << "this folder stays writable";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSavedGame());
    const std::string said = testing::internal::GetCapturedStderr();
    // One line that names the file and the reason.
    EXPECT_EQ(said, "tarvanel: cannot save savegame.sav: Permission denied\n");
    WriteBestScore(1200);
    EXPECT_FALSE(ReplaceFile("savegame.sav", "x"));
  }
  EXPECT_EQ(ReadFile("savegame.sav"), "an older game");
  EXPECT_EQ(ReadFile("best.sav"), "900");
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"best.sav", "savegame.sav"}));
}

// A folder the player may write but not list: the rename goes through but the
// folder cannot be opened to flush it. The new file is in place, so the save is
// reported made, with a line on stderr about the flush.
TEST_F(SavedGame, SaveIntoAnUnlistableFolderIsMade) {
  WriteFile("savegame.sav", "an older game");
  ASSERT_EQ(chmod(".", 0333), 0);
  bool replaced = false;
  std::string said;
  {
    Unprivileged unprivileged;
    if (faccessat(AT_FDCWD, ".", R_OK, AT_EACCESS) == 0)
      GTEST_SKIP() << "this folder stays listable";
    testing::internal::CaptureStderr();
    replaced = ReplaceFile("savegame.sav", "a newer game");
    said = testing::internal::GetCapturedStderr();
  }
  ASSERT_EQ(chmod(".", 0755), 0);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(ReadFile("savegame.sav"), "a newer game");
  EXPECT_EQ(said,
            "tarvanel: saved savegame.sav, but cannot flush its folder .: Permission denied\n");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"savegame.sav"});
  EXPECT_EQ(fake::Get().filesWritten, std::vector<std::string>{"savegame.sav"});
}

// A save cut short by a crash leaves its temporary file behind; the next start
// removes it once it is a minute old. A player's own copies beside their files
// stay whatever their names and ages, and so does what an older build's bare
// six letters could have left: such a name is one a player might choose.
TEST_F(SavedGame, LeftoverTemporaryFilesAreTidiedAtStart) {
  struct Case {
    std::string name;
    bool old;
    bool tidied;
  };
  const Case cases[] = {
      {"savegame.sav.tarvanel-tmp-a1B2c3", true, true},
      {"best.sav.tarvanel-tmp-XyZ789", true, true},
      {"best2.sav.tarvanel-tmp-000000", true, true},
      {"savegame.sav.tarvanel-tmp-young1", false, false},  // a save in progress elsewhere
      {"savegame.sav.backup", true, false},
      {"best.sav.2024-05-01", true, false},
      {"savegame.sav.level12", true, false},
      {"best2.sav.mine", true, false},
      {"savegame.sav.a1B2c3", true, false},              // an older build's leftover
      {"savegame.sav.tarvanel-tmp-a1B2c", true, false},  // five of its own
      {"savegame.sav.tarvanel-tmp-a1B2c3.bak", true, false},
      {"savegame.sav.tarvanel-tmp-a1-2c3", true, false},
      {"notes.sav.tarvanel-tmp-abcdef", true, false},
      {"savegame.sav", true, false},
      {"best.sav", true, false},
  };
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
  std::vector<std::string> kept;
  for (const Case& c : cases) {
    WriteFile(c.name.c_str(), "x");
    if (c.old)
      std::filesystem::last_write_time(c.name, longAgo);
    if (!c.tidied)
      kept.push_back(c.name);
  }
  TidyLeftoverSaves();
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FilesInFolder(), kept);
}

// A game killed in the middle of its save (here by the file size limit's
// signal) leaves a real temporary file, and the tidy-up knows it as one.
TEST_F(SavedGame, TemporaryFileOfAKilledSaveIsTidied) {
  WriteFile("savegame.sav", "an older game");
  const pid_t saver = fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    const rlimit limit{100, 100};  // bytes; the save below is far longer
    signal(SIGXFSZ, SIG_DFL);
    setrlimit(RLIMIT_FSIZE, &limit);
    ReplaceFile("savegame.sav", std::string(4096, '7'));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(saver, &status, 0), saver);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
  std::vector<std::string> names = FilesInFolder();
  ASSERT_EQ(names.size(), 2u);
  const std::string leftover = names[0] == "savegame.sav" ? names[1] : names[0];
  EXPECT_TRUE(platform::IsTemporaryFileName(leftover, "savegame.sav")) << leftover;

  TidyLeftoverSaves();
  EXPECT_EQ(FilesInFolder().size(), 2u) << "a save in progress is never taken";
  std::filesystem::last_write_time(
      leftover, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
  TidyLeftoverSaves();
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"savegame.sav"});
  EXPECT_EQ(ReadFile("savegame.sav"), "an older game");
}

// A run that plays a demo back keeps the player's files: every writer goes on
// as if it wrote, nothing reaches the folder or the platform, and the tidy-up
// leaves even an old leftover.
TEST_F(SavedGame, ARunThatKeepsThePlayersFilesWritesAndTidiesNone) {
  const std::vector<std::string> own = {"best.sav",     "best2.sav",
                                        "daily.sav",    "options.cfg",
                                        "savegame.sav", "savegame.sav.tarvanel-tmp-a1B2c3"};
  for (const std::string& name : own) WriteFile(name.c_str(), "the player's " + name);
  std::filesystem::last_write_time(
      own.back(), std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
  WritePlayerFiles(false);
  SetUpMidGame(3, false);
  TidyLeftoverSaves();
  EXPECT_TRUE(WriteSavedGame());
  WriteBestScore(98765);
  game.jar.level = 0;
  WriteBestScore(98765);
  EXPECT_TRUE(WriteOptions());
  EXPECT_TRUE(WriteDailyHistory());
  EXPECT_EQ(FilesInFolder(), own);
  for (const std::string& name : own) EXPECT_EQ(ReadFile(name.c_str()), "the player's " + name);
  EXPECT_TRUE(fake::Get().filesWritten.empty());

  // Asked to write them, the run does, and tidies.
  WritePlayerFiles(true);
  TidyLeftoverSaves();
  EXPECT_TRUE(WriteSavedGame());
  EXPECT_NE(ReadFile("savegame.sav"), "the player's savegame.sav");
  EXPECT_EQ(fake::Get().filesWritten, std::vector<std::string>{"savegame.sav"});
  EXPECT_FALSE(Exists(own.back().c_str()));
}

// A run that writes none of the player's files still reads back what it saved,
// as the recorded run did: the saved game continued, the best score beaten, the
// options and the days; the player's files stay as they were.
TEST_F(SavedGame, ARunThatWritesNoFileReadsBackWhatItSaved) {
  WriteFile("savegame.sav", "the player's savegame.sav");
  WriteFile("best.sav", "100");
  WritePlayerFiles(false);
  SetUpMidGame(3, false);
  const GameState saved = game;
  ASSERT_TRUE(WriteSavedGame());
  WriteBestScore(4321);

  game = GameState{};
  game.jar.level = 7;
  NewSinglePlayerGame();
  EXPECT_EQ(game.bestScore, 4321);  // the best this run wrote, not the player's 100
  ASSERT_TRUE(LoadSavedGame());
  ExpectSameStoredFields(saved);
  game.options.pace = 50;
  EXPECT_TRUE(WriteOptions());
  game.options = PlayerOptions{};
  LoadOptions();
  EXPECT_EQ(game.options.pace, 50);
  EXPECT_EQ(ReadFile("savegame.sav"), "the player's savegame.sav");
  EXPECT_EQ(ReadFile("best.sav"), "100");
  EXPECT_FALSE(Exists("options.cfg"));

  // What it kept goes with the switch: a run that writes reads the files.
  WritePlayerFiles(true);
  game.jar.level = 1;
  ReadBestScore();
  EXPECT_EQ(game.bestScore, 100);
}

// The disk fills up in the middle of a save: the write of the temporary file
// fails, and the game that was saved before is still there.
TEST_F(SavedGame, InterruptedSaveKeepsTheOldFile) {
  WriteFile("savegame.sav", "an older game");
  game.jar.level = 1;
  NewSinglePlayerGame();
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit original = limit;
  limit.rlim_cur = 100;  // bytes; a saved game is far longer
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  testing::internal::CaptureStderr();
  const bool saved = WriteSavedGame();
  const std::string said = testing::internal::GetCapturedStderr();
  const bool replaced = ReplaceFile("best.sav", std::string(4096, '7'));
  setrlimit(RLIMIT_FSIZE, &original);
  signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(said, "tarvanel: cannot save savegame.sav: File too large\n");
  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFile("savegame.sav"), "an older game");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"savegame.sav"});  // no temporary is left
  // A failed save is not reported as written: the browser keeps its stored copy.
  EXPECT_TRUE(fake::Get().filesWritten.empty());
}

// Two games saving into one folder at once (two windows, say) never publish an
// empty or half-written file: whoever reads it finds one of the two saves whole,
// and no temporary file is left behind.
TEST_F(SavedGame, TwoGamesSavingAtOnceNeverLeaveABrokenFile) {
  const std::string first(1400, 'a');
  const std::string second(1400, 'b');
  ASSERT_TRUE(ReplaceFile("savegame.sav", first));
  pid_t writers[2] = {};
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      for (int save = 0; save < 200; ++save) {
        if (!ReplaceFile("savegame.sav", w == 0 ? first : second))
          _exit(1);
      }
      _exit(0);
    }
  }
  int reads = 0;
  int broken = 0;
  int running = 2;
  int failedWriters = 0;
  while (running > 0) {
    const std::string read = ReadFile("savegame.sav");
    ++reads;
    broken += read != first && read != second ? 1 : 0;
    for (pid_t& writer : writers) {
      int status = 0;
      if (writer > 0 && waitpid(writer, &status, WNOHANG) == writer) {
        writer = 0;
        --running;
        failedWriters += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
      }
    }
  }
  EXPECT_EQ(failedWriters, 0);
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"savegame.sav"});
}

}  // namespace
