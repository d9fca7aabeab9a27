#pragma once
// The colours of the harbour, shared by every picture so that each
// 16-colour palette still reads as one world. Outlines and shadows use
// kInk, never pure black, which keyed copies leave out.
#include "resources/pictures/canvas.h"

inline constexpr Rgb kClear{0, 0, 0};
inline constexpr Rgb kInk{22, 24, 38};
inline constexpr Rgb kSnow{252, 252, 255};

// Ice and cold metal, light to dark.
inline constexpr Rgb kIce1{222, 234, 246};
inline constexpr Rgb kIce2{178, 204, 230};
inline constexpr Rgb kIce3{124, 158, 204};
inline constexpr Rgb kIce4{78, 104, 156};
inline constexpr Rgb kIce5{48, 60, 104};

// The seal pup's fur, light to dark.
inline constexpr Rgb kFur1{248, 246, 240};
inline constexpr Rgb kFur2{226, 228, 232};
inline constexpr Rgb kFur3{190, 198, 214};
inline constexpr Rgb kFur4{144, 154, 182};
inline constexpr Rgb kFur5{98, 106, 140};

inline constexpr Rgb kNose{62, 52, 70};
inline constexpr Rgb kBlush{246, 168, 184};
inline constexpr Rgb kMouth{176, 60, 88};

inline constexpr Rgb kRed1{255, 120, 112};
inline constexpr Rgb kRed2{214, 40, 52};
inline constexpr Rgb kRed3{130, 20, 40};

inline constexpr Rgb kTear1{170, 226, 255};
inline constexpr Rgb kTear2{70, 150, 236};
inline constexpr Rgb kTear3{34, 70, 170};

inline constexpr Rgb kGold1{255, 226, 120};
inline constexpr Rgb kGold2{240, 166, 48};
inline constexpr Rgb kGold3{160, 92, 34};
