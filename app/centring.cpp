#include "app/centring.h"

WindowPlace CentredPosition(Rect work, Rect reference, int width, int height) {
    // Integer division truncates toward zero, also for a reference smaller than the window.
    int x = reference.left + (reference.right - reference.left - width) / 2;
    int y = reference.top + (reference.bottom - reference.top - height) / 2;
    // The top left last: a window larger than the work area keeps its caption
    // and menu bar on the screen and hangs off the right and bottom instead.
    if (x + width > work.right) x = work.right - width;
    if (y + height > work.bottom) y = work.bottom - height;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    return {x, y};
}
