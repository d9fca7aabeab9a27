#pragma once
// Telling the player of what stops the game at start-up: the two message
// boxes ("dxdraw", "main surface") and whether there is a screen at all.

// A box with no owner, caption "error" and an OK button; the same text goes
// to standard error when no box can be shown.
void ShowErrorBox(const char* text);

// False when the window would be on no screen the player can see: without a
// desktop SDL falls back to its offscreen or dummy driver, which counts only
// when SDL_VIDEODRIVER asked for it by name (tests do).
bool HasVisibleDisplay();
