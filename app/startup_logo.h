#pragma once
// The start-up logo: a blocky wordmark with a blue fringe, presented once in
// the middle of a black playfield while the devices are set up.
#include "graphics/rect.h"

inline constexpr int StartupLogoRectCount = 39;
// The wordmark's rectangles on the 128 x 16 logo surface (surface 0).
extern const Rect StartupLogoRects[StartupLogoRectCount];

// Draws the logo and presents the frame; the result of the presentation.
int DrawStartupLogo();
