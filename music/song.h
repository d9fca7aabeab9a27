/*
 * Declares the song record and the linked note events that ParseSong fills; tracks 0-7 play melody
 * voices, tracks 8-15 drum voices.
 */
#pragma once
// The song format and the in-memory song record the sequencer plays.
#include <cstddef>
#include <cstdint>

inline constexpr int TrackCount = 16;
inline constexpr int MelodyTrackCount = 8;

struct NoteEvent {
    NoteEvent* prev;
    NoteEvent* next;
    int32_t position;
    uint8_t length;
    uint8_t key;     // 255: no note
    uint8_t volume;  // 255: unchanged
    uint8_t pan;     // 255: unchanged
};

struct TrackInfo {
    uint16_t frequency;
    uint8_t wave;
    uint8_t oneShot;
    NoteEvent* pool;
    // Head of the linked events inside pool, or null for a track without events.
    NoteEvent* first;
};

struct SongInfo {
    uint16_t clickMs;
    uint8_t beatsPerMeasure;
    uint8_t clicksPerBeat;
    // Number of events each track's pool can hold.
    uint16_t poolSize;
    int32_t repeatStart;
    int32_t repeatEnd;
    TrackInfo tracks[TrackCount];
};
extern SongInfo songInfo;

int InitSongInfo();
int ParseSong(const unsigned char* bytes, size_t size);
void FreeEventPools();
