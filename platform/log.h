#pragma once
// Debug output for developers ("aa" and "ii" on activation, the start-up
// timing line). Linux and the browser (log_sdl.cpp): on standard error
// through SDL's log, silent unless TOBBLE_DEBUG is set to anything but "" or
// "0" when InitDebugLog runs. Windows (log_windows.cpp): always the system's debug output
// (OutputDebugStringA), which only a debugger or a debug-output viewer shows.

// Reads TOBBLE_DEBUG once, at start-up; true when debug output is asked for.
bool InitDebugLog();
void DebugLog(const char* text);
