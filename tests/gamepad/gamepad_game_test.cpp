// SPDX-License-Identifier: MIT
// The whole game played with a pad: SDL's virtual joystick, attached as a game
// controller, drives the real game on SDL's dummy drivers. The run is recorded,
// and the real binary plays the demo back headless, with no pad, to the same
// state dump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "menus/last_game.h"
#include "menus/menus.h"
#include "menus/words.h"
#include "persistence/persistence.h"
#include "platform/platform.h"
#include "platform/run_control.h"
#include "platform/sdl/keys.h"
#include "shell/shell.h"
#include "shell/state_dump.h"
#include "state/game_state.h"
#include "tests/temp_folder.h"
#include "tests/virtual_pad.h"

namespace {

// A game folder of the test's own: the built game's files linked in, so what
// the game writes stays here.
void LinkGameFiles() {
  const std::filesystem::path game = TARVANEL_GAME_FOLDER;
  for (const char* item : {"textures", "sounds", "music", "icons", "local.ini", "settings.cfg"})
    std::filesystem::create_symlink(game / item, item);
}

void RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    while (platform::PumpOneEvent() != platform::Event::None) {
    }
    ASSERT_TRUE(platform::BeginFrameInput());
    RunFrame();
  }
}

// The pad's moves in whole frames of the game.
class Pad : public VirtualPad {
 public:
  // Down for one frame, then up for two: one press, whatever the key gate.
  void Press(SDL_GameControllerButton button) {
    Button(button, true);
    RunFrames(1);
    Button(button, false);
    RunFrames(2);
  }
  void Hold(SDL_GameControllerButton button, bool down) { Button(button, down); }
  void Push(SDL_GameControllerAxis axis, Sint16 value) {
    Axis(axis, value);
    RunFrames(1);
    Axis(axis, 0);
    RunFrames(2);
  }
};

std::string ReadFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteRunEnd() {
  platform::FinishRecording();
  std::ofstream("recorded.json", std::ios::binary) << GameStateJson();
}

// A run of the game recorded from its start-up, in the test's own folder,
// on SDL's dummy drivers with its frames unpaced.
void StartRecording(const char* demo) {
  platform::RunHeadless();
  LinkGameFiles();
  ASSERT_TRUE(platform::RecordRun(demo));
  atRunEnd = WriteRunEnd;
  ASSERT_TRUE(StartUp());
}

// The title's frames, until the menu is up.
void UntilTheMenu() {
  for (int i = 0; i < 2000 && game.scene != SceneMenu; ++i) RunFrames(1);
  ASSERT_EQ(game.scene, SceneMenu);
}

// The recorded run ended, and its demo played back headless by the game
// itself, without a pad: it ends in the same state. The state it ended in.
std::string EndAndPlayBack(const char* demo) {
  Shutdown();
  platform::DestroyGameWindow();
  const std::string command = std::string("'") + TARVANEL_BINARY + "' --play " + demo +
                              " --headless --dump-state played.json";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string recorded = ReadFile("recorded.json");
  EXPECT_FALSE(recorded.empty());
  EXPECT_EQ(ReadFile("played.json"), recorded);
  return recorded;
}

TEST(GamepadGame, APadPlaysTheMenusAndTheCapsuleAndItsDemoPlaysBackWithoutIt) {
  TempFolder folder("tarvanel-gamepad");
  StartRecording("pad.demo");
  if (HasFatalFailure())
    return;

  Pad pad;
  ASSERT_TRUE(pad.Ready()) << SDL_GetError();
  UntilTheMenu();
  if (HasFatalFailure())
    return;
  ASSERT_EQ(platform::sdl::GamepadsOpen(), 1);
  RunFrames(2);  // the menu's first poll takes the keyboard and sees no key

  // The menu: the D-pad and the stick move the highlight, A chooses.
  EXPECT_EQ(game.menuItem, 0);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(game.menuItem, 1);
  pad.Push(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(game.menuItem, 2);
  pad.Push(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(game.menuItem, 0);
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(game.menuPage, 1);  // new game: the options page
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(game.scene, SceneGame);
  for (int i = 0; i < 200 && !game.jar.capsuleActive; ++i) RunFrames(1);
  ASSERT_TRUE(game.jar.capsuleActive);

  // The capsule: moved by the D-pad and the stick, turned by A and X.
  const int column = game.jar.capsule.column;
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(game.jar.capsule.column, column - 1);
  pad.Push(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  EXPECT_EQ(game.jar.capsule.column, column);
  pad.Push(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  EXPECT_EQ(game.jar.capsule.column, column + 1);
  ASSERT_TRUE(game.jar.capsule.horizontal);
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(game.jar.capsule.horizontal);
  pad.Press(SDL_CONTROLLER_BUTTON_X);
  EXPECT_TRUE(game.jar.capsule.horizontal);

  // B pauses, and B again resumes.
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(game.paused);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(game.paused);

  // Down held drops the capsule fast; the pad pulled out lets it go.
  pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  RunFrames(1);
  EXPECT_NE(platform::sdl::CurrentFrameInput().keys[KeyPadDown], 0);
  pad.Detach();
  RunFrames(1);
  EXPECT_EQ(platform::sdl::CurrentFrameInput().keys[KeyPadDown], 0);
  EXPECT_EQ(platform::sdl::GamepadsOpen(), 0);
  RunFrames(30);

  EndAndPlayBack("pad.demo");
}

// Outside a match the second pad plays as the first: a recorded run it plays is
// written in the version that names its buttons, and plays back the same.
TEST(GamepadGame, TheSecondPadPlaysTheSinglePlayerGameAndItsDemoPlaysBack) {
  TempFolder folder("tarvanel-second-pad");
  StartRecording("second.demo");
  if (HasFatalFailure())
    return;

  Pad one;
  Pad two;
  ASSERT_TRUE(one.Ready() && two.Ready()) << SDL_GetError();
  UntilTheMenu();
  if (HasFatalFailure())
    return;
  RunFrames(2);
  two.Press(SDL_CONTROLLER_BUTTON_A);  // new game: the options page
  two.Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(game.scene, SceneGame);
  for (int i = 0; i < 200 && !game.jar.capsuleActive; ++i) RunFrames(1);
  ASSERT_TRUE(game.jar.capsuleActive);
  const int column = game.jar.capsule.column;
  two.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(game.jar.capsule.column, column - 1);
  RunFrames(30);

  EndAndPlayBack("second.demo");
  const std::string demo = ReadFile("second.demo");
  EXPECT_EQ(demo.rfind("tarvanel-demo 3\n", 0), 0u);
  EXPECT_NE(demo.find(" Pad2Left"), std::string::npos) << demo;
}

// Two pads, two players: the first pad chooses the match from the More page
// and plays the left jar, the second plays the right. The recorded demo keeps
// the second pad's buttons apart (version 3's bar, in version 5 for the
// match's countdowns), and plays back to the same match.
TEST(GamepadGame, TwoPadsPlayAMatchAndItsDemoPlaysBackWithoutThem) {
  TempFolder folder("tarvanel-two-pads");
  StartRecording("match.demo");
  if (HasFatalFailure())
    return;

  Pad one;
  Pad two;
  ASSERT_TRUE(one.Ready() && two.Ready()) << SDL_GetError();
  UntilTheMenu();
  if (HasFatalFailure())
    return;
  RunFrames(2);
  one.Press(SDL_CONTROLLER_BUTTON_Y);  // the More page
  one.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  one.Press(SDL_CONTROLLER_BUTTON_A);  // two players
  one.Press(SDL_CONTROLLER_BUTTON_A);  // start
  ASSERT_EQ(game.scene, SceneMatch);
  // The round's countdown first: no key reaches a jar before it ends.
  for (int i = 0; i < 2 * CountdownFrames && game.match.stage == MatchCountdown; ++i) RunFrames(1);
  ASSERT_EQ(game.match.stage, MatchPlaying);
  RunFrames(2);

  Jar& left = game.match.sides[0].jar;
  Jar& right = game.match.sides[1].jar;
  const int column = left.capsule.column;
  one.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(left.capsule.column, column - 1);
  EXPECT_EQ(right.capsule.column, column) << "the first pad moves the left jar's only";
  two.Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(right.capsule.horizontal);
  EXPECT_TRUE(left.capsule.horizontal);
  two.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(right.capsule.column, column + 1);
  // Either pad's pause pauses both.
  two.Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(game.paused);
  one.Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(game.paused);
  two.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  RunFrames(120);
  two.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  RunFrames(10);

  const std::string recorded = EndAndPlayBack("match.demo");
  EXPECT_NE(recorded.find("\"match\""), std::string::npos);
  const std::string demo = ReadFile("match.demo");
  // A recording with a match in it is of the version whose matches count down.
  EXPECT_EQ(demo.rfind("tarvanel-demo 5\n", 0), 0u);
  EXPECT_NE(demo.find(" | Pad2A"), std::string::npos) << demo;
}

}  // namespace
