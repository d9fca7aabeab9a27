/*
 * Passes the page's calls on to the game's own command messages and menu lookups.
 */
#include "app/page_commands.h"

#include <emscripten/emscripten.h>

#include "app/menu_commands.h"
#include "app/window/sdl_events.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE void tobble_pick_command(uint32_t command) {
    PostCommandMessage(command);
}

EMSCRIPTEN_KEEPALIVE int tobble_command_is_on(uint32_t command) {
    return IsMenuCommandOn(command) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* tobble_command_hint(uint32_t command) {
    const OptionEntry* entry = FindOption(command);
    const char* hint = entry ? MenuCommandHint(*entry) : nullptr;
    // A command without an entry and an entry without a hint both give "", not null.
    return hint ? hint : "";
}
}
