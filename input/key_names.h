#pragma once
// The names of key positions and pad buttons: SDL's own, as the settings file
// spells them ("Keypad 1", "Space"; "x", "dpleft"), and the labels the
// Controls screen shows (a key by its name in the player's layout, a button
// by where it sits on the pad).
#include <cstddef>
#include <cstdint>
#include <string_view>

// SDL's name of the key position; "" for none or one without a name.
const char* KeyPositionName(uint16_t position);
// Whether the position has a name the settings file can list (a comma's
// name is a comma, which a list cannot hold).
bool KeyPositionHasListName(uint16_t position);
// The position of a name, in any case; 0 when SDL knows no such key.
uint16_t KeyPositionFromName(std::string_view name);
// The key's name in the keyboard layout in use ("A" on the key that is Q on
// another layout), or its position's name where our font lacks a letter of it.
void KeyPositionLabel(uint16_t position, char* out, size_t size);

// SDL's game-controller name of a PadButton; "" for none.
const char* PadButtonName(uint8_t button);
// The PadButton of a name, in any case; NoPadButton for any other.
uint8_t PadButtonFromName(std::string_view name);
const char* PadButtonLabel(uint8_t button);
