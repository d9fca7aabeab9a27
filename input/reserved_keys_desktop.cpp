// The keys the game and the window keep for themselves on the desktop:
// Escape (the pause screen, and it closes the Controls screen), F1 and F2
// (the pause screen's), F8 (the menu bar's), F10 and Alt (the system's), F11
// (full screen).
#include "input/bindings.h"

namespace {
constexpr uint16_t F1 = 58, F2 = 59, F10 = 67, F11 = 68, LeftAlt = 226, RightAlt = 230;
}  // namespace

bool IsCommandModifier(uint16_t) {
    return false;
}

bool IsBindableKey(int action, uint16_t position, bool) {
    if (position == NoKeyPosition || position >= KeyPositionCount) return false;
    if (position == PositionEscape) return action == ActionPause;
    return position != F1 && position != F2 && position != PositionMenuKey && position != F10 &&
           position != F11 && position != LeftAlt && position != RightAlt;
}
