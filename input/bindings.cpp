/*
 * Turns key positions and pad buttons into the key codes the game reads, and edits the tables that
 * say which does what. BoundKeyCode and BoundPadKey look up the action in the one shared set,
 * current, and ActionCode gives its code. BindKey and BindPadButton change only the Bindings
 * passed to them, so an edited copy takes effect in play once SetBindings stores it.
 */
#include "input/bindings.h"

#include "input/messages.h"
#include "input/pad_buttons.h"

namespace {
Bindings current = DefaultBindings();

// The key-state code of each action's slots.
uint32_t ActionCode(int action, int slot) {
    // Lane actions count from 0 and digits from 1: action 1 in slot 0 gives Vk0 + 2. Start and
    // pause give the same code for both slots.
    if (action <= ActionLane3)
        return slot == 0 ? Vk0 + 1 + static_cast<uint32_t>(action)
                         : VkNumpad0 + 1 + static_cast<uint32_t>(action);
    return action == ActionStart ? VkSpace : VkEscape;
}

// Escape is not among these, so an unbound Escape key still records its own code.
bool IsGameButtonCode(uint32_t code) {
    for (int action = ActionLane1; action <= ActionLane3; ++action)
        if (code == ActionCode(action, 0) || code == ActionCode(action, 1)) return true;
    return code == VkSpace;
}

// From the defaults, binding position 31 to lane 1, slot 0 replaces 30; lane 2, slot 0 held 31 and
// takes 30, and the result is 1. Should value stand in several places, only one takes the replaced
// entry and the others are emptied, so no entry is doubled.
template <typename T, typename Fits>
int Bind(T (&table)[ActionCount][BindingSlots], int action, int slot, T value, T none, Fits fits,
         int* fromSlot) {
    if (action < 0 || action >= ActionCount || slot < 0 || slot >= BindingSlots) return -1;
    const T replaced = table[action][slot];
    int from = -1;
    bool given = false;
    for (int a = 0; a < ActionCount; ++a)
        for (int s = 0; s < BindingSlots; ++s)
            if (table[a][s] == value && !(a == action && s == slot)) {
                // The place it leaves takes the one it replaces: a swap.
                const bool swap = !given && replaced != value && fits(a, replaced);
                table[a][s] = swap ? replaced : none;
                given = given || swap;
                // A move between two slots of one action still swaps them, but returns -1 and
                // leaves *fromSlot unwritten.
                if (a != action) {
                    from = a;
                    if (fromSlot) *fromSlot = s;
                }
            }
    table[action][slot] = value;
    return from;
}
}  // namespace

Bindings DefaultBindings() {
    Bindings b{};
    for (int lane = 0; lane < 3; ++lane) {
        b.keys[lane][0] = static_cast<uint16_t>(PositionDigit1 + lane);
        b.keys[lane][1] = static_cast<uint16_t>(PositionKeypad1 + lane);
    }
    b.keys[ActionStart][0] = PositionSpace;
    b.keys[ActionPause][0] = PositionEscape;
    // Empty pad slots are 0xFF, not the 0 that b{} leaves, so every slot is written.
    const uint8_t pads[ActionCount][BindingSlots] = {{PadWest, PadLeft},
                                                     {PadNorth, PadUp},
                                                     {PadEast, PadRight},
                                                     {PadSouth, PadStart},
                                                     {PadBack, NoPadButton}};
    for (int a = 0; a < ActionCount; ++a)
        for (int s = 0; s < BindingSlots; ++s) b.pads[a][s] = pads[a][s];
    return b;
}

const Bindings& CurrentBindings() {
    return current;
}

void SetBindings(const Bindings& bindings) {
    current = bindings;
}

int BindKey(Bindings* bindings, int action, int slot, uint16_t position, int* fromSlot) {
    if (position == NoKeyPosition || position >= KeyPositionCount) return -1;
    // Asked only about the key swapped out, for the action that would receive it.
    const auto fits = [](int a, uint16_t key) { return IsBindableKey(a, key, false); };
    return Bind(bindings->keys, action, slot, position, NoKeyPosition, fits, fromSlot);
}

int BindPadButton(Bindings* bindings, int action, int slot, uint8_t button, int* fromSlot) {
    if (!IsBindablePadButton(button)) return -1;
    const auto fits = [](int, uint8_t pad) { return IsBindablePadButton(pad); };
    return Bind(bindings->pads, action, slot, button, NoPadButton, fits, fromSlot);
}

bool IsMenuPadButton(uint32_t button) {
    return button == PadRightShoulder;
}

bool IsBindablePadButton(uint32_t button) {
    return button < PadOther && !IsMenuPadButton(button);
}

int ActionOfKey(const Bindings& bindings, uint16_t position, int* slot) {
    // Empty slots hold this value too, and would match.
    if (position == NoKeyPosition) return -1;
    for (int a = 0; a < ActionCount; ++a)
        for (int s = 0; s < BindingSlots; ++s)
            if (bindings.keys[a][s] == position) {
                if (slot) *slot = s;
                return a;
            }
    return -1;
}

int ActionOfPadButton(const Bindings& bindings, uint8_t button) {
    if (button == NoPadButton) return -1;
    for (int a = 0; a < ActionCount; ++a)
        for (int s = 0; s < BindingSlots; ++s)
            if (bindings.pads[a][s] == button) return a;
    return -1;
}

uint32_t BoundKeyCode(uint32_t virtualKey, uint16_t position) {
    if (position == NoKeyPosition) return virtualKey;  // a key of no known place: as it is
    int slot = 0;
    const int action = ActionOfKey(current, position, &slot);
    if (action >= 0) return ActionCode(action, slot);
    // With 31 moved off lane 2, its key would still type a 2 and play that lane; it records 0
    // instead.
    return IsGameButtonCode(virtualKey) ? 0 : virtualKey;
}

uint32_t BoundPadKey(uint32_t button) {
    // Tested before the cast to eight bits, which would turn 256 into 0.
    if (!IsBindablePadButton(button)) return 0;
    const int action = ActionOfPadButton(current, static_cast<uint8_t>(button));
    return action >= 0 ? ActionCode(action, 0) : 0;
}
