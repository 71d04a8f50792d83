// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "persistence/persistence.h"
#include "tests/persistence/work_folder.h"

namespace {

using Options = InWorkFolder;

// Reads options.cfg as the game does at start, with stderr caught.
std::string LoadCatchingStderr() {
  // GetCapturedStderr also ends the capture, so each call returns just the output of its own load.
  testing::internal::CaptureStderr();
  LoadOptions();
  return testing::internal::GetCapturedStderr();
}

TEST_F(Options, ContentsGiveTheirOptionsOrTheDefaultsWithOneLine) {
  struct Case {
    const char* name;
    const char* content;  // null: no options.cfg at all
    int32_t language, music, effects, pace;
    bool reduced;
    bool complains;  // one line on stderr
  };
  // Untouched defaults, from which the table takes the values a case does not set.
  const PlayerOptions d;
  // A bad value refuses the whole file: "volume out of range" has a good pace = 50 before the bad
  // line, yet 100 is expected. An unknown option name such as shadows is passed over without
  // complaint. An empty file is valid and sets nothing, while a missing one is reported.
  const Case cases[] = {
      {"good", "language = deutsch\nmusic = 0\neffects = 3\npace = 50\nmotion = reduced\n",
       LanguageGerman, 0, 3, 50, true, false},
      {"blanks, comments, CR LF and a later version's option",
       "# mine\r\n\r\n  pace=25  \r\nmusic= 10\r\nshadows = soft\r\n", d.language, 10,
       d.effectsVolume, 25, false, false},
      {"two or more carriage returns at a line's end",
       "pace = 50\r\r\nmotion = reduced\r\r\r\nmusic = 3\r \r\n", d.language, 3, d.effectsVolume,
       50, true, false},
      {"empty", "", d.language, d.musicVolume, d.effectsVolume, 100, false, false},
      {"missing", nullptr, d.language, d.musicVolume, d.effectsVolume, 100, false, true},
      {"a line without a value", "pace = 50\nmusic\n", d.language, d.musicVolume, d.effectsVolume,
       100, false, true},
      {"binary rubbish", "\x01\x02=\xff\n", d.language, d.musicVolume, d.effectsVolume, 100, false,
       true},
      {"volume out of range", "pace = 50\neffects = 11\n", d.language, d.musicVolume,
       d.effectsVolume, 100, false, true},
      {"negative volume", "music = -1\n", d.language, d.musicVolume, d.effectsVolume, 100, false,
       true},
      {"a pace not offered", "pace = 60\n", d.language, d.musicVolume, d.effectsVolume, 100, false,
       true},
      {"an unknown language", "language = klingon\n", d.language, d.musicVolume, d.effectsVolume,
       100, false, true},
      {"a number with letters", "music = 5x\n", d.language, d.musicVolume, d.effectsVolume, 100,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the file of the case before, or the "missing" case would read that one.
    std::remove("options.cfg");
    if (c.content != nullptr)
      WriteFile("options.cfg", c.content);
    // No case expects 75, so a pace that the load failed to reset shows up.
    game.options.pace = 75;  // whatever was there before is replaced
    const std::string said = LoadCatchingStderr();
    EXPECT_EQ(game.options.language, c.language);
    EXPECT_EQ(game.options.musicVolume, c.music);
    EXPECT_EQ(game.options.effectsVolume, c.effects);
    EXPECT_EQ(game.options.pace, c.pace);
    EXPECT_EQ(game.options.reducedMotion, c.reduced);
    if (c.complains) {
      // This check is needed beside the next one: for an empty string, find gives npos and size()
      // - 1 wraps round to the same value, so the next check alone would pass with nothing said.
      EXPECT_NE(said.find("options.cfg"), std::string::npos) << said;
      // The first newline is also the last character, which means exactly one line.
      EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

TEST_F(Options, AChangeIsWrittenWholeAndReadsBackTheSame) {
  // Starting from a damaged file shows that a later write replaces it completely; the load refuses
  // it, so the changes below are made on top of the defaults.
  WriteFile("options.cfg", "music = 5\nrubbish\n");
  LoadCatchingStderr();
  game.options.language = LanguageEnglish;
  game.options.effectsVolume = 0;
  game.options.pace = 25;
  game.options.reducedMotion = true;
  game.options.keys.keyboard[ActionLeft] = 0x1E;  // A
  // A pad action holds a set of buttons, one bit each, so the order in which they are combined
  // here is lost; the file is expected to name PadX first.
  game.options.keys.pad[ActionTurnBack] = PadBit(KeyPadLeftShoulder) | PadBit(KeyPadX);
  ASSERT_TRUE(WriteOptions());
  EXPECT_NE(ReadFile("options.cfg").find("key.left = A\n"), std::string::npos);
  EXPECT_NE(ReadFile("options.cfg").find("pad.turn_back = PadX PadLeftShoulder\n"),
            std::string::npos);
  const PlayerOptions written = game.options;
  // Back to the defaults, so that the values compared below can come from nowhere but the file.
  game.options = PlayerOptions{};
  EXPECT_EQ(LoadCatchingStderr(), "");
  // Comparing the texts covers whatever options are written, without naming them one by one.
  EXPECT_EQ(OptionsText(game.options), OptionsText(written));
  EXPECT_EQ(game.options.keys, written.keys);
  EXPECT_EQ(ReadFile("options.cfg").find("rubbish"), std::string::npos);
}

// The Music row's choice by name; a name it does not know spoils the file like
// any other bad value.
TEST_F(Options, TheMusicTrackIsKeptByNameAndAnUnknownOneIsRefused) {
  // The refused names come after "each", so MusicTrack1 in those rows shows the default coming
  // back, not a value left over from the row before.
  const struct {
    const char* line;
    int32_t track;
    bool complains;
  } cases[] = {
      {"music.track = off\n", MusicOff, false},  {"music.track = 1\n", MusicTrack1, false},
      {"music.track = 3\n", MusicTrack3, false}, {"music.track = each\n", MusicEachInTurn, false},
      {"music.track = 4\n", MusicTrack1, true},  {"music.track = \n", MusicTrack1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFile("options.cfg", std::string("pace = 50\n") + c.line);
    EXPECT_EQ(LoadCatchingStderr().empty(), !c.complains);
    EXPECT_EQ(game.options.musicTrack, c.track);
    if (!c.complains) {
      ASSERT_TRUE(WriteOptions());
      // The line searched for includes its newline, so the name must be written back exactly as it
      // was read.
      EXPECT_NE(ReadFile("options.cfg").find(c.line), std::string::npos);
    }
  }
}

// The keys by the names of the demo files: one key of the keyboard and the
// buttons of a pad for each action. A file that gives a key twice, or a key
// the Keys page would refuse, is damaged.
TEST_F(Options, KeyLinesGiveTheBindingsOrTheDefaults) {
  struct Case {
    const char* name;
    const char* content;
    int32_t leftKey;       // the keyboard's key for moving left
    // A mask with one bit per button, since several buttons may serve one action.
    uint16_t turnButtons;  // the pad's buttons for turning
    bool complains;
  };
  const KeyBindings d;
  const uint16_t a = PadBit(KeyPadA);
  // Clashes are judged on the finished bindings, not line by line: with the arrows swapped, the
  // first line alone would put Right on two actions. Actions the file leaves out count with their
  // defaults, which is why a single key.left = Space is already a key given twice. A line for an
  // unknown action takes no part, so J may appear there too. Turning and choosing may share a
  // button.
  const Case cases[] = {
      {"a letter and two buttons", "key.left = A\npad.turn = PadLeftTrigger  PadRightTrigger\n",
       0x1E, PadBit(KeyPadLeftTrigger) | PadBit(KeyPadRightTrigger), false},
      {"the arrows swapped", "key.left = Right\nkey.right = Left\n", KeyRight, a, false},
      {"turning and choosing on one button", "pad.choose = PadA\npad.turn = PadA\n", KeyLeft, a,
       false},
      {"a later version's action", "key.jump = J\nkey.left = J\n", 0x24, a, false},
      {"an unknown key", "key.left = Banana\n", d.keyboard[ActionLeft], a, true},
      {"a pad button on the keyboard", "key.left = PadA\n", KeyLeft, a, true},
      {"a key on the pad", "pad.turn = Space\n", KeyLeft, a, true},
      {"no button", "pad.turn =\n", KeyLeft, a, true},
      {"the frame counter's F", "key.left = F\n", KeyLeft, a, true},
      {"Escape away from pausing", "key.left = Escape\nkey.pause = P\n", KeyLeft, a, true},
      {"a key given twice", "key.left = Space\n", KeyLeft, a, true},
      {"a button given twice", "pad.save = PadB\n", KeyLeft, a, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("options.cfg", c.content);
    const std::string said = LoadCatchingStderr();
    EXPECT_EQ(game.options.keys.keyboard[ActionLeft], c.leftKey);
    EXPECT_EQ(game.options.keys.pad[ActionTurn], c.turnButtons);
    // A refusal drops the good lines as well: in the Escape case, pause = P must not survive
    // either.
    if (c.complains) {
      EXPECT_EQ(game.options.keys, d);
    }
    EXPECT_EQ(said.empty(), !c.complains) << said;
  }
}

// A match's two players have lines of their own, and share no key.
TEST_F(Options, MatchPlayersKeyLinesAreTheirOwn) {
  struct Case {
    const char* name;
    const char* content;
    int32_t oneLeft;  // player one's key for moving left
    int32_t twoTurn;  // player two's key for turning
    bool complains;
  };
  // The default keys of player one (index 0) and player two (index 1), expected wherever a case
  // does not change them or its file is refused.
  const int32_t oneLeft = MatchKeys(0).keyboard[ActionLeft];
  const int32_t twoTurn = MatchKeys(1).keyboard[ActionTurn];
  // A key must be unique within one match player and across the two, again with the defaults
  // counted: one.key.left = Left is refused although the file names Left once. The single player's
  // bindings are a separate set and may overlap with these. A line for saving, which a match does
  // not have, is skipped without complaint.
  const Case cases[] = {
      {"player one moves with J", "one.key.left = J\n", 0x24, twoTurn, false},
      {"player two turns with Space", "two.key.turn = Space\n", oneLeft, 0x39, false},
      {"player two's pad", "two.pad.turn = PadY\n", oneLeft, twoTurn, false},
      {"a match player's key given twice", "one.key.left = D\n", oneLeft, twoTurn, true},
      {"one key for both players", "one.key.left = Left\n", oneLeft, twoTurn, true},
      {"the single player's keys may be a match player's", "key.left = A\n", oneLeft, twoTurn,
       false},
      {"no save in a match", "one.key.save = F5\n", oneLeft, twoTurn, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("options.cfg", c.content);
    const std::string said = LoadCatchingStderr();
    EXPECT_EQ(game.options.matchKeys[0].keyboard[ActionLeft], c.oneLeft);
    EXPECT_EQ(game.options.matchKeys[1].keyboard[ActionTurn], c.twoTurn);
    EXPECT_EQ(said.empty(), !c.complains) << said;
  }
  // What is written reads back the same.
  game.options.matchKeys[1].pad[ActionDrop] = PadBit(KeyPadRightShoulder);
  // Goes through the text alone, without a file: what OptionsText writes, ParseOptionsText must
  // accept and turn back into the same match keys.
  PlayerOptions read;
  std::string error;
  ASSERT_TRUE(ParseOptionsText(OptionsText(game.options), &read, &error)) << error;
  EXPECT_EQ(read.matchKeys, game.options.matchKeys);
}

TEST_F(Options, APlayedBackRunTakesItsOwnOptionsNotThePlayers) {
  // Both values differ from what is expected below, so any reading of the player's file would
  // show.
  WriteFile("options.cfg", "pace = 25\nmotion = reduced\n");
  fake::Get().playedOptions = "pace = 50\n";
  EXPECT_EQ(LoadCatchingStderr(), "");
  EXPECT_EQ(game.options.pace, 50);
  // The played options do not mention motion, so it takes its default and not the "reduced" of the
  // file.
  EXPECT_FALSE(game.options.reducedMotion);
  EXPECT_EQ(game.options.language, LanguageEnglish);  // not the machine's
  // A version 1 demo brings none: the defaults, as the game always was.
  fake::Get().playedOptions = "";
  LoadCatchingStderr();
  // Neither the 50 of the load before nor the 25 in options.cfg: empty played options still keep
  // the player's file out.
  EXPECT_EQ(game.options.pace, 100);
}

}  // namespace
