// SPDX-License-Identifier: MIT
// A pad holds its buttons' codes: SDL's virtual joystick stands in for a pad,
// attached as a game controller while the shared window runs on the dummy
// video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/window.h"
#include "tests/platform_sdl/sdl_fixtures.h"
#include "tests/virtual_pad.h"

namespace {

void PumpEvents() {
  VirtualPad::PumpEvents();
}

// The keys held in the next frame, after the waiting events.
std::set<int> NextFrameKeys() {
  PumpEvents();
  EXPECT_TRUE(platform::BeginFrameInput());
  std::set<int> held;
  const platform::sdl::FrameInput& frame = platform::sdl::CurrentFrameInput();
  for (int code = 0; code < 256; ++code) {
    if (frame.keys[code] != 0)
      held.insert(code);
  }
  return held;
}

class SdlGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    NextFrameKeys();  // whatever an earlier test left is let go
  }
};

TEST_F(SdlGamepad, APadIsOpenedWhenPluggedInAndLetGoWhenPulledOut) {
  EXPECT_EQ(platform::sdl::GamepadsOpen(), 0);
  {
    VirtualPad pad;
    EXPECT_EQ(platform::sdl::GamepadsOpen(), 1);
  }
  EXPECT_EQ(platform::sdl::GamepadsOpen(), 0);
}

// The game gives the buttons their actions (input/bindings.cpp); here each
// button holds its own code for as long as it is held.
TEST_F(SdlGamepad, ButtonsHoldTheirCodesUntilLetGo) {
  struct Case {
    SDL_GameControllerButton button;
    std::set<int> keys;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {KeyPadUp}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {KeyPadDown}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {KeyPadLeft}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {KeyPadRight}},
      {SDL_CONTROLLER_BUTTON_A, {KeyPadA}},
      {SDL_CONTROLLER_BUTTON_B, {KeyPadB}},
      {SDL_CONTROLLER_BUTTON_START, {KeyPadStart}},
      {SDL_CONTROLLER_BUTTON_X, {KeyPadX}},
      {SDL_CONTROLLER_BUTTON_BACK, {KeyPadBack}},
      {SDL_CONTROLLER_BUTTON_Y, {KeyPadY}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {KeyPadLeftShoulder}},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {KeyPadRightStick}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}},
  };
  VirtualPad pad;
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    pad.Button(c.button, true);
    EXPECT_EQ(NextFrameKeys(), c.keys);
    EXPECT_EQ(NextFrameKeys(), c.keys);  // held, not just pressed
    EXPECT_EQ(NextFrameKeys(), c.keys);
    pad.Button(c.button, false);
    EXPECT_EQ(NextFrameKeys(), std::set<int>{});
  }
}

TEST_F(SdlGamepad, TheLeftStickHoldsTheDPadPastAThirdOfItsTravel) {
  struct Case {
    Sint16 across, down;
    std::set<int> keys;
  };
  const Case cases[] = {
      {-32768, 0, {KeyPadLeft}},
      {32767, 0, {KeyPadRight}},
      {0, -32768, {KeyPadUp}},
      {0, 32767, {KeyPadDown}},
      {-9000, 9000, {}},
      {12000, -12000, {KeyPadRight, KeyPadUp}},
      {30000, 9000, {KeyPadRight}},
      {-20000, 30000, {KeyPadLeft, KeyPadDown}},
  };
  VirtualPad pad;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.across << ", " << c.down);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.across);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.down);
    EXPECT_EQ(NextFrameKeys(), c.keys);
    EXPECT_EQ(NextFrameKeys(), c.keys);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(NextFrameKeys(), std::set<int>{});
  }
  // The right stick holds nothing; a trigger holds its button past half its
  // travel. (SDL reads a virtual pad's triggers from -32768 at rest to 32767.)
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -20000);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
  EXPECT_EQ(NextFrameKeys(), (std::set<int>{KeyPadLeftTrigger, KeyPadRightTrigger}));
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
}

TEST_F(SdlGamepad, APressShorterThanAFrameStillCountsInTheNextFrame) {
  VirtualPad pad;
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  PumpEvents();
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{KeyPadA});
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
}

TEST_F(SdlGamepad, PullingOutAPadLetsItsHeldKeysGo) {
  VirtualPad pad;
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{KeyPadDown});
  pad.Detach();
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
  EXPECT_EQ(platform::sdl::GamepadsOpen(), 0);
}

TEST_F(SdlGamepad, FocusLossClearsThePadsKeys) {
  auto focus = [](Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    event.window.windowID = SDL_GetWindowID(platform::sdl::Get().window);
    SDL_PushEvent(&event);
  };
  VirtualPad pad;
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{KeyPadRight});
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{KeyPadRight});
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
}

}  // namespace

// The second pad plugged in is the second player's: its buttons hold codes of
// their own, in the first pad's order; a third pad holds the first pad's again.
TEST_F(SdlGamepad, TheSecondPadHoldsItsOwnCodes) {
  VirtualPad first;
  VirtualPad second;
  VirtualPad third;
  ASSERT_EQ(platform::sdl::GamepadsOpen(), 3);
  first.Button(SDL_CONTROLLER_BUTTON_A, true);
  second.Button(SDL_CONTROLLER_BUTTON_A, true);
  second.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  third.Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(NextFrameKeys(), (std::set<int>{KeyPadA, KeyPadB, KeySecondPadUp + KeyPadA - KeyPadUp,
                                            KeySecondPadUp + KeyPadLeft - KeyPadUp}));
  // A press shorter than a frame keeps its pad too.
  second.Button(SDL_CONTROLLER_BUTTON_A, false);
  second.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  first.Button(SDL_CONTROLLER_BUTTON_A, false);
  third.Button(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
  second.Button(SDL_CONTROLLER_BUTTON_Y, true);
  PumpEvents();
  second.Button(SDL_CONTROLLER_BUTTON_Y, false);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{KeySecondPadUp + KeyPadY - KeyPadUp});
}
