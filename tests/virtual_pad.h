// SPDX-License-Identifier: MIT
// The tests' pad: SDL's virtual joystick, attached as a game controller with
// every button and axis of one. Attaching and detaching it hand the platform
// layer the same device events a pad plugged in or pulled out does.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Tarvanel test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    PumpEvents();
  }
  ~VirtualPad() { Detach(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // False when SDL could not attach the pad (SDL_GetError says why).
  bool Ready() const { return joystick != nullptr; }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
  }
  // Pulls the pad out.
  void Detach() {
    if (joystick == nullptr)
      return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id)
        SDL_JoystickDetachVirtual(index);
    }
    PumpEvents();
  }

  static void PumpEvents() {
    while (platform::PumpOneEvent() != platform::Event::None) {
    }
  }

 private:
  SDL_Joystick* joystick = nullptr;
};
