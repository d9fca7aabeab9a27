/*
 * Keeps the one display state, closed at start, that callers change by reference or read through
 * small getters.
 */
#include "graphics/display_state.h"

namespace {
DisplayState display{false, nullptr, nullptr, 0, 0, ClientOffsetLayout(0, 0), 0, 0, 1, {}};
}  // namespace

DisplayState& TheDisplay() {
    return display;
}

DisplaySurface* BackBuffer() {
    return display.backBuffer;
}
bool DisplayIsOpen() {
    return display.open;
}
int DisplayMagnification() {
    return display.magnification;
}
// The pointer holds only until bitmapFolder next changes.
const char* BitmapFolder() {
    return display.bitmapFolder.c_str();
}
