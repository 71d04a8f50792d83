// SPDX-License-Identifier: MIT
// One pass over a loaded jar that brings every field a damaged file can reach
// back into its range and restores what the rules take for granted. A jar this
// game saved at the same screen size passes through unchanged.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "rules/rules.h"

namespace {

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return std::clamp(value, low, high);
}

using ReadCell = CellCode (*)(const Jar& jar, int row, int column);
using WriteCell = void (*)(Jar& jar, int row, int column, CellCode code);

// A half whose neighbour in its partner's direction is not the matching half
// becomes a single half of its colour, as the orphan rule does after a run.
// Partners point at each other, so turning one half single never takes the
// partner away from another half: the order of the scan does not matter.
void MendHalves(Jar& jar, ReadCell read, WriteCell write, int firstRow) {
  for (int row = firstRow; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = read(jar, row, column);
      Partner partner{};
      if (!PartnerOf(code, &partner))
        continue;  // single halves and germs stand alone
      const CellCode beside = read(jar, row + partner.rowStep, column + partner.columnStep);
      if (!IsCapsulePiece(beside) || CodeKind(beside) != partner.kind)
        write(jar, row, column, CodeFor(CodeColour(code), KindSingle));
    }
  }
}

// Whether the capsule, in its orientation and column, finds its cells free with
// its lower half in `row`; below the jar's floor there is no room.
bool CapsuleFitsInRow(const Jar& jar, const Capsule& capsule, int32_t row) {
  if (row > BoardRows - 1)
    return false;
  if (capsule.horizontal)
    return Cell(jar, row, capsule.column) == 0 && Cell(jar, row, capsule.column + 1) == 0;
  return Cell(jar, row - 1, capsule.column) == 0 && Cell(jar, row, capsule.column) == 0;
}

// Where a spawn puts a capsule: lying across columns 3 and 4 of the top row. An
// upright capsule keeps its colours, the upper one on the left.
void PutBackAtSpawn(Capsule& capsule, const JarContext& at) {
  if (!capsule.horizontal) {
    capsule.horizontal = true;
    capsule.leftColour = capsule.upperColour;
    capsule.rightColour = capsule.lowerColour;
    capsule.upperColour = 0;
    capsule.lowerColour = 0;
  }
  capsule.column = SpawnColumn;
  capsule.y = static_cast<int32_t>(at.boardTop);
}

}  // namespace

void ValidateJar(Jar& jar, const JarContext& at) {
  // Unknown codes are empty cells, and so is a germ above the rows that levels
  // and the endless mode fill: play never puts one there.
  for (int row = -HiddenRows; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      const CellCode code = Cell(jar, row, column);
      if (code < 0 || code > HighestCode || (row < FirstGermRow && IsGerm(code)))
        SetCell(jar, row, column, 0);
    }
  }
  // Only capsule pieces fall: germs never move, so a germ in the falling layer
  // (only a damaged file has one) is an empty cell too. Landing, it would have
  // added a germ to the jar that the level's count never had.
  for (auto& row : jar.fallingLayer) {
    for (CellCode& code : row) {
      if (code < 0 || code > HighestCode || IsGerm(code))
        code = 0;
    }
  }
  MendHalves(jar, Cell, SetCell, -HiddenRows);

  // The colours of the orientation in play are 1..3; the other pair keeps what
  // the last turn left there, 0 on a capsule that has never turned.
  Capsule& capsule = jar.capsule;
  if (capsule.horizontal) {
    capsule.column = Clamp(capsule.column, 0, BoardColumns - 2);
    capsule.leftColour = Clamp(capsule.leftColour, Blue, Yellow);
    capsule.rightColour = Clamp(capsule.rightColour, Blue, Yellow);
    capsule.upperColour = Clamp(capsule.upperColour, 0, Yellow);
    capsule.lowerColour = Clamp(capsule.lowerColour, 0, Yellow);
  } else {
    capsule.column = Clamp(capsule.column, 0, BoardColumns - 1);
    capsule.upperColour = Clamp(capsule.upperColour, Blue, Yellow);
    capsule.lowerColour = Clamp(capsule.lowerColour, Blue, Yellow);
    capsule.leftColour = Clamp(capsule.leftColour, 0, Yellow);
    capsule.rightColour = Clamp(capsule.rightColour, 0, Yellow);
  }
  jar.nextLeftColour = Clamp(jar.nextLeftColour, Blue, Yellow);
  jar.nextRightColour = Clamp(jar.nextRightColour, Blue, Yellow);

  // The capsule's y is in back-buffer pixels of the run that saved it; at another
  // screen size it can lie below the jar, where the capsule would sink for ever.
  // It is brought back to a row of the board: from the spawn height down to the
  // last pixel from which a settling capsule (held one pixel lower) stays in row 12.
  const int32_t highestY = static_cast<int32_t>(at.boardTop);
  int32_t lowestY = static_cast<int32_t>(at.boardTop + BoardRows * at.cellHeight);
  while (lowestY > highestY && CapsuleRowAt(lowestY + 1, at) > BoardRows - 1) --lowestY;
  capsule.y = Clamp(capsule.y, highestY, lowestY);
  if (jar.capsuleActive) {
    // A capsule lodged inside the pieces would sink through them and out of the
    // jar; it goes back where a spawn puts one, and if that place is taken the
    // next update ends the game as a blocked spawn does. Mended: it used to keep
    // standing if it stood, and its upper half could then sit on a piece of the
    // top row.
    if (!CapsuleFitsInRow(jar, capsule, CapsuleRowAt(capsule.y, at)))
      PutBackAtSpawn(capsule, at);
    // Settling holds a capsule one pixel lower. Mended: from the last pixel of
    // a row over taken cells that pixel lies in the taken row, and the capsule
    // then locked over what was there (a germ vanished while the level still
    // counted it). At a new screen size a saved height can land on such a pixel;
    // the capsule is held one pixel higher, in its own row.
    const int32_t row = CapsuleRowAt(capsule.y, at);
    if (CapsuleRowAt(capsule.y + 1, at) != row && !CapsuleFitsInRow(jar, capsule, row + 1))
      capsule.y -= 1;
  }
  // The row is derived from y by every update; NewGame left it at 0, and the
  // keys of the first frame, read before that update, would test the cells of
  // row 0 and could move the capsule into pieces far below. It follows y at once.
  capsule.row = CapsuleRowAt(capsule.y, at);

  jar.level = Clamp(jar.level, 0, HighestLevel);
  jar.speed = Clamp(jar.speed, 1, HighestSpeed);

  // Mended: a score or a germ count from a file went into the sums unchecked, and
  // the next cleared run could overflow them. The score lies where play can take
  // it. The level mode's count is the number of germs in the jar, as every game
  // keeps it (germs never move, and each one cleared is counted off), so a level
  // whose count said otherwise could neither end nor be played to its end; the
  // endless mode counts destroyed germs up from 0.
  jar.score = Clamp(jar.score, 0, HighestCount);
  //
  // Mended: the level mode's colour flags were taken from the file as they stood.
  // A flag that said a colour was gone while its germs were still in the jar made
  // that big germ vanish at the next update, and clearing the colour's real last
  // germ later did nothing. Each flag now says whether a germ of its colour is in
  // the jar, which is what a level just begun holds (it has germs of every
  // colour) and what every check pass leaves, so a file the game wrote reads the
  // same. The endless mode sets all three every update.
  if (jar.level > 0) {
    int32_t germs = 0;
    bool present[3] = {false, false, false};
    for (int row = 0; row < BoardRows; ++row) {
      for (int column = 0; column < BoardColumns; ++column) {
        const CellCode code = Cell(jar, row, column);
        if (IsGerm(code)) {
          germs += 1;
          present[CodeColour(code) - 1] = true;
        }
      }
    }
    jar.germsLeft = germs;
    std::copy(std::begin(present), std::end(present), std::begin(jar.germColourPresent));
  } else {
    jar.germsLeft = Clamp(jar.germsLeft, 0, HighestCount);
  }

  // A capsule in play and a falling layer never exist together.
  if (jar.capsuleActive) {
    for (auto& row : jar.fallingLayer) std::fill(std::begin(row), std::end(row), 0);
  }

  // fallY is in pixels too. While a capsule is in play it only keeps the height
  // the last fall reached; in the falling phase it is raised until every piece
  // of the layer stands over a board row, so none falls past the floor for ever.
  if (!std::isfinite(jar.fallY))
    jar.fallY = at.boardTop;
  const float deepest = at.boardTop + (BoardRows + 1) * at.cellHeight;
  if (jar.capsuleActive) {
    jar.fallY = std::clamp(jar.fallY, 0.0f, deepest);
    return;
  }
  // An empty layer counts as one with a piece in its row 0. Mended: it used to
  // be allowed down to the deepest height, and the frame that then ends the
  // fall takes the layer a step further, to a height that a capsule in play
  // never has and that the next load would move.
  int lowestPiece = 0;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      if (FallingCell(jar, row, column) != 0)
        lowestPiece = row;
    }
  }
  // The deepest fallY at which the lowest piece still stands over row 12: just
  // above the height at which the layer's shift would take it one row further.
  const int mostRows = BoardRows - 1 - lowestPiece;
  float lowestFallY = at.boardTop + static_cast<float>(mostRows + 1) * at.cellHeight;
  while (BoardRowAt(lowestFallY, at) > mostRows) lowestFallY = std::nextafter(lowestFallY, 0.0f);
  jar.fallY = std::clamp(jar.fallY, at.boardTop, lowestFallY);

  // A falling piece lies over an empty cell of the board, or it would never find
  // a place to land; one that lies over a taken cell is dropped, and a half that
  // loses its partner that way stands alone.
  const int32_t shift = BoardRowAt(jar.fallY, at);
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column) {
      if (Cell(jar, shift + row, column) != 0)
        SetFallingCell(jar, row, column, 0);
    }
  }
  MendHalves(jar, FallingCell, SetFallingCell, 0);
}
