#include "tools/song/examples.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "music/song_writer.h"
#include "music/voices.h"
#include "tools/song/wave_writing.h"

std::vector<unsigned char> ExampleSong() {
    SongDraft song;
    song.clickMs = 100;
    song.beatsPerMeasure = 4;
    song.clicksPerBeat = 3;
    song.repeatStart = 12;
    song.repeatEnd = 36;
    // A rising line in octave 3 on track 0, a bass an octave down on track 2
    // (one-shot), and kick, snare and open hat on the drum tracks.
    const uint8_t line[] = {45, 47, 48, 50, 52, 50, 48, 47};
    song.tracks[0].wave = 47;
    for (int i = 0; i < 8; ++i) {
        uint8_t pan = i == 0 ? 4 : 255;
        song.tracks[0].events.push_back({i * 3, line[i], 2, 150, pan});
    }
    song.tracks[0].events.push_back({30, 255, 0, 255, 8});  // a pan change alone
    song.tracks[2].wave = 92;
    song.tracks[2].oneShot = 1;
    for (int i = 0; i < 12; ++i) song.tracks[2].events.push_back({i * 3, 33, 1, 200, 6});
    song.tracks[8].wave = 1;
    song.tracks[9].wave = 2;
    song.tracks[10].wave = 6;
    for (int beat = 0; beat < 12; ++beat) {
        bool offBeat = beat % 2 != 0;
        uint8_t key = offBeat ? 24 : 22;
        uint8_t hatPan = offBeat ? 9 : 3;
        song.tracks[offBeat ? 9 : 8].events.push_back({beat * 3, key, 0, 150, 6});
        song.tracks[10].events.push_back({beat * 3 + 1, 31, 0, 90, hatPan});
    }
    return EncodeSong(song);
}

std::vector<unsigned char> ExampleDrum() {
    // A short noise burst with a falling tone under it, decaying over 0.2 s.
    constexpr int rate = 22050;
    constexpr int frames = rate / 5;
    std::vector<unsigned char> samples(frames);
    uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1103515245u + 12345u;
        double t = static_cast<double>(i) / rate;
        double envelope = std::exp(-t * 18);
        double tone = std::sin(2 * std::numbers::pi * (160 - 200 * t) * t);
        double hiss = ((noise >> 16) & 0xFF) / 127.5 - 1;
        samples[i] = static_cast<unsigned char>(
            128 + std::lround(100 * envelope * (0.7 * tone + 0.3 * hiss)));
    }
    return FixedLayoutWave(MelodySampleFormat, samples.data(), samples.size());
}
