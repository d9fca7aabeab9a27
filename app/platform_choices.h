#pragma once
// What the desktop and the browser do differently in the menu and the window:
// each has its own file (platform_choices_desktop.cpp, platform_choices_web.cpp),
// which the build picks.

// Whether the game sizes its own window (Options > Window size and Full
// screen, Alt+Enter and F11, the window's first size) and the desktop has a
// volume control of its own (Menu > Volume); in the browser the page does
// those itself.
extern const bool WindowSizesAreOurs;
