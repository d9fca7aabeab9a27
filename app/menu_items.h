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
