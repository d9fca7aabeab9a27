#include "app/platform_choices.h"

#include "app/window/window_messages.h"

// Reset, Volume, About, a separator and Close.
const MenuEntry MenuEntries[] = {
    {"Reset", CommandReset}, {"Volume", CommandVolume}, {"About", CommandAbout}, {nullptr, 0},
    {"Close", CommandClose},
};
const int MenuEntryCount = sizeof MenuEntries / sizeof MenuEntries[0];

const bool WindowSizesAreOurs = true;
