#pragma once
// The Controls screen: the five actions with their keys and pad buttons,
// drawn in the style of the About box. Choosing a cell (a click, Enter or the
// pad's bottom button) makes it wait, and a key or pad button pressed then is
// bound there; a key or button another action had moves here, that action
// takes this cell's old one in its place, and the screen says so. Arrows or
// the d-pad move between cells; Backspace or Delete (the pad's left button)
// clear one, also while it waits; "Reset to defaults" brings back the game's
// own keys. Escape ends a wait, and otherwise closes the screen.
#include "platform/window_handle.h"

// The modal screen; 0 when the quit message came while it was open.
int RunControlsScreen(WindowHandle window);
