// SPDX-License-Identifier: MIT
// The computer's side of a match: one computer player for each jar it plays,
// started from the match's seed at every round, pressing the game's own keys
// from what it sees of its jar.
#include "computer/computer.h"
#include "computer/jar_view.h"
#include "match/match.h"

void ComputerSideKeys(Match& match, int side, uint8_t keys[256]) {
  MatchSide& player = match.sides[side];
  ComputerKeys(player.player, ViewOfJar(player.jar), keys);
}

void StartComputerSides(Match& match) {
  for (int side = 0; side < MatchSides; ++side) {
    // Each side and each round its own seed: two computers of one strength
    // on one jar of germs still play their own games.
    const uint64_t seed = (uint64_t{match.seed} << 32) ^
                          (uint64_t{ColumnSeed(match.seed, side)} << 8) ^
                          static_cast<uint64_t>(match.round);
    match.sides[side].player =
        StartComputer(static_cast<ComputerStrength>(match.sides[side].strength), seed);
  }
}
