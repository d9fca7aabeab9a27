#pragma once
// Our own menu bar with its popup "Menu" (Reset, Volume, About, a separator
// and Close; the browser has no Volume) and beside it "Options" (the window's
// size, full screen, the sound switches and the rest), both made from the
// table of options (app/option_table.h). Opened with
// the mouse, or with the menu key (F8) or the pad's menu button (the right
// shoulder) for a player without one; Alt and F10 open nothing, as ever.
// While one is open no frame runs, as in a modal menu loop.
#include <cstdint>

#include "platform/window_handle.h"

// Draws the menu bar picture and hands it to the display.
void InitMenuBar();
// Runs the open menu after a click on the bar at x (in bar pixels) until it
// closes; returns the chosen command id, or 0 when the menu was dismissed.
uint32_t RunMenuLoop(WindowHandle window, int x);
// The same, opened by the menu key or button: "Menu" with its first item lit.
uint32_t RunMenuLoopFromKeys(WindowHandle window);

// The layout of "Menu", in playfield pixels (the bar lies at y -20 to 0).
// True when x on the bar falls on the title "Menu".
bool IsOnMenuTitle(int x);
// The title under x on the bar: 0 "Menu", 1 "Options", -1 neither.
int MenuTitleAt(int x);
// The item of "Menu" under (x, y) of its open popup, or -1 (outside it, or on its border).
int MenuItemAt(int x, int y);
// The command of an item of "Menu"; 0 for the separator.
uint32_t MenuItemCommand(int item);
