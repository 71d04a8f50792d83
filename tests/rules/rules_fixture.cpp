// SPDX-License-Identifier: MIT
#include "tests/rules/rules_fixture.h"

#include <sstream>

namespace {
// Position carries the meaning: ParseCell adds 1 to an index found here to get the number CodeFor
// takes, and CellText subtracts 1 again, so reordering either table changes what every board text
// means.
const char ColourLetters[] = {'b', 'r', 'y'};
const char KindMarks[] = {'<', '>', 'v', '^', 'o', '*'};

std::vector<std::string> Tokens(const std::string& row) {
  std::istringstream stream(row);
  std::vector<std::string> tokens;
  std::string token;
  while (stream >> token) tokens.push_back(token);
  return tokens;
}

// The size is passed in because the tables are plain char arrays with no terminating zero.
int IndexOf(const char* set, int size, char value) {
  for (int i = 0; i < size; ++i) {
    if (set[i] == value)
      return i;
  }
  return -1;
}

// A row of the wrong width fails the test without stopping it: the cells that fit are still
// written and any beyond the eighth are dropped.
template <typename Put>
void PutText(Jar& jar, int firstRow, const Rows& rows, Put put) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> tokens = Tokens(rows[i]);
    if (tokens.size() != BoardColumns)
      ADD_FAILURE() << "row needs 8 cells: " << rows[i];
    for (size_t column = 0; column < tokens.size() && column < BoardColumns; ++column) {
      put(jar, firstRow + static_cast<int>(i), static_cast<int>(column), ParseCell(tokens[column]));
    }
  }
}

template <typename Get>
Rows Text(const Jar& jar, int firstRow, int lastRow, Get get) {
  Rows rows;
  for (int row = firstRow; row <= lastRow; ++row) {
    std::string line;
    for (int column = 0; column < BoardColumns; ++column) {
      if (column > 0)
        line += ' ';
      line += CellText(get(jar, row, column));
    }
    rows.push_back(line);
  }
  return rows;
}
}  // namespace

CellCode ParseCell(const std::string& token) {
  if (token == "..")
    return 0;
  // A token that is not two characters long is looked up as '?', which is in neither table, so it
  // takes the failure path below. "r*" finds 1 and 5 and becomes CodeFor(2, 6).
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
  // Three colours times six kinds give codes 1 to 18; anything else would index outside the
  // tables.
  if (code < 0 || code > 18)
    return "??";
  return std::string{ColourLetters[CodeColour(code) - 1], KindMarks[CodeKind(code) - 1]};
}

// Tokens are not checked here, so a mistyped one shows up only as a mismatch in the comparison.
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

int Played(const JarEvents& events, EffectId id) {
  EXPECT_LT(events.count, MostJarEffects) << "the events' record is full: effects were dropped";
  int count = 0;
  for (int i = 0; i < events.count; ++i) count += events.effects[static_cast<size_t>(i)] == id;
  return count;
}

void RulesTest::SetUp() {
  // A jar as every new level starts it: big germs all present, the falling
  // layer's first speed, the fanfare still to come.
  jar = Jar{};
  StartLevelValues(jar);
  at = JarContext{};
  at.framesPerSecond = 60.0f;
  events = JarEvents{};
}

void RulesTest::PutRows(int firstRow, const Rows& rows) {
  PutText(jar, firstRow, rows, SetCell);
}

void RulesTest::PutBottom(const Rows& rows) {
  // Two rows start at 13 - 2 = 11 and fill rows 11 and 12.
  PutRows(BoardRows - static_cast<int>(rows.size()), rows);
}

Rows RulesTest::BoardText(int firstRow, int lastRow) const {
  return Text(jar, firstRow, lastRow, Cell);
}

void RulesTest::PutLayerRows(int firstRow, const Rows& rows) {
  PutText(jar, firstRow, rows, SetFallingCell);
}

Rows RulesTest::LayerText(int firstRow, int lastRow) const {
  return Text(jar, firstRow, lastRow, FallingCell);
}

bool RulesTest::LayerEmpty() const {
  for (const auto& row : jar.fallingLayer) {
    for (CellCode code : row) {
      if (code != 0)
        return false;
    }
  }
  return true;
}

// A vertical capsule's `row` is that of its lower half. The pixel position comes from `at`, so a
// test that changes the board's place must do so first.
void RulesTest::PlaceCapsule(bool horizontal, int column, int row, int first, int second) {
  Capsule& capsule = jar.capsule;
  // Starting afresh leaves no colours from an earlier capsule in the pair this orientation does
  // not set.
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
  jar.capsuleActive = true;
}

int RulesTest::RowTopY(int row) const {
  // The first whole pixel that the capsule's row rule puts into `row`.
  int y = static_cast<int>(at.boardTop + static_cast<float>(row) * at.cellHeight) - 2;
  while (CapsuleRowAt(y, at) < row) ++y;
  return y;
}
