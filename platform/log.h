#pragma once
// Debug output for developers ("aa" and "ii" on activation, the start-up
// timing line), on standard error through SDL's log. Silent unless
// TOBBLE_DEBUG is set to anything but "" or "0" when InitDebugLog runs.

// Reads TOBBLE_DEBUG once, at start-up; true when debug output is on.
bool InitDebugLog();
void DebugLog(const char* text);
