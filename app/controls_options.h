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

// The modal volume box, with row 0 (music) or 1 (effects) chosen; the
// Controls screen. Each returns 0 when the quit message came while it was open.
int RunVolumeBox(WindowHandle window, int row);
int RunControlsScreen(WindowHandle window);

// The levels and the pause option as they are now.
int MusicVolumeLevel();
int EffectsVolumeLevel();
void SetVolumeLevels(int music, int effects);
// The settings to save: each line whose value differs from the file's is written.
void SaveControlSettings();
