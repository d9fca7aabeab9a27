#pragma once
// The SDL window with room for our own menu bar: made hidden, shown centred,
// measured and sized. It calls nothing above it: the size rules are in
// app/window/window_size.h, SDL's events in app/window/sdl_events.h, and
// CreateMainWindow (app/window/main_window.h) puts them together.
#include <cstddef>

#include "graphics/rect.h"
#include "platform/window_handle.h"

inline constexpr int MenuBarHeight = 20;

// Makes the hidden main window: the 640 x 480 playfield below the menu bar,
// at 1x. Null when no display can be had.
WindowHandle MakeSdlWindow();
void SetWindowCaption(WindowHandle window, const char* caption);
void CentreWindow(WindowHandle window);
void DestroyMainWindow(WindowHandle window);
// Takes the window off the screen at once, ahead of the rest of the shutdown.
void HideMainWindow(WindowHandle window);
WindowHandle MainWindow();

// Shows the window, restoring it when minimised, and raises it.
void BringWindowForward(WindowHandle window);
// Sets the window icon from a BMP in memory.
void SetWindowIcon(WindowHandle window, const unsigned char* bmp, size_t size);
// Keeps the input method closed, so keys arrive as plain key messages.
void CloseInputMethod(WindowHandle window);

// What the window's size and full screen are built on (app/window/window_size.h).
struct WindowFrame {
    int top, left, bottom, right;  // the window manager's frame; 0 until known
};
struct WindowGeometry {
    int x, y, width, height;      // the client area, in the desktop's points
    int pixelWidth, pixelHeight;  // the same in real pixels
    WindowFrame frame;
    bool shown, fullScreen, maximised;
};
WindowGeometry ReadWindowGeometry(WindowHandle window);
bool WindowIsFullScreen(WindowHandle window);  // the one flag alone, for every mouse move
// The usable area (points) of the display the window is on; false when unknown.
bool WindowUsableArea(WindowHandle window, Rect* area);
// The whole area (points) of that display, as full screen covers it.
bool WindowDisplayArea(WindowHandle window, Rect* area);
void SetWindowMinimumSize(WindowHandle window, int width, int height);
void SizeWindowTo(WindowHandle window, int width, int height);
void PlaceWindowAt(WindowHandle window, int x, int y);
void RestoreMaximisedWindow(WindowHandle window);
void MaximiseWindow(WindowHandle window);
// Full screen at the desktop's own mode, as the window manager allows.
void SetWindowFullScreenMode(WindowHandle window, bool on);
// Lets the window manager's answers come in for a few milliseconds.
void AwaitWindowManager();
