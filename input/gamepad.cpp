#include "input/gamepad.h"

#include "input/bindings.h"
#include "input/keys.h"
#include "input/messages.h"

namespace {
struct PadRecord {
    bool inUse;
    int32_t pad;
    uint8_t heldAs[PadButtonCount];  // the key each button went down as; 0 while up
    uint32_t since[PadButtonCount];  // keyState.clears when it went down
};

struct GamepadState {
    PadRecord pads[MaxPads];
    bool onPauseScreen;
};
GamepadState gamepads{};

PadRecord* Find(int32_t pad, bool make) {
    for (PadRecord& record : gamepads.pads)
        if (record.inUse && record.pad == pad) return &record;
    if (!make) return nullptr;
    for (PadRecord& record : gamepads.pads)
        if (!record.inUse) {
            record = PadRecord{true, pad, {}, {}};
            return &record;
        }
    return nullptr;  // more pads than the table holds: the extra ones are not heard
}
}  // namespace

void InitGamepads() {
    gamepads = GamepadState{};
}

uint32_t PadButtonKey(uint32_t button, bool onPauseScreen) {
    if (onPauseScreen) {
        if (button == PadSouth || button == PadStart) return VkF1;
        if (button == PadNorth) return VkF2;
    }
    return BoundPadKey(button);
}

namespace {
// Lets go of what the button holds. A hold from before the keys were last
// cleared (the window was switched away from) is gone already.
void LetGo(PadRecord* record, uint32_t button) {
    uint8_t& heldAs = record->heldAs[button];
    if (heldAs != 0 && record->since[button] == keyState.clears) ReleasePadKey(heldAs);
    heldAs = 0;
}
}  // namespace

void HandlePadButton(int32_t pad, uint32_t button, bool down) {
    if (button >= PadButtonCount) return;
    PadRecord* record = Find(pad, down);
    if (!record) return;
    if (!down) {
        LetGo(record, button);
        return;
    }
    uint8_t& heldAs = record->heldAs[button];
    // Already down: a repeated report counts nothing, as a key's auto-repeat.
    if (heldAs != 0 && record->since[button] == keyState.clears) return;
    heldAs = static_cast<uint8_t>(PadButtonKey(button, gamepads.onPauseScreen));
    record->since[button] = keyState.clears;
    if (heldAs != 0) PressPadKey(heldAs);
}

void ReleasePad(int32_t pad) {
    PadRecord* record = Find(pad, false);
    if (!record) return;
    for (uint32_t button = 0; button < PadButtonCount; ++button) LetGo(record, button);
    record->inUse = false;
}

void SetPadPauseMapping(bool onPauseScreen) {
    gamepads.onPauseScreen = onPauseScreen;
}
