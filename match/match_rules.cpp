// SPDX-License-Identifier: MIT
// The match's own rules: attacks, the match's chance, round and match ends.
#include <algorithm>

#include "match/match.h"
#include "rules/rules.h"

// New halves join the end of the queue, behind the older ones. The count is tested before every
// write: with 7 waiting, a chain of 3 runs adds only its first colour.
void SendAttack(const ChainRuns& chain, WaitingHalves* waiting) {
  if (chain.runs < 2)
    return;
  const int32_t halves = std::min(chain.runs, MostAttackHalves);
  for (int32_t i = 0; i < halves && waiting->count < MostWaitingHalves; ++i) {
    waiting->colours[waiting->count++] = chain.colours[i];
  }
}

// A negative `most` takes nothing. With 5 waiting and `most` 3, slots 3 and 4 move down to 0 and 1
// and the count becomes 2.
int32_t TakeHalves(WaitingHalves* waiting, int32_t most, int32_t* colours) {
  const int32_t taken = std::clamp(most, 0, waiting->count);
  for (int32_t i = 0; i < taken; ++i) colours[i] = waiting->colours[i];
  for (int32_t i = taken; i < waiting->count; ++i) {
    waiting->colours[i - taken] = waiting->colours[i];
  }
  // WaitingHalves compares its whole array, so slots past the count are zeroed to keep equal
  // queues equal.
  for (int32_t i = waiting->count - taken; i < waiting->count; ++i) waiting->colours[i] = 0;
  waiting->count -= taken;
  return taken;
}

int32_t PickColumns(uint32_t* state, const bool free[8], int32_t count, int32_t* columns) {
  int32_t candidates[8];
  int32_t left = 0;
  for (int32_t column = 0; column < 8; ++column) {
    if (free[column])
      candidates[left++] = column;
  }
  int32_t picked = 0;
  for (; picked < count && left > 0; ++picked) {
    const int32_t at = NextRandom(state) % left;
    columns[picked] = candidates[at];
    // The last candidate fills the gap, so no column comes twice: from {1, 4, 6}, index 0 gives
    // column 1 and leaves {6, 4}.
    candidates[at] = candidates[--left];
  }
  return picked;
}

namespace {

// A 32-bit mix, so that neighbouring seeds and rounds give unrelated seeds.
uint32_t Mix(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7FEB352Du;
  value ^= value >> 15;
  value *= 0x846CA68Bu;
  value ^= value >> 16;
  return value;
}

}  // namespace

uint32_t GermSeed(uint32_t matchSeed, int32_t round) {
  // Mix is one-to-one, so the 0 added here and the 1 in CapsuleSeed give a round two different
  // seeds.
  return Mix(matchSeed * 4u + 0u + static_cast<uint32_t>(round) * 0x9E3779B9u);
}

uint32_t CapsuleSeed(uint32_t matchSeed, int32_t round) {
  return Mix(matchSeed * 4u + 1u + static_cast<uint32_t>(round) * 0x9E3779B9u);
}

uint32_t ColumnSeed(uint32_t matchSeed, int32_t side) {
  return Mix(matchSeed * 4u + 2u + static_cast<uint32_t>(side) * 0x9E3779B9u);
}

RoundResult DecideRound(const bool cleared[MatchSides], const bool blocked[MatchSides]) {
  if (cleared[0] || cleared[1]) {
    if (cleared[0] && cleared[1])
      return RoundShared;
    return cleared[0] ? RoundToLeft : RoundToRight;
  }
  // Nobody cleared, so a blocked side loses the round to the other.
  if (blocked[0] && blocked[1])
    return RoundShared;
  if (blocked[0])
    return RoundToRight;
  if (blocked[1])
    return RoundToLeft;
  return RoundGoesOn;
}

bool MatchOver(const int32_t roundsWon[MatchSides]) {
  return roundsWon[0] >= RoundsToWin || roundsWon[1] >= RoundsToWin;
}

int32_t MatchWinner(const int32_t roundsWon[MatchSides], const int32_t score[MatchSides]) {
  if (!MatchOver(roundsWon))
    return 0;
  // Scores count only at equal rounds: 3 to 2 wins even with fewer points, while 3 to 3 with 900
  // against 1200 returns 2.
  if (roundsWon[0] != roundsWon[1])
    return roundsWon[0] > roundsWon[1] ? 1 : 2;
  if (score[0] != score[1])
    return score[0] > score[1] ? 1 : 2;
  return 0;
}
