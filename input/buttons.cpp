#include "input/buttons.h"

// Placeholder until the input module lands.
uint8_t ButtonKeys[7] = {};
void SetDefaultKeys() {}
ButtonMask ReadButtons() { return 0; }
void InitButtonState(ButtonState* state) { *state = ButtonState{}; }
void UpdateButtonState(ButtonState*) {}
