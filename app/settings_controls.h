#pragma once
// The controls and volumes in the settings file, a line each beside the
// others (app/settings_text.h), in SDL's names of keys and pad buttons:
//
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
//   music-volume = 10            0 (silent) to 10 (full)
//   effects-volume = 10
//   pause-on-focus-loss = off
//
// A line that cannot be read (a name the game does not know, a key it keeps
// for itself, an empty list, more than two names, a number out of range)
// leaves its setting at the default. A key named twice counts once: where two
// actions name it, the first in the order above keeps it.
#include <string>
#include <string_view>

#include "input/bindings.h"

struct ControlSettings {
    Bindings bindings;
    int musicVolume;    // 0 to 10
    int effectsVolume;  // 0 to 10
    bool pauseOnFocusLoss;
};
ControlSettings DefaultControlSettings();

ControlSettings ParseControlSettings(std::string_view text);

// The names of the lines, and the value each has for the settings given.
inline constexpr int ControlLineCount = 2 * ActionCount + 3;
const char* ControlLineKey(int line);
std::string ControlLineValue(int line, const ControlSettings& settings);
