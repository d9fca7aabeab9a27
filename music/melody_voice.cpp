/*
 * Plays melody tracks from short waveform buffers, two for each octave of a track.
 * BuildMelodyVoice resamples a waveform into them, and then LoopNote or OneShotNote tunes and
 * starts notes by changing the buffers' playback rate. The track's soundingKey and alternate say
 * which buffer is current; volume and pan reach only that one, so they have an effect only after a
 * note has started. Octaves whose buffer could not be made stay silent.
 */
#include "music/voices.h"

namespace {
constexpr int LongestBuffer = 2048;  // one-shot octaves 1 and 3

bool ValidTrack(int track) {
    return track >= 0 && track < MelodyVoiceCount;
}
bool ValidKey(int key) {
    return key >= 0 && key < KeyCount;
}

// Resamples waveform `wave` for octave o: every (256 / cycleSamples)-th sample,
// unsigned, wrapping round the cycle for as many cycles as the buffer holds.
int PrepareSamples(int wave, int o, bool oneShot, unsigned char* out) {
    const OctaveRow& row = OctaveTable[o];
    // The size must not exceed LongestBuffer, the room the caller gives. A looping note needs just
    // one cycle, as the buffer repeats it.
    int size = row.cycleSamples * (oneShot ? row.oneShotCycles : 1);
    // A row whose cycle is a quarter of WaveLength takes every 4th sample.
    int step = WaveLength / row.cycleSamples;
    const int8_t* cycle = &WaveTable[wave * WaveLength];
    int i = 0;
    for (int b = 0; b < size; ++b) {
        // Shifts signed -128..127 to unsigned 0..255, with silence at 128.
        out[b] = static_cast<unsigned char>(cycle[i] + 128);
        i = (i + step) % WaveLength;
    }
    return size;
}

// Takes a valid key, never NoKey: key 25 selects octave 2, and alternate picks one buffer of that
// pair.
SoundBuffer& CurrentBuffer(MelodyVoice& voice, int key) {
    return voice.buffers[key / 12][voice.alternate];
}

void Play(SoundBuffer buffer, bool looping) {
    if (buffer != NoSoundBuffer) PlaySoundBuffer(buffer, looping);
}

// The voice's sounding note, if any, finishes the pass it is in and stops.
void ReleaseSounding(MelodyVoice& voice) {
    // Playing the buffer again without looping ends the loop at the end of the pass, where a stop
    // would cut the wave short.
    Play(CurrentBuffer(voice, voice.soundingKey), false);
}
}  // namespace

int BuildMelodyVoice(int track, int wave, int oneShot) {
    if (!VoicesEnabled() || !ValidTrack(track) || wave < 0 || wave >= WaveCount) return 0;
    // Empties every slot first, so if creation fails partway the remaining octaves hold
    // NoSoundBuffer and not buffers of the old waveform.
    ReleaseMelodyVoice(track);
    MelodyVoice& voice = melodyVoices[track];
    unsigned char samples[LongestBuffer];
    for (int o = 0; o < OctaveCount; ++o) {
        int size = PrepareSamples(wave, o, oneShot != 0, samples);
        // Both buffers of a pair get the same samples, so a note sounds alike on either.
        for (int j = 0; j < 2; ++j) {
            SoundBuffer buffer =
                CreateSoundBuffer(MelodySampleFormat, samples, static_cast<size_t>(size));
            if (buffer == NoSoundBuffer) return 1;  // the octaves made so far play
            SetSoundBufferGroup(buffer, SoundGroupMusic);
            voice.buffers[o][j] = buffer;
        }
    }
    return 1;
}

void ReleaseMelodyVoice(int track) {
    if (!VoicesEnabled() || !ValidTrack(track)) return;
    for (auto& pair : melodyVoices[track].buffers) {
        for (SoundBuffer& buffer : pair) {
            if (buffer != NoSoundBuffer) ReleaseSoundBuffer(buffer);
            buffer = NoSoundBuffer;
        }
    }
}

void SetMelodyFrequency(int semitone, int track, int frequency) {
    if (!VoicesEnabled() || !ValidTrack(track) || semitone < 0 || semitone >= 12) return;
    for (int o = 0; o < OctaveCount; ++o) {
        const OctaveRow& row = OctaveTable[o];
        // A frequency of 1000 adds nothing; 1010 raises the rate by 10. Multiplying before the
        // division by 8 keeps precision: 32 * 263 * 4 / 8 is 4208.
        int rate = row.cycleSamples * NoteFrequencyTable[semitone] * row.rateMultiplier / 8 +
                   frequency - 1000;
        // A low frequency argument can take the sum below zero, which would turn into a huge rate
        // in the unsigned cast.
        if (rate < 1) rate = 1;
        // Both buffers are retuned, so switching to the other one needs no tuning of its own.
        for (SoundBuffer buffer : melodyVoices[track].buffers[o])
            if (buffer != NoSoundBuffer)
                SetSoundBufferFrequency(buffer, static_cast<uint32_t>(rate));
    }
}

void SetMelodyVolume(int track, int volume) {
    if (!VoicesEnabled() || !ValidTrack(track)) return;
    MelodyVoice& voice = melodyVoices[track];
    // soundingKey must be checked before CurrentBuffer, which would use NoKey as an index.
    if (voice.soundingKey == NoKey) return;
    SoundBuffer buffer = CurrentBuffer(voice, voice.soundingKey);
    if (buffer != NoSoundBuffer) SetSoundBufferVolume(buffer, volume * 8 - 2040);
}

void SetMelodyPan(int track, int pan) {
    if (!VoicesEnabled() || !ValidTrack(track) || pan < 0 || pan >= PanStepCount) return;
    MelodyVoice& voice = melodyVoices[track];
    if (voice.soundingKey == NoKey) return;
    SoundBuffer buffer = CurrentBuffer(voice, voice.soundingKey);
    if (buffer != NoSoundBuffer) SetSoundBufferPan(buffer, (PanTable[pan] - 256) * 10);
}

void LoopNote(int key, bool on, int track, int frequency) {
    if (!VoicesEnabled() || !ValidTrack(track) || !ValidKey(key)) return;
    MelodyVoice& voice = melodyVoices[track];
    // Returns before any state changes, so a key in a missing octave leaves the sounding note as
    // it is.
    if (CurrentBuffer(voice, key) == NoSoundBuffer) return;
    if (!on) {
        if (voice.soundingKey != NoKey) ReleaseSounding(voice);
        voice.soundingKey = NoKey;
        return;
    }
    if (voice.soundingKey == NoKey) {
        SetMelodyFrequency(key % 12, track, frequency);
    } else {
        // The released note finishes its pass on one buffer of the pair
        // while the new note starts on the other.
        ReleaseSounding(voice);
        // Must follow ReleaseSounding, which finds the old note's buffer through alternate.
        voice.alternate ^= 1;
        // The same key again keeps the rate its buffers already have.
        if (voice.soundingKey != key) SetMelodyFrequency(key % 12, track, frequency);
    }
    Play(CurrentBuffer(voice, key), true);
    // Stored last, since the steps above still need the previous key.
    voice.soundingKey = static_cast<uint8_t>(key);
}

void OneShotNote(int key, bool on, int track, int frequency) {
    if (!VoicesEnabled() || !ValidTrack(track) || !ValidKey(key)) return;
    MelodyVoice& voice = melodyVoices[track];
    if (CurrentBuffer(voice, key) == NoSoundBuffer) return;
    if (!on) {
        // Nothing stops: the note plays to its end, out of reach of later
        // volume and pan changes.
        voice.soundingKey = NoKey;
        return;
    }
    // A note not yet let go keeps its buffer and plays on, while the new one takes the other of
    // its pair.
    if (voice.soundingKey != NoKey) voice.alternate ^= 1;
    // After a key-off soundingKey is NoKey, so even the same key is tuned again.
    if (voice.soundingKey != key) SetMelodyFrequency(key % 12, track, frequency);
    Play(CurrentBuffer(voice, key), false);
    voice.soundingKey = static_cast<uint8_t>(key);
}
