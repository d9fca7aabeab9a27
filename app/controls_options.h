#pragma once
// The options of controls and sound beside the others in "Options": the
// music and effects volumes (a box of their own), pause when the window
// loses the focus, and the Controls screen. Each is remembered in the
// settings file (app/settings.h); their entries are in app/option_table.h.
#include <cstdint>

#include "app/option_table.h"
#include "platform/window_handle.h"

void RunControlsCommand(WindowHandle window, uint32_t command);
bool IsControlsOptionOn(uint32_t command);
// The level an item shows beside its text ("10"), or null.
const char* ControlsOptionHint(uint32_t command);

// At start-up: the saved bindings, volumes and pause option take effect.
void ApplyStartControls();
// The window lost the focus: with the option on, a round pauses.
void PauseOnFocusLoss();
