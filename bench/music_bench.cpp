// The cost of one music click with all sixteen tracks busy: every track fires
// an event on every click, the melody tracks change key each time (a rate
// change on all sixteen buffers of the voice), and every event sets pan and
// volume. Also the worst click there is: the jump back to the repeat start
// over full event pools.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "music/music.h"
#include "music/sequencer.h"
#include "music/song_writer.h"
#include "music/voices.h"
#include "platform/resources.h"
#include "sound/sound_effects.h"

namespace {
constexpr int Clicks = 4096;

std::vector<unsigned char> waves(WaveCount* WaveLength);
std::vector<unsigned char> drum;
std::vector<unsigned char> song;
ResourceEntry entries[3];

std::vector<unsigned char> Drum() {
    std::vector<unsigned char> b = {'R', 'I', 'F',  'F',  0, 0, 0, 0, 'W', 'A', 'V', 'E',  'f',
                                    'm', 't', ' ',  18,   0, 0, 0, 1, 0,   1,   0,   0x22, 0x56,
                                    0,   0,   0x22, 0x56, 0, 0, 1, 0, 8,   0,   0,   0,    'f',
                                    'a', 'c', 't',  4,    0, 0, 0, 0, 0,   0,   0,   'd',  'a',
                                    't', 'a', 0x10, 0x27, 0, 0};
    b.resize(b.size() + 10000, 200);
    return b;
}

std::vector<unsigned char> BusySong() {
    SongDraft busy;
    busy.repeatStart = 0;
    busy.repeatEnd = Clicks;
    for (int t = 0; t < TrackCount; ++t) {
        busy.tracks[t].wave = t < MelodyTrackCount ? static_cast<uint8_t>(t) : 1;
        for (int c = 0; c < Clicks; ++c) {
            auto key = static_cast<uint8_t>(t < MelodyTrackCount ? (c * 7 + t) % KeyCount : 22);
            auto pan = static_cast<uint8_t>((c + t) % PanStepCount);
            auto volume = static_cast<uint8_t>(40 + (c * 3 + t) % 200);
            busy.tracks[t].events.push_back({c, key, 2, volume, pan});
        }
    }
    return EncodeSong(busy);
}

void SetUpMusic() {
    for (size_t i = 0; i < waves.size(); ++i)
        waves[i] =
            static_cast<unsigned char>(std::lround(100 * std::sin(i * 2 * std::numbers::pi / 256)));
    drum = Drum();
    song = BusySong();
    entries[0] = {ResourceWave, "WAVE100", waves.data(), waves.size()};
    entries[1] = {ResourceWave, "WAVE_BASS02", drum.data(), drum.size()};
    entries[2] = {ResourceSong, "BUSY", song.data(), song.size()};
    SetResourceTable({entries, 3});
    InitMusic(OpenOfflineSoundDevice(48000));
    LoadSongResource("BUSY");
}

void BM_MusicClickAllTracksBusy(benchmark::State& state) {
    SetUpMusic();
    for (auto _ : state) MusicTick();
    state.SetLabel(drumVoices[0].buffer != NoSoundBuffer ? "drums loaded" : "NO DRUMS");
    StopMusic();
    EndMusic();
}
BENCHMARK(BM_MusicClickAllTracksBusy);

void BM_RepeatJumpOverFullPools(benchmark::State& state) {
    SetUpMusic();
    for (auto _ : state) SeekToClick(Clicks - 1);
    StopMusic();
    EndMusic();
}
BENCHMARK(BM_RepeatJumpOverFullPools);
}  // namespace

BENCHMARK_MAIN();
