#pragma once
// Gamepad play: a pad's buttons act as the keys the game already knows. By
// default (the player may bind them otherwise: input/bindings.h) the left,
// top and right face buttons and the d-pad's left, up and right throw into
// lanes 1, 2 and 3; the bottom face button and Start are space; Back is
// Escape. On the pause screen the bottom face button and Start continue (F1)
// and the top one goes back to the title (F2); Back again quits.
//
// A button keeps the key it went down as until it comes up, so a press counts
// once however the mapping changes meanwhile, and keys and pads never release
// each other's holds (input/keys.h). Several pads may be plugged in; a pad
// that goes away lets go of everything it held.
#include <cstdint>

#include "input/pad_buttons.h"

void InitGamepads();  // load-time values: no pad holds anything
// The key a button stands for now (0: none): in play the key of the action
// it is bound to (input/bindings.h); on the pause screen the bottom button
// and Start continue and the top one resets, whatever they are bound to.
uint32_t PadButtonKey(uint32_t button, bool onPauseScreen);
void HandlePadButton(int32_t pad, uint32_t button, bool down);
// The pad has gone: every key it held is let go.
void ReleasePad(int32_t pad);
// The pause screen switches the mapping while it shows.
void SetPadPauseMapping(bool onPauseScreen);
