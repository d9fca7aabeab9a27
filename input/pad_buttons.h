#pragma once
// A pad's buttons, named by where they sit: what the bindings bind and the
// gamepad module hands on, below both.
#include <cstdint>

// Buttons by where they sit on the pad, whatever their labels say.
enum PadButton : uint32_t {
    PadSouth,
    PadEast,
    PadWest,
    PadNorth,
    PadBack,
    PadStart,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadLeftShoulder,
    PadRightShoulder,
    PadLeftStick,  // pressed in
    PadRightStick,
    PadOther,  // every other button: no use in this game
    PadButtonCount
};

inline constexpr int MaxPads = 8;
