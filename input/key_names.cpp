/*
 * Translates key positions and pad buttons to names and back by asking SDL, with a table of its
 * own for where each pad button sits. Names to look up are first copied into a terminated buffer;
 * whatever fails a check ends as an empty string, NoKeyPosition or NoPadButton. Nothing is kept
 * between calls, but a key's label follows the keyboard layout in use at the time.
 */
#include "input/key_names.h"

#include <SDL.h>

#include <cstring>

#include "input/bindings.h"
#include "input/gamepad.h"

namespace {
struct PadName {
    SDL_GameControllerButton sdl;
    const char* label;
};
// In PadButton order.
constexpr PadName PadNames[PadOther] = {
    {SDL_CONTROLLER_BUTTON_A, "Bottom face"},
    {SDL_CONTROLLER_BUTTON_B, "Right face"},
    {SDL_CONTROLLER_BUTTON_X, "Left face"},
    {SDL_CONTROLLER_BUTTON_Y, "Top face"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {SDL_CONTROLLER_BUTTON_START, "Start"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "D-pad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "D-pad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "D-pad right"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "L shoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "R shoulder"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "L stick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "R stick"},
};

// A name of 31 bytes fills the 32-byte buffer together with its terminator; one of 32 is refused.
constexpr size_t LongestName = 31;

// A copy with its terminator, as SDL takes names; false when too long to be one.
bool Terminated(std::string_view name, char (&out)[LongestName + 1]) {
    if (name.empty() || name.size() > LongestName) return false;
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
    return true;
}

// Accepts plain ASCII only: "A" passes, while "É" in UTF-8 begins with byte 0xC3 and fails. Empty
// text fails too, so a key the layout leaves unnamed gets its position's name in KeyPositionLabel.
bool Printable(const char* text) {
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) > 0x7E)
            return false;
    return *text != '\0';
}
}  // namespace

const char* KeyPositionName(uint16_t position) {
    if (position == NoKeyPosition || position >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(position));
}

bool KeyPositionHasListName(uint16_t position) {
    const char* name = KeyPositionName(position);
    return *name != '\0' && std::strchr(name, ',') == nullptr;
}

uint16_t KeyPositionFromName(std::string_view name) {
    char text[LongestName + 1];
    if (!Terminated(name, text)) return NoKeyPosition;
    const SDL_Scancode code = SDL_GetScancodeFromName(text);
    // SDL answers an unknown name with SDL_SCANCODE_UNKNOWN, which becomes NoKeyPosition here.
    return code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES ? static_cast<uint16_t>(code)
                                                                   : NoKeyPosition;
}

void KeyPositionLabel(uint16_t position, char* out, size_t size) {
    if (size == 0) return;
    // Set before the checks, so a position out of range still leaves a terminated string.
    out[0] = '\0';
    if (position == NoKeyPosition || position >= SDL_NUM_SCANCODES) return;
    const SDL_Scancode code = static_cast<SDL_Scancode>(position);
    const char* label = SDL_GetKeyName(SDL_GetKeyFromScancode(code));
    if (!Printable(label)) label = SDL_GetScancodeName(code);
    // SDL may reuse the key name's buffer at its next call, so the label is copied out, cut short
    // if it doesn't fit.
    SDL_strlcpy(out, label, size);
}

const char* PadButtonName(uint8_t button) {
    if (button >= PadOther) return "";
    const char* name = SDL_GameControllerGetStringForButton(PadNames[button].sdl);
    return name ? name : "";
}

uint8_t PadButtonFromName(std::string_view name) {
    char text[LongestName + 1];
    if (!Terminated(name, text)) return NoPadButton;
    // The index is also the PadButton value returned. Terminated has refused empty names, so none
    // can match a button for which PadButtonName gives "".
    for (uint8_t b = 0; b < PadOther; ++b)
        if (SDL_strcasecmp(text, PadButtonName(b)) == 0) return b;
    return NoPadButton;
}

const char* PadButtonLabel(uint8_t button) {
    return button < PadOther ? PadNames[button].label : "";
}
