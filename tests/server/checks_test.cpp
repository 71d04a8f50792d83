// SPDX-License-Identifier: MIT
// The server's checks of a submission: names, keys, dates, and the verdict on
// a day's game, made here from start lines and runs of frames.
#include "server/checks.h"

#include <gtest/gtest.h>

#include "demo/replay_link.h"
#include "play/replay.h"
#include "rules/daily.h"
#include "rules/key_codes.h"

namespace {

using server::Verdict;
using server::VerifyDailyLink;

// Days are counted from 1970-01-01, as the arithmetic in DailyGame shows: day times 86400 gives
// seconds.
constexpr int32_t Monday = 20822;  // 2027-01-04

// Builds one run of equal frames. The default key of -1 leaves the key set empty; a negative value
// must not reach the bitset, since as a size_t it would be out of range and set() would throw.
demo::Run Frames(uint32_t frames, uint32_t stepMs, int key = -1) {
  demo::Run run;
  run.frames = frames;
  run.stepMs = stepMs;
  if (key >= 0)
    run.keys.set(static_cast<size_t>(key));
  return run;
}

// A day's game from its start as the game records it, then `runs`.
demo::Demo DailyGame(int32_t day, std::vector<demo::Run> runs) {
  demo::Demo demo;
  demo.version = demo::GameStartVersion;
  // One hour into the day. The widening comes before the multiplication, so a day past 24855 does
  // not overflow 32 bits; for Monday the sum is 1799024400.
  demo.seconds = int64_t{day} * 86400 + 3600;
  demo.tick = 5000;
  GameStart start;
  start.mode = GameMode::Daily;
  start.day = day;
  start.level = DailyLevel(day);
  start.speed = DailySpeed;
  start.tick = 5000;
  // As bits 1.0f is 1065353216, the number in the handwritten start text of the last test.
  start.germPhaseBits = BitsOfFloat(1.0f);
  demo.start = GameStartText(start);
  demo.runs = std::move(runs);
  return demo;
}

// The link of the game claiming what its replay reaches.
std::string HonestLink(const demo::Demo& demo) {
  // The claim is taken from a replay of the same demo, so a link made here cannot be refused for
  // its result. A test that wants a false claim has to call EncodeLink itself.
  const ReplayOutcome outcome = ReplayGame(demo, {});
  return demo::EncodeLink(demo, outcome.reached);
}

Verdict Verify(const demo::Demo& demo, int32_t submittedDay = Monday) {
  return VerifyDailyLink(HonestLink(demo), submittedDay);
}

TEST(ServerChecks, Names) {
  // The two sixteen-character rows differ in their last character alone, so "!" is refused as a
  // character and not for length. Among the byte rows, c3 97 is the multiplication sign, which is
  // no letter, c0 a0 is an overlong form of the space, and ff cannot occur in UTF-8. The literal
  // before "b" is split because b is a hex digit and would be read into the escape.
  struct Case {
    const char* name;
    bool holds;
  } cases[] = {
      {"Ann", true},
      {"a", true},
      {"Sixteen letters!", false},
      {"Sixteen lettersx", true},
      {"Seventeen letters", false},
      {"", false},
      {" Ann", false},
      {"Ann ", false},
      {"Cy-3_x.y", true},
      {"J\xc3\xbcrgen", true},
      {"\xc3\x9f\xc3\x9f", true},
      {"a\xc3\x97"
       "b",
       false},
      {"A<b>", false},
      {"tab\there", false},
      {"bad\xff", false},
      {"\xc0\xa0", false},
      {"\xe2\x82\xac", false},
      {"x    y", true},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so that a reason left by an earlier refusal cannot pass for this one's.
    std::string why;
    EXPECT_EQ(server::NameHolds(c.name, &why), c.holds) << c.name;
    EXPECT_EQ(why.empty(), c.holds) << c.name;
  }
  // Sixteen two-byte letters are sixteen characters.
  std::string umlauts;
  for (int i = 0; i < 16; ++i) umlauts += "\xc3\xa4";
  std::string why;
  EXPECT_TRUE(server::NameHolds(umlauts, &why));
  // 33 bytes but seventeen characters: the seventeenth is what breaks the limit, as the 32 bytes
  // before it held.
  EXPECT_FALSE(server::NameHolds(umlauts + "a", &why));
  EXPECT_EQ(server::NameKey("AnN"), server::NameKey("ann"));
}

TEST(ServerChecks, KeysAreKeptAsDigestsOnly) {
  const std::string key(64, 'a');
  EXPECT_TRUE(server::KeyHolds(key));
  EXPECT_TRUE(server::KeyHolds(std::string(64, 'F')));
  EXPECT_FALSE(server::KeyHolds(std::string(63, 'a')));
  EXPECT_FALSE(server::KeyHolds(std::string(65, 'a')));
  // The length is right here; "g" is refused because it is no hex digit.
  EXPECT_FALSE(server::KeyHolds(std::string(63, 'a') + "g"));
  const std::string digest = server::KeyDigest(key);
  EXPECT_EQ(digest.size(), 64u);
  // Key and digest are both 64 characters long, so the size check above would also pass for a key
  // handed back unchanged.
  EXPECT_NE(digest, key);
  // "aa" and "AA" both stand for the byte 0xaa. Equal digests show that the bytes are hashed, not
  // the key's spelling.
  EXPECT_EQ(digest, server::KeyDigest(std::string(64, 'A')));
  EXPECT_NE(digest, server::KeyDigest(std::string(63, 'a') + "b"));
  // The SHA-256 of the key's 32 bytes: 0xaa repeated.
  EXPECT_EQ(digest, server::Sha256Hex(std::string(32, '\xaa')));
  // The well-known test value for "abc" ties Sha256Hex to the standard; without it the comparison
  // above would show only that two functions agree.
  EXPECT_EQ(server::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ServerChecks, Dates) {
  EXPECT_EQ(server::DayOfDateText("2027-01-04"), Monday);
  // 2027 is no leap year, so the day does not exist. The two rows below fail on form: a month of
  // one digit, and a digit too many at the end.
  EXPECT_EQ(server::DayOfDateText("2027-02-29"), -1);
  EXPECT_EQ(server::DayOfDateText("2027-1-04"), -1);
  EXPECT_EQ(server::DayOfDateText("2027-01-044"), -1);
}

TEST(ServerChecks, AGenuineGameOfTodayOrYesterdayCounts) {
  const demo::Demo game = DailyGame(Monday, {Frames(200, 16), Frames(30, 16, KeyDown)});
  const Verdict today = Verify(game);
  EXPECT_TRUE(today.counts) << today.reason;
  EXPECT_EQ(today.day, Monday);
  EXPECT_TRUE(Verify(game, Monday + 1).counts);
  struct Case {
    int32_t submittedDay;
    // With the day itself and the day after accepted above, these are the nearest days outside the
    // window on either side.
    const char* reason;
  } refused[] = {{Monday + 2, "another date"}, {Monday - 1, "another date"}};
  for (const Case& c : refused) {
    const Verdict verdict = Verify(game, c.submittedDay);
    EXPECT_FALSE(verdict.counts);
    EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << verdict.reason;
  }
}

TEST(ServerChecks, ForgedClaimsAndStarts) {
  demo::Demo game = DailyGame(Monday, {Frames(200, 16)});
  const ReplayOutcome outcome = ReplayGame(game, {});
  demo::Claim claim = outcome.reached;
  claim.score += 1;
  Verdict verdict = VerifyDailyLink(demo::EncodeLink(game, claim), Monday);
  EXPECT_FALSE(verdict.counts);
  EXPECT_NE(verdict.reason.find("forged result"), std::string::npos) << verdict.reason;

  demo::Demo later = game;
  // Submitted on Monday + 1, both the clock's day and the jar's day lie within the accepted dates,
  // so the refusal has to come from their disagreement.
  later.seconds += 86400;  // its clock on the next day, its jar today's
  verdict = Verify(later, Monday + 1);
  EXPECT_NE(verdict.reason.find("forged start"), std::string::npos) << verdict.reason;

  demo::Demo practice = game;
  // 12 is the length of "practice = 0". Were that text not in the start, find would give npos and
  // replace would throw, so the test cannot pass on an unchanged start.
  practice.start.replace(practice.start.find("practice = 0"), 12, "practice = 1");
  EXPECT_EQ(Verify(practice).reason, "practice");
}

TEST(ServerChecks, FramesNoDisplayShows) {
  struct Case {
    uint32_t frames, stepMs;
    bool counts;
  } cases[] = {
      {60, 1, true},   {61, 1, false},   {61, 2, true},
      {60, 101, true}, {61, 101, false}, {61, 100, true},
  };
  // The odd run sits between ordinary 16 ms runs. Sixty frames of 1 ms or 101 ms pass and the 61st
  // tips the verdict, while 61 frames of 2 ms or 100 ms still count.
  for (const Case& c : cases) {
    const Verdict verdict =
        Verify(DailyGame(Monday, {Frames(30, 16), Frames(c.frames, c.stepMs), Frames(30, 16)}));
    EXPECT_EQ(verdict.counts, c.counts)
        << c.frames << " frames of " << c.stepMs << " ms: " << verdict.reason;
  }
}

TEST(ServerChecks, InhumanlyFastPresses) {
  // Left pressed for one frame and let go for one, again and again: 25 presses
  // a second count, 26 do not.
  for (const auto& [stepMs, counts] : {std::pair{20u, true}, std::pair{19u, false}}) {
    std::vector<demo::Run> runs = {Frames(30, 16)};
    // Sixty presses last 2400 ms or 2280 ms, so the rate is held for more than two seconds.
    for (int i = 0; i < 60; ++i) {
      runs.push_back(Frames(1, stepMs, KeyLeft));
      runs.push_back(Frames(1, stepMs));
    }
    const Verdict verdict = Verify(DailyGame(Monday, runs));
    EXPECT_EQ(verdict.counts, counts) << stepMs << " ms: " << verdict.reason;
  }
}

TEST(ServerChecks, LinksThatAreNoDaysJar) {
  server::LinkGlance glance;
  std::string why;
  EXPECT_TRUE(server::GlanceAtLink(HonestLink(DailyGame(Monday, {Frames(10, 16)})), &glance, &why));
  EXPECT_EQ(glance.day, Monday);
  demo::Demo level = DailyGame(Monday, {Frames(10, 16)});
  // Only the start text is replaced; clock, tick and frames stay those of the daily game, so the
  // refusal rests on the mode given here.
  level.start = "mode = level\nlevel = 3\nspeed = 1\ngerms = 1065353216\n";
  EXPECT_FALSE(server::GlanceAtLink(HonestLink(level), &glance, &why));
  EXPECT_NE(why.find("not a game of a day's jar"), std::string::npos) << why;
  EXPECT_FALSE(server::GlanceAtLink("1.AAAA", &glance, &why));
  EXPECT_NE(why.find("damaged"), std::string::npos) << why;
}

}  // namespace
