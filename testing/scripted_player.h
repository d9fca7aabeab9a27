#pragma once
// What the whole-game tests' scripted players share: the way past the title
// and the results table. Each player keeps its own dice and its own taps, so
// its games stay its own.
#include <cstdint>

// Space now and then (one chance in 30 a frame on the title after its first
// 80 frames, one in 25 on a finished round) once the game takes keys. True
// on a frame of play whose lanes are the player's to throw at.
bool PlayerReachesPlay(long frames, uint32_t (*dice)(uint32_t), void (*tap)(uint32_t));
