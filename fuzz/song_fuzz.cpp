// Feeds outside bytes to the song parser as the song resource, then plays a
// few clicks of whatever was loaded through the voices, so that any event
// value reaches the tables and the mixer.
#include <cstddef>
#include <cstdint>

#include "music/sequencer.h"
#include "music/song.h"
#include "platform/resources.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"

namespace {
int8_t waves[100 * 256];
ResourceEntry entries[2] = {
    {kResourceWave, "WAVE100", reinterpret_cast<const unsigned char*>(waves), sizeof waves},
    {kResourceSong, "FUZZ", nullptr, 0},
};

bool SetUp() {
    for (size_t i = 0; i < sizeof waves; ++i) waves[i] = static_cast<int8_t>(i * 37);
    SetResourceTable({entries, 2});
    return InitMusic(OpenOfflineSoundDevice(22050)) == 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = SetUp();
    if (!ready) return 0;
    entries[1].data = data;
    entries[1].size = size;
    LoadSongResource("FUZZ");
    // Check the lists that a parse leaves: at most a pool per track, all inside it.
    for (const TrackInfo& track : songInfo.tracks) {
        int n = 0;
        for (const NoteEvent* e = track.first; e != nullptr; e = e->next, ++n)
            if (n >= songInfo.poolSize || e < track.pool || e >= track.pool + songInfo.poolSize)
                __builtin_trap();
    }
    const NoteEvent* first = songInfo.tracks[0].first;
    SeekToClick(first != nullptr ? first->position : 0);
    float out[2 * 64];
    for (int click = 0; click < 48; ++click) {
        MusicTick();
        MixFrames(out, 64);
    }
    StopMusic();
    return 0;
}
