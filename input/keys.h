#pragma once
// Keyboard and mouse-button state, exactly as the window's messages report it.
#include <cstdint>

#include "platform/window_handle.h"

struct KeyState {
    uint8_t held[256];
    uint8_t previous[256];
    uint8_t newlyPressed[256];
    uint32_t mouseButtons;  // bit 0 left, bit 4 right
    int32_t captureFlag;    // 1 while a mouse button holds the capture
};
extern KeyState keyState;

void InitKeys();  // load-time values, for tests
void ClearKeys();
void HandleInputMessage(WindowHandle window, uint32_t message, uint32_t parameter);
void UpdateKeys();
int GetKey(uint32_t code);
int GetKeyTrigger(uint32_t code);
