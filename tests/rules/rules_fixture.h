// SPDX-License-Identifier: MIT
// Shared helpers of the rules tests: a fresh jar for every test, the context
// its frames are handed and the events they hand back, and boards written as
// rows of text.
//
// A cell is a two-character token: ".." is empty; otherwise a colour letter
// (b blue, r red, y yellow) and the kind: '<' left half, '>' right half,
// 'v' lower half, '^' upper half, 'o' single half, '*' germ. A row is eight
// tokens separated by blanks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/rules.h"

using Rows = std::vector<std::string>;

CellCode ParseCell(const std::string& token);
std::string CellText(CellCode code);
// The rows written in the tidy form BoardText gives.
Rows Tidy(const Rows& rows);

// How many times `events` asked for the effect. A record that filled up could
// have dropped some, so it fails the test.
int Played(const JarEvents& events, EffectId id);

class RulesTest : public ::testing::Test {
 protected:
  // The jar under test, as a new level starts it (StartLevelValues) with no
  // germs and no capsule; the context of its frames (the single-player
  // screen's place of the jar at 800 x 600, speed class 1, full pace, the
  // clock at 0); and what the rules asked for since the test began or last
  // cleared it.
  Jar jar;
  JarContext at;
  JarEvents events;

  void SetUp() override;

  int Played(EffectId id) const { return ::Played(events, id); }
  static int Played(const JarEvents& record, EffectId id) { return ::Played(record, id); }
  void ClearEvents() { events = JarEvents{}; }

  // Writes the rows onto the jar from `firstRow` down (row -1 is the hidden row).
  void PutRows(int firstRow, const Rows& rows);
  // Writes the rows so that the last one is the bottom row 12.
  void PutBottom(const Rows& rows);
  // The jar's rows firstRow..lastRow as text, one blank between tokens.
  Rows BoardText(int firstRow, int lastRow) const;

  void PutLayerRows(int firstRow, const Rows& rows);
  Rows LayerText(int firstRow, int lastRow) const;
  bool LayerEmpty() const;

  // A capsule in play at the top of `row`: first and second are its left and
  // right colours when horizontal, its upper and lower ones when vertical.
  void PlaceCapsule(bool horizontal, int column, int row, int first, int second);
  int RowTopY(int row) const;  // the whole pixel at which row `row` begins
};
