#pragma once
// The settings file's text: one "key = value" a line, in any order, with
// lines the game does not know (comments, keys of other versions, anything)
// kept as they are when the game rewrites the file. Which keys there are,
// what each holds and how it is read and written is the table of options
// (app/option_table.h):
//
//   window-scale = auto      1 to 4, or auto: the largest that fits
//   full-screen = off
//   music = on
//   sound-effects = on
//   music-volume = 10        0 (silent) to 10 (full)
//   effects-volume = 10
//   pause-on-focus-loss = off
//   demo-on-title = off      the best game plays after 30 s on the title
//   key-lane-1 = 1, Keypad 1     up to two keys, or none
//   key-lane-2 = 2, Keypad 2
//   key-lane-3 = 3, Keypad 3
//   key-start = Space
//   key-pause = Escape           Escape pauses whatever this says
//   pad-lane-1 = x, dpleft       up to two pad buttons, or none
//   pad-lane-2 = y, dpup
//   pad-lane-3 = b, dpright
//   pad-start = a, start
//   pad-pause = back
//   board-url = https://board.example    the score board; empty: none
//   board-name = Anna            the player's name there, 3 to 12 characters
//
// Keys and values are read without regard to case; on, yes, true and 1 are
// on, off, no, false and 0 are off. A value that cannot be read, a key given
// twice (the last readable one counts), a file of garbage: whatever cannot be
// read leaves that setting at its default. A key or pad button two actions
// name stays with the first in the order above. A UTF-8 byte-order mark
// before the first line is passed over, and kept when the text is rewritten.
#include <string>
#include <string_view>

#include "app/option_table.h"

Settings ParseSettings(std::string_view text);
// The old text with every line of our keys rewritten to the settings and the
// keys a new file lists added at the end; every other byte of it is kept.
std::string FormatSettings(std::string_view oldText, const Settings& settings);
// A change from before to after: only the lines of the keys whose values
// differ are rewritten, so what another copy of the game or the player wrote
// there meanwhile stays (a line the game could not read stays as the player
// wrote it until that very setting changes, and every key and button line
// once one of them changes, as they settle together); a key the text lacks is added
// where it changed, and where a new file lists it, unless the change was
// only of lines a new file does not list (the controls and volumes).
std::string FormatSettings(std::string_view oldText, const Settings& before, const Settings& after);
