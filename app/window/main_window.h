#pragma once
// The main window put together from the floors below: the SDL window
// (app/window/sdl_window.h, which also destroys it), its size and the
// message queue.
#include "platform/window_handle.h"

// Creates the hidden main window: the 640 x 480 playfield below the menu
// bar, both enlarged by magnification (1 to 4), and sends the window
// procedure its first message. Null when no display can be had.
WindowHandle CreateMainWindow(int magnification);
