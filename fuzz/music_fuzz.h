#pragma once
// What the music fuzz targets share: a resource table of one wave bank
// ("WAVE100") and one entry that carries the bytes under test, with the
// music started on an offline sound device.
#include <cstddef>
#include <cstdint>

#include "music/music.h"
#include "platform/resources.h"
#include "sound/sound_effects.h"

struct MusicFuzzTable {
    int8_t waves[100 * 256] = {};
    ResourceEntry entries[2] = {
        {ResourceWave, "WAVE100", reinterpret_cast<const unsigned char*>(waves), sizeof waves},
        {nullptr, nullptr, nullptr, 0},
    };
};
inline MusicFuzzTable musicFuzz;

// Names the entry for the bytes under test and starts the music; false when
// it would not start.
inline bool StartMusicFuzz(const char* type, const char* name) {
    musicFuzz.entries[1] = {type, name, nullptr, 0};
    SetResourceTable({musicFuzz.entries, 2});
    return InitMusic(OpenOfflineSoundDevice(22050)) == 1;
}

inline void SetMusicFuzzInput(const uint8_t* data, size_t size) {
    musicFuzz.entries[1].data = data;
    musicFuzz.entries[1].size = size;
}
