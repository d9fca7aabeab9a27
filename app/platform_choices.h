#pragma once
// What the desktop and the browser do differently in the menu and the window:
// each has its own file (platform_choices_desktop.cpp, platform_choices_web.cpp),
// which the build picks.
#include <cstdint>

// What the popup "Menu" offers, top to bottom. A null text is the separator.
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
