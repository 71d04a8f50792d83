// SPDX-License-Identifier: MIT
// What the mixer plays as the game goes: the test double's record of the track
// and its loudness after each frame's UpdateMusic.
#include <algorithm>

#include "menu_fixture.h"
#include "menus/menus.h"
#include "rules/rules.h"
#include "shell/state_dump.h"
#include "sound/music.h"
#include "tests/game_steps.h"

namespace {

class MusicFlowTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    game.options.musicVolume = 6;
  }
  static const std::string& Playing() { return fake::Get().music; }
  static int Percent() { return fake::Get().musicPercent; }
  static size_t Starts() { return fake::Get().musicStarted.size(); }

  // A level-mode game begins, as the main page's Return begins one.
  static void StartLevel(int32_t level) {
    game.jar.level = level;
    game.jar.speed = 1;
    NewSinglePlayerGame();
    game.scene = SceneGame;
  }
  static void ClearLevel() {
    game.jar.germsLeft = 0;
    LevelClearedRule();
  }
  // Return on the end-of-level prompt: the next level, or the end of the game.
  static void GoOn() {
    Frame(EndOfLevelHandler, {KeyReturn});
    Frame(EndOfLevelHandler, {});
  }
};

TEST_F(MusicFlowTest, TheMenusPlayTheCalmTrackSoftlyAndAGameTheChosenOneSofterWhilePaused) {
  const struct {
    int32_t choice;
    const char* track;
  } cases[] = {{MusicTrack1, "music/track1.xm"},
               {MusicTrack2, "music/track2.xm"},
               {MusicTrack3, "music/track3.xm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track);
    ForgetMusic();  // each case from silence
    fake::Get().music.clear();
    fake::Get().musicStarted.clear();
    game.options.musicTrack = c.choice;
    game.scene = SceneMenu;
    UpdateMusic();
    EXPECT_EQ(Playing(), "music/track2.xm");
    EXPECT_EQ(Percent(), 14);  // 6 tenths (36 %), softly

    StartLevel(3);
    UpdateMusic();
    EXPECT_EQ(Playing(), c.track);
    EXPECT_EQ(Percent(), 36);
    const size_t starts = Starts();

    game.paused = true;
    UpdateMusic();
    EXPECT_EQ(Percent(), 14);
    game.paused = false;
    UpdateMusic();
    EXPECT_EQ(Percent(), 36);
    EXPECT_EQ(Playing(), c.track);
    EXPECT_EQ(Starts(), starts) << "pausing restarted the track";
    // The calm track in the menus and in the game is one track played on.
    EXPECT_EQ(Starts(), c.choice == MusicTrack2 ? 1u : 2u);
  }
}

TEST_F(MusicFlowTest, AClearedLevelAndALostGameAreHeardAlone) {
  StartLevel(1);
  UpdateMusic();
  ASSERT_EQ(Playing(), "music/track1.xm");

  fake::ClearRecords();
  ClearLevel();
  UpdateMusic();
  EXPECT_EQ(Playing(), "");
  EXPECT_EQ(fake::EffectsStarted(), std::vector<std::string>{"sounds/victory.wav"});

  GoOn();  // the next level plays its track from the start
  ASSERT_FALSE(game.jar.levelEnded);
  UpdateMusic();
  EXPECT_EQ(Playing(), "music/track1.xm");
  EXPECT_EQ(Starts(), 2u);

  fake::ClearRecords();
  SetCell(game.jar, 0, 3, 1);  // the spawn is blocked: the game is lost
  GameUpdate();
  ASSERT_TRUE(game.jar.gameOver);
  UpdateMusic();
  EXPECT_EQ(Playing(), "");
  EXPECT_EQ(fake::EffectsStarted(), std::vector<std::string>{"sounds/gameover.wav"});
}

TEST_F(MusicFlowTest, EachInTurnMovesToTheNextTrackAtEachNewLevelOrGame) {
  game.options.musicTrack = MusicEachInTurn;
  StartLevel(1);
  std::vector<std::string> heard;
  for (int level = 0; level < 4; ++level) {
    UpdateMusic();
    heard.push_back(Playing());
    game.paused = true;  // a pause is no new level
    UpdateMusic();
    game.paused = false;
    UpdateMusic();
    EXPECT_EQ(Playing(), heard.back());
    ClearLevel();
    UpdateMusic();
    GoOn();
  }
  game.scene = SceneMenu;  // back in the menus, then a new game
  UpdateMusic();
  EXPECT_EQ(Playing(), "music/track2.xm");
  StartLevel(1);
  UpdateMusic();
  heard.push_back(Playing());
  EXPECT_EQ(heard,
            (std::vector<std::string>{"music/track1.xm", "music/track2.xm", "music/track3.xm",
                                      "music/track1.xm", "music/track2.xm"}));
}

TEST_F(MusicFlowTest, OffIsSilenceEverywhereAndTheVolumeFollowsTheOption) {
  game.options.musicTrack = MusicOff;
  game.scene = SceneMenu;
  UpdateMusic();
  StartLevel(2);
  UpdateMusic();
  EXPECT_EQ(Playing(), "");
  EXPECT_EQ(Starts(), 0u);

  game.options.musicTrack = MusicTrack3;
  game.options.musicVolume = 0;
  UpdateMusic();
  EXPECT_EQ(Percent(), 0);
  game.options.musicVolume = 10;
  UpdateMusic();
  EXPECT_EQ(Percent(), 100);
  game.options.musicVolume = 5;
  UpdateMusic();
  EXPECT_EQ(Percent(), 25);
  EXPECT_EQ(Playing(), "music/track3.xm");
}

// A track whose file cannot play leaves silence and is not asked for again
// every frame; the game goes on as it would.
TEST_F(MusicFlowTest, ATrackThatCannotPlayLeavesSilence) {
  fake::Get().missingFiles.insert("music/track1.xm");
  StartLevel(1);
  UpdateMusic();
  // The file is there again: a game that asked again each frame would now start it.
  fake::Get().missingFiles.erase("music/track1.xm");
  UpdateMusic();
  EXPECT_EQ(Playing(), "");
  EXPECT_EQ(Starts(), 0u);
  EXPECT_EQ(game.scene, SceneGame);
}

// A run without its music says so once for each track that cannot play, not
// each time the menus or a level ask for it again; the next run says it again.
TEST_F(MusicFlowTest, ATrackThatCannotPlayIsToldOfOnceARun) {
  for (const char* track : {"music/track1.xm", "music/track2.xm", "music/track3.xm"})
    fake::Get().missingFiles.insert(track);
  game.options.musicTrack = MusicEachInTurn;
  auto said = [](const std::string& text, const char* track) {
    size_t count = 0;
    for (size_t at = text.find(track); at != std::string::npos; at = text.find(track, at + 1))
      ++count;
    return count;
  };
  testing::internal::CaptureStderr();
  for (int round = 0; round < 10; ++round) {
    game.scene = SceneMenu;
    UpdateMusic();
    StartLevel(1);
    UpdateMusic();
    ClearLevel();
    UpdateMusic();
  }
  const std::string run = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Starts(), 0u);
  for (const char* track : {"music/track1.xm", "music/track2.xm", "music/track3.xm"})
    EXPECT_EQ(said(run, track), 1u) << track << " in:\n" << run;
  EXPECT_EQ(std::count(run.begin(), run.end(), '\n'), 3) << run;
  EXPECT_NE(run.find("tarvanel: music/track1.xm cannot be played; no music\n"), std::string::npos)
      << run;

  // The sound closed with the run; the next run's first ask says it again.
  ForgetSound();
  SetUpSound();
  testing::internal::CaptureStderr();
  game.scene = SceneMenu;
  UpdateMusic();
  StartLevel(1);
  UpdateMusic();
  game.scene = SceneMenu;
  UpdateMusic();
  EXPECT_EQ(said(testing::internal::GetCapturedStderr(), "music/track2.xm"), 1u);
}

// Music is no part of the game's state: whatever it plays, every field of the
// state (what a demo's dump shows, what a save keeps) is as it was.
TEST_F(MusicFlowTest, PlayingMusicChangesNothingOfTheGamesState) {
  for (int32_t choice : {MusicOff, MusicTrack1, MusicEachInTurn}) {
    game.options.musicTrack = choice;
    game.scene = SceneMenu;
    for (int step = 0; step < 4; ++step) {
      if (step == 1)
        StartLevel(2);
      game.paused = step == 2;
      if (step == 3)
        ClearLevel();
      const std::string before = GameStateJson();
      UpdateMusic();
      EXPECT_EQ(GameStateJson(), before) << "choice " << choice << ", step " << step;
    }
  }
}

}  // namespace
