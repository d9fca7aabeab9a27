#pragma once
// The sequencer's inner operations and state, for tests and tools.
#include <atomic>
#include <cstdint>

#include "music/song.h"

struct SoundDevice;

struct MusicState {
    SoundDevice* device = nullptr;                   // none: the music is disabled
    std::atomic<int32_t> PlayPosition{0};            // the click to be played next
    NoteEvent* EventCursor[TrackCount] = {};         // per track, the next event to fire
    int32_t RemainingLength[MelodyTrackCount] = {};  // clicks until the next note off
    int32_t TrackVolume[TrackCount] = {};            // the last volume an event set
    int32_t MasterVolume = 127;
    std::atomic<bool> clickArmed{false};  // StartMusic armed the mixer's click
};
extern MusicState musicState;

void SeekToClick(int32_t click);
void MusicTick();
