// SPDX-License-Identifier: MIT
#include "demo/replay_link.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/platform.h"

namespace {

demo::Run Frames(uint32_t frames, uint32_t stepMs, std::initializer_list<int> codes,
                 bool away = false) {
  demo::Run run{frames, stepMs, {}, away};
  for (int code : codes) run.keys.set(static_cast<size_t>(code));
  return run;
}

// A game of human pace: a 60 Hz display's steps (16, 17, 17 ms) and a key
// pressed or let go every few frames, as a player moves, turns and drops.
demo::Demo HumanGame(uint32_t frames, int changes) {
  demo::Demo d;
  d.version = demo::GameStartVersion;
  d.seconds = 1798675200;
  d.tick = 81234;
  d.options = "pace = 75\n";
  d.start = "mode = daily\nday = 20818\nlevel = 8\nspeed = 2\ntick = 81240\n";
  std::mt19937 random(7);
  const int keys[] = {KeyLeft, KeyRight, KeySpace, KeyDown, KeyUp};
  std::bitset<256> held;
  uint32_t changeEvery = frames / static_cast<uint32_t>(changes);
  uint32_t untilChange = 1;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    if (--untilChange == 0) {
      held.flip(static_cast<size_t>(keys[random() % 5]));
      untilChange = 2 + static_cast<uint32_t>(random() % (2 * changeEvery - 3));
    }
    d.runs.push_back({1, frame % 3 == 0 ? 16u : 17u, held, false});
  }
  return d;
}

std::string DemoText(const demo::Demo& d) {
  std::string text = demo::FormatHeader(d);
  for (const demo::Run& run : d.runs) text += demo::FormatRun(run);
  return text;
}

TEST(ReplayLink, ReadsBackTheDemoAndTheClaim) {
  demo::Demo d;
  d.version = demo::GameStartVersion;
  d.width = 1024;
  d.height = 768;
  d.fullScreen = true;
  d.soundOn = false;
  d.seconds = 1798675200;
  d.tick = 4000000000u;
  d.options = "pace = 50\nkey.left = A\n";
  d.start = "mode = level\nlevel = 3\n";
  d.runs = {Frames(30, 16, {}),       Frames(0, 99, {KeyF5}),  // an empty run plays nothing
            Frames(2, 17, {KeyLeft}), Frames(1, 17, {KeyLeft, KeySpace, KeyPadA}),
            Frames(5, 16, {}, true),  Frames(70000, 0, {KeyDown}),
            Frames(1, 250, {0xE4})};
  const demo::Claim claim{true, 151234, 12300};
  const std::string link = "https://example.org/tarvanel/#" + demo::EncodeLink(d, claim);

  demo::Demo back;
  demo::Claim claimed;
  std::string error;
  ASSERT_TRUE(demo::DecodeLink(link, &back, &claimed, &error)) << error;
  EXPECT_EQ(claimed, claim);
  EXPECT_EQ(DemoText(back), DemoText([&] {
              demo::Demo plain = d;
              plain.runs.erase(plain.runs.begin() + 1);
              return plain;
            }()));
  // The payload alone reads the same.
  ASSERT_TRUE(demo::DecodeLink(demo::EncodeLink(d, claim), &back, &claimed, &error)) << error;
  EXPECT_EQ(back.runs.size(), 6u);
}

TEST(ReplayLink, AHumanLevelFitsInAShortLinkNoLongerThanTheDeflatedText) {
  const demo::Demo game = HumanGame(12000, 900);
  const std::string link = demo::EncodeLink(game, {true, 200000, 45600});
  EXPECT_LT(link.size(), 2000u);
  EXPECT_LE(link.size(), demo::Base64Url(demo::Deflate(DemoText(game))).size());
  // And a run from start-up held mostly still, as headless tests write them.
  demo::Demo still;
  still.runs = {Frames(300, 16, {}), Frames(1, 16, {KeyReturn}), Frames(4000, 16, {})};
  EXPECT_LE(demo::EncodeLink(still, {}).size(),
            demo::Base64Url(demo::Deflate(DemoText(still))).size());
}

TEST(ReplayLink, RefusesDamagedTruncatedOversizedAndHostileLinksWithOneLine) {
  const demo::Demo game = HumanGame(600, 40);
  const std::string good = demo::EncodeLink(game, {false, 9000, 300});
  auto packed = [](const std::string& bytes) {
    return std::string(demo::LinkMark) + demo::Base64Url(demo::Deflate(bytes));
  };
  auto encoded = [&](auto change) {
    demo::Demo d = game;
    change(d);
    return demo::EncodeLink(d, {});
  };
  std::string flipped = good;
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
  std::string trailing = good;
  trailing += demo::Base64Url("x").substr(0, 2);
  const struct {
    const char* what;
    std::string link;
  } cases[] = {
      {"empty", ""},
      {"no mark", good.substr(demo::LinkMark.size())},
      {"a page without a link", "https://example.org/tarvanel/#"},
      {"a character outside base64url", good.substr(0, 20) + "*" + good.substr(21)},
      {"cut short", good.substr(0, good.size() - 8)},
      {"one character changed", flipped},
      {"bytes after the stream", trailing},
      {"a deflate bomb", packed(std::string(8 * 1024 * 1024, '\0'))},
      {"not a packed demo", packed("hello")},
      {"longer than any link", std::string(demo::LinkMark) + std::string(demo::LongestLink, 'A')},
      {"a screen past the format's limits", encoded([](demo::Demo& d) { d.width = 9000; })},
      {"a clock past the format's limits",
       encoded([](demo::Demo& d) { d.seconds = int64_t{1} << 41; })},
      {"a match's demo", encoded([](demo::Demo& d) { d.version = 3; })},
      {"an unknown version", encoded([](demo::Demo& d) { d.version = 5; })},
      {"a version 1 demo holding a later key", encoded([](demo::Demo& d) {
         d.version = 1;
         d.options.clear();
         d.start.clear();
         d.runs.push_back(Frames(1, 16, {KeyTab}));
       })},
      {"too many frames", encoded([](demo::Demo& d) {
         d.runs.push_back(Frames(static_cast<uint32_t>(demo::MostLinkFrames), 16, {}));
       })},
      {"a game's start in a run from start-up", encoded([](demo::Demo& d) { d.version = 2; })},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.what);
    demo::Demo d;
    demo::Claim claim{true, 1, 1};
    std::string error;
    EXPECT_FALSE(demo::DecodeLink(bad.link, &d, &claim, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(d.runs.empty());
    EXPECT_EQ(claim, demo::Claim{});
  }
}

}  // namespace
