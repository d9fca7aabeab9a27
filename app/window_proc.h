#pragma once
// The main window's message handler and the activation flag that runs or
// halts the whole game.
#include <cstdint>

#include "platform/window_handle.h"

extern int32_t AppActive;

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
void ActivateApp();
void DeactivateApp();
int OpenVolumeControl(WindowHandle window);
// F11, or Alt+Enter, pressed anew: full screen on or off.
bool IsFullScreenKey(uint32_t message, uint32_t wParam, int32_t lParam);
