#pragma once
// The player's options beside the game as it always was: the window's size,
// full screen and the two sound switches. Each takes effect at once and is
// remembered in the settings file (app/settings.h); their entries are in
// app/option_table.h.
#include <cstdint>

#include "app/command_line.h"
#include "app/option_table.h"
#include "platform/window_handle.h"

// Carries the option out and writes the settings.
void RunOptionCommand(WindowHandle window, uint32_t command);
// Whether the option is on now: the window's scale, full screen, a switch.
bool IsOptionOn(uint32_t command);

// At start-up, from the settings file with the command line over it: the
// sound switches, and the window's scale before it is shown. A saved scale
// larger than the display takes is cut to what fits; one from the command
// line is taken as asked.
void ApplyStartOptions(WindowHandle window, const LaunchOptions& launch);
// After the window is shown: full screen, if asked for.
void ApplyStartFullScreen(WindowHandle window, const LaunchOptions& launch);

// F11, or Alt+Enter, pressed anew: full screen on or off.
bool IsFullScreenKey(uint32_t message, uint32_t wParam, int32_t lParam);

// The default window scale: the largest whose window fits this share of the usable area.
inline constexpr int DefaultScalePercent = 80;
