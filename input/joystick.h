#pragma once
// The first attached joystick, opened at start-up and held until shutdown.
// Nothing reads it after its rest position; a missing joystick changes nothing.
#include "platform/window_handle.h"

int InitJoystick(WindowHandle window);
int ReadJoystickRest();
void ReleaseJoystick();
