// SPDX-License-Identifier: MIT
// The match's rules on their own: attacks, columns, round and match ends.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "match/match.h"
#include "rules/rules.h"

namespace {

ChainRuns Chain(std::vector<int32_t> colours) {
  ChainRuns chain;
  for (int32_t colour : colours) NoteChainRun(&chain, colour);
  return chain;
}

std::vector<int32_t> Waiting(const WaitingHalves& waiting) {
  return {waiting.colours, waiting.colours + waiting.count};
}

struct AttackCase {
  const char* name;
  std::vector<int32_t> runs;  // the colours of the chain's runs, in order
  std::vector<int32_t> sent;
};

TEST(MatchAttack, OneHalfPerRunFromTwoRunsUpToFour) {
  const AttackCase cases[] = {
      {"no run", {}, {}},
      {"one run sends nothing", {2}, {}},
      {"two runs", {1, 3}, {1, 3}},
      {"three runs", {3, 3, 2}, {3, 3, 2}},
      {"four runs", {2, 1, 1, 3}, {2, 1, 1, 3}},
      {"five runs still send four, of the first runs", {1, 2, 3, 1, 2}, {1, 2, 3, 1}},
  };
  for (const AttackCase& c : cases) {
    WaitingHalves waiting;
    SendAttack(Chain(c.runs), &waiting);
    EXPECT_EQ(Waiting(waiting), c.sent) << c.name;
  }
}

TEST(MatchAttack, AttacksQueueUpToTheJarsMouthAndLeaveOldestFirst) {
  WaitingHalves waiting;
  SendAttack(Chain({1, 2, 3}), &waiting);
  SendAttack(Chain({3, 3, 3, 3}), &waiting);
  SendAttack(Chain({2, 2}), &waiting);  // one fits, one is lost
  EXPECT_EQ(Waiting(waiting), (std::vector<int32_t>{1, 2, 3, 3, 3, 3, 3, 2}));

  int32_t taken[MostAttackHalves] = {};
  ASSERT_EQ(TakeHalves(&waiting, MostAttackHalves, taken), 4);
  EXPECT_EQ(std::vector<int32_t>(taken, taken + 4), (std::vector<int32_t>{1, 2, 3, 3}));
  EXPECT_EQ(Waiting(waiting), (std::vector<int32_t>{3, 3, 3, 2}));
  ASSERT_EQ(TakeHalves(&waiting, 9, taken), 4);
  EXPECT_EQ(waiting.count, 0);
  EXPECT_EQ(TakeHalves(&waiting, 4, taken), 0);
}

TEST(MatchAttack, ColumnsAreDistinctFreeAndTheSameFromOneSeed) {
  const bool free[8] = {true, false, true, true, false, true, true, true};
  uint32_t first = ColumnSeed(77, 0);
  uint32_t second = first;
  for (int round = 0; round < 50; ++round) {
    int32_t columns[8] = {};
    int32_t again[8] = {};
    const int32_t picked = PickColumns(&first, free, 4, columns);
    ASSERT_EQ(picked, 4);
    ASSERT_EQ(PickColumns(&second, free, 4, again), 4);
    EXPECT_EQ(std::vector<int32_t>(columns, columns + 4), std::vector<int32_t>(again, again + 4));
    std::set<int32_t> distinct(columns, columns + 4);
    EXPECT_EQ(distinct.size(), 4u);
    for (int32_t column : distinct) EXPECT_TRUE(free[column]) << column;
  }
  // Only two columns free: only two halves find a place.
  const bool two[8] = {false, false, false, true, false, false, true, false};
  int32_t columns[8] = {};
  EXPECT_EQ(PickColumns(&first, two, 4, columns), 2);
  EXPECT_EQ((std::set<int32_t>{columns[0], columns[1]}), (std::set<int32_t>{3, 6}));
}

TEST(MatchRounds, ClearingBeatsABlockedSpawnAndLikeEndsShareTheRound) {
  struct Case {
    const char* name;
    bool cleared[2];
    bool blocked[2];
    RoundResult result;
  };
  const Case cases[] = {
      {"nothing yet", {false, false}, {false, false}, RoundGoesOn},
      {"left clears first", {true, false}, {false, false}, RoundToLeft},
      {"right clears first", {false, true}, {false, false}, RoundToRight},
      {"left blocked", {false, false}, {true, false}, RoundToRight},
      {"right blocked", {false, false}, {false, true}, RoundToLeft},
      {"left clears as right is blocked", {true, false}, {false, true}, RoundToLeft},
      {"right clears as it is blocked itself", {false, true}, {false, true}, RoundToRight},
      {"both clear in one frame", {true, true}, {false, false}, RoundShared},
      {"both blocked in one frame", {false, false}, {true, true}, RoundShared},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideRound(c.cleared, c.blocked), c.result) << c.name;
}

TEST(MatchRounds, ThreeRoundsWinAndAShareToThreeGoesByScore) {
  struct Case {
    const char* name;
    int32_t rounds[2];
    int32_t score[2];
    bool over;
    int32_t winner;
  };
  const Case cases[] = {
      {"two each goes on", {2, 2}, {100, 0}, false, 0},
      {"left to three", {3, 1}, {0, 900}, true, 1},
      {"right to three", {2, 3}, {500, 10}, true, 2},
      {"both to three, right scored more", {3, 3}, {200, 300}, true, 2},
      {"both to three, equal scores: drawn", {3, 3}, {200, 200}, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchOver(c.rounds), c.over) << c.name;
    EXPECT_EQ(MatchWinner(c.rounds, c.score), c.winner) << c.name;
  }
}

TEST(MatchSeeds, RoundsAndKindsGetDifferentSeeds) {
  std::set<uint32_t> seeds;
  for (int32_t round = 0; round < 6; ++round) {
    seeds.insert(GermSeed(5, round));
    seeds.insert(CapsuleSeed(5, round));
  }
  seeds.insert(ColumnSeed(5, 0));
  seeds.insert(ColumnSeed(5, 1));
  seeds.insert(GermSeed(6, 0));
  EXPECT_EQ(seeds.size(), 15u);
}

}  // namespace
