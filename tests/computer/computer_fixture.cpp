// SPDX-License-Identifier: MIT
#include "tests/computer/computer_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "computer/jar_view.h"
#include "graphics/graphics.h"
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
  Jar jar;
  jar.level = 1;
  jar.germsLeft = 100;
  const VisibleJar view = ViewWithBottom(rows, 1, 1);
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      SetCell(jar, row, column, view.cells[row][column]);
  }
  Capsule& capsule = jar.capsule;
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
  jar.capsuleActive = true;
  FindLandingRow(jar);
  capsule.row = jar.landingRow - 1;
  LockSequence(jar);
  for (int frame = 0; frame < 1000 && !jar.capsuleActive; ++frame) FallStep(jar);
  EXPECT_TRUE(jar.capsuleActive) << "the falling phase never ended";
  RulesLock result;
  result.cells = CellsText(ViewOfJar(jar).cells, firstRow);
  result.germsCleared = 100 - jar.germsLeft;
  return result;
}

void StartRealGame(Jar& jar, int32_t level, int32_t speed, uint32_t jarSeed) {
  fake::Reset();
  game = GameState{};
  ComputeScreenScale(false);
  jar = Jar{};
  jar.fixedChance = true;
  SeedRandom(jar, jarSeed);
  jar.level = level;
  jar.speed = speed;
  NewGame(jar);
  game.framesPerSecond = 60.0f;
}

void TickFrame(std::initializer_list<bool*> keyGates) {
  fake::Get().ticks += 16;
  game.frame += 1;
  game.gateFrames += 1;
  if (0.75f * game.framesPerSecond <= static_cast<float>(game.gateFrames)) {
    game.gateFrames = 0;
    for (bool* keyGate : keyGates) *keyGate = false;
  }
  game.SpeedClass = 1.0f;
}

void JarFrame(Jar& jar, const uint8_t keys[256], bool& keyGate) {
  JarInput(jar, keys, keyGate, game.gateFrames);
  UpdateJar(jar);
  if (!jar.capsuleActive && !jar.levelEnded)
    FallStep(jar);
  fake::ClearRecords();
}

void RunGameFrame(Jar& jar, const uint8_t keys[256], bool& keyGate) {
  TickFrame({&keyGate});
  JarFrame(jar, keys, keyGate);
}

AloneResult PlayAlone(ComputerStrength strength, int32_t level, int32_t speed, uint32_t jarSeed,
                      uint64_t computerSeed, int64_t frameBudget) {
  Jar jar;
  StartRealGame(jar, level, speed, jarSeed);
  ComputerPlayer player = StartComputer(strength, computerSeed);
  AloneResult result;
  bool keyGate = false;
  uint8_t keys[256] = {};
  uint8_t before[256] = {};
  for (; result.frames < frameBudget && !jar.levelEnded; ++result.frames) {
    ComputerKeys(player, ViewOfJar(jar), keys);
    for (int code = 0; code < 256; ++code) {
      if (keys[code] != 0 && before[code] == 0) {
        result.keyDownFrames.push_back(result.frames);
        result.keyRecord += std::to_string(result.frames) + ":" + std::to_string(code) + " ";
      }
    }
    std::memcpy(before, keys, sizeof keys);
    RunGameFrame(jar, keys, keyGate);
    if (jar.level > 0 && jar.germsLeft == 0)
      jar.levelEnded = true;  // the level-cleared rule of the game screen
  }
  result.lost = jar.gameOver;
  result.cleared = !jar.gameOver && jar.germsLeft == 0;
  result.presses = player.presses;
  return result;
}
