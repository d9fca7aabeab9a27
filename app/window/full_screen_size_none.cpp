/*
 * Declines every request, so the window's size is left alone.
 */
#include "app/window/full_screen_size.h"

bool AskForWholeDisplay(WindowHandle) {
    return false;
}
