// SPDX-License-Identifier: MIT
// A match's frames on real jars: what both players get, attacks crossing
// over, rounds and the match's end, and one seed giving one match.
#include "match/match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "rules/key_codes.h"
#include "rules/rules.h"

namespace {

// Both jars at the 800 x 600 layout, 60 frames a second.
JarContext MatchContext() {
  JarContext at;
  at.framesPerSecond = 60.0f;
  return at;
}

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(none, 0, sizeof none); }

  JarEvents Step(const uint8_t* left, const uint8_t* right) {
    const uint8_t* const keys[MatchSides] = {left, right};
    JarEvents events;
    MatchStep(match, keys, MatchContext(), events);
    return events;
  }
  JarEvents Step() { return Step(none, none); }
  void Start(uint32_t seed) { StartMatch(match, seed, MatchContext()); }
  void Next() { NextRound(match, MatchContext()); }

  Match match;
  uint8_t none[256];
};

std::vector<int32_t> Capsules(Jar jar, int count) {
  std::vector<int32_t> colours;
  for (int i = 0; i < count; ++i) {
    colours.push_back(jar.capsule.leftColour * 4 + jar.capsule.rightColour);
    SpawnCapsule(jar, MatchContext());
  }
  return colours;
}

std::string BoardOf(const Jar& jar) {
  std::string text;
  for (int row = -1; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      text += std::to_string(Cell(jar, row, column)) + ' ';
  }
  return text;
}

TEST_F(MatchTest, OneLevelGivesOneJarOfGermsAndEveryLevelOneSequenceOfCapsules) {
  match.sides[0].level = 7;
  match.sides[1].level = 7;
  Start(1234);
  const Jar& left = match.sides[0].jar;
  const Jar& right = match.sides[1].jar;
  EXPECT_EQ(left.germsLeft, 28);
  EXPECT_EQ(BoardOf(left), BoardOf(right));
  EXPECT_EQ(Capsules(left, 30), Capsules(right, 30));

  // A higher level as a handicap: other germs, the same capsules.
  match.sides[1].level = 12;
  Start(1234);
  EXPECT_EQ(right.germsLeft, 48);
  EXPECT_NE(BoardOf(left), BoardOf(right));
  const std::vector<int32_t> capsules = Capsules(left, 30);
  EXPECT_EQ(capsules, Capsules(right, 30));
  // Not one colour for ever: the sequence is the generator's.
  EXPECT_GT(std::set<int32_t>(capsules.begin(), capsules.end()).size(), 3u);

  // The next round brings other germs and capsules, at the same levels; the
  // scores stay.
  match.sides[0].jar.score = 120;
  const std::string firstRound = BoardOf(left);
  Next();
  EXPECT_NE(BoardOf(left), firstRound);
  EXPECT_EQ(left.germsLeft, 28);
  EXPECT_EQ(right.germsLeft, 48);
  EXPECT_EQ(left.score, 120);
  EXPECT_EQ(Capsules(left, 30), Capsules(right, 30));
}

// Two runs from one lock: the other jar gets two halves in the runs' colours,
// waiting until its own capsule has locked and its falls have ended; they
// drop into distinct columns before its next capsule, which stays the one it
// would have been.
// A match of this version's rules begins every round with a countdown of
// three beats, in which the frames only count: keys held through it move and
// drop nothing, and no frame of play runs. A match of an older demo's rules
// begins at once.
TEST_F(MatchTest, EveryRoundOfTheLatestRulesBeginsWithACountdownInWhichNothingMoves) {
  match.latestRules = true;
  Start(7);
  uint8_t held[256] = {};
  held[KeyLeft] = 0x80;
  held[KeyDown] = 0x80;
  held[KeySpace] = 0x80;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(match.stage, MatchCountdown);
    const Capsule before[MatchSides] = {match.sides[0].jar.capsule, match.sides[1].jar.capsule};
    const int64_t played = match.frames;
    std::vector<int32_t> beats;
    for (int frame = 0; frame < CountdownFrames; ++frame) {
      const int32_t number = CountdownNumber(match);
      if (beats.empty() || beats.back() != number)
        beats.push_back(number);
      Step(held, held);
    }
    EXPECT_EQ(beats, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(match.stage, MatchPlaying) << "play begins when the count is over";
    EXPECT_EQ(CountdownNumber(match), 0);
    EXPECT_EQ(match.frames, played) << "no frame of play ran";
    for (int side = 0; side < MatchSides; ++side) {
      EXPECT_EQ(match.sides[side].jar.capsule.y, before[side].y) << "nothing fell";
      EXPECT_EQ(match.sides[side].jar.capsule.column, before[side].column) << "nothing moved";
      EXPECT_EQ(match.sides[side].jar.capsule.horizontal, before[side].horizontal);
    }
    Step(held, held);
    EXPECT_EQ(match.frames, played + 1);
    EXPECT_GT(match.sides[0].jar.capsule.y, before[0].y) << "the first frame of play drops";
    Next();
  }
  match = Match{};
  Start(7);
  EXPECT_EQ(match.stage, MatchPlaying) << "an older demo's match has no countdown";
}

TEST_F(MatchTest, AChainOfTwoRunsSendsTwoHalvesThatDropOnceTheOthersFallsEnd) {
  Start(99);
  Jar& left = match.sides[0].jar;
  Jar& right = match.sides[1].jar;
  // The left jar: blue germs in row 9 waiting for a fourth, red germs in
  // column 4 waiting for their top. The capsule spawns over columns 3 and 4,
  // blue and red; dropped, it rests on the red column and completes both.
  for (auto& row : left.board) {
    for (CellCode& cell : row) cell = 0;
  }
  for (int column : {0, 1, 2}) SetCell(left, 9, column, CodeFor(Blue, KindGerm));
  for (int row : {10, 11, 12}) SetCell(left, row, 4, CodeFor(Red, KindGerm));
  SetCell(left, 12, 7, CodeFor(Yellow, KindGerm));  // a germ left, so the round goes on
  left.germsLeft = 7;
  left.capsule.leftColour = Blue;
  left.capsule.rightColour = Red;
  FindLandingRow(left);

  // The right jar's capsule, untouched, sinks at its own slow speed.
  const int32_t rightNext = right.nextLeftColour * 4 + right.nextRightColour;
  int frames = 0;
  while (match.sides[1].waiting.count == 0 && frames < 2000) {
    uint8_t drop[256] = {};
    drop[KeyDown] = 0x80;
    Step(drop, none);
    ++frames;
  }
  ASSERT_EQ(match.sides[1].waiting.count, 2) << "after " << frames << " frames";
  EXPECT_EQ(
      std::multiset<int32_t>(match.sides[1].waiting.colours, match.sides[1].waiting.colours + 2),
      (std::multiset<int32_t>{Blue, Red}));
  EXPECT_EQ(match.sides[0].waiting.count, 0) << "a chain sends nothing back";
  EXPECT_EQ(match.sides[0].lastSent, 2) << "the sender knows how many went";
  EXPECT_EQ(match.sides[0].sentFrames, 0);
  EXPECT_EQ(match.sides[1].lastSent, 0);

  // The right capsule has not locked yet: the halves wait.
  ASSERT_TRUE(right.capsuleActive);
  while (right.capsuleActive && frames < 4000) {
    Step();
    ++frames;
  }
  // It locked; its falls end (a lone capsule falls nowhere) and the halves
  // drop instead of the next capsule.
  while (match.sides[1].waiting.count > 0 && frames < 4000) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(right.capsuleActive);
  std::set<int> columns;
  for (int column = 0; column < BoardColumns; ++column) {
    const CellCode code = FallingCell(right, 0, column);
    if (code != 0) {
      EXPECT_EQ(CodeKind(code), KindSingle);
      columns.insert(column);
    }
  }
  EXPECT_EQ(columns.size(), 2u);
  EXPECT_EQ(right.nextLeftColour * 4 + right.nextRightColour, rightNext)
      << "the preview waits with its capsule";
  // Once they land the held-back capsule comes: the one the preview showed.
  while (!right.capsuleActive && frames < 6000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(right.capsule.leftColour * 4 + right.capsule.rightColour, rightNext);
  int singles = 0;
  for (int row = 0; row < BoardRows; ++row) {
    for (int column = 0; column < BoardColumns; ++column)
      singles += CodeKind(Cell(right, row, column)) == KindSingle ? 1 : 0;
  }
  EXPECT_EQ(singles, 2);
  EXPECT_EQ(match.sides[0].waiting.count, 0) << "landing halves send no attack";
}

// A held key acts again when its player's gate ticks, however often the
// other player presses keys meanwhile.
TEST_F(MatchTest, OnePlayersPressesNeverHoldBackTheOthersHeldKey) {
  Start(5);
  uint8_t left[256] = {};
  left[KeyLeft] = 0x80;
  for (int frame = 0; frame < 150; ++frame) {
    uint8_t right[256] = {};
    right[(frame / 3) % 2 == 0 ? KeyRight : KeyLeft] = 0x80;  // a new press every three frames
    Step(left, right);
  }
  EXPECT_EQ(match.sides[0].jar.capsule.column, 0) << "three repeats in 150 frames";
}

// Either player's pause key (Escape in their table of the game's own keys)
// asks the game for the pause, once for each press; the match itself goes on
// until its caller stops stepping it.
TEST_F(MatchTest, EitherPlayersPauseKeyAsksForThePause) {
  Start(3);
  uint8_t pause[256] = {};
  pause[KeyEscape] = 0x80;
  for (int side = 0; side < MatchSides; ++side) {
    SCOPED_TRACE("side " + std::to_string(side));
    // A round begins with the gates closed; a frame with no key opens them.
    EXPECT_FALSE(Step().pauseAsked);
    const uint8_t* left = side == 0 ? pause : none;
    const uint8_t* right = side == 1 ? pause : none;
    const JarEvents asked = Step(left, right);
    EXPECT_TRUE(asked.pauseAsked);
    ASSERT_GT(asked.count, 0);
    EXPECT_EQ(asked.effects[0], EffectMenu);
    EXPECT_FALSE(Step(left, right).pauseAsked) << "a held key asks once";
  }
  EXPECT_EQ(match.frames, 6);
}

TEST_F(MatchTest, RoundsGoToWhoClearsOrToWhoIsNotBlockedAndThreeWinTheMatch) {
  Start(7);
  struct Case {
    const char* name;
    bool clear[2];
    bool block[2];
    int32_t rounds[2];  // after the round
    int32_t stage;
  };
  const Case cases[] = {
      {"left clears", {true, false}, {false, false}, {1, 0}, MatchRoundOver},
      {"right is blocked", {false, false}, {false, true}, {2, 0}, MatchRoundOver},
      {"right clears as left is blocked", {false, true}, {true, false}, {2, 1}, MatchRoundOver},
      {"both clear in one frame", {true, true}, {false, false}, {3, 2}, MatchOverStage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(match.stage, MatchPlaying);
    Step();  // an ordinary frame: nothing ends
    ASSERT_EQ(match.stage, MatchPlaying);
    for (int side = 0; side < MatchSides; ++side) {
      Jar& jar = match.sides[side].jar;
      if (c.clear[side]) {
        // One germ left, lying in a row the capsule completes at once.
        for (auto& row : jar.board) {
          for (CellCode& cell : row) cell = 0;
        }
        jar.germsLeft = 0;
      }
      if (c.block[side])
        SetCell(jar, 0, 3, CodeFor(Red, KindSingle));
    }
    Step();
    EXPECT_EQ(match.sides[0].roundsWon, c.rounds[0]);
    EXPECT_EQ(match.sides[1].roundsWon, c.rounds[1]);
    EXPECT_EQ(match.stage, c.stage);
    if (match.stage == MatchRoundOver) {
      const std::string before = BoardOf(match.sides[0].jar);
      Step();
      EXPECT_EQ(BoardOf(match.sides[0].jar), before) << "nothing moves at a round's end";
      Next();
    }
  }
  EXPECT_EQ(match.winner, 1);
}

// The same seed and the same keys give the same match, frame for frame.
TEST_F(MatchTest, OneSeedAndOneRunOfKeysGiveOneMatch) {
  auto play = [this](uint32_t seed) {
    match = Match{};
    match.sides[0].level = 2;
    match.sides[1].level = 3;
    Start(seed);
    std::string trace;
    for (int frame = 0; frame < 20000 && match.stage != MatchOverStage; ++frame) {
      if (match.stage == MatchRoundOver) {
        Next();
        continue;
      }
      // Each side moves and turns on a rhythm of its own, and drops.
      uint8_t keys[2][256] = {};
      keys[0][(frame / 7) % 3 == 0 ? KeyLeft : KeyRight] = 0x80;
      keys[0][KeyDown] = frame % 5 == 0 ? 0x80 : 0;
      keys[1][(frame / 11) % 2 == 0 ? KeySpace : KeyRight] = 0x80;
      keys[1][KeyDown] = 0x80;
      Step(keys[0], keys[1]);
      if (frame % 500 == 0)
        trace += BoardOf(match.sides[0].jar) + BoardOf(match.sides[1].jar);
    }
    return trace + std::to_string(match.sides[0].roundsWon) + ":" +
           std::to_string(match.sides[1].roundsWon) + " " +
           std::to_string(match.sides[0].jar.score) + " " +
           std::to_string(match.sides[1].jar.score) + " " + std::to_string(match.stage);
  };
  const std::string first = play(31337);
  EXPECT_EQ(play(31337), first);
  EXPECT_NE(play(31338), first);
  EXPECT_EQ(first.back(), '0' + MatchOverStage) << "the match came to its end";
}

// Two computers at the keys, each side's hands started afresh from the match's
// seed at every round: one seed gives one whole match, and the strength each
// side was given is the strength that plays it.
TEST_F(MatchTest, TwoComputersPlayOneMatchFromOneSeedAndTheStrongerWins) {
  auto play = [this](uint32_t seed) {
    match = Match{};
    for (MatchSide& side : match.sides) {
      side.computer = true;
      side.level = 4;
    }
    match.sides[0].strength = ComputerEasy;
    match.sides[1].strength = ComputerHard;
    Start(seed);
    std::string trace;
    for (int frame = 0; frame < 60 * 60 * 60 && match.stage != MatchOverStage; ++frame) {
      if (match.stage == MatchRoundOver) {
        trace += std::to_string(match.lastRound) + " " + BoardOf(match.sides[0].jar);
        Next();
        continue;
      }
      uint8_t keys[MatchSides][256];
      for (int side = 0; side < MatchSides; ++side) ComputerSideKeys(match, side, keys[side]);
      Step(keys[0], keys[1]);
    }
    return trace + " " + std::to_string(match.sides[0].roundsWon) + ":" +
           std::to_string(match.sides[1].roundsWon) + " " + std::to_string(match.stage);
  };
  const std::string first = play(2027);
  ASSERT_EQ(match.stage, MatchOverStage) << "the match came to its end";
  EXPECT_EQ(match.winner, 2) << first;
  EXPECT_EQ(play(2027), first);
}

}  // namespace
