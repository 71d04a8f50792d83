// SPDX-License-Identifier: MIT
// A game's replay with the rules alone (ReplayGame, StartHolds) on links the
// game made: each genuine one verifies, and each edit a forger could make to
// one (its start, its claim, its frames, its options) is caught.
//
// The links in links/ are what `tarvanel --make-link NAME.demo` printed for
// the demo beside each:
//   quit     a level-3 game, paused and left by the pause menu's quit
//   cleared  a level-3 game the computer played to its end, cleared
//   daily    the jar of 2026-12-31, cleared by the computer, its result page
//   daily_given_up
//            the jar of 2026-12-31 saved from the pause menu's second row,
//            played on, then given up from its third, by the game while a
//            day's jar still had Save there
//   endless  the endless mode at 50 % pace with the left move on A, pad
//            buttons, lost focus and a pause
//   wrapping the same keys from a start-up tick 14 s before the 32-bit tick
//            wraps (the frame rate stays unmeasured until then, so the menus
//            lead to a level game): the tick wraps during the game
#include "play/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "demo/demo_file.h"
#include "demo/replay_link.h"
#include "play/game_start.h"

namespace {

struct Linked {
  demo::Demo demo;
  demo::Claim claim;
};

Linked ReadLink(const std::string& name) {
  std::ifstream in(std::string(TARVANEL_SOURCE_DIR) + "/tests/play/links/" + name + ".link");
  std::string link;
  std::getline(in, link);
  Linked linked;
  std::string error;
  EXPECT_TRUE(demo::DecodeLink(link, &linked.demo, &linked.claim, &error)) << name << ": " << error;
  return linked;
}

// The demo with the start line `name` given `value` instead.
demo::Demo WithStartLine(demo::Demo demo, const std::string& name, const std::string& value) {
  std::istringstream in(demo.start);
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + " =", 0) == 0)
      line = name + " = " + value;
    text += line + '\n';
  }
  demo.start = text;
  return demo;
}

GameStart StartOf(const demo::Demo& demo) {
  GameStart start;
  std::string error;
  EXPECT_TRUE(ParseGameStart(demo.start, &start, &error)) << error;
  return start;
}

const char* const Fixtures[] = {"quit", "cleared", "daily", "endless", "wrapping"};

TEST(Replay, EveryGenuineLinkVerifies) {
  for (const char* name : Fixtures) {
    SCOPED_TRACE(name);
    const Linked linked = ReadLink(name);
    std::string why;
    EXPECT_TRUE(StartHolds(linked.demo, StartOf(linked.demo), &why)) << why;
    const ReplayOutcome outcome = ReplayGame(linked.demo, linked.claim);
    EXPECT_EQ(outcome.verdict, ReplayVerdict::Verified) << outcome.why;
    EXPECT_EQ(outcome.reached, linked.claim);
    int64_t frames = 0;
    for (const demo::Run& run : linked.demo.runs) frames += run.frames;
    EXPECT_EQ(outcome.frames, frames);
  }
}

TEST(Replay, TheFixturesShowWhatTheyAreFor) {
  // Were one of these no longer so, the tests below would prove less.
  EXPECT_TRUE(ReadLink("cleared").claim.cleared);
  EXPECT_GT(ReadLink("cleared").claim.score, 0);
  EXPECT_TRUE(ReadLink("daily").claim.cleared);
  EXPECT_EQ(StartOf(ReadLink("daily").demo).mode, GameMode::Daily);
  const Linked endless = ReadLink("endless");
  EXPECT_EQ(StartOf(endless.demo).mode, GameMode::Endless);
  EXPECT_NE(endless.demo.options.find("key.left = A"), std::string::npos);
  EXPECT_NE(endless.demo.options.find("pace = 50"), std::string::npos);
  const Linked wrapping = ReadLink("wrapping");
  const uint32_t toTheWrap = 0u - StartOf(wrapping.demo).tick;
  EXPECT_LT(toTheWrap, 10000u);
  EXPECT_GT(wrapping.claim.timeMs, static_cast<int32_t>(toTheWrap));
}

TEST(Replay, AStartWithPointsIsRefused) {
  // 500,000 points at the start, claimed with the points the keys made on top
  // or alone: neither verifies, and StartHolds names why.
  for (const char* name : Fixtures) {
    for (const int32_t points : {1, 500000}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(points));
      const Linked linked = ReadLink(name);
      const demo::Demo forged = WithStartLine(linked.demo, "score", std::to_string(points));
      ASSERT_EQ(StartOf(forged).score, points);
      std::string why;
      EXPECT_FALSE(StartHolds(forged, StartOf(forged), &why));
      EXPECT_NE(why.find("points"), std::string::npos) << why;
      demo::Claim raised = linked.claim;
      raised.score += points;
      EXPECT_EQ(ReplayGame(forged, raised).verdict, ReplayVerdict::NotVerified);
      EXPECT_EQ(ReplayGame(forged, linked.claim).verdict, ReplayVerdict::NotVerified);
    }
  }
}

TEST(Replay, AStartTickMovedLaterIsRefused) {
  // A later start makes a shorter game: the forger shortens the claim by as
  // much. The start may lie no later than the first frame it recorded, nor
  // before the clock it goes on from.
  for (const char* name : Fixtures) {
    const Linked linked = ReadLink(name);
    const GameStart start = StartOf(linked.demo);
    const uint32_t firstFrame = linked.demo.tick + linked.demo.runs.front().stepMs;
    const uint32_t toFirstFrame = firstFrame - start.tick;
    for (const uint32_t later : {toFirstFrame + 1, toFirstFrame + 16, 1000u, 60000u, 0x80000000u}) {
      SCOPED_TRACE(std::string(name) + " later by " + std::to_string(later));
      const demo::Demo forged =
          WithStartLine(linked.demo, "tick", std::to_string(start.tick + later));
      std::string why;
      EXPECT_FALSE(StartHolds(forged, StartOf(forged), &why));
      demo::Claim shorter = linked.claim;
      shorter.timeMs =
          static_cast<int32_t>(std::max<int64_t>(0, int64_t{shorter.timeMs} - int64_t{later}));
      const ReplayOutcome outcome = ReplayGame(forged, shorter);
      EXPECT_EQ(outcome.verdict, ReplayVerdict::NotVerified);
      EXPECT_EQ(outcome.frames, 0) << "a refused start plays nothing";
    }
    SCOPED_TRACE(std::string(name) + " before its clock");
    const demo::Demo early =
        WithStartLine(linked.demo, "tick", std::to_string(linked.demo.tick - 1));
    EXPECT_EQ(ReplayGame(early, linked.claim).verdict, ReplayVerdict::NotVerified);
  }
}

TEST(Replay, AChangedClaimIsNotVerified) {
  struct Change {
    const char* what;
    void (*apply)(demo::Claim&);
  };
  const Change changes[] = {
      {"1 ms less", [](demo::Claim& c) { c.timeMs -= 1; }},
      {"1 ms more", [](demo::Claim& c) { c.timeMs += 1; }},
      {"a second less", [](demo::Claim& c) { c.timeMs -= 1000; }},
      {"1 point more", [](demo::Claim& c) { c.score += 1; }},
      {"500,000 points more", [](demo::Claim& c) { c.score += 500000; }},
      {"cleared turned", [](demo::Claim& c) { c.cleared = !c.cleared; }},
  };
  for (const char* name : Fixtures) {
    const Linked linked = ReadLink(name);
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(name) + ": " + change.what);
      demo::Claim claim = linked.claim;
      change.apply(claim);
      const ReplayOutcome outcome = ReplayGame(linked.demo, claim);
      EXPECT_EQ(outcome.verdict, ReplayVerdict::NotVerified);
      EXPECT_EQ(outcome.reached, linked.claim) << "it still reaches what was played";
    }
  }
}

TEST(Replay, FramesAfterTheGameWasLeftAreRefused) {
  // The quit and the day's result page leave the game; a recording stops
  // there, so a frame after it is one the game never recorded.
  for (const char* name : {"quit", "daily"}) {
    SCOPED_TRACE(name);
    Linked linked = ReadLink(name);
    demo::Run more;
    more.frames = 1;
    more.stepMs = 16;
    linked.demo.runs.push_back(more);
    const ReplayOutcome outcome = ReplayGame(linked.demo, linked.claim);
    EXPECT_EQ(outcome.verdict, ReplayVerdict::NotVerified);
    EXPECT_NE(outcome.why.find("left"), std::string::npos) << outcome.why;
  }
  // A game still in play may go on: the verdict is only about its result.
  Linked endless = ReadLink("endless");
  demo::Run more;
  more.frames = 1;
  more.stepMs = 16;
  endless.demo.runs.push_back(more);
  EXPECT_NE(ReplayGame(endless.demo, endless.claim).verdict, ReplayVerdict::Unreadable);
}

TEST(Replay, OnlyOneGameFromItsStartIsReplayed) {
  const Linked linked = ReadLink("cleared");
  for (const int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    demo::Demo run = linked.demo;
    run.version = version;
    EXPECT_EQ(ReplayGame(run, linked.claim).verdict, ReplayVerdict::Unreadable);
  }
  // The demo the link was made from: a run from start-up.
  std::ifstream in(std::string(TARVANEL_SOURCE_DIR) + "/tests/play/links/cleared.demo");
  std::stringstream text;
  text << in.rdbuf();
  demo::Demo fromStartUp;
  std::string error;
  ASSERT_TRUE(demo::ParseDemo(text.str(), &fromStartUp, &error)) << error;
  const ReplayOutcome outcome = ReplayGame(fromStartUp, linked.claim);
  EXPECT_EQ(outcome.verdict, ReplayVerdict::Unreadable);
  EXPECT_EQ(outcome.frames, 0);
}

TEST(Replay, DamagedStartOrOptionsAreUnreadable) {
  const Linked linked = ReadLink("endless");
  struct Damage {
    const char* what;
    std::string start;    // the start lines, or empty for the link's own
    std::string options;  // the option lines, or empty for the link's own
  };
  const std::string start = linked.demo.start;
  const Damage damages[] = {
      {"no start at all", "\n", ""},
      {"no mode", start.substr(start.find('\n') + 1), ""},
      {"a mode this game has not", "mode = sideways\n" + start.substr(start.find('\n') + 1), ""},
      {"an endless game at a level", WithStartLine(linked.demo, "level", "3").start, ""},
      {"a speed past the fastest", WithStartLine(linked.demo, "speed", "4").start, ""},
      {"a negative tick", WithStartLine(linked.demo, "tick", "-5").start, ""},
      {"the germs' cycle out of its range", WithStartLine(linked.demo, "germs", "0").start, ""},
      {"a row past the menu's", WithStartLine(linked.demo, "row", "9 0").start, ""},
      {"a page past the menu's", WithStartLine(linked.demo, "row", "0 11").start, ""},
      {"a Save row neither there nor not", start + "save_row = 2\n", ""},
      {"a line this game has not", start + "cheat = 1\n", ""},
      {"a pace the game has not", "", "pace = 33\n"},
      {"a motion the game has not", "", "motion = sideways\n"},
      {"an option line without a value", "", "pace\n"},
      {"one key for two actions", "", "key.left = A\nkey.right = A\n"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    demo::Demo damaged = linked.demo;
    if (!damage.start.empty())
      damaged.start = damage.start;
    if (!damage.options.empty())
      damaged.options = damage.options;
    const ReplayOutcome outcome = ReplayGame(damaged, linked.claim);
    EXPECT_EQ(outcome.verdict, ReplayVerdict::Unreadable);
    EXPECT_FALSE(outcome.why.empty());
  }
}

// A day's jar has no Save in its pause menu since its starts say so; a link
// made before, whose start has no such line, is replayed with the Save row it
// was played with.
TEST(Replay, ADaysJarKeepsThePauseMenuItWasPlayedWith) {
  const Linked older = ReadLink("daily_given_up");
  ASSERT_EQ(older.demo.start.find("save_row"), std::string::npos);
  GameStart start = StartOf(older.demo);
  EXPECT_TRUE(start.saveRow);
  for (const bool saveRow : {true, false}) {
    start.saveRow = saveRow;
    const std::string text = GameStartText(start);
    EXPECT_NE(text.find(saveRow ? "save_row = 1\n" : "save_row = 0\n"), std::string::npos);
    GameStart back;
    std::string error;
    ASSERT_TRUE(ParseGameStart(text, &back, &error)) << error;
    EXPECT_EQ(back.saveRow, saveRow);
  }
  // Its player saved from the second row and played on; in a pause menu
  // without Save that row gives up, and the frames after it are refused.
  EXPECT_EQ(ReplayGame(older.demo, older.claim).verdict, ReplayVerdict::Verified);
  demo::Demo without = older.demo;
  without.start += "save_row = 0\n";
  EXPECT_NE(ReplayGame(without, older.claim).verdict, ReplayVerdict::Verified);
}

// The replay of every frame of `demo`, which must begin.
GameReplay PlayedThrough(const demo::Demo& demo) {
  GameReplay replay;
  std::string why;
  EXPECT_EQ(StartReplay(demo, &replay, &why), ReplayVerdict::Verified) << why;
  for (const demo::Run& run : demo.runs) {
    for (uint32_t i = 0; i < run.frames; ++i) ReplayFrame(replay, run);
  }
  return replay;
}

TEST(Replay, TheOptionsAreTheGamesOwn) {
  // Without its options the endless game is played at full pace with the left
  // move on Left: the same keys make another game.
  const Linked linked = ReadLink("endless");
  demo::Demo plain = linked.demo;
  plain.options.clear();
  const GameReplay own = PlayedThrough(linked.demo);
  const GameReplay other = PlayedThrough(plain);
  EXPECT_EQ(own.play.options.pace, 50);
  EXPECT_EQ(other.play.options.pace, 100);
  const bool sameJar =
      own.play.jar.capsule.column == other.play.jar.capsule.column &&
      own.play.jar.capsule.y == other.play.jar.capsule.y &&
      std::memcmp(own.play.jar.board, other.play.jar.board, sizeof own.play.jar.board) == 0;
  EXPECT_FALSE(sameJar);
}

TEST(Replay, FrameByFrameIsTheWholeReplay) {
  for (const char* name : Fixtures) {
    SCOPED_TRACE(name);
    const Linked linked = ReadLink(name);
    const GameReplay replay = PlayedThrough(linked.demo);
    EXPECT_EQ(ResultSoFar(replay.play, replay.tick), linked.claim);
    EXPECT_EQ(replay.frames, ReplayGame(linked.demo, linked.claim).frames);
  }
}

int64_t FramesOf(const demo::Demo& demo) {
  int64_t frames = 0;
  for (const demo::Run& run : demo.runs) frames += run.frames;
  return frames;
}

// What a watched replay plays of each genuine link reaches its claim. Only
// today's jar is over for good before its last frame (cleared, then its result
// page's Return): the others, a level of the level mode cleared among them,
// keep every frame.
TEST(Replay, AWatchedReplayReachesWhatTheWholeOneDoes) {
  for (const char* name : Fixtures) {
    SCOPED_TRACE(name);
    const Linked linked = ReadLink(name);
    const demo::Demo shown = UpToItsEnd(linked.demo);
    const ReplayOutcome outcome = ReplayGame(shown, linked.claim);
    EXPECT_EQ(outcome.verdict, ReplayVerdict::Verified) << outcome.why;
    EXPECT_EQ(outcome.reached, linked.claim);
    ASSERT_LE(shown.runs.size(), linked.demo.runs.size());
    for (size_t i = 0; i + 1 < shown.runs.size(); ++i)
      EXPECT_EQ(shown.runs[i], linked.demo.runs[i]);
    if (std::string(name) != "daily") {
      EXPECT_EQ(FramesOf(shown), FramesOf(linked.demo));
    }
  }
}

// A day's jar whose capsules are dropped until they block its mouth, then a
// long wait with Down held on the game-over prompt and Return: the watched
// replay ends EndShownMs after the frame of the game over, with the result
// the whole recording reaches.
TEST(Replay, AWatchedReplayOfALostGameEndsSoonAfterItsGameOver) {
  demo::Demo lost = ReadLink("daily").demo;
  std::bitset<256> down;
  down.set(KeyDown);
  std::bitset<256> choose;
  choose.set(KeyReturn);
  const demo::Run first = lost.runs.front();  // the frame its start was recorded in
  lost.runs = {demo::Run{1, first.stepMs, first.keys, false, {}},
               demo::Run{4000, 16, down, false, {}}, demo::Run{1, 16, choose, false, {}}};
  GameReplay replay;
  std::string why;
  ASSERT_EQ(StartReplay(lost, &replay, &why), ReplayVerdict::Verified) << why;
  int64_t gameOver = 0;  // the frame in which the game is lost
  for (const demo::Run& run : lost.runs) {
    for (uint32_t i = 0; i < run.frames && gameOver == 0; ++i) {
      ReplayFrame(replay, run);
      if (replay.play.jar.gameOver)
        gameOver = replay.frames;
    }
  }
  ASSERT_GT(gameOver, 1);
  ASSERT_LT(gameOver, 1000) << "the wait on the prompt is long";
  const ReplayOutcome whole = ReplayGame(lost, {});
  ASSERT_NE(whole.verdict, ReplayVerdict::Unreadable);
  EXPECT_FALSE(whole.reached.cleared);
  EXPECT_GT(whole.reached.timeMs, 0);
  const demo::Demo shown = UpToItsEnd(lost);
  EXPECT_EQ(FramesOf(shown), gameOver + static_cast<int64_t>(EndShownMs) / 16);
  EXPECT_EQ(ReplayGame(shown, whole.reached).verdict, ReplayVerdict::Verified);
}

}  // namespace
