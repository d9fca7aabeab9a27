/*
 * Shows the text in SDL's own box, and prints it when SDL returns nonzero.
 */
#include <SDL.h>

#include <cstdio>

#include "app/message_box.h"

void ShowErrorBox(const char* text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "error", text, nullptr) != 0)
        std::fprintf(stderr, "error: %s\n", text);
}
