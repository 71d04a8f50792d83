// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "input/input.h"
#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/fake/fake_platform.h"
#include "shell/scene_handlers.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "state/game_state.h"
#include "tests/temp_folder.h"

namespace {

// The scene handlers are replaced by recorders: each notes its name and then
// runs whatever the test asks of that handler.
std::vector<std::string> calls;
// Empty by default, which means record and do nothing more. It runs after the name is noted, so a
// test may change the game state, or even shut down, from within a handler.
std::function<void(const std::string&)> onCall;

// The name is a template argument, so every name yields a plain function without parameters that
// fits the handler table and still knows what to record.
template <const char* Name>
void Record() {
  calls.push_back(Name);
  if (onCall)
    onCall(Name);
}

// Named arrays, because a string literal cannot be a template argument while an array with static
// storage can.
constexpr char TitleStepName[] = "TitleStep", DrawTitleName[] = "DrawTitle",
               MainPageName[] = "MainPage", OptionsPageName[] = "OptionsPage",
               EndOfLevelName[] = "EndOfLevel", DrawMenuName[] = "DrawMenu", PauseName[] = "Pause",
               GameInputName[] = "GameInput", GameUpdateName[] = "GameUpdate",
               LevelClearedName[] = "LevelCleared", DrawGameScreenName[] = "DrawGameScreen",
               ClosingPollName[] = "ClosingPoll", DrawClosingName[] = "DrawClosing",
               MorePagesName[] = "MorePages", MatchName[] = "Match", DrawMatchName[] = "DrawMatch";

// The entries are matched to the table's fields by position. Two swapped here would record the
// wrong names and upset the expected orders below.
constexpr SceneHandlers Recorders = {
    Record<TitleStepName>,    Record<DrawTitleName>,      Record<MainPageName>,
    Record<OptionsPageName>,  Record<EndOfLevelName>,     Record<DrawMenuName>,
    Record<PauseName>,        Record<GameInputName>,      Record<GameUpdateName>,
    Record<LevelClearedName>, Record<DrawGameScreenName>, Record<ClosingPollName>,
    Record<DrawClosingName>,  Record<MorePagesName>,      Record<MatchName>,
    Record<DrawMatchName>};

using Calls = std::vector<std::string>;

// Runs the real frame code against the fake platform, with recorders in place of the scene
// handlers. Game state, call list and handler table are globals, so each test has to start from a
// reset.
class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Shutdown();  // whatever an earlier test left made is put away
    fake::Reset();
    // Comes after Shutdown, which sets quitRequested in the game state; the other way round a test
    // would begin with the game already asked to quit.
    game = GameState{};
    calls.clear();
    onCall = nullptr;
    sceneHandlers = Recorders;
  }
  void TearDown() override {
    Shutdown();
    sceneHandlers = GameSceneHandlers();
    // A test's lambda may hold references to its local variables, which are gone by now.
    onCall = nullptr;
  }
  // One frame at the given tick, with no frame-rate window closing unless asked.
  static void FrameAt(uint32_t tick) {
    fake::Get().ticks = tick;
    RunFrame();
  }
};

TEST_F(FrameLoopTest, FrameRateWindowClosesOnlyAfterMoreThan1000Ms) {
  game.scene = 99;  // no handler: only the frame's own bookkeeping
  FrameAt(5000);    // the first frame closes the window that began at tick 0
  // The tick is more than 1000 ms past 0, so the window closes before this frame is counted: the
  // old window held none, and the frame becomes the first of the new one.
  EXPECT_EQ(game.fpsCount, 0);
  EXPECT_EQ(game.windowStart, 5000);
  for (uint32_t tick = 5100; tick <= 5900; tick += 100) FrameAt(tick);
  FrameAt(6000);  // exactly 1000 ms: still the old window
  EXPECT_EQ(game.windowStart, 5000);
  EXPECT_EQ(game.framesPerSecond, 0.0f);
  // The frame at 5000, the nine from 5100 to 5900 and the one at 6000.
  EXPECT_EQ(game.windowFrames, 11);
  FrameAt(6001);
  EXPECT_EQ(game.fpsCount, 11);
  // The rate is the plain count of the closed window, not scaled by its 1001 ms.
  EXPECT_EQ(game.framesPerSecond, 11.0f);
  EXPECT_EQ(game.windowFrames, 1);  // this frame counts in the new window
  EXPECT_EQ(game.windowStart, 6001);

  // Across the tick's wrap the difference is still right.
  game.windowStart = static_cast<int32_t>(0xFFFFFF00u);
  game.windowFrames = 7;
  // 0xFFFFFF00 lies 256 ticks before the wrap and 0x2E8 is 744 after it, which makes exactly 1000,
  // so the window stays open and the eighth frame joins it.
  FrameAt(0x2E8);  // 1000 ms later
  EXPECT_EQ(game.windowFrames, 8);
  FrameAt(0x2E9);  // 1001 ms later
  EXPECT_EQ(game.fpsCount, 8);
  EXPECT_EQ(game.windowStart, 0x2E9);
}

TEST_F(FrameLoopTest, SpeedClassFollowsTheFramesOfTheLastSecond) {
  const struct {
    int32_t frames;
    // The rows sit on the edges: up to 35 frames give 3, 36 to 45 give 2, and from 46 on the class
    // stays 1 however fast the frames come.
    float speedClass;
  } cases[] = {{0, 3.0f},   {1, 3.0f},   {35, 3.0f},  {36, 2.0f}, {45, 2.0f},
               {46, 1.0f},  {60, 1.0f},  {80, 1.0f},  {81, 1.0f}, {100, 1.0f},
               {101, 1.0f}, {120, 1.0f}, {121, 1.0f}, {500, 1.0f}};
  for (const auto& c : cases) {
    game = GameState{};
    game.scene = 99;
    // 1001 ms before the tick used below, so the one frame run here closes the window and the
    // count set next becomes the rate, without that frame in it.
    game.windowStart = 10000;
    game.windowFrames = c.frames;
    FrameAt(11001);
    EXPECT_EQ(game.framesPerSecond, static_cast<float>(c.frames));
    EXPECT_EQ(game.SpeedClass, c.speedClass) << c.frames << " frames a second";
  }
}

TEST_F(FrameLoopTest, KeyGateTicksEveryThreeQuartersOfASecond) {
  const struct {
    int32_t framesPerSecond;
    // Three quarters of the rate, rounded up and at least one: 60 gives 45, 61 gives 45.75 and so
    // 46, 40 gives 30, and both 0 and 1 give 1.
    uint32_t tickEvery;  // frames
  } cases[] = {{60, 45}, {61, 46}, {40, 30}, {0, 1}, {1, 1}};
  for (const auto& c : cases) {
    game = GameState{};
    game.scene = 99;
    // With the window begun at 0 and the clock held at 500, no window closes during the test, so
    // the frame rate set next is not replaced by a measured one.
    game.windowStart = 0;
    game.fpsCount = c.framesPerSecond;
    game.keyGate = true;
    for (uint32_t frame = 1; frame < c.tickEvery; ++frame) {
      FrameAt(500);
      ASSERT_TRUE(game.keyGate) << c.framesPerSecond << " fps, frame " << frame;
      // The counter goes up by one a frame and returns to 0 on the frame that lowers the gate, so
      // the next wait has the full length again.
      ASSERT_EQ(game.gateFrames, frame);
    }
    FrameAt(500);
    EXPECT_FALSE(game.keyGate) << c.framesPerSecond << " fps";
    EXPECT_EQ(game.gateFrames, 0u);
  }
}

TEST_F(FrameLoopTest, EachSceneCallsItsHandlersInOrder) {
  const struct {
    const char* what;
    // Applied to a fresh GameState, so a row sets only what its case depends on.
    std::function<void()> setUp;
    Calls expected;
  } cases[] = {
      {"title", [] { game.scene = SceneTitle; }, {"TitleStep", "DrawTitle"}},
      {"main page", [] { game.scene = SceneMenu; }, {"MainPage", "DrawMenu"}},
      {"options page",
       [] {
         game.scene = SceneMenu;
         game.menuPage = 1;
       },
       {"OptionsPage", "DrawMenu"}},
      {"information page",
       [] {
         game.scene = SceneMenu;
         // The information page shares its handler with the end of a level, so EndOfLevel turns up
         // both in the menus and in the game.
         game.menuPage = 2;
       },
       {"EndOfLevel", "DrawMenu"}},
      {"a page beyond the More page",
       [] {
         game.scene = SceneMenu;
         game.menuPage = 4;
       },
       {"MorePages", "DrawMenu"}},
      {"running game",
       [] {
         game.scene = SceneGame;
         // Germs have to be left, or the level-cleared rule would add LevelCleared after the
         // update, as it does in the next row.
         game.jar.germsLeft = 4;
       },
       {"GameInput", "GameUpdate", "DrawGameScreen"}},
      {"last germ gone",
       [] {
         game.scene = SceneGame;
         game.jar.level = 3;
         game.jar.germsLeft = 0;
       },
       {"GameInput", "GameUpdate", "LevelCleared", "DrawGameScreen"}},
      {"endless mode never clears",
       [] {
         game.scene = SceneGame;
         // Level 0 is the endless mode. The germ count is 0 as in the row above, so the level
         // number alone keeps LevelCleared out.
         game.jar.level = 0;
         game.jar.germsLeft = 0;
       },
       {"GameInput", "GameUpdate", "DrawGameScreen"}},
      {"paused",
       [] {
         game.scene = SceneGame;
         // The pause is looked at first: although the level has ended and no germ is left, neither
         // EndOfLevel nor LevelCleared runs, and the game stands still without GameUpdate.
         game.paused = true;
         game.jar.levelEnded = true;
         game.jar.germsLeft = 0;
       },
       {"Pause", "DrawGameScreen"}},
      {"level ended",
       [] {
         game.scene = SceneGame;
         // EndOfLevel takes the place of GameInput, while the update and the drawing go on behind
         // it.
         game.jar.levelEnded = true;
         game.jar.germsLeft = 5;
       },
       {"EndOfLevel", "GameUpdate", "DrawGameScreen"}},
      {"closing", [] { game.scene = SceneClosing; }, {"ClosingPoll", "DrawClosing"}},
      {"match", [] { game.scene = SceneMatch; }, {"Match", "DrawMatch"}},
      {"a headless match draws only its end",
       [] {
         game.scene = SceneMatch;
         game.match.headless = true;
       },
       {"Match"}},
      {"no such scene", [] { game.scene = SceneMatch + 1; }, {}},
  };
  for (const auto& c : cases) {
    // State and call list both start anew, since the scene, page or pause of one row would
    // otherwise steer the next.
    game = GameState{};
    calls.clear();
    c.setUp();
    RunFrame();
    EXPECT_EQ(calls, c.expected) << c.what;
  }
}

TEST_F(FrameLoopTest, AHandlerThatChangesTheSceneSteersTheNextFrame) {
  // Escape in the game pauses it; the update, the level-cleared rule and the
  // drawing of that frame still run.
  game.scene = SceneGame;
  game.jar.level = 2;
  game.jar.germsLeft = 0;
  // The branch of a frame is chosen before its handlers run, so a pause set in GameInput cannot
  // cut short the frame it happens in.
  onCall = [](const std::string& name) {
    if (name == "GameInput")
      game.paused = true;
  };
  RunFrame();
  EXPECT_EQ(calls, (Calls{"GameInput", "GameUpdate", "LevelCleared", "DrawGameScreen"}));
  calls.clear();
  RunFrame();
  // The hook answers to GameInput, which a paused frame does not call; the pause set a frame
  // earlier is what shows here.
  EXPECT_EQ(calls, (Calls{"Pause", "DrawGameScreen"}));

  // A menu handler that starts a game still sees its menu drawn.
  game = GameState{};
  game.scene = SceneMenu;
  // Keeps the level-cleared rule out of the second frame, which already belongs to the game.
  game.jar.germsLeft = 4;
  onCall = [](const std::string& name) {
    if (name == "MainPage")
      game.scene = SceneGame;
  };
  calls.clear();
  RunFrame();
  EXPECT_EQ(calls, (Calls{"MainPage", "DrawMenu"}));
  calls.clear();
  RunFrame();
  EXPECT_EQ(calls, (Calls{"GameInput", "GameUpdate", "DrawGameScreen"}));
}

TEST_F(FrameLoopTest, TitleEndLoadsTexturesAndSoundsAndDrawsNothing) {
  ASSERT_TRUE(CreateDisplayDevice());
  // One sound is missing to show that its failure holds up neither the other effects nor the
  // change to the menu.
  fake::Get().missingFiles = {"sounds/fail.wav"};
  game.scene = SceneTitle;
  game.titleStep = 4;
  // Step 4 by itself ends the title, as the two tests below do without a fade. The value here only
  // makes the reset to 0 visible.
  game.titleFade = 251.0f;
  // A copy, because the fake's list grows during the frame and is compared with these two entries
  // in front.
  const std::vector<std::string> startup = fake::Get().texturesLoaded;
  ASSERT_EQ(startup, (std::vector<std::string>{"textures/loading.txe", "textures/logos.txe"}));

  RunFrame();
  EXPECT_TRUE(calls.empty());  // neither the title step nor any drawing
  EXPECT_EQ(fake::Get().clears, 0);
  EXPECT_EQ(fake::Get().presents, 0);
  std::vector<std::string> expected = startup;
  // Walks the texture ids as consecutive numbers, so the enum's order is also the expected load
  // order. A texture added outside this range would make the lists differ.
  for (int id = TexBack; id <= TexMatchBack; ++id) {
    expected.push_back(TexturePath(static_cast<TextureId>(id)));
  }
  EXPECT_EQ(fake::Get().texturesLoaded, expected);
  for (const auto& [handle, path] : fake::Get().liveTextures) {
    EXPECT_NE(path, "textures/loading.txe");  // put away for good
  }
  EXPECT_TRUE(fake::Get().audioOpen);
  EXPECT_EQ(fake::Get().effects.size(), 8u);  // all but the missing one
  EXPECT_EQ(game.titleStep, 0);
  EXPECT_EQ(game.titleFade, 0.0f);
  EXPECT_EQ(game.scene, SceneMenu);

  // The change of scene takes effect on the following frame, the first to call a handler.
  RunFrame();
  EXPECT_EQ(calls, (Calls{"MainPage", "DrawMenu"}));
}

TEST_F(FrameLoopTest, TitleEndWithSoundAndMusicSwitchedOffOpensNoMixer) {
  ASSERT_TRUE(CreateDisplayDevice());
  game.settings.soundOn = false;
  // Both switches have to be off: as the next test shows, music alone is enough to open the mixer.
  game.options.musicTrack = MusicOff;
  game.titleStep = 4;
  RunFrame();
  EXPECT_FALSE(fake::Get().audioOpen);
  EXPECT_EQ(game.scene, SceneMenu);
}

// The sound switch is the effects' alone: with it off the music still plays.
TEST_F(FrameLoopTest, TitleEndWithSoundSwitchedOffOpensTheMixerForTheMusicAlone) {
  ASSERT_TRUE(CreateDisplayDevice());
  game.settings.soundOn = false;
  game.titleStep = 4;
  RunFrame();
  EXPECT_TRUE(fake::Get().audioOpen);
  EXPECT_TRUE(fake::Get().effects.empty());
  // No track is chosen in this test, so this is the one a fresh GameState starts with.
  EXPECT_EQ(fake::Get().music, "music/track2.xm");
}

TEST_F(FrameLoopTest, ShutdownPutsEverythingAwayAndASecondOneIsHarmless) {
  ASSERT_TRUE(CreateDisplayDevice());
  ASSERT_TRUE(SetUpKeyboard());
  LoadGameTextures();
  SetUpSound();
  // Makes sure that there is something to put away, or the checks below would pass without
  // Shutdown doing its part.
  ASSERT_TRUE(fake::Get().audioOpen);
  // The second round finds everything already released and must leave the same state. SetUp and
  // TearDown rely on this, as they call Shutdown whatever a test has done.
  for (int round = 0; round < 2; ++round) {
    Shutdown();
    EXPECT_TRUE(game.quitRequested);
    EXPECT_FALSE(fake::Get().rendererExists);
    EXPECT_TRUE(fake::Get().liveTextures.empty());
    EXPECT_TRUE(fake::Get().liveFonts.empty());
    EXPECT_FALSE(fake::Get().keyboardOpen);
    EXPECT_FALSE(KeyboardReady());
    EXPECT_FALSE(fake::Get().audioOpen);
  }
}

TEST_F(FrameLoopTest, ClosingTheWindowEndsTheLoopWithExitCodeZero) {
  ASSERT_TRUE(platform::CreateGameWindow({"Tarvanel", "TARVANEL", 800, 600, false, nullptr}));
  ASSERT_TRUE(CreateDisplayDevice());
  ASSERT_TRUE(SetUpKeyboard());
  // An active loop could run frames, so a count of 0 is owed to the waiting events and not to the
  // loop being idle.
  game.active = true;
  game.scene = SceneGame;
  // Frames run only while no event waits: two events, then the window closes.
  fake::Get().events = {platform::Event::Other, platform::Event::Other, platform::Event::Quit};
  EXPECT_EQ(MainLoop(), 0);
  EXPECT_EQ(game.frame, 0);
  EXPECT_TRUE(calls.empty());
  // The test does not call Shutdown itself; the loop has released window, surface and keyboard by
  // the time it returns.
  EXPECT_TRUE(game.quitRequested);
  EXPECT_FALSE(fake::Get().rendererExists);
  EXPECT_FALSE(fake::Get().keyboardOpen);
  EXPECT_FALSE(fake::Get().windowExists);
}

TEST_F(FrameLoopTest, LoopRunsFramesUntilShutdownAndNoneAfter) {
  game.active = true;
  game.scene = SceneClosing;
  int polls = 0;
  onCall = [&polls](const std::string& name) {
    // The name is tested first, so the DrawClosing calls in between do not raise the count. No
    // Quit event is queued here: the loop ends because Shutdown sets quitRequested.
    if (name == "ClosingPoll" && ++polls == 3)
      Shutdown();  // Escape on the closing screen
  };
  EXPECT_EQ(MainLoop(), 0);
  EXPECT_EQ(game.frame, 3);
  EXPECT_EQ(calls.back(), "DrawClosing");  // the frame that shut down still finished
}

TEST_F(FrameLoopTest, EachFrameWaitsFirstThenTakesTheEventsThenFixesItsKeys) {
  game.active = true;
  game.scene = 99;  // no handler: only the frame's own bookkeeping
  // Two events come in while the first frame waits; the second frame is the last.
  fake::Get().events = {platform::Event::Other, platform::Event::Other};
  // Ends the loop in place of a Quit event.
  fake::Get().framesLeft = 2;
  EXPECT_EQ(MainLoop(), 0);
  EXPECT_EQ(game.frame, 2);
  // W: the wait for the frame's moment, E: an event, B: the frame's keys fixed.
  // The last wait finds no frame left to begin, and the loop ends.
  EXPECT_EQ(fake::Get().loopSteps, "WEEBWBWB");
}

TEST_F(FrameLoopTest, InactiveLoopOnlyPumpsEvents) {
  game.active = false;
  // In an active loop an empty queue lets a frame run. Here the two None entries lead to no frame,
  // and the Quit after them ends the loop.
  fake::Get().events = {platform::Event::None, platform::Event::Other, platform::Event::None,
                        platform::Event::Quit};
  EXPECT_EQ(MainLoop(), 0);
  EXPECT_EQ(game.frame, 0);
}

class StartUpTest : public FrameLoopTest {
 protected:
  // As a member the folder is made before SetUp and outlives TearDown, so it is there for
  // everything from the first write to the last Shutdown.
  TempFolder folder;
};

TEST_F(StartUpTest, OpensTheWindowAndTheSurfaceInAWindow) {
  TempFolder::Write("local.ini", "[main]\nstring22=Score\n");
  // Larger than the window, so the 800 x 600 expected below cannot have come from the desktop.
  fake::Get().desktopWidth = 1920;
  fake::Get().desktopHeight = 1080;
  ASSERT_TRUE(StartUp());
  const fake::FakeState& machine = fake::Get();
  EXPECT_EQ(machine.windowTitle, "Tarvanel");
  EXPECT_EQ(machine.windowClass, "TARVANEL");
  EXPECT_EQ(machine.window.width, 800);
  EXPECT_EQ(machine.window.height, 600);
  EXPECT_FALSE(machine.window.fullScreen);
  // Must stop the test on failure, since building a std::string from a null pointer on the next
  // line is undefined.
  ASSERT_NE(machine.window.iconPath, nullptr);
  EXPECT_EQ(std::string(machine.window.iconPath), "icons/tarvanel-128.png");
  EXPECT_TRUE(machine.windowShown);
  EXPECT_EQ(machine.rendererWidth, 800);
  EXPECT_EQ(machine.rendererHeight, 600);
  EXPECT_EQ(machine.fontsCreated, (std::vector<std::pair<int, int>>{{40, 12}, {50, 20}, {35, 12}}));
  EXPECT_TRUE(machine.keyboardOpen);
  EXPECT_FALSE(machine.audioOpen);  // the sounds wait for the title's end
  EXPECT_EQ(machine.texturesLoaded.size(), 2u);
  EXPECT_TRUE(game.active);
  EXPECT_FALSE(game.quitRequested);
  // The number in the key string22 is the index of the entry it fills.
  EXPECT_EQ(std::string(game.text.entry[22]), "Score");
  EXPECT_TRUE(game.settings.soundOn);
  EXPECT_EQ(game.startSeconds, machine.startupSeconds);
}

TEST_F(StartUpTest, FullScreenTakesTheDesktopSize) {
  // With this line full screen is on and the sound off, both unlike the start without a settings
  // file in the test above.
  TempFolder::Write("settings.cfg", "1 0 0\n");
  fake::Get().desktopWidth = 1024;
  fake::Get().desktopHeight = 768;
  ASSERT_TRUE(StartUp());
  EXPECT_TRUE(fake::Get().window.fullScreen);
  EXPECT_EQ(fake::Get().window.width, 1024);
  EXPECT_EQ(fake::Get().window.height, 768);
  EXPECT_EQ(fake::Get().rendererWidth, 1024);
  EXPECT_EQ(fake::Get().rendererHeight, 768);
  EXPECT_FALSE(game.settings.soundOn);
  // The layout is measured against a width of 800: 1024 / 800 is 1.28.
  EXPECT_FLOAT_EQ(game.scale.sx, 1.28f);
}

TEST_F(StartUpTest, MissingTitlePictureEndsTheProgramBeforeItsFirstFrame) {
  fake::Get().missingFiles = {"textures/logos.txe"};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(StartUp());
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("textures/logos.txe"), std::string::npos) << message;
  // The message has to name the picture that failed, and not the other one, which could be loaded.
  EXPECT_EQ(message.find("loading.txe"), std::string::npos) << message;
  // One line says why; a first start also says that no options.cfg was found.
  const size_t options = message.find("options.cfg") == std::string::npos ? 0 : 1;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1 + options) << message;
  EXPECT_TRUE(game.quitRequested);
  EXPECT_FALSE(fake::Get().windowShown);
  EXPECT_FALSE(fake::Get().windowExists);
  EXPECT_FALSE(fake::Get().keyboardOpen);
  // Calling the loop after a failed start is allowed: quitRequested is already set, so it returns
  // 0 without running a frame.
  EXPECT_EQ(MainLoop(), 0);
  EXPECT_EQ(game.frame, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(fake::Get().rendererExists);
}

TEST_F(StartUpTest, FailingSurfaceOrKeyboardEndsAtOnce) {
  // One part fails per round while the other works, so each failure is seen alone and has to give
  // back what was made before it.
  for (bool failRenderer : {true, false}) {
    // The same order as in SetUp, for the same reason: Shutdown marks the game as quitting, and
    // the state is made new after it.
    Shutdown();
    fake::Reset();
    game = GameState{};
    fake::Get().failRenderer = failRenderer;
    fake::Get().failKeyboard = !failRenderer;
    EXPECT_FALSE(StartUp());
    EXPECT_FALSE(game.active);
    EXPECT_TRUE(game.quitRequested);
    EXPECT_FALSE(fake::Get().windowExists);
    EXPECT_FALSE(fake::Get().rendererExists);
    EXPECT_FALSE(fake::Get().keyboardOpen);
  }
  fake::Reset();
  game = GameState{};
  fake::Get().failWindow = true;
  EXPECT_FALSE(StartUp());
  EXPECT_FALSE(fake::Get().rendererExists);
}

}  // namespace

// A home with a Save control of its own shows it only where the save key
// saves: a single-player game of the player's own in play, not at a level's
// end, not a replay, nor today's jar, nor any other scene.
TEST_F(FrameLoopTest, TheSaveKeyIsOfferedInTheSinglePlayersOwnGameAlone) {
  struct Case {
    const char* name;
    int32_t scene;
    bool levelEnded;
    bool replaying;
    bool daily;
    bool offered;
  };
  const Case cases[] = {
      {"a game", SceneGame, false, false, false, true},
      {"a level's end", SceneGame, true, false, false, false},
      {"a replay", SceneGame, false, true, false, false},
      {"today's jar", SceneGame, false, false, true, false},
      {"the menus", SceneMenu, false, false, false, false},
      {"a match", SceneMatch, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The game is not reset between rows, so every field that a row depends on is written each
    // time.
    game.scene = c.scene;
    game.jar.levelEnded = c.levelEnded;
    game.replaying = c.replaying;
    game.daily.playing = c.daily;
    // Set to the opposite of what is expected, so a frame that leaves the flag alone fails in
    // every row.
    fake::Get().saveAvailable = !c.offered;
    RunFrame();
    EXPECT_EQ(fake::Get().saveAvailable, c.offered);
  }
}
