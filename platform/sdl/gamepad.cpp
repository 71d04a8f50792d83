// SPDX-License-Identifier: MIT
// Gamepads: a pad holds the game's own keys.
//
// Every pad SDL knows as a game controller (its mapping database, or the
// player's own mapping in SDL_GAMECONTROLLERCONFIG) is opened when it appears
// and let go when it goes. A pad adds no input of its own: once a frame the keys
// its buttons and left stick hold join the keyboard's table, so the key gate,
// the focus rule and the demo file treat them exactly as keys. A key held on
// both the pad and the keyboard is one key held.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/keys.h"

namespace platform::sdl {

namespace {

constexpr int NoKey = -1;

struct ButtonKeys {
  SDL_GameControllerButton button;
  int held;     // the key held for as long as the button is
  int pressed;  // a key held only in the first frame of a press, or NoKey
};
// A turns the capsule (Space), chooses in a menu and continues after a level
// (Return); B and Start pause and go back (Escape); X turns the other way (Up);
// Back saves the game (F5); Y opens the More page (Tab). A's Return is a press, not a hold: a player still
// holding A from turning the last capsule would otherwise pass the level's
// prompt the moment the key gate opens, which a keyboard player holding Space
// cannot do.
constexpr ButtonKeys ButtonMap[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp, NoKey},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDown, NoKey},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyLeft, NoKey},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyRight, NoKey},
    {SDL_CONTROLLER_BUTTON_A, KeySpace, KeyReturn},
    {SDL_CONTROLLER_BUTTON_B, KeyEscape, NoKey},
    {SDL_CONTROLLER_BUTTON_START, KeyEscape, NoKey},
    {SDL_CONTROLLER_BUTTON_X, KeyUp, NoKey},
    {SDL_CONTROLLER_BUTTON_BACK, KeyF5, NoKey},
    {SDL_CONTROLLER_BUTTON_Y, KeyTab, NoKey},
};

// The left stick holds an arrow once it is past about a third of its travel,
// each axis on its own, so a stick at rest or drifting a little holds nothing.
constexpr int StickDeadZone = 32767 / 3;

struct Pads {
  bool started = false;                   // SDL's game controller part is up
  std::vector<SDL_GameController*> open;  // pads plugged in now
  uint8_t pressedSinceFrame[256] = {};    // keys pressed since the last frame began
};
Pads pads;

// The arrows a stick position holds.
void HoldStickKeys(SDL_GameControllerAxis axis, int value, uint8_t table[256]) {
  const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && axis != SDL_CONTROLLER_AXIS_LEFTY)
    return;
  if (value < -StickDeadZone)
    table[across ? KeyLeft : KeyUp] = 0x80;
  if (value > StickDeadZone)
    table[across ? KeyRight : KeyDown] = 0x80;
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
  if (pads.started || PlayingBack())
    return;  // a played-back run takes its keys from the demo alone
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
      // next one, as a short key tap does; a press's own key counts there only.
      for (const ButtonKeys& map : ButtonMap) {
        if (map.button != event.cbutton.button)
          continue;
        pads.pressedSinceFrame[map.held] = 0x80;
        if (map.pressed != NoKey)
          pads.pressedSinceFrame[map.pressed] = 0x80;
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      HoldStickKeys(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value,
                    pads.pressedSinceFrame);
      return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
}

void AddGamepadKeys(uint8_t table[256]) {
  for (SDL_GameController* pad : pads.open) {
    for (const ButtonKeys& map : ButtonMap) {
      if (SDL_GameControllerGetButton(pad, map.button) != 0)
        table[map.held] = 0x80;
    }
    for (SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY})
      HoldStickKeys(axis, SDL_GameControllerGetAxis(pad, axis), table);
  }
  for (int key = 0; key < 256; ++key)
    table[key] = static_cast<uint8_t>(table[key] | pads.pressedSinceFrame[key]);
  std::memset(pads.pressedSinceFrame, 0, sizeof pads.pressedSinceFrame);
}

int GamepadsOpen() {
  return static_cast<int>(pads.open.size());
}

}  // namespace platform::sdl
