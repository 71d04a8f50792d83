// SPDX-License-Identifier: MIT
// The whole GameState as JSON, for demos and tests that check a run from outside.
#pragma once

#include <string>

// Every field under its own name; flags as 0 or 1; floats with nine significant
// digits; board as 14 rows of 8 (the hidden row first); the falling layer as 13
// rows of 8; colour-indexed arrays in the order blue, red, yellow.
std::string GameStateJson();
// A match's result and both its jars: the winner (1 left, 2 right, 0 none or
// drawn), the rounds each side won, the scores, then each side's jar.
std::string MatchStateJson();
