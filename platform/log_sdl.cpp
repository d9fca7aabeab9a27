#include "platform/log.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

bool InitDebugLog() {
    const char* asked = std::getenv("TOBBLE_DEBUG");
    const bool on = asked && *asked && std::strcmp(asked, "0") != 0;
    // Our own category only; info is SDL's own default for it.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION,
                       on ? SDL_LOG_PRIORITY_DEBUG : SDL_LOG_PRIORITY_INFO);
    return on;
}

void DebugLog(const char* text) {
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", text);
}
