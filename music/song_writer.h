#pragma once
// Writing songs in our format: the counterpart of ParseSong, for tools that
// make songs and for tests that need exact little songs.
#include <cstdint>
#include <vector>

#include "music/song.h"

struct SongEventDraft {
    int32_t position = 0;
    uint8_t key = 255;
    uint8_t length = 0;
    uint8_t volume = 255;
    uint8_t pan = 255;
};

struct SongTrackDraft {
    uint16_t frequency = 1000;
    uint8_t wave = 0;
    uint8_t oneShot = 0;
    std::vector<SongEventDraft> events;
};

struct SongDraft {
    int version = 2;  // 1 writes "Tuk-01", anything else "Tuk-02"
    uint16_t clickMs = 100;
    uint8_t beatsPerMeasure = 4;
    uint8_t clicksPerBeat = 3;
    int32_t repeatStart = 0;
    int32_t repeatEnd = 4080;
    SongTrackDraft tracks[TrackCount];
};

// The song's bytes: 114 header bytes, then eight bytes per event. A track's
// event count is written as the low 16 bits of its number of events.
std::vector<unsigned char> EncodeSong(const SongDraft& song);
