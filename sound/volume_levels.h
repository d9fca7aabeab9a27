#pragma once
// The player's volume levels, 0 to 10 for the music and for the effects: each
// step below 10 is 3 dB quieter, 10 is the game's own level and 0 is silent.
#include <cstdint>

inline constexpr int MaxVolumeLevel = 10;
inline constexpr int32_t SilentVolume = -10000;  // hundredths of a decibel

// The level's volume in hundredths of a decibel, as the mixer's groups take it.
constexpr int32_t VolumeOfLevel(int level) {
    if (level <= 0) return SilentVolume;
    if (level >= MaxVolumeLevel) return 0;
    return -300 * (MaxVolumeLevel - level);
}
