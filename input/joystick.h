#pragma once
// The first attached joystick, opened at start-up and held until shutdown,
// whose rest position is read once; and the gamepads the game is played
// with, every one attached, through SDL's game-controller layer. A missing
// joystick or pad changes nothing.
#include <cstdint>

#include "platform/window_handle.h"

// The X and Y axes read once at start-up.
struct JoystickRest {
    int32_t x;
    int32_t y;
};
extern JoystickRest joystickRest;

// 1 when a joystick was found and opened, else 0. Opens every attached pad too.
int InitJoystick(WindowHandle window);
// 1 when the rest position was read, 0 without a joystick.
int ReadJoystickRest();
// Closes the joystick and the pads (if any) and their subsystems.
void ReleaseJoystick();

// A pad plugged in while the game runs (the index among the attached
// devices): 1 when it is open now, also when it already was.
int OpenGamepad(int deviceIndex);
// A pad unplugged (its id): closed if it was open.
void CloseGamepad(int32_t pad);
int OpenGamepadCount();
