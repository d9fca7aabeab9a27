// The keys the game keeps for itself, as on the desktop (Escape, F1, F2, F8,
// F10, Alt), and those the browser keeps for its own: F5 (reload), F11 (full
// screen), F12 (the developer tools), Ctrl and Cmd, and every key pressed
// with Ctrl or Cmd held.
#include "input/bindings.h"

namespace {
constexpr uint16_t F1 = 58, F2 = 59, F5 = 62, F10 = 67, F11 = 68, F12 = 69;
constexpr uint16_t Kept[] = {F1, F2, F5, PositionMenuKey, F10, F11, F12};
constexpr uint16_t LeftCtrl = 224, LeftAlt = 226, LeftCmd = 227, RightCtrl = 228, RightAlt = 230,
                   RightCmd = 231;
}  // namespace

bool IsCommandModifier(uint16_t position) {
    return position == LeftCtrl || position == RightCtrl || position == LeftCmd ||
           position == RightCmd;
}

bool IsBindableKey(int action, uint16_t position, bool commandHeld) {
    if (position == NoKeyPosition || position >= KeyPositionCount || commandHeld) return false;
    if (position == PositionEscape) return action == ActionPause;
    for (uint16_t kept : Kept)
        if (position == kept) return false;
    return position != LeftAlt && position != RightAlt && !IsCommandModifier(position);
}
