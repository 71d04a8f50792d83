// SPDX-License-Identifier: MIT
#include "tests/computer/computer_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "computer/jar_view.h"
#include "graphics/graphics.h"
#include "input/input.h"
#include "platform/fake/fake_platform.h"
#include "rules/rules.h"
#include "sound/sound.h"

namespace {

CellCode ParseCell(const std::string& token) {
  if (token == "..")
    return 0;
  const std::string colours = "bry";
  const std::string kinds = "<>v^o*";
  const size_t colour = colours.find(token[0]);
  const size_t kind = kinds.find(token[1]);
  EXPECT_NE(colour, std::string::npos) << token;
  EXPECT_NE(kind, std::string::npos) << token;
  return CodeFor(static_cast<int32_t>(colour) + 1, static_cast<int32_t>(kind) + 1);
}

std::string CellToken(CellCode code) {
  if (code == 0)
    return "..";
  return std::string(1, "bry"[CodeColour(code) - 1]) + "<>v^o*"[CodeKind(code) - 1];
}

}  // namespace

VisibleJar ViewWithBottom(const Rows& rows, int32_t left, int32_t right) {
  VisibleJar view;
  const int first = BoardRows - static_cast<int>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    std::istringstream tokens(rows[i]);
    std::string token;
    for (int column = 0; column < BoardColumns && tokens >> token; ++column)
      view.cells[first + static_cast<int>(i)][column] = ParseCell(token);
  }
  view.capsuleActive = true;
  view.horizontal = true;
  view.column = 3;
  view.row = 0;
  view.y = 63;
  view.firstColour = left;
  view.secondColour = right;
  view.nextLeftColour = left;
  view.nextRightColour = right;
  return view;
}

Rows CellsText(const CellCode (&cells)[BoardRows][BoardColumns], int firstRow) {
  Rows rows;
  for (int row = firstRow; row < BoardRows; ++row) {
    std::string text;
    for (int column = 0; column < BoardColumns; ++column) {
      if (column > 0)
        text += ' ';
      text += CellToken(cells[row][column]);
    }
    rows.push_back(text);
  }
  return rows;
}

RulesLock LockByTheRules(const Rows& rows, const Placement& placement, int firstRow) {
  fake::Reset();
  game = GameState{};
  ComputeScreenScale(false);
  game.SpeedClass = 1.0f;
  game.level = 1;
  game.germsLeft = 100;
  const VisibleJar view = ViewWithBottom(rows, 1, 1);
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      SetCell(row, column, view.cells[row][column]);
  }
  Capsule& capsule = game.capsule;
  capsule = Capsule{};
  capsule.horizontal = placement.horizontal;
  capsule.column = placement.column;
  capsule.row = 0;
  if (placement.horizontal) {
    capsule.leftColour = placement.firstColour;
    capsule.rightColour = placement.secondColour;
  } else {
    capsule.upperColour = placement.firstColour;
    capsule.lowerColour = placement.secondColour;
  }
  game.capsuleActive = true;
  FindLandingRow();
  capsule.row = game.landingRow - 1;
  LockSequence();
  for (int frame = 0; frame < 1000 && !game.capsuleActive; ++frame) FallStep();
  EXPECT_TRUE(game.capsuleActive) << "the falling phase never ended";
  RulesLock result;
  CellCode cells[BoardRows][BoardColumns] = {};
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) cells[row][column] = Cell(row, column);
  }
  result.cells = CellsText(cells, firstRow);
  result.germsCleared = 100 - game.germsLeft;
  return result;
}

void StartRealGame(int32_t level, int32_t speed, int64_t gameSeconds) {
  fake::Reset();
  fake::Get().startupSeconds = gameSeconds;
  game = GameState{};
  ComputeScreenScale(false);
  ReleaseKeyboard();
  SetUpKeyboard();
  game.framesPerSecond = 60.0f;
  game.level = level;
  game.speed = speed;
  NewGame();
}

void RunGameFrame(const uint8_t keys[256]) {
  fake::Get().ticks += 16;
  game.frame += 1;
  game.gateFrames += 1;
  if (0.75f * game.framesPerSecond <= static_cast<float>(game.gateFrames)) {
    game.gateFrames = 0;
    game.keyGate = false;
  }
  game.SpeedClass = 1.0f;
  std::memcpy(fake::Get().keys, keys, 256);
  GameInput();
  GameUpdate();
  if (!game.capsuleActive && !game.levelEnded)
    FallStep();
  fake::ClearRecords();
}

AloneResult PlayAlone(ComputerStrength strength, int32_t level, int32_t speed, int64_t gameSeconds,
                      uint64_t computerSeed, int64_t frameBudget) {
  StartRealGame(level, speed, gameSeconds);
  ComputerPlayer player = StartComputer(strength, computerSeed);
  AloneResult result;
  uint8_t keys[256] = {};
  uint8_t before[256] = {};
  for (; result.frames < frameBudget && !game.levelEnded; ++result.frames) {
    ComputerKeys(player, ViewOfGame(), keys);
    for (int code = 0; code < 256; ++code) {
      if (keys[code] != 0 && before[code] == 0) {
        result.keyDownFrames.push_back(result.frames);
        result.keyRecord += std::to_string(result.frames) + ":" + std::to_string(code) + " ";
      }
    }
    std::memcpy(before, keys, sizeof keys);
    RunGameFrame(keys);
    if (game.level > 0 && game.germsLeft == 0)
      game.levelEnded = true;  // the level-cleared rule of the game screen
  }
  result.lost = game.gameOver;
  result.cleared = !game.gameOver && game.germsLeft == 0;
  result.presses = player.presses;
  return result;
}
