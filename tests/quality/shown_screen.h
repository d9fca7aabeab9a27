#pragma once
// What the window system shows of the game's window after a presentation,
// for the whole-game pixel tests: either a screen of the test's own fed only
// the areas the presentation sent (shown_sent_areas.cpp) or the window read
// back from the X server (shown_readback_x11.cpp).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "graphics/rect.h"

struct ShownScreen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, width x height
};

// Brings screen up to date after a presentation of window that sent areas.
// False when it could not be read.
bool CaptureShown(SDL_Window* window, const Rect* areas, int count, ShownScreen* screen);
// Every presentation from now on is read back from the window system itself,
// not sent areas alone; false for the test's own screen.
bool ReadsBackFromTheWindowSystem();
