#pragma once
// Telling the player of what stops the game at start-up: the two message
// boxes ("dxdraw", "main surface") and whether there is a screen at all.

// A box with no owner, caption "error" and an OK button. Through SDL
// (message_box_sdl.cpp), with the same text to standard error when no box can
// be shown; on Windows the system's own box (message_box_windows.cpp).
void ShowErrorBox(const char* text);

// False when the window would be on no screen the player can see: without a
// desktop SDL falls back to its offscreen or dummy driver, which counts only
// when SDL_VIDEODRIVER asked for it by name (tests do).
bool HasVisibleDisplay();
