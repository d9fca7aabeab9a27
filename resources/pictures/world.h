#pragma once
// The colours of the harbour, shared by every picture so that each
// 16-colour palette still reads as one world. Outlines and shadows use
// Ink, never pure black, which keyed copies leave out.
#include "resources/pictures/canvas.h"

inline constexpr Rgb Clear{0, 0, 0};
inline constexpr Rgb Ink{22, 24, 38};
inline constexpr Rgb Snow{252, 252, 255};

// Ice and cold metal, light to dark.
inline constexpr Rgb Ice1{222, 234, 246};
inline constexpr Rgb Ice2{178, 204, 230};
inline constexpr Rgb Ice3{124, 158, 204};
inline constexpr Rgb Ice4{78, 104, 156};
inline constexpr Rgb Ice5{48, 60, 104};

// The seal pup's fur, light to dark.
inline constexpr Rgb Fur1{248, 246, 240};
inline constexpr Rgb Fur2{226, 228, 232};
inline constexpr Rgb Fur3{190, 198, 214};
inline constexpr Rgb Fur4{144, 154, 182};
inline constexpr Rgb Fur5{98, 106, 140};

inline constexpr Rgb Nose{62, 52, 70};
inline constexpr Rgb BlushPink{246, 168, 184};
inline constexpr Rgb Mouth{176, 60, 88};

inline constexpr Rgb Red1{255, 120, 112};
inline constexpr Rgb Red2{214, 40, 52};
inline constexpr Rgb Red3{130, 20, 40};

inline constexpr Rgb Tear1{170, 226, 255};
inline constexpr Rgb Tear2{70, 150, 236};
inline constexpr Rgb Tear3{34, 70, 170};

inline constexpr Rgb Gold1{255, 226, 120};
inline constexpr Rgb Gold2{240, 166, 48};
inline constexpr Rgb Gold3{160, 92, 34};
