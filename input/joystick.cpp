#include "input/joystick.h"

#include <SDL.h>

JoystickRest joystickRest{};

namespace {
struct JoystickState {
    bool subsystem;
    SDL_Joystick* device;
};
JoystickState joystick{};
}  // namespace

int InitJoystick(WindowHandle) {
    if (!joystick.subsystem) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
        joystick.subsystem = true;
        // Nobody reads the stick during play: its events would only wake the pump.
        SDL_JoystickEventState(SDL_IGNORE);
    }
    for (int i = 0; i < SDL_NumJoysticks() && !joystick.device; ++i)
        joystick.device = SDL_JoystickOpen(i);
    return joystick.device ? 1 : 0;
}

int ReadJoystickRest() {
    if (!joystick.device) return 0;
    SDL_JoystickUpdate();
    joystickRest.x = SDL_JoystickGetAxis(joystick.device, 0);
    joystickRest.y = SDL_JoystickGetAxis(joystick.device, 1);
    return 1;
}

void ReleaseJoystick() {
    if (joystick.device) SDL_JoystickClose(joystick.device);
    if (joystick.subsystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    joystick = {};
}
