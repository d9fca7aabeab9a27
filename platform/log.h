#pragma once
// Debug output for developers. Silent unless SDL's debug logging is switched
// on (SDL_LOG_PRIORITY=debug in the environment).
void DebugLog(const char* text);
