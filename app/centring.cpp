#include "app/centring.h"

WindowPlace CentredPosition(Rect work, Rect reference, int width, int height) {
    // Integer division truncates toward zero, also for a reference smaller than the window.
    int x = reference.left + (reference.right - reference.left - width) / 2;
    int y = reference.top + (reference.bottom - reference.top - height) / 2;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    if (x + width > work.right) x = work.right - width;
    if (y + height > work.bottom) y = work.bottom - height;
    return {x, y};
}
