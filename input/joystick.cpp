#include "input/joystick.h"

// Placeholder until the joystick set-up lands.
int InitJoystick(WindowHandle) { return 0; }
int ReadJoystickRest() { return 0; }
void ReleaseJoystick() {}
