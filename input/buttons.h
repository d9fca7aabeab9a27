#pragma once
// The seven game buttons: lanes 1-3 on the main keyboard and the keypad, and space.
#include <cstdint>

using ButtonMask = uint32_t;

inline constexpr ButtonMask ButtonSpace = 0x40;

struct ButtonState {
    ButtonMask held;
    ButtonMask newlyPressed;
    ButtonMask previous;
};

extern uint8_t ButtonKeys[7];

void SetDefaultKeys();
// A frame's read of the buttons: those held, and those tapped since the last
// read even when already let go again (input/keys.h); the taps are then seen.
ButtonMask ReadButtons();
void InitButtonState(ButtonState* state);
void UpdateButtonState(ButtonState* state);
