#pragma once
// Our own menu bar with its one popup "Menu": Reset, Volume, About, a
// separator and Close (app/menu_items.h; the browser has no Volume). Opened
// with the mouse only; while it is open no frame runs, as in a modal menu loop.
#include <cstdint>

#include "platform/window_handle.h"

// Draws the menu bar picture and hands it to the display.
void InitMenuBar();
// Runs the open menu after a click on the bar at x until it closes; returns
// the chosen command id, or 0 when the menu was dismissed.
uint32_t RunMenuLoop(WindowHandle window, int x);

// The layout, in playfield pixels (the bar lies at y -20 to 0).
// True when x on the bar falls on the title "Menu".
bool IsOnMenuTitle(int x);
// The item under (x, y) of the open popup, or -1 (outside it, or on its border).
int MenuItemAt(int x, int y);
// The command of an item; 0 for the separator.
uint32_t MenuItemCommand(int item);
