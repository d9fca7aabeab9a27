/*
 * Sends text to SDL's debug log through "%s", so percent signs stay literal.
 */
#include "platform/log.h"

#include <SDL.h>

void DebugLog(const char* text) {
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", text);
}
