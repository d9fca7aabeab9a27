#pragma once
// Encodes a compiled song in the game's song format: the magic "Tuk-01" or
// "Tuk-02", a 108-byte header with sixteen 6-byte track records, then per
// track with events its positions, keys, lengths, volumes and pans.
#include <cstdint>
#include <vector>

#include "tools/songc/score.h"

namespace songc {

// version 1 or 2; version 1 writes the one-shot bytes as they are, though a
// reader of that version ignores them.
std::vector<uint8_t> EncodeSong(const CompiledSong& song, int version);

}  // namespace songc
