// SPDX-License-Identifier: MIT
// Gamepads: a pad holds its buttons, as keys of the game's table.
//
// Every pad SDL knows as a game controller (its mapping database, or the
// player's own mapping in SDL_GAMECONTROLLERCONFIG) is opened when it appears
// and let go when it goes. Once a frame the buttons it holds join the
// keyboard's table under their own codes (KeyPadUp ..), so the key gate, the
// focus rule and the demo file treat them exactly as keys, and the game gives
// them their actions by the player's bindings. The left stick holds the D-pad's
// buttons; a trigger pulled past half its travel holds its own. The second pad
// plugged in holds its buttons under codes of its own (KeySecondPadUp ..), for
// the second player of a match; every other pad holds the first pad's, and a
// button held on two of those is one button held.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/keys.h"

namespace platform::sdl {

namespace {

struct ButtonCode {
  SDL_GameControllerButton button;
  int code;
};
constexpr ButtonCode ButtonMap[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyPadRight},
    {SDL_CONTROLLER_BUTTON_A, KeyPadA},
    {SDL_CONTROLLER_BUTTON_B, KeyPadB},
    {SDL_CONTROLLER_BUTTON_X, KeyPadX},
    {SDL_CONTROLLER_BUTTON_Y, KeyPadY},
    {SDL_CONTROLLER_BUTTON_BACK, KeyPadBack},
    {SDL_CONTROLLER_BUTTON_START, KeyPadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyPadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyPadRightShoulder},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyPadLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, KeyPadRightStick},
};

// The left stick holds a D-pad button once it is past about a third of its
// travel, each axis on its own, so a stick at rest or drifting a little holds
// nothing. A trigger holds its button past half its travel.
constexpr int StickDeadZone = 32767 / 3;
constexpr int TriggerPulled = 32767 / 2;

struct Pads {
  bool started = false;                   // SDL's game controller part is up
  std::vector<SDL_GameController*> open;  // pads plugged in now
  uint8_t pressedSinceFrame[256] = {};    // buttons pressed since the last frame began
};
Pads pads;

// The code of a first pad's button on the pad at `index` of the open pads.
int CodeOnPad(int code, size_t index) {
  return index == 1 ? code - KeyPadUp + KeySecondPadUp : code;
}

size_t PadIndex(SDL_JoystickID id) {
  for (size_t index = 0; index < pads.open.size(); ++index) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads.open[index])) == id)
      return index;
  }
  return 0;
}

// The buttons an axis position holds on the pad at `index`.
void HoldAxisButtons(SDL_GameControllerAxis axis, int value, size_t index, uint8_t table[256]) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY: {
      const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
      if (value < -StickDeadZone)
        table[CodeOnPad(across ? KeyPadLeft : KeyPadUp, index)] = 0x80;
      if (value > StickDeadZone)
        table[CodeOnPad(across ? KeyPadRight : KeyPadDown, index)] = 0x80;
      break;
    }
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      if (value > TriggerPulled)
        table[CodeOnPad(
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? KeyPadLeftTrigger : KeyPadRightTrigger,
            index)] = 0x80;
      break;
    default:
      break;
  }
}

void OpenPad(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : pads.open) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
      return;  // already open: SDL tells of a pad again when its mapping changes
  }
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
    pads.open.push_back(pad);
}

void ClosePad(SDL_JoystickID id) {
  auto gone = std::find_if(pads.open.begin(), pads.open.end(), [id](SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
  });
  if (gone == pads.open.end())
    return;
  SDL_GameControllerClose(*gone);
  pads.open.erase(gone);
}

}  // namespace

void StartGamepads() {
  // A played-back run takes its keys from the demo alone; one watched there
  // lets the one watching leave it with a pad's button too.
  if (pads.started || (PlayingBack() && !Watched()))
    return;
  // The game itself ignores every key while its window has no keyboard focus;
  // SDL is told to keep the pad's state true meanwhile, so that a button held
  // across a change of focus is seen as it is when the focus returns.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Pads already plugged in are announced as added, like pads plugged in later.
  pads.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  std::memset(pads.pressedSinceFrame, 0, sizeof pads.pressedSinceFrame);
}

void StopGamepads() {
  if (!pads.started)
    return;
  for (SDL_GameController* pad : pads.open) SDL_GameControllerClose(pad);
  pads.open.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.started = false;
}

bool HandleGamepadEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (pads.started)
        OpenPad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // The pad's keys go with it: the next frame no longer finds it.
      ClosePad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      // A press and release between two frames still counts as held in the
      // next one, as a short key tap does.
      for (const ButtonCode& map : ButtonMap) {
        if (map.button == event.cbutton.button)
          pads.pressedSinceFrame[CodeOnPad(map.code, PadIndex(event.cbutton.which))] = 0x80;
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      HoldAxisButtons(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value,
                      PadIndex(event.caxis.which), pads.pressedSinceFrame);
      return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
}

void AddGamepadKeys(uint8_t table[256]) {
  constexpr SDL_GameControllerAxis HoldingAxes[] = {
      SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT,
      SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
  for (size_t index = 0; index < pads.open.size(); ++index) {
    SDL_GameController* pad = pads.open[index];
    for (const ButtonCode& map : ButtonMap) {
      if (SDL_GameControllerGetButton(pad, map.button) != 0)
        table[CodeOnPad(map.code, index)] = 0x80;
    }
    for (SDL_GameControllerAxis axis : HoldingAxes)
      HoldAxisButtons(axis, SDL_GameControllerGetAxis(pad, axis), index, table);
  }
  for (int key = 0; key < 256; ++key)
    table[key] = static_cast<uint8_t>(table[key] | pads.pressedSinceFrame[key]);
  std::memset(pads.pressedSinceFrame, 0, sizeof pads.pressedSinceFrame);
}

int GamepadsOpen() {
  return static_cast<int>(pads.open.size());
}

}  // namespace platform::sdl
