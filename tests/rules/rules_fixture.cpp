// SPDX-License-Identifier: MIT
#include "tests/rules/rules_fixture.h"

#include <sstream>

#include "input/input.h"
#include "sound/sound.h"

namespace {
const char ColourLetters[] = {'b', 'r', 'y'};
const char KindMarks[] = {'<', '>', 'v', '^', 'o', '*'};

std::vector<std::string> Tokens(const std::string& row) {
  std::istringstream stream(row);
  std::vector<std::string> tokens;
  std::string token;
  while (stream >> token) tokens.push_back(token);
  return tokens;
}

int IndexOf(const char* set, int size, char value) {
  for (int i = 0; i < size; ++i) {
    if (set[i] == value)
      return i;
  }
  return -1;
}
}  // namespace

CellCode ParseCell(const std::string& token) {
  if (token == "..")
    return 0;
  const int colour = IndexOf(ColourLetters, 3, token.size() == 2 ? token[0] : '?');
  const int kind = IndexOf(KindMarks, 6, token.size() == 2 ? token[1] : '?');
  if (colour < 0 || kind < 0) {
    ADD_FAILURE() << "unknown cell token " << token;
    return 0;
  }
  return CodeFor(colour + 1, kind + 1);
}

std::string CellText(CellCode code) {
  if (code == 0)
    return "..";
  if (code < 0 || code > 18)
    return "??";
  return std::string{ColourLetters[CodeColour(code) - 1], KindMarks[CodeKind(code) - 1]};
}

namespace {
template <typename Put>
void PutText(int firstRow, const Rows& rows, Put put) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> tokens = Tokens(rows[i]);
    if (tokens.size() != BoardColumns)
      ADD_FAILURE() << "row needs 8 cells: " << rows[i];
    for (size_t column = 0; column < tokens.size() && column < BoardColumns; ++column) {
      put(game.jar, firstRow + static_cast<int>(i), static_cast<int>(column),
          ParseCell(tokens[column]));
    }
  }
}

template <typename Get>
Rows Text(int firstRow, int lastRow, Get get) {
  Rows rows;
  for (int row = firstRow; row <= lastRow; ++row) {
    std::string line;
    for (int column = 0; column < BoardColumns; ++column) {
      if (column > 0)
        line += ' ';
      line += CellText(get(game.jar, row, column));
    }
    rows.push_back(line);
  }
  return rows;
}
}  // namespace

void PutRows(int firstRow, const Rows& rows) {
  PutText(firstRow, rows, SetCell);
}

void PutBottom(const Rows& rows) {
  PutRows(BoardRows - static_cast<int>(rows.size()), rows);
}

Rows BoardText(int firstRow, int lastRow) {
  return Text(firstRow, lastRow, Cell);
}

Rows Tidy(const Rows& rows) {
  Rows tidy;
  for (const std::string& row : rows) {
    std::string line;
    for (const std::string& token : Tokens(row)) {
      if (!line.empty())
        line += ' ';
      line += token;
    }
    tidy.push_back(line);
  }
  return tidy;
}

void PutLayerRows(int firstRow, const Rows& rows) {
  PutText(firstRow, rows, SetFallingCell);
}

Rows LayerText(int firstRow, int lastRow) {
  return Text(firstRow, lastRow, FallingCell);
}

bool LayerEmpty() {
  for (const auto& row : game.jar.fallingLayer) {
    for (CellCode code : row) {
      if (code != 0)
        return false;
    }
  }
  return true;
}

int Requests(const char* path) {
  int count = 0;
  for (const fake::EffectRequest& request : fake::Get().effectRequests) {
    if (request.path == path)
      ++count;
  }
  return count;
}

void PlaceCapsule(bool horizontal, int column, int row, int first, int second) {
  Capsule& capsule = game.jar.capsule;
  capsule = Capsule{};
  capsule.horizontal = horizontal;
  capsule.column = column;
  capsule.row = row;
  capsule.y = RowTopY(row);
  if (horizontal) {
    capsule.leftColour = first;
    capsule.rightColour = second;
  } else {
    capsule.upperColour = first;
    capsule.lowerColour = second;
  }
  game.jar.capsuleActive = true;
}

int RowTopY(int row) {
  // The first whole pixel that the capsule's row rule puts into `row`.
  const ScreenScale& scale = game.scale;
  int y = static_cast<int>(scale.boardTop + static_cast<float>(row) * scale.cellHeight) - 2;
  while (CapsuleRowAt(y) < row) ++y;
  return y;
}

void RulesTest::SetUp() {
  fake::Reset();
  game = GameState{};
  game.scene = SceneGame;
  game.framesPerSecond = 60.0f;
  game.SpeedClass = 1.0f;
  game.jar.level = 1;
  game.jar.speed = 1;
  ForgetSound();
  SetUpSound();
  ReleaseKeyboard();
  SetUpKeyboard();
  PollKeyboard();  // the first poll acquires the keyboard and sees no key
}

void RulesTest::TearDown() {
  ForgetSound();
  ReleaseKeyboard();
}
