#pragma once
// The game's own volume: a box with the music and effects levels, 0 to 10,
// heard as they change. The mouse clicks a level on a row's bar; Up and Down
// (or the d-pad) choose a row, Left and Right change it; Enter, Space,
// Escape, OK or the pad's bottom or right button close the box.
#include "platform/window_handle.h"

// The modal box with row 0 (music) or 1 (effects) chosen; 0 when the quit
// message came while it was open.
int RunVolumeBox(WindowHandle window, int row);
