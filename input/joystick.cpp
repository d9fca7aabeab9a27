/*
 * Opens devices through SDL: one plain joystick for its resting axes, and up to MaxPads game
 * controllers. InitJoystick comes first, since OpenGamepad needs the subsystem it starts and
 * ReadJoystickRest the device it finds. ReleaseJoystick closes them and puts the shared record
 * back to its initial state, so InitJoystick can run again.
 */
#include "input/joystick.h"

#include <SDL.h>

#include "input/gamepad.h"

JoystickRest joystickRest{};

namespace {
struct JoystickState {
    bool subsystem;
    SDL_Joystick* device;
    SDL_GameController* pads[MaxPads];
};
JoystickState joystick{};

// Only buttons and hats (a d-pad) make pad buttons; stick and trigger
// movements would only wake the message pump. Joystick button events must
// stay on: SDL makes the pads' events from them.
void IgnoreMovements() {
    SDL_EventState(SDL_JOYAXISMOTION, SDL_IGNORE);
    SDL_EventState(SDL_JOYBALLMOTION, SDL_IGNORE);
    SDL_EventState(SDL_CONTROLLERAXISMOTION, SDL_IGNORE);
}
}  // namespace

int InitJoystick(WindowHandle) {
    if (!joystick.subsystem) {
        // A failed start leaves the flag false, so a later call tries again.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return 0;
        joystick.subsystem = true;
        IgnoreMovements();
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenGamepad(i);
    // Moves on to the next index when a device won't open, and stops at the first that does.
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
    // The handles are closed before the subsystem they belong to shuts down.
    for (SDL_GameController*& pad : joystick.pads)
        if (pad) SDL_GameControllerClose(pad), pad = nullptr;
    if (joystick.device) SDL_JoystickClose(joystick.device);
    if (joystick.subsystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    joystick = {};
}

int OpenGamepad(int deviceIndex) {
    if (!joystick.subsystem || !SDL_IsGameController(deviceIndex)) return 0;
    // An index can shift as devices come and go, so an open pad is recognised by its instance id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    SDL_GameController** free = nullptr;
    // Searches the whole table before using a free slot: with slot 0 empty and this pad in slot 1,
    // stopping early would open it twice.
    for (SDL_GameController*& pad : joystick.pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return 1;
        if (!pad && !free) free = &pad;
    }
    if (!free) return 0;
    *free = SDL_GameControllerOpen(deviceIndex);
    return *free ? 1 : 0;
}

void CloseGamepad(int32_t pad) {
    for (SDL_GameController*& open : joystick.pads) {
        if (!open || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) != pad) continue;
        SDL_GameControllerClose(open);
        open = nullptr;
    }
}

int OpenGamepadCount() {
    int count = 0;
    for (SDL_GameController* pad : joystick.pads) count += pad ? 1 : 0;
    return count;
}
