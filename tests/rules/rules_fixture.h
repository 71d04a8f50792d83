// SPDX-License-Identifier: MIT
// Shared helpers of the rules tests: a clean game for every test, and boards
// written as rows of text.
//
// A cell is a two-character token: ".." is empty; otherwise a colour letter
// (b blue, r red, y yellow) and the kind: '<' left half, '>' right half,
// 'v' lower half, '^' upper half, 'o' single half, '*' germ. A row is eight
// tokens separated by blanks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "rules/rules.h"

using Rows = std::vector<std::string>;

CellCode ParseCell(const std::string& token);
std::string CellText(CellCode code);

// Writes the rows onto the jar from `firstRow` down (row -1 is the hidden row).
void PutRows(int firstRow, const Rows& rows);
// Writes the rows so that the last one is the bottom row 12.
void PutBottom(const Rows& rows);
// The jar's rows firstRow..lastRow as text, one blank between tokens.
Rows BoardText(int firstRow, int lastRow);
// The same rows written in the tidy form BoardText gives.
Rows Tidy(const Rows& rows);

void PutLayerRows(int firstRow, const Rows& rows);
Rows LayerText(int firstRow, int lastRow);
bool LayerEmpty();

// How many times an effect was asked for since the records were last cleared.
int Requests(const char* path);

// Capsule placements.
void PlaceCapsule(bool horizontal, int column, int row, int first, int second);
int RowTopY(int row);  // the whole pixel at which row `row` begins

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
