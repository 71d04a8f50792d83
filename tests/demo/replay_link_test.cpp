// SPDX-License-Identifier: MIT
#include "demo/replay_link.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "rules/key_codes.h"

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
  for (const demo::Run& run : d.runs) text += demo::FormatRun(run, d.version);
  return text;
}

// The place of a named key in demo::Keys, as a link's key changes name it.
int KeyIndex(const char* name) {
  int k = 0;
  while (k < demo::KeyCount && std::string(name) != demo::Keys[k].name) ++k;
  return k;
}

// A link packed by hand, byte by byte as the packing lays it out, for links the
// game's own packer never makes.
struct PackedLink {
  int version = demo::GameStartVersion;
  std::string options;
  std::string start = "mode = level\nlevel = 1\n";
  std::vector<std::pair<uint64_t, uint64_t>> steps = {{16, 10}};  // ms, frames
  // The frames since the change before, and the indices of the keys it turns.
  std::vector<std::pair<uint64_t, std::vector<uint64_t>>> changes;

  static void Put(std::string* out, uint64_t value) {
    for (; value >= 0x80; value >>= 7) out->push_back(static_cast<char>((value & 0x7F) | 0x80));
    out->push_back(static_cast<char>(value));
  }
  std::string Link() const {
    std::string bytes;
    for (uint64_t number : {uint64_t(version), uint64_t{800}, uint64_t{600}}) Put(&bytes, number);
    bytes.push_back(2);  // the sound on
    Put(&bytes, 1798675200);
    Put(&bytes, 5000);
    for (const std::string& text : {options, start}) {
      Put(&bytes, text.size());
      bytes += text;
    }
    bytes.push_back(0);  // not cleared, in 0 ms, with 0 points
    Put(&bytes, 0);
    Put(&bytes, 0);
    Put(&bytes, steps.size());
    for (const auto& [ms, frames] : steps) {
      Put(&bytes, ms);
      Put(&bytes, frames);
    }
    Put(&bytes, changes.size());
    for (const auto& [gap, indices] : changes) {
      Put(&bytes, gap);
      Put(&bytes, indices.size());
      for (uint64_t index : indices) Put(&bytes, index);
    }
    return std::string(demo::LinkMark) + demo::Base64Url(demo::Deflate(bytes));
  }
};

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
      {"an unknown version", encoded([](demo::Demo& d) { d.version = demo::LatestVersion + 1; })},
      {"a version 1 demo holding a later key",
       PackedLink{1, "", "", {{16, 10}}, {{0, {uint64_t(KeyIndex("Tab"))}}}}.Link()},
      {"a version 2 demo holding the second pad",
       PackedLink{2, "", "", {{16, 10}}, {{0, {uint64_t(KeyIndex("Pad2A"))}}}}.Link()},
      {"a version 2 demo holding a second player's key",
       PackedLink{2, "", "", {{16, 10}}, {{0, {uint64_t(KeyIndex("Left") + 1 + demo::KeyCount)}}}}
           .Link()},
      {"an index past every key", PackedLink{4,
                                             "",
                                             "mode = level\nlevel = 1\n",
                                             {{16, 10}},
                                             {{0, {2 * static_cast<uint64_t>(demo::KeyCount) + 1}}}}
                                      .Link()},
      {"too many frames",
       PackedLink{4, "", "mode = level\nlevel = 1\n", {{16, demo::MostGameFrames}, {17, 1}}, {}}
           .Link()},
      {"options in a version 1 demo", PackedLink{1, "pace = 50\n", "", {{16, 10}}, {}}.Link()},
      {"a game's start in a run from start-up",
       PackedLink{2, "", "mode = level\n", {{16, 10}}, {}}.Link()},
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

// Whatever link the packer makes, the reader takes: a game past the frames a
// link holds, a packing past the bytes the reader inflates, or a link past its
// length gets no link at all.
TEST(ReplayLink, NoLinkIsMadeThatTheReaderRefuses) {
  auto game = [](std::vector<demo::Run> runs) {
    demo::Demo d;
    d.version = demo::GameStartVersion;
    d.start = "mode = level\nlevel = 1\n";
    d.runs = std::move(runs);
    return d;
  };
  const uint32_t most = static_cast<uint32_t>(demo::MostGameFrames);
  // Every key down, then none, again and again: about 150 bytes a change.
  std::bitset<256> all;
  for (int k = 0; k < demo::KeyCount; ++k) all.set(static_cast<size_t>(demo::Keys[k].code));
  auto flickering = [&](int changes) {
    std::vector<demo::Run> runs;
    for (int i = 0; i < changes; ++i)
      runs.push_back({1, 16, i % 2 == 0 ? all : std::bitset<256>{}, false});
    return runs;
  };
  // A key a frame drawn at random, at random steps: hardly deflated at all.
  std::mt19937 random(11);
  std::vector<demo::Run> noise;
  for (int i = 0; i < 120000; ++i) {
    demo::Run run{1, static_cast<uint32_t>(random() % 100000), {}, false};
    run.keys.set(static_cast<size_t>(demo::Keys[random() % demo::KeyCount].code));
    noise.push_back(run);
  }
  const struct {
    const char* what;
    demo::Demo demo;
    bool linked;
  } cases[] = {
      {"the most frames", game({Frames(most - 1, 16, {}), Frames(1, 16, {KeyLeft})}), true},
      {"a frame more", game({Frames(most, 16, {}), Frames(1, 16, {KeyLeft})}), false},
      {"a packing within the reader's bytes", game(flickering(4000)), true},
      {"a packing past them", game(flickering(8000)), false},
      {"a link past its length", game(noise), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = demo::EncodeLink(c.demo, {false, 1, 2});
    EXPECT_EQ(!link.empty(), c.linked);
    if (link.empty())
      continue;
    demo::Demo back;
    demo::Claim claim;
    std::string error;
    ASSERT_TRUE(demo::DecodeLink(link, &back, &claim, &error)) << error;
    EXPECT_EQ(back.runs, c.demo.runs);
  }
}

// Option and start lines ending in carriage returns, however many, read as
// lines of line feeds, in a file as in a link: what is read is written back
// and read again exactly, with no return lost on each round.
TEST(ReplayLink, LinesEndingInCarriageReturnsReadBackExactlyFromFilesAndLinks) {
  const struct {
    const char* what;
    std::string ending;          // of every line
    std::string options, start;  // as read
  } cases[] = {
      {"line feeds", "\n", "pace = 50\nmotion = reduced \n", "mode = level\nlevel = 3\n"},
      {"one return", "\r\n", "pace = 50\nmotion = reduced \n", "mode = level\nlevel = 3\n"},
      {"two returns", "\r\r\n", "pace = 50\nmotion = reduced \n", "mode = level\nlevel = 3\n"},
      {"three returns", "\r\r\r\n", "pace = 50\nmotion = reduced \n", "mode = level\nlevel = 3\n"},
      {"a return, a blank and a return", "\r \r\n", "pace = 50\r \nmotion = reduced \r \n",
       "mode = level\r \nlevel = 3\r \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& end = c.ending;
    const std::string text = "tarvanel-demo 4" + end + "screen 800 600 0 1" + end + "clock 1 0" +
                             end + "start mode = level" + end + "start level = 3" + end +
                             "option pace = 50" + end + "option motion = reduced " + end +
                             "option  " + end + "1 888 Return" + end + "20 16 -" + end;
    demo::Demo file;
    std::string error;
    ASSERT_TRUE(demo::ParseDemo(text, &file, &error)) << error;
    EXPECT_EQ(file.options, c.options);
    EXPECT_EQ(file.start, c.start);
    ASSERT_EQ(file.runs.size(), 2u);

    // A file written from what was read reads back the same, and writes the same text.
    demo::Demo again;
    ASSERT_TRUE(demo::ParseDemo(DemoText(file), &again, &error)) << error;
    EXPECT_EQ(again.options, file.options);
    EXPECT_EQ(again.start, file.start);
    EXPECT_EQ(again.runs, file.runs);
    EXPECT_EQ(DemoText(again), DemoText(file));

    // A link of the file, and a link made with the returns in its lines, read
    // as the file does, and again once packed from what they read.
    demo::Demo raw = file;
    raw.options = "pace = 50" + end + "motion = reduced " + end;
    raw.start = "mode = level" + end + "level = 3" + end;
    for (const demo::Demo* packed : {&file, &raw}) {
      demo::Demo linked, relinked;
      demo::Claim claim;
      ASSERT_TRUE(demo::DecodeLink(demo::EncodeLink(*packed, {}), &linked, &claim, &error))
          << error;
      EXPECT_EQ(linked.options, c.options);
      EXPECT_EQ(linked.start, c.start);
      ASSERT_TRUE(demo::DecodeLink(demo::EncodeLink(linked, {}), &relinked, &claim, &error))
          << error;
      EXPECT_EQ(relinked.options, linked.options);
      EXPECT_EQ(relinked.start, linked.start);
    }
  }
}

// Links made before a second player's keys were carried read as they did, and
// pack again byte for byte: one made then of a game with the second pad held
// among the first keys, and the stored links of the tests and fuzz seeds.
TEST(ReplayLink, LinksMadeBeforeTheSecondKeysReadAsTheyDid) {
  const std::string made =
      "1."
      "eNpjWcB2g4Wpc9u1m2wbcrkKEpNTFWwVzE259HLzU0DMnNSy1BwuMAnkGXMVF6SmpgBZRlwlmcnZQIahiYW5ERdjs8Y"
      "hZpYfbIwCIoLMAuxsDIwgIMLEnsPMwp5TVcPEXFXTwcjCHJfcwQgAnCAdEg";
  demo::Demo back;
  demo::Claim claim;
  std::string error;
  ASSERT_TRUE(demo::DecodeLink(made, &back, &claim, &error)) << error;
  EXPECT_EQ(claim, (demo::Claim{true, 5123, 450}));
  EXPECT_EQ(DemoText(back),
            "tarvanel-demo 4\nscreen 800 600 0 1\nclock 1798675209 14000\n"
            "start mode = level\nstart level = 3\nstart speed = 2\nstart tick = 14872\n"
            "option pace = 75\n"
            "1 888 Return\n20 16 -\n3 17 Left PadA\n2 16 Pad2Left Pad2A\n4 16 away\n"
            "1 16 Delete TouchDrop\n");
  EXPECT_EQ(demo::EncodeLink(back, claim), made);

  for (const char* stored : {"tests/web/daily_game.link", "fuzz/corpus/link/daily_game",
                             "fuzz/corpus/link/level_one_page_address"}) {
    SCOPED_TRACE(stored);
    std::ifstream file(std::string(TARVANEL_SOURCE_DIR) + '/' + stored, std::ios::binary);
    ASSERT_TRUE(file) << stored;
    std::string link{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    while (!link.empty() && link.back() == '\n') link.pop_back();
    ASSERT_TRUE(demo::DecodeLink(link, &back, &claim, &error)) << error;
    EXPECT_EQ(demo::EncodeLink(back, claim), link.substr(link.rfind('#') + 1));
  }
}

// A game from its start holds the second pad's buttons after "|" as a file
// does, and a link carries them (outside a match they act as the first pad's,
// so a link without them replays another game); a match's demo, from start-up,
// holds its second player's keys the same way.
TEST(ReplayLink, AGameAndAMatchCarryTheSecondKeysAsTheirFilesHoldThem) {
  for (const char* text :
       {"tarvanel-demo 4\nscreen 800 600 0 1\nclock 1798675209 14000\nstart mode = level\n"
        "start level = 3\n1 888 Return\n20 16 | Pad2Left\n3 17 Left | Pad2Left Pad2A\n"
        "5 16 Left\n2 16 | Pad2Down\n",
        "tarvanel-demo 3\nscreen 800 600 0 1\nclock 1 0\n300 16 -\n4 16 A S | Left Pad2A\n"
        "2 16 | Down\n3 16 W\n"}) {
    SCOPED_TRACE(text);
    demo::Demo file;
    std::string error;
    ASSERT_TRUE(demo::ParseDemo(text, &file, &error)) << error;
    demo::Demo linked;
    demo::Claim claim;
    ASSERT_TRUE(demo::DecodeLink(demo::EncodeLink(file, {false, 700, 20}), &linked, &claim, &error))
        << error;
    EXPECT_EQ(linked.version, file.version);
    EXPECT_EQ(linked.runs, file.runs);
    EXPECT_EQ(claim, (demo::Claim{false, 700, 20}));
  }
}

// One rule of what each version holds, for the file's reader and writer and the
// link's packer and reader: a run with keys of every kind, a second player's
// keys, options and a start, written in each version, reads back from the file
// and from the link as that version holds it, and what a version does not hold
// is refused by both readers.
TEST(ReplayLink, FilesAndLinksHoldWhatEachVersionHolds) {
  demo::Run run = Frames(2, 16, {KeyLeft, KeyTab, 0x64});  // Left, Tab, Pad2A
  run.second.set(KeyDown);
  run.second.set(0x65);  // Pad2B
  const struct {
    int version;
    const char* line;  // the run line written
    bool options, start;
  } cases[] = {{1, "2 16 Down Left\n", false, false},
               {2, "2 16 Down Left Tab\n", true, false},
               {3, "2 16 Left Tab Pad2A | Down Pad2B\n", true, false},
               {4, "2 16 Left Tab Pad2A | Down Pad2B\n", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const demo::VersionHolds holds = demo::Holds(c.version);
    EXPECT_EQ(holds.options, c.options);
    EXPECT_EQ(holds.start, c.start);
    EXPECT_EQ(holds.secondKeys, c.version >= 3);
    demo::Demo d;
    d.version = c.version;
    d.options = "pace = 50\n";
    d.start = "mode = level\nlevel = 2\n";
    d.runs = {run, Frames(3, 17, {})};
    EXPECT_EQ(demo::FormatRun(run, c.version), c.line);

    demo::Demo file, linked;
    demo::Claim claim;
    std::string error;
    ASSERT_TRUE(demo::ParseDemo(DemoText(d), &file, &error)) << error;
    ASSERT_TRUE(demo::DecodeLink(demo::EncodeLink(d, {}), &linked, &claim, &error)) << error;
    for (const demo::Demo* back : {&file, &linked}) {
      ASSERT_EQ(back->runs.size(), 2u);
      EXPECT_EQ(back->runs[0], demo::HeldIn(run, c.version));
      EXPECT_EQ(demo::FormatRun(back->runs[0], c.version), c.line);
      EXPECT_EQ(back->options, c.options ? d.options : "");
      EXPECT_EQ(back->start, c.start ? d.start : "");
    }
    // A run its version holds is held as it was.
    EXPECT_EQ(demo::HeldIn(file.runs[0], c.version), file.runs[0]);

    // What the version does not hold, each reader refuses.
    const std::string header = "tarvanel-demo " + std::to_string(c.version) +
                               "\nscreen 800 600 0 1\nclock 1 0\n" +
                               (c.start ? "start mode = level\nstart level = 1\n" : "");
    const struct {
      const char* line;
      uint64_t index;
      bool held;
    } keys[] = {
        {"1 16 Tab\n", uint64_t(KeyIndex("Tab")), holds.keys > KeyIndex("Tab")},
        {"1 16 Pad2A\n", uint64_t(KeyIndex("Pad2A")), holds.keys > KeyIndex("Pad2A")},
        {"1 16 A | Left\n", uint64_t(KeyIndex("Left") + 1 + demo::KeyCount), holds.secondKeys}};
    for (const auto& key : keys) {
      SCOPED_TRACE(key.line);
      EXPECT_EQ(demo::ParseDemo(header + key.line, &file, &error), key.held) << error;
      const PackedLink packed{c.version,
                              "",
                              c.start ? "mode = level\nlevel = 1\n" : "",
                              {{16, 10}},
                              {{0, {key.index}}}};
      EXPECT_EQ(demo::DecodeLink(packed.Link(), &linked, &claim, &error), key.held) << error;
    }
    EXPECT_EQ(demo::ParseDemo(header + "option pace = 50\n", &file, &error), c.options);
    EXPECT_EQ(demo::DecodeLink(PackedLink{c.version, "pace = 50\n", "", {{16, 10}}, {}}.Link(),
                               &linked, &claim, &error),
              c.options)
        << error;
  }
}

}  // namespace
