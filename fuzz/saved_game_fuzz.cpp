// SPDX-License-Identifier: MIT
// The saved-game loader on any file: it loads, validates, and then a few hundred
// frames of the game run on the result, with keys held, so that a value that
// slipped through validation is caught where it would do harm.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_folder.h"
#include "input/input.h"
#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "rules/rules.h"
#include "state/game_state.h"
#include "tests/game_steps.h"

namespace {

constexpr int Frames = 300;
int frame = -1;  // the frame being played, -1 right after the load

void DescribeGame() {
  const Capsule& capsule = game.jar.capsule;
  std::fprintf(stderr,
               "fuzz: frame %d; capsule %s column %d y %d row %d, active %d settling %d "
               "landingRow %d, levelEnded %d gameOver %d, fallY %g\n",
               frame, capsule.horizontal ? "lying" : "standing", capsule.column, capsule.y,
               capsule.row, game.jar.capsuleActive, game.jar.settling, game.jar.landingRow,
               game.jar.levelEnded, game.jar.gameOver, static_cast<double>(game.jar.fallY));
  for (int row = -1; row < BoardRows; ++row) {
    std::fprintf(stderr, "fuzz: %3d |", row);
    for (int column = 0; column < BoardColumns; ++column)
      std::fprintf(stderr, " %2d", Cell(game.jar, row, column));
    std::fprintf(stderr, " |");
    for (int column = 0; column < BoardColumns; ++column)
      std::fprintf(stderr, " %2d", FallingCell(game.jar, row, column));
    std::fprintf(stderr, "\n");
  }
}

void CheckCells() {
  // Straight over the arrays, hidden row included: this runs after every frame.
  CellCode lowest = 0;
  CellCode highest = 0;
  for (const auto& row : game.jar.board) {
    for (CellCode code : row) {
      lowest = std::min(lowest, code);
      highest = std::max(highest, code);
    }
  }
  for (const auto& row : game.jar.fallingLayer) {
    for (CellCode code : row) {
      lowest = std::min(lowest, code);
      highest = std::max(highest, code);
    }
  }
  FUZZ_CHECK(lowest >= 0 && highest <= 18);
}

// The level mode counts the germs left in the jar; germs never move, and each
// one cleared is counted off.
int GermsInJar() {
  int germs = 0;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      germs += IsGerm(Cell(game.jar, row, column)) ? 1 : 0;
  }
  return germs;
}

// What must hold between any two frames of a game in progress.
void CheckInvariants() {
  CheckCells();
  FUZZ_CHECK(game.jar.score >= 0 && game.jar.score <= HighestCount);
  // Once a level has ended nothing counts germs any more: after a game over the
  // capsule sinks on unseen and may lock over one, which no player can see or use.
  if (game.jar.level > 0) {
    FUZZ_CHECK(game.jar.levelEnded || game.jar.germsLeft == GermsInJar());
  } else {
    FUZZ_CHECK(game.jar.germsLeft >= 0 && game.jar.germsLeft <= HighestCount);
  }
  FUZZ_CHECK(game.jar.level >= 0 && game.jar.level <= 15);
  FUZZ_CHECK(game.jar.speed >= 1 && game.jar.speed <= 3);
  FUZZ_CHECK(std::isfinite(game.jar.fallY));
  FUZZ_CHECK(game.jar.nextLeftColour >= 1 && game.jar.nextLeftColour <= 3);
  FUZZ_CHECK(game.jar.nextRightColour >= 1 && game.jar.nextRightColour <= 3);
  // Once a level has ended the capsule sinks on unseen, and may leave the jar.
  if (game.jar.capsuleActive && !game.jar.levelEnded) {
    const Capsule& capsule = game.jar.capsule;
    FUZZ_CHECK(capsule.column >= 0 && capsule.column <= (capsule.horizontal ? 6 : 7));
    FUZZ_CHECK(CapsuleRowAt(capsule.y, GameContext()) >= 0 &&
               CapsuleRowAt(capsule.y, GameContext()) <= 12);
    const int first = capsule.horizontal ? capsule.leftColour : capsule.upperColour;
    const int second = capsule.horizontal ? capsule.rightColour : capsule.lowerColour;
    FUZZ_CHECK(first >= 1 && first <= 3 && second >= 1 && second <= 3);
  }
}

// The fields the file holds: a game that is saved and continued must come
// back with each of them as it was. Names the first that differs.
const char* FirstStoredDifference(const GameState& a, const GameState& b) {
  if (a.jar.capsuleActive != b.jar.capsuleActive)
    return "capsuleActive";
  if (a.jar.capsule.y != b.jar.capsule.y)
    return "capsule.y";
  if (a.jar.capsule.column != b.jar.capsule.column)
    return "capsule.column";
  if (a.jar.fallY != b.jar.fallY)
    return "fallY";
  if (a.jar.level != b.jar.level)
    return "level";
  if (a.jar.germsLeft != b.jar.germsLeft)
    return "germsLeft";
  if (a.jar.score != b.jar.score)
    return "score";
  if (std::memcmp(a.jar.germColourPresent, b.jar.germColourPresent,
                  sizeof a.jar.germColourPresent) != 0)
    return "germColourPresent";
  if (a.jar.capsule.horizontal != b.jar.capsule.horizontal)
    return "capsule.horizontal";
  if (a.jar.capsule.leftColour != b.jar.capsule.leftColour ||
      a.jar.capsule.rightColour != b.jar.capsule.rightColour ||
      a.jar.capsule.upperColour != b.jar.capsule.upperColour ||
      a.jar.capsule.lowerColour != b.jar.capsule.lowerColour)
    return "capsule colours";
  if (a.jar.nextLeftColour != b.jar.nextLeftColour ||
      a.jar.nextRightColour != b.jar.nextRightColour)
    return "next colours";
  if (a.jar.speed != b.jar.speed)
    return "speed";
  if (a.soundOption != b.soundOption)
    return "soundOption";
  if (std::memcmp(a.jar.board[HiddenRows], b.jar.board[HiddenRows],
                  sizeof a.jar.board - sizeof a.jar.board[0]) != 0)
    return "board";
  if (std::memcmp(a.jar.fallingLayer, b.jar.fallingLayer, sizeof a.jar.fallingLayer) != 0)
    return "fallingLayer";
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder folder;
  fuzzDescribe = DescribeGame;
  frame = -1;
  FuzzFolder::Put("savegame.sav", data, size);
  game = GameState{};
  fake::Reset();
  game.jar.level = 3;
  NewSinglePlayerGame();
  FUZZ_CHECK(LoadSavedGame());
  CheckInvariants();

  // The same bytes choose the keys held in each frame: Left, Right, Space, Up, Down.
  SetUpKeyboard();
  const int keys[] = {KeyLeft, KeyRight, KeySpace, KeyUp, KeyDown};
  for (frame = 0; frame < Frames; ++frame) {
    const uint8_t choice = size > 0 ? data[(static_cast<size_t>(frame) * 7) % size] : 0;
    fake::PressKeys({keys[choice % 5], keys[(choice / 5) % 5]});
    if (choice & 0x80)
      game.keyGate = false;
    fake::Get().ticks += 16;
    if (!game.paused && !game.jar.levelEnded)
      GameInput();
    game.paused = false;
    GameUpdate();
    if (!game.jar.capsuleActive && !game.jar.levelEnded)
      GameFallStep();
    CheckInvariants();
  }

  // A game in progress that is saved and continued comes back as it was.
  if (!game.jar.levelEnded) {
    FUZZ_CHECK(WriteSavedGame());
    const GameState saved = game;
    game.jar.level = 1;
    NewSinglePlayerGame();
    FUZZ_CHECK(LoadSavedGame());
    const char* difference = FirstStoredDifference(game, saved);
    if (difference != nullptr) {
      std::fprintf(stderr, "fuzz: %s changed by a save and a load\n", difference);
      std::fprintf(stderr, "fuzz: before the save: fallY %.9g, score %d, germsLeft %d\n",
                   static_cast<double>(saved.jar.fallY), saved.jar.score, saved.jar.germsLeft);
      DescribeGame();
      std::abort();
    }
  }
  return 0;
}
