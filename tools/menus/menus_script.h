#pragma once
// The browser's menus as the page reads them (web/page.js): a script that
// sets window.TOBBLE_MENUS to the menu bar's titles, each with where it lies
// on the bar ([left, right) in bar pixels) and the items of the table of
// options (app/option_table.h) the browser offers: each with its label, the
// command it posts and how it shows that it is on ("check", "dot" or null);
// a separator is null. Items only for a window of the game's own to size
// (the sizes, full screen, Volume) are left out: the page does those.
#include <string>

std::string MenusScript();
