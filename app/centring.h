#pragma once
// Where a window goes when it is centred: the arithmetic alone, so it can be
// checked without a display.
#include "graphics/rect.h"

struct WindowPlace {
    int x;
    int y;
};

// The top left corner of a width x height window centred on reference and
// then kept inside work: far edges first, near edges last, so a window larger
// than the work area starts at its top left corner.
WindowPlace CentredPosition(Rect work, Rect reference, int width, int height);
