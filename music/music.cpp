#include "music/music.h"

#include <algorithm>

#include "music/sequencer.h"
#include "music/voices.h"
#include "platform/resources.h"
#include "sound/mixer.h"

namespace {
bool Disabled() {
    return musicState.device == nullptr;
}

void ResetSequencer() {
    musicState.PlayPosition.store(0);
    std::fill(std::begin(musicState.EventCursor), std::end(musicState.EventCursor), nullptr);
    std::fill(std::begin(musicState.RemainingLength), std::end(musicState.RemainingLength), 0);
    std::fill(std::begin(musicState.TrackVolume), std::end(musicState.TrackVolume), 0);
    musicState.MasterVolume = 127;
}

void BuildVoicesForSong() {
    for (int t = 0; t < MelodyTrackCount; ++t)
        BuildMelodyVoice(t, songInfo.tracks[t].wave, songInfo.tracks[t].oneShot);
    for (int d = 0; d < DrumVoiceCount; ++d) {
        uint8_t wave = songInfo.tracks[MelodyTrackCount + d].wave;
        // An unknown sample number is taken like a missing sample: the voice keeps what it has.
        if (wave < DrumSampleCount) LoadDrumVoice(DrumSampleNames[wave], d);
    }
}

// Stops the click for the length of a change to the song's cursors and
// starts it again afterwards if it was running.
struct ClickPause {
    bool wasArmed = musicState.clickArmed.exchange(false);
    ClickPause() { DisarmClick(); }
    ~ClickPause() {
        if (wasArmed) StartMusic();
    }
};
}  // namespace

int InitMusic(SoundDevice* device) {
    DisarmClick();
    musicState.clickArmed.store(false);
    FreeEventPools();
    InitVoices();
    ResetSequencer();
    musicState.device = device;
    SetVoiceDevice(device);
    if (device == nullptr) return 0;
    if (!LoadWaveTable()) {
        musicState.device = nullptr;
        SetVoiceDevice(nullptr);
        return 0;
    }
    if (InitSongInfo()) {
        for (int t = 0; t < MelodyTrackCount; ++t) BuildMelodyVoice(t, 0, 0);
        for (int d = 0; d < DrumVoiceCount; ++d) LoadDrumVoice(DefaultDrumSampleName, d);
    }
    return 1;
}

void LoadSongResource(const char* name) {
    if (Disabled()) return;
    ResourceSpan span = FindResource(ResourceSong, name);
    if (span.data == nullptr) return;
    ClickPause pause;
    if (!ParseSong(span.data, span.size)) return;
    BuildVoicesForSong();
    SeekToClick(0);
}

void SetMusicPosition(int32_t measure) {
    if (Disabled()) return;
    int64_t click = int64_t{measure} * songInfo.clicksPerBeat * songInfo.beatsPerMeasure;
    click = std::clamp<int64_t>(click, INT32_MIN, INT32_MAX);
    ClickPause pause;
    SeekToClick(static_cast<int32_t>(click));
}

int32_t GetMusicPosition() {
    return Disabled() ? 0 : musicState.PlayPosition.load();
}

void StartMusic() {
    if (Disabled()) return;
    // A zero-length click would never let the output move on; such a song stays silent.
    if (songInfo.clickMs == 0) return;
    musicState.clickArmed.store(true);
    ArmClick(songInfo.clickMs, MusicTick);
}

void StopMusic() {
    if (Disabled()) return;
    DisarmClick();
    musicState.clickArmed.store(false);
    // After the disarm no click can start a note behind these note offs. A
    // one-shot track only lets go of its note: playing its finished buffer
    // once more would sound the note again after the stop.
    for (int t = 0; t < MelodyTrackCount; ++t) {
        if (songInfo.tracks[t].oneShot)
            OneShotNote(0, false, t, songInfo.tracks[t].frequency);
        else
            LoopNote(0, false, t, songInfo.tracks[t].frequency);
    }
}

void EndMusic() {
    if (Disabled()) return;
    DisarmClick();
    musicState.clickArmed.store(false);
    FreeEventPools();
    std::fill(std::begin(musicState.EventCursor), std::end(musicState.EventCursor), nullptr);
    for (int t = 0; t < MelodyVoiceCount; ++t) ReleaseMelodyVoice(t);
    for (int d = 0; d < DrumVoiceCount; ++d) ReleaseDrumVoice(d);
    // Ended for good: every later call returns at once.
    musicState.device = nullptr;
    SetVoiceDevice(nullptr);
}

void SetMusicHeard(bool heard) {
    SetSoundGroupHeard(SoundGroupMusic, heard);
}

bool IsMusicHeard() {
    return IsSoundGroupHeard(SoundGroupMusic);
}
