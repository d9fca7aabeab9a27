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
    // A key is held while the keyboard holds it or any pad button stands for
    // it, so neither lets go of the other's hold.
    uint8_t keyboardHeld[256];
    uint8_t padHolds[256];  // how many pad buttons hold each key
    uint32_t clears;        // ClearKeys calls so far: holds from before are void
    // A key that went down since the last frame read the keys: it counts as
    // held for that frame even when it is already up again, so a tap shorter
    // than a frame is seen once.
    uint8_t tapped[256];
};
extern KeyState keyState;

void InitKeys();  // load-time values, for tests
void ClearKeys();
void HandleInputMessage(WindowHandle window, uint32_t message, uint32_t parameter);
// The pause screen's frame: triggers from the keys held (or tapped) now, and
// every tap counts as seen.
void UpdateKeys();
// Presses so far of any key, mouse button or pad button (and menu bar
// clicks, which the window layer notes), for "any input" checks.
uint32_t InputPressCount();
void NoteInputPress();
// A game frame has read the keys (ReadButtons): taps seen by it are let go.
void MarkKeysSeen();
// 1 while the key is held, as the messages so far say.
int GetKey(uint32_t code);
// What a frame reads: 1 while the key is held, or tapped since the last
// frame read the keys.
int GetFrameKey(uint32_t code);
int GetKeyTrigger(uint32_t code);
// A pad button went down or up as the key of that code (input/gamepad.h).
void PressPadKey(uint32_t code);
void ReleasePadKey(uint32_t code);
