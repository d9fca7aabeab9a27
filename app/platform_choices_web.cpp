#include "app/platform_choices.h"

#include "app/window/window_messages.h"

// No Volume: the browser has its own.
const MenuEntry MenuEntries[] = {
    {"Reset", CommandReset},
    {"About", CommandAbout},
    {nullptr, 0},
    {"Close", CommandClose},
};
const int MenuEntryCount = sizeof MenuEntries / sizeof MenuEntries[0];

const bool WindowSizesAreOurs = false;
