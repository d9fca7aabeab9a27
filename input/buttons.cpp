/*
 * Polls the seven bound keys into a bitmask and finds which bits have just gone down. The caller
 * refreshes held before UpdateButtonState, which compares it with previous and then stores it
 * there.
 */
#include "input/buttons.h"

#include "input/keys.h"
#include "input/messages.h"

uint8_t ButtonKeys[7] = {};

namespace {
// Lanes 1-3 on the main keyboard, then on the keypad, then space.
constexpr uint8_t kDefaultKeys[7] = {Vk0 + 1,       Vk0 + 2,       Vk0 + 3, VkNumpad0 + 1,
                                     VkNumpad0 + 2, VkNumpad0 + 3, VkSpace};
}  // namespace

void SetDefaultKeys() {
    for (int i = 0; i < 7; ++i) ButtonKeys[i] = kDefaultKeys[i];
}

ButtonMask ReadButtons() {
    ButtonMask mask = 0;
    for (int i = 0; i < 7; ++i)
        if (GetFrameKey(ButtonKeys[i])) mask |= 1u << i;
    // Comes after the loop: clearing the taps earlier would lose the short ones.
    MarkKeysSeen();
    return mask;
}

void InitButtonState(ButtonState* state) {
    state->held = ReadButtons();
    state->previous = state->held;
    state->newlyPressed = 0;
}

void UpdateButtonState(ButtonState* state) {
    // Held 0x41 after previous 0x40 gives 0x01.
    state->newlyPressed = state->held & ~state->previous;
    state->previous = state->held;
}
