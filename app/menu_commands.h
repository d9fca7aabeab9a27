#pragma once
// The menus' commands (also F11's and the browser page's), each carried out
// by the handler its entry of the table names (app/option_table.h).
#include <cstdint>

#include "app/option_table.h"
#include "platform/window_handle.h"

// False for a command of no entry.
bool RunMenuCommand(WindowHandle window, uint32_t command);
// Whether the item's option is on now (its check or dot shows).
bool IsMenuCommandOn(uint32_t command);
// Whether the item is in its menu now (the day's game only with a board that knows it).
bool IsMenuItemPresent(const OptionEntry& entry);
// The text beside an item now: a level, or the key that does it too; or null.
const char* MenuCommandHint(const OptionEntry& entry);

// Menu > Volume: the desktop's own volume control; 0 where there is none.
int OpenVolumeControl(WindowHandle window);
