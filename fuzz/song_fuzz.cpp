// Feeds outside bytes to the song parser as the song resource, then plays a
// few clicks of whatever was loaded through the voices, so that any event
// value reaches the tables and the mixer.
#include <cstddef>
#include <cstdint>

#include "fuzz/music_fuzz.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "sound/mixer.h"

namespace {
// Waves with some shape to them, so that notes reach the mixer as sound.
bool SetUp() {
    for (size_t i = 0; i < sizeof musicFuzz.waves; ++i)
        musicFuzz.waves[i] = static_cast<int8_t>(i * 37);
    return StartMusicFuzz(ResourceSong, "FUZZ");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = SetUp();
    if (!ready) return 0;
    SetMusicFuzzInput(data, size);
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
