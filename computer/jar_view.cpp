// SPDX-License-Identifier: MIT
#include "computer/jar_view.h"

#include "rules/rules.h"

// Copies the visible cells, capsule and preview into a snapshot by value; the capsule's fields are
// filled even when none is in play, so readers must check capsuleActive first.
VisibleJar ViewOfJar(const Jar& jar) {
  VisibleJar view;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      view.cells[row][column] = Cell(jar, row, column);
  }
  const Capsule& capsule = jar.capsule;
  view.capsuleActive = jar.capsuleActive;
  view.horizontal = capsule.horizontal;
  view.column = capsule.column;
  view.row = capsule.row;
  view.y = capsule.y;
  // The orientation picks the colour pair: left and right, or upper and lower. A colour outside
  // 1..3 makes ComputerKeys act as if no capsule were in play.
  view.firstColour = capsule.horizontal ? capsule.leftColour : capsule.upperColour;
  view.secondColour = capsule.horizontal ? capsule.rightColour : capsule.lowerColour;
  view.nextLeftColour = jar.nextLeftColour;
  view.nextRightColour = jar.nextRightColour;
  return view;
}
