#pragma once
// The sequencer's inner operations, for tests and tools.
#include <cstdint>

#include "music/music.h"

void SeekToClick(int32_t click);
void MusicTick();
