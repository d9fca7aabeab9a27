/*
 * Asks for the driver SDL has actually started, so SDL's video must be initialised first; without
 * one the answer is false.
 */
#include "app/message_box.h"

#include <SDL.h>

#include <cstring>

bool HasVisibleDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && std::strstr(asked, driver) != nullptr;
}
