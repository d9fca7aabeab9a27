#pragma once
// Asking once more for a full screen the size of the whole display. Under
// Wine a window manager can answer the change of the window's frame after the
// full screen's own resize, and Wine takes that late answer for the window's
// size: the full screen then stays in the display's corner at the window's old
// size until it is asked for again. One file per platform, chosen by the build:
// full_screen_size_windows.cpp asks for the monitor's rectangle again;
// full_screen_size_none.cpp everywhere else, where the window manager alone
// sizes a full screen and nothing is asked.
#include "platform/window_handle.h"

// True when it asked.
bool AskForWholeDisplay(WindowHandle window);
