#pragma once
// Where the picture lands on the window. Every frame is composed at 640 x 480
// and the menu bar at 640 x its height; presentation enlarges both by one
// whole number, pixel for pixel, so the picture stays sharp at any size. The
// presentation and the mouse both go by these rules, so a click always lands
// on the pixel it was aimed at.
#include "graphics/rect.h"

// The sizes the window offers; a maximised window or the full screen may go beyond.
inline constexpr int MaxWindowScale = 4;

struct PresentationLayout {
    int scale;                      // output pixels per playfield pixel, 1 or more
    int outputWidth, outputHeight;  // the window's (or the screen's) pixels
    Rect field;                     // the playfield on the output
    Rect bar;                       // the menu bar on the output; empty while hidden
};

struct LayoutPoint {
    int x, y;
};

// The largest whole scale at which width x height fits into the area; at least 1.
int LargestScaleFitting(int areaWidth, int areaHeight, int width, int height);

// Today's window: the playfield at (x, y) of the client area, the bar in the
// rows above it, nothing enlarged.
PresentationLayout ClientOffsetLayout(int x, int y);
// A window: the bar right above the playfield, the two at the largest scale
// that fits the output and centred on it (from the top-left corner when the
// output is too small even at 1).
PresentationLayout WindowLayout(int outputWidth, int outputHeight, int barHeight);
// Full screen: the playfield alone at the largest scale that fits, centred on
// black; the bar, while shown, right above it where there is room for it and
// over its top rows where there is not.
PresentationLayout FullScreenLayout(int outputWidth, int outputHeight, int barHeight,
                                    bool barShown);

// Two layouts that put the picture in the same place at the same size.
bool SameLayout(const PresentationLayout& a, const PresentationLayout& b);

bool IsOnBar(const PresentationLayout& layout, int x, int y);
// The point in playfield pixels under an output pixel, rounding down: left of
// the playfield x is negative, and on the bar (and above the playfield) y is.
// On the bar, y counts the bar's rows from -barHeight, whatever lies beneath.
LayoutPoint PlayfieldPointAt(const PresentationLayout& layout, int x, int y);
// The playfield rows the bar covers, 0 unless a full-screen bar has no room
// above the playfield: an open menu hangs below them.
int RowsUnderBar(const PresentationLayout& layout);
