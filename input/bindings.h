#pragma once
// The player's controls: which keys and pad buttons do the game's five
// actions. Keys go by position (SDL's scancodes, the USB usage numbers), so
// every keyboard layout plays the same; an action has up to two keys and two
// buttons, and a key or button does one action at most.
//
// The game itself still reads only its seven buttons (input/buttons.h): a key
// bound to a lane holds that lane's main-keyboard digit (its first key) or
// keypad digit (its second), start holds space and pause holds Escape. With
// the defaults every key records exactly what it always did.
#include <cstdint>

enum Action : int { ActionLane1, ActionLane2, ActionLane3, ActionStart, ActionPause, ActionCount };
inline constexpr int BindingSlots = 2;

// Key positions, SDL's scancodes (0 is none). Those the defaults name:
inline constexpr uint16_t NoKeyPosition = 0;
inline constexpr int KeyPositionCount = 512;
inline constexpr uint16_t PositionDigit1 = 30;  // 1, 2, 3 follow
inline constexpr uint16_t PositionEscape = 41;
inline constexpr uint16_t PositionSpace = 44;
inline constexpr uint16_t PositionKeypad1 = 89;  // keypad 2, 3 follow
// Pad buttons are PadButton values (input/gamepad.h); this is none.
inline constexpr uint8_t NoPadButton = 0xFF;

struct Bindings {
    uint16_t keys[ActionCount][BindingSlots];
    uint8_t pads[ActionCount][BindingSlots];
    bool operator==(const Bindings&) const = default;
};

// 1, 2, 3 and keypad 1, 2, 3; space; Escape. The pad: left face button ("Left face") and
// d-pad left, top and d-pad up, right and d-pad right; bottom and Start; Back.
Bindings DefaultBindings();
const Bindings& CurrentBindings();
void SetBindings(const Bindings& bindings);

// Binds a key (or a button) to one slot of an action. Taken from wherever
// else it was bound first, so it does one action; the place it leaves takes
// the key this slot had (a swap), so no action is left short of a key it had,
// unless that key may not go there (Escape only pauses). Returns the action
// it was taken from, or -1 when it was free, already in this very place or
// moved within the action; *fromSlot (when given) is then the place it left.
int BindKey(Bindings* bindings, int action, int slot, uint16_t position, int* fromSlot = nullptr);
int BindPadButton(Bindings* bindings, int action, int slot, uint8_t button,
                  int* fromSlot = nullptr);
// The action (or -1) a key position or pad button is bound to.
int ActionOfKey(const Bindings& bindings, uint16_t position, int* slot);
int ActionOfPadButton(const Bindings& bindings, uint8_t button);

// What a key records in the key state (input/keys.h): for a bound key the
// code of its action and slot, for any other key its own code, except that a
// free key never holds one of the game's buttons.
uint32_t BoundKeyCode(uint32_t virtualKey, uint16_t position);
// The key a pad button stands for in play: its action's first code, or 0.
uint32_t BoundPadKey(uint32_t button);

// Key messages carry the key's position in lParam bits 16 to 24, as the
// desktop the game comes from carries the scan code there.
inline constexpr int KeyPositionShift = 16;
constexpr uint16_t KeyPositionOf(int32_t lParam) {
    return static_cast<uint16_t>((static_cast<uint32_t>(lParam) >> KeyPositionShift) & 0x1FF);
}

// The key and the pad button that open the menu bar without a mouse: F8, a
// function key that neither the desktop nor a browser keeps for itself, and
// the right shoulder button, which no default binds. Neither can be bound.
inline constexpr uint16_t PositionMenuKey = 65;
bool IsMenuPadButton(uint32_t button);
bool IsBindablePadButton(uint32_t button);

// Keys that cannot be bound: those the game, the window or (in the browser)
// the page keep for themselves (per platform: input/reserved_keys*.cpp).
// Escape may only pause. With Ctrl or Cmd held, a key is the page's there.
bool IsBindableKey(int action, uint16_t position, bool commandHeld);
bool IsCommandModifier(uint16_t position);
