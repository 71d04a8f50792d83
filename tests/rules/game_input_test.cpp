// SPDX-License-Identifier: MIT
// The keys of one jar: their order, the key gate, and what they ask of the
// game (the pause, a save, the frame counter).
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

#include "rules/key_codes.h"
#include "tests/rules/rules_fixture.h"

namespace {

class JarKeys : public RulesTest {
 protected:
  uint8_t keys[256] = {};
  bool keyGate = false;
  uint32_t gateFrames = 0;

  void SetUp() override {
    RulesTest::SetUp();
    PlaceCapsule(true, 3, 2, Blue, Red);
  }
  // One frame's keys: exactly these held.
  void Press(std::initializer_list<int> held) {
    std::memset(keys, 0, sizeof keys);
    for (int code : held) keys[code & 0xFF] = 0x80;
    JarInput(jar, keys, keyGate, gateFrames, at, events);
  }
};

TEST_F(JarKeys, LeftMovesOnceAndAgainOnlyWhenTheGateOpens) {
  gateFrames = 17;
  Press({KeyLeft});
  EXPECT_EQ(jar.capsule.column, 2);
  EXPECT_TRUE(keyGate);
  EXPECT_EQ(gateFrames, 0u);
  EXPECT_EQ(Played(EffectMove), 1);
  Press({KeyLeft});  // still held, gate closed
  EXPECT_EQ(jar.capsule.column, 2);
  keyGate = false;  // the gate's tick
  Press({KeyLeft});
  EXPECT_EQ(jar.capsule.column, 1);
  Press({});  // let go: the gate opens at the end of the frame's keys
  EXPECT_FALSE(keyGate);
  Press({KeyLeft});
  EXPECT_EQ(jar.capsule.column, 0);
  EXPECT_EQ(Played(EffectMove), 3);
}

TEST_F(JarKeys, MovesRecomputeTheLandingRow) {
  PutBottom({".. .. .. .. .. .. b* ..", ".. .. r* .. .. .. .. .."});
  Press({KeyLeft});
  EXPECT_EQ(jar.landingRow, 12);
  keyGate = false;
  PlaceCapsule(true, 4, 2, Blue, Red);
  Press({KeyRight});
  EXPECT_EQ(jar.capsule.column, 5);
  EXPECT_EQ(jar.landingRow, 11);
}

TEST_F(JarKeys, ABlockedMoveLeavesTheGateToTheKeysAfterIt) {
  PlaceCapsule(true, 6, 2, Blue, Red);
  Press({KeyRight, KeySpace});
  EXPECT_FALSE(jar.capsule.horizontal);  // Space turned it in the same frame
  EXPECT_EQ(jar.capsule.column, 6);
  PlaceCapsule(true, 0, 2, Blue, Red);
  keyGate = false;
  Press({KeyLeft, KeyUp});
  EXPECT_FALSE(jar.capsule.horizontal);
  EXPECT_EQ(jar.capsule.upperColour, Red);  // anticlockwise
  EXPECT_EQ(Played(EffectMove), 2);         // the turns only
}

struct OrderCase {
  const char* name;
  std::initializer_list<int> keys;
  bool pauseAsked;
  int column;
  bool horizontal;
  bool frameRateToggled;
  bool saveAsked;
};

// Held together, the first gated key in the table's order acts and the rest wait.
const OrderCase OrderCases[] = {
    {"Escape before Left", {KeyEscape, KeyLeft}, true, 3, true, false, false},
    {"Left before F5", {KeyLeft, KeyF5}, false, 2, true, false, false},
    {"F5 before F", {KeyF5, KeyF}, false, 3, true, false, true},
    {"F before Right", {KeyF, KeyRight}, false, 3, true, true, false},
    {"Right before Space", {KeyRight, KeySpace}, false, 4, true, false, false},
    {"Space before Up", {KeySpace, KeyUp}, false, 3, false, false, false},
};

class KeyOrder : public JarKeys, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(KeyOrder, FirstGatedKeyActs) {
  const OrderCase& order = GetParam();
  Press(order.keys);
  EXPECT_EQ(events.pauseAsked, order.pauseAsked) << order.name;
  EXPECT_EQ(jar.capsule.column, order.column) << order.name;
  EXPECT_EQ(jar.capsule.horizontal, order.horizontal) << order.name;
  EXPECT_EQ(events.frameRateToggled, order.frameRateToggled) << order.name;
  EXPECT_EQ(events.saveAsked, order.saveAsked) << order.name;
  EXPECT_TRUE(keyGate) << order.name;
}

std::string CaseName(const ::testing::TestParamInfo<OrderCase>& param) {
  std::string name;
  for (const char* c = param.param.name; *c; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOrder, ::testing::ValuesIn(OrderCases), CaseName);

TEST_F(JarKeys, EscapeAsksForThePauseWithTheMenuEffect) {
  Press({KeyEscape});
  EXPECT_TRUE(events.pauseAsked);
  EXPECT_EQ(Played(EffectMenu), 1);
  EXPECT_EQ(events.count, 1);
  // Once the level has ended its prompt has the keys: Escape asks for nothing.
  ClearEvents();
  keyGate = false;
  jar.levelEnded = true;
  Press({KeyEscape});
  EXPECT_FALSE(events.pauseAsked);
  EXPECT_EQ(events.count, 0);
  EXPECT_FALSE(keyGate);
}

// The rules only ask for the save: the game writes it and plays the effect
// that tells whether it was kept.
TEST_F(JarKeys, F5AsksForASaveAndPlaysNothingItself) {
  Press({KeyF5});
  EXPECT_TRUE(events.saveAsked);
  EXPECT_EQ(events.count, 0);
  EXPECT_TRUE(keyGate);
  EXPECT_EQ(jar.capsule.column, 3);
}

TEST_F(JarKeys, EachFrameWithFAsksForTheFrameCounterOnce) {
  Press({KeyF});
  EXPECT_TRUE(events.frameRateToggled);
  ClearEvents();
  Press({});
  EXPECT_FALSE(events.frameRateToggled);
  Press({KeyF});
  EXPECT_TRUE(events.frameRateToggled);
  EXPECT_FALSE(events.pauseAsked);
  EXPECT_FALSE(events.saveAsked);
}

TEST_F(JarKeys, DownIsOutsideTheGate) {
  keyGate = true;
  Press({KeyDown});
  EXPECT_EQ(jar.fastDrop, 1);
  EXPECT_FALSE(keyGate);  // Down is not a release key either
  jar.fastDrop = 0;
  Press({KeyDown, KeyLeft});
  EXPECT_EQ(jar.fastDrop, 1);
  EXPECT_EQ(jar.capsule.column, 2);
}

TEST_F(JarKeys, CapsuleKeysWaitForACapsule) {
  jar.capsuleActive = false;
  for (int key : {KeyLeft, KeyRight, KeySpace, KeyUp, KeyDown}) {
    Press({key});
    EXPECT_FALSE(keyGate) << key;
  }
  EXPECT_EQ(jar.capsule.column, 3);
  EXPECT_TRUE(jar.capsule.horizontal);
  EXPECT_EQ(jar.fastDrop, 0);
  EXPECT_EQ(events.count, 0);
  Press({KeyF});  // the others still act
  EXPECT_TRUE(events.frameRateToggled);
}

TEST_F(JarKeys, ARefusedTurnStillSounds) {
  PutRows(1, {".. .. .. y* .. .. .. .."});
  Press({KeySpace});
  EXPECT_TRUE(jar.capsule.horizontal);
  EXPECT_EQ(Played(EffectMove), 1);
  EXPECT_TRUE(keyGate);
}

// A gate opens again once it has been closed for three quarters of the last
// second's frames, and its count starts over.
TEST(KeyGate, TicksAfterThreeQuartersOfASecondsFrames) {
  struct {
    float framesPerSecond;
    uint32_t frames;
    bool opens;
  } cases[] = {
      {60.0f, 44, false}, {60.0f, 45, true}, {60.0f, 90, true},
      {76.0f, 56, false}, {76.0f, 57, true}, {0.0f, 0, true},  // no second measured yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesPerSecond << " fps, " << c.frames << " frames");
    bool gate = true;
    uint32_t frames = c.frames;
    TickKeyGate(gate, frames, c.framesPerSecond);
    EXPECT_EQ(gate, !c.opens);
    EXPECT_EQ(frames, c.opens ? 0u : c.frames);
  }
}

}  // namespace
