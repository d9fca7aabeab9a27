#include "input/keys.h"

// Placeholder until the input module lands.
KeyState keyState{};
void InitKeys() { keyState = KeyState{}; }
void ClearKeys() {}
void HandleInputMessage(WindowHandle, uint32_t, uint32_t) {}
void UpdateKeys() {}
int GetKey(uint32_t) { return 0; }
int GetKeyTrigger(uint32_t) { return 0; }
