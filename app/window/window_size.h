#pragma once
// The window's size and full screen. Frames are composed at 640 x 480 and
// enlarged by a whole number at presentation (graphics/presentation_scale.h);
// this is the window's side of it: how big the window is made, whether it
// covers the screen, where the menu bar is while it does, and the layout the
// display is given whenever any of that changes.
#include <cstdint>

#include "graphics/presentation_scale.h"
#include "platform/window_handle.h"

// The largest scale at which a window with its frame fits within percent of
// the usable area. Sizes in the desktop's units (points); pixelsPerPoint is
// the ratio pixels / points (1 on most desktops, 2 on a doubled one), so a
// scale counts real pixels. At least 1.
int LargestWindowScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight,
                       int percent, double pixelsPerPoint);
// Full screen keeps the bar hidden until the pointer reaches the top edge; it
// stays while the pointer is above its lower edge or while a menu holds it.
bool MenuBarShownAfter(bool shown, bool held, int pointerY, int barBottom);

// The same for the main window, on the display it is on.
int FittingWindowScale(WindowHandle window, int percent);
// Sizes the window for the picture at scale (1 to MaxWindowScale), first
// leaving full screen or a maximised state; a window on screen keeps its
// centre as far as its display allows.
void SetWindowScale(WindowHandle window, int scale);
// The scale the window is sized for (a maximised window may show more).
int WindowScale();
// A change of size or full screen waits up to 300 ms for the window
// manager's answer. A test that reads the window back on a loaded machine
// waits longer (looks of 5 ms; 0 gives the usual wait back), and then for
// `settled` (null for nothing): a window manager may answer in parts.
void SetWindowManagerWaitForTesting(int looks, void (*settled)());
// Full screen at the desktop's own mode; leaving it gives the window back its
// size and place, maximised again when it was.
void SetFullScreen(WindowHandle window, bool on);
bool IsFullScreen();

// Lays the picture out anew for the window's present size and mode. True when it moved.
bool UpdateWindowLayout(WindowHandle window);
// The window layer's answer whenever SDL reports a change of size: a full
// screen left smaller than the display is asked for again (a few times at
// most, as a window manager may keep it so), then the picture is laid out.
void WindowSizeChanged(WindowHandle window);
// A pointer position in window points as output pixels.
LayoutPoint OutputPoint(int x, int y);
// Follows the pointer for the full-screen bar; true when the bar came or went.
bool TrackPointerForMenuBar(int outputY);
// An open menu keeps the bar shown in full screen.
void HoldMenuBar(bool hold);
