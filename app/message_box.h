#pragma once
// The two start-up failures the player is told of ("dxdraw", "main surface").

// A box with no owner, caption "error" and an OK button; the same text goes
// to standard error when no box can be shown.
void ShowErrorBox(const char* text);
