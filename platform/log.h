#pragma once
// Debug output for developers. POSIX: SDL's log, silent unless debug logging
// is switched on (SDL_LOG_PRIORITY=debug in the environment). Windows: the
// system's debug output (OutputDebugStringA), which a debugger shows.
void DebugLog(const char* text);
