#pragma once
// What the popup "Menu" offers, top to bottom; each platform's file lists its
// own. A null text is the separator.
#include <cstdint>

struct MenuEntry {
    const char* text;
    uint32_t command;
};
inline constexpr int MaxMenuEntries = 5;

extern const MenuEntry MenuEntries[];
extern const int MenuEntryCount;  // at most MaxMenuEntries

// Whether the game sizes its own window (Options > Window size and Full
// screen, Alt+Enter and F11, the window's first size); in the browser the
// page does that itself.
extern const bool WindowSizesAreOurs;
