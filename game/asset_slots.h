#pragma once
// Which surface and sound slot holds which asset.
#include "graphics/surface_table.h"
#include "sound/sound_effects.h"

inline constexpr SurfaceId SurfaceLogo = 0;
inline constexpr SurfaceId SurfaceCharacters = 1;
inline constexpr SurfaceId SurfaceEscape = 2;
inline constexpr SurfaceId SurfaceTitle = 3;
inline constexpr SurfaceId SurfaceBackground = 4;
inline constexpr SurfaceId SurfaceChain = 5;
inline constexpr SurfaceId SurfaceSeal = 6;
inline constexpr SurfaceId SurfaceGuest = 7;
inline constexpr SurfaceId SurfaceDart = 8;
inline constexpr SurfaceId TextSheet = 9;
inline constexpr SurfaceId SurfaceMakerLogo = 10;
inline constexpr SurfaceId SurfaceRedDrops = 11;
inline constexpr SurfaceId SurfaceBlueDrops = 12;
inline constexpr SurfaceId SurfaceReplayMark = 13;   // the app's, shown over a replay
inline constexpr SurfaceId SurfaceBoardLine = 14;    // the app's: the day's game on the title
inline constexpr SurfaceId SurfaceBoardNotice = 15;  // the app's: the board's word on the title

inline constexpr SoundId SoundGo = 0;
inline constexpr SoundId SoundTitleJingle = 1;
inline constexpr SoundId SoundReady = 2;
inline constexpr SoundId SoundShot = 3;
inline constexpr SoundId SoundHit = 4;
inline constexpr SoundId SoundOut = 5;
inline constexpr SoundId SoundNewBest = 6;
inline constexpr SoundId SoundSafe = 7;
inline constexpr SoundId SoundScoreTick = 8;  // "WAVE_COUNT", the rolling score's tick
