// SPDX-License-Identifier: MIT
// A pad holds the game's keys: SDL's virtual joystick stands in for a pad,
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

// A holds Space as long as it is held but Return only in the first frame of
// its press, so that a held A never passes a prompt when the key gate reopens.
TEST_F(SdlGamepad, ButtonsHoldTheirKeysUntilLetGo) {
  struct Case {
    SDL_GameControllerButton button;
    std::set<int> keys;
    std::set<int> heldKeys = keys;  // in the frames after the first
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {KeyUp}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {KeyDown}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {KeyLeft}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {KeyRight}},
      {SDL_CONTROLLER_BUTTON_A, {KeySpace, KeyReturn}, {KeySpace}},
      {SDL_CONTROLLER_BUTTON_B, {KeyEscape}},
      {SDL_CONTROLLER_BUTTON_START, {KeyEscape}},
      {SDL_CONTROLLER_BUTTON_X, {KeyUp}},
      {SDL_CONTROLLER_BUTTON_BACK, {KeyF5}},
      {SDL_CONTROLLER_BUTTON_Y, {KeyTab}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}},
  };
  VirtualPad pad;
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    pad.Button(c.button, true);
    EXPECT_EQ(NextFrameKeys(), c.keys);
    EXPECT_EQ(NextFrameKeys(), c.heldKeys);  // held, not just pressed
    EXPECT_EQ(NextFrameKeys(), c.heldKeys);
    pad.Button(c.button, false);
    EXPECT_EQ(NextFrameKeys(), std::set<int>{});
  }
}

TEST_F(SdlGamepad, TheLeftStickHoldsArrowsPastAThirdOfItsTravel) {
  struct Case {
    Sint16 across, down;
    std::set<int> keys;
  };
  const Case cases[] = {
      {-32768, 0, {KeyLeft}},    {32767, 0, {KeyRight}},
      {0, -32768, {KeyUp}},      {0, 32767, {KeyDown}},
      {-9000, 9000, {}},         {12000, -12000, {KeyRight, KeyUp}},
      {30000, 9000, {KeyRight}}, {-20000, 30000, {KeyLeft, KeyDown}},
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
  // The right stick and the triggers hold nothing.
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
}

TEST_F(SdlGamepad, APressShorterThanAFrameStillCountsInTheNextFrame) {
  VirtualPad pad;
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  PumpEvents();
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(NextFrameKeys(), (std::set<int>{KeySpace, KeyReturn}));
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
}

TEST_F(SdlGamepad, PullingOutAPadLetsItsHeldKeysGo) {
  VirtualPad pad;
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{KeyDown});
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
  EXPECT_EQ(NextFrameKeys(), std::set<int>{KeyRight});
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{});
  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(NextFrameKeys(), std::set<int>{KeyRight});
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
}

}  // namespace
