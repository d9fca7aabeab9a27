#pragma once
// The first attached joystick, opened at start-up and held until shutdown.
// Nothing reads it after its rest position; a missing joystick changes nothing.
#include <cstdint>

#include "platform/window_handle.h"

// The X and Y axes read once at start-up.
struct JoystickRest {
    int32_t x;
    int32_t y;
};
extern JoystickRest joystickRest;

// 1 when a joystick was found and opened, else 0.
int InitJoystick(WindowHandle window);
// 1 when the rest position was read, 0 without a joystick.
int ReadJoystickRest();
// Closes the joystick (if any) and the joystick subsystem.
void ReleaseJoystick();
