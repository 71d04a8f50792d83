// SPDX-License-Identifier: MIT
#include "computer/jar_view.h"

#include "rules/rules.h"

VisibleJar ViewOfGame() {
  VisibleJar view;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      view.cells[row][column] = Cell(row, column);
  }
  const Capsule& capsule = game.capsule;
  view.capsuleActive = game.capsuleActive;
  view.horizontal = capsule.horizontal;
  view.column = capsule.column;
  view.row = capsule.row;
  view.y = capsule.y;
  view.firstColour = capsule.horizontal ? capsule.leftColour : capsule.upperColour;
  view.secondColour = capsule.horizontal ? capsule.rightColour : capsule.lowerColour;
  view.nextLeftColour = game.nextLeftColour;
  view.nextRightColour = game.nextRightColour;
  return view;
}
