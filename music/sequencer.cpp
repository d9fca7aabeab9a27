#include "music/sequencer.h"

#include "music/voices.h"

MusicState musicState;

namespace {
// Keys beyond the eight octaves carry no note; the rest of the event still counts.
bool PlayableKey(uint8_t key) {
    return key < KeyCount;
}

// The cursor's event when it fires at this click, else none.
const NoteEvent* EventDue(int track, int32_t click) {
    const NoteEvent* event = musicState.EventCursor[track];
    return event != nullptr && event->position == click ? event : nullptr;
}

void MelodyNote(int track, int key, bool on) {
    const TrackInfo& info = songInfo.tracks[track];
    if (info.oneShot)
        OneShotNote(key, on, track, info.frequency);
    else
        LoopNote(key, on, track, info.frequency);
}

int32_t VoiceVolume(int track) {
    return musicState.TrackVolume[track] * musicState.MasterVolume / 127;
}

void MelodyClick(int t, int32_t click) {
    if (const NoteEvent* event = EventDue(t, click)) {
        if (PlayableKey(event->key)) {
            MelodyNote(t, event->key, true);
            musicState.RemainingLength[t] = event->length;
        }
        if (event->pan != 255) SetMelodyPan(t, event->pan);
        if (event->volume != 255) musicState.TrackVolume[t] = event->volume;
        musicState.EventCursor[t] = event->next;
    }
    // Checked after the note on, so a note that starts as the last one ends
    // takes over without a note off in between.
    if (musicState.RemainingLength[t] == 0) MelodyNote(t, 0, false);
    if (musicState.RemainingLength[t] > 0) --musicState.RemainingLength[t];
    if (musicState.EventCursor[t] != nullptr) SetMelodyVolume(t, VoiceVolume(t));
}

void DrumClick(int t, int32_t click) {
    int drum = t - MelodyTrackCount;
    if (const NoteEvent* event = EventDue(t, click)) {
        if (PlayableKey(event->key)) PlayDrum(event->key, drum);
        if (event->pan != 255) SetDrumPan(drum, event->pan);
        if (event->volume != 255) musicState.TrackVolume[t] = event->volume;
        musicState.EventCursor[t] = event->next;
    }
    if (musicState.EventCursor[t] != nullptr) SetDrumVolume(drum, VoiceVolume(t));
}
}  // namespace

void SeekToClick(int32_t click) {
    if (musicState.device == nullptr) return;
    for (int t = 0; t < TrackCount; ++t) {
        NoteEvent* event = songInfo.tracks[t].first;
        while (event != nullptr && event->position < click) event = event->next;
        musicState.EventCursor[t] = event;
    }
    musicState.PlayPosition.store(click);
}

void MusicTick() {
    if (musicState.device == nullptr) return;
    int32_t click = musicState.PlayPosition.load();
    for (int t = 0; t < MelodyTrackCount; ++t) MelodyClick(t, click);
    for (int t = MelodyTrackCount; t < TrackCount; ++t) DrumClick(t, click);
    // Sounding notes and their lengths carry on across the jump.
    int64_t next = int64_t{click} + 1;
    if (next >= songInfo.repeatEnd)
        SeekToClick(songInfo.repeatStart);
    else
        musicState.PlayPosition.store(static_cast<int32_t>(next));
}
