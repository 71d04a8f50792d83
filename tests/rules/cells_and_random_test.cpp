// SPDX-License-Identifier: MIT
// Cell codes and the game's generator.
#include "tests/rules/rules_fixture.h"

TEST(CellCodes, ColourAndKindOfEveryCode) {
  for (CellCode code = 1; code <= 18; ++code) {
    const int colour = CodeColour(code);
    const int kind = CodeKind(code);
    EXPECT_EQ(colour, (code + 5) / 6) << code;
    EXPECT_GE(kind, 1) << code;
    EXPECT_LE(kind, 6) << code;
    EXPECT_EQ(CodeFor(colour, kind), code);
    EXPECT_EQ(IsGerm(code), kind == KindGerm) << code;
    EXPECT_EQ(IsCapsulePiece(code), kind != KindGerm) << code;
    // A piece and the germ of its colour match for every run.
    EXPECT_TRUE(CodesMatch(code, CodeFor(colour, KindGerm))) << code;
  }
  EXPECT_FALSE(IsGerm(0));
  EXPECT_FALSE(IsCapsulePiece(0));
  EXPECT_FALSE(CodesMatch(0, 0));
  EXPECT_FALSE(CodesMatch(6, 0));
  EXPECT_FALSE(CodesMatch(5, 11));  // blue and red singles
  const CellCode germs[] = {6, 12, 18};
  for (int colour = 1; colour <= 3; ++colour)
    EXPECT_EQ(CodeFor(colour, KindGerm), germs[colour - 1]);
  EXPECT_EQ(CodeFor(Red, KindSingle), 11);
  EXPECT_EQ(CodeFor(Yellow, KindLeftHalf), 13);
}

TEST(Generator, GivesTheClassicSequenceForSeedsZeroAndOne) {
  Jar jar;
  const int32_t fromZero[] = {38, 7719, 21238, 2437, 8855};
  const int32_t fromOne[] = {41, 18467, 6334, 26500, 19169};
  SeedRandom(jar, 0);
  for (int32_t value : fromZero) EXPECT_EQ(Random(jar), value);
  SeedRandom(jar, 1);
  for (int32_t value : fromOne) EXPECT_EQ(Random(jar), value);
  // The state wraps modulo 2^32 and stays in the jar, so a run replays.
  SeedRandom(jar, 1);
  for (int i = 0; i < 10000; ++i) Random(jar);
  EXPECT_EQ(jar.randomState, 3379307729u);
}

TEST(Generator, ValuesStayWithinFifteenBits) {
  Jar jar;
  SeedRandom(jar, 0xFFFFFFFFu);
  for (int i = 0; i < 100000; ++i) {
    const int32_t value = Random(jar);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 32767);
  }
}

// The clock reseeds a jar with the frame's wall-clock second, which the
// generator's 32-bit state keeps modulo 2^32.
TEST(Generator, TheClockReseedsWithTheFramesSecond) {
  Jar jar;
  ReseedFromClock(jar, 1000);
  EXPECT_EQ(jar.randomState, 1000u);
  ReseedFromClock(jar, (int64_t{1} << 32) + 7);
  EXPECT_EQ(jar.randomState, 7u);
  // A jar of fixed chance keeps drawing its own sequence.
  jar.fixedChance = true;
  Random(jar);
  const uint32_t drawn = jar.randomState;
  ReseedFromClock(jar, 1000);
  EXPECT_EQ(jar.randomState, drawn);
}
