#pragma once
// The activation flag that runs or halts the whole game: 1 while the window
// is active, 0 while it is minimised or another window has the focus.
#include <cstdint>

extern int32_t AppActive;

void ActivateApp();
void DeactivateApp();
