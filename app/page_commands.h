#pragma once
// What the browser's page calls in the game (web/page.js, through the
// module's exports): its finger popups pick a menu item by its command, as
// a pick in the game's own menu does, and show what the game's menu shows
// beside it. The list of items comes from the build (tools/menus).
#include <cstdint>

extern "C" {
// Posts the command to the window procedure; an open menu of the game's
// takes it as its pick, and 0 closes it with none.
void tobble_pick_command(uint32_t command);
// 1 where the item's check or dot shows.
int tobble_command_is_on(uint32_t command);
// The text beside the item (a level), or "".
const char* tobble_command_hint(uint32_t command);
}
