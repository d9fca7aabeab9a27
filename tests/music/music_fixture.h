#pragma once
// A music set-up for tests: an offline device (mixed only when a test renders),
// a wave table of sines, drum samples in the fixed layout, and songs built by
// the test and loaded through the song resource.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "music/music.h"
#include "music/sequencer.h"
#include "music/song_writer.h"
#include "music/voices.h"
#include "platform/resources.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"

namespace music_test {

inline constexpr int Rate = 48000;
inline constexpr int SineAmplitude = 100;

// Every waveform is one sine cycle, sampled half a step off zero so that no
// sample of any octave's resampling is exactly silent.
inline std::vector<unsigned char> SineWaveTable() {
    std::vector<unsigned char> table(WaveCount * WaveLength);
    for (int w = 0; w < WaveCount; ++w)
        for (int i = 0; i < WaveLength; ++i)
            table[w * WaveLength + i] = static_cast<unsigned char>(static_cast<int8_t>(std::lround(
                SineAmplitude * std::sin(2 * std::numbers::pi * (i + 0.5) / WaveLength))));
    return table;
}

// A drum sample in the fixed layout: mono 8-bit at 22050, `frames` samples of
// a steady level, with a data size that may claim more than is there.
inline std::vector<unsigned char> FixedLayoutDrum(uint32_t frames, uint32_t claimedSize = 0) {
    std::vector<unsigned char> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto id = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(s[i]));
    };
    id("RIFF");
    u32(50 + frames);
    id("WAVE");
    id("fmt ");
    u32(18);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050);
    u16(1);
    u16(8);
    u16(0);
    id("fact");
    u32(4);
    u32(frames);
    id("data");
    u32(claimedSize ? claimedSize : frames);
    b.insert(b.end(), frames, static_cast<unsigned char>(128 + 90));
    return b;
}

struct Resources {
    std::deque<std::string> names;  // deques keep the entries' pointers valid
    std::deque<std::vector<unsigned char>> blobs;
    std::vector<ResourceEntry> entries;

    void Add(const char* type, const std::string& name, std::vector<unsigned char> bytes) {
        names.push_back(name);
        blobs.push_back(std::move(bytes));
        entries.push_back({type, names.back().c_str(), blobs.back().data(), blobs.back().size()});
        SetResourceTable({entries.data(), entries.size()});
    }
};

inline std::vector<float> Render(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    for (int done = 0; done < frames; done += 512)
        MixFrames(out.data() + 2 * done, std::min(512, frames - done));
    return out;
}

// Frequency of one channel from its rising zero crossings, each placed between
// two frames by linear interpolation.
inline double MeasurePitch(const std::vector<float>& stereo, int channel = 0) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t f = 1; f < stereo.size() / 2; ++f) {
        float a = stereo[2 * (f - 1) + channel], b = stereo[2 * f + channel];
        if (a < 0 && b >= 0) {
            double t = static_cast<double>(f - 1) + a / (a - b);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) / (last - first) * Rate;
}

inline double Rms(const std::vector<float>& stereo, int channel, size_t skipFrames = 0) {
    double sum = 0;
    size_t n = 0;
    for (size_t f = skipFrames; f < stereo.size() / 2; ++f, ++n)
        sum += double{stereo[2 * f + channel]} * stereo[2 * f + channel];
    return n ? std::sqrt(sum / n) : 0;
}

// The level of a channel in hundredths of a decibel against a full-scale
// rendering of the test sine.
inline double LevelHundredthsDb(const std::vector<float>& stereo, int channel,
                                size_t skipFrames = 0) {
    const double fullRms = SineAmplitude / 128.0 / std::sqrt(2.0);
    return 2000.0 * std::log10(Rms(stereo, channel, skipFrames) / fullRms);
}

class MusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources.Add(ResourceWave, "WAVE100", SineWaveTable());
        device = OpenOfflineSoundDevice(Rate);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(InitMusic(device), 1);
    }
    void TearDown() override {
        StopMusic();
        EndMusic();
        SetResourceTable({nullptr, 0});
        SetSoundGroupHeard(SoundGroupMusic, true);  // the player's switch outlasts the mixer
    }
    // A fresh start: the mixer emptied and the music set up again.
    void Restart(int rate = Rate) {
        EndMusic();
        device = OpenOfflineSoundDevice(rate);
        ASSERT_EQ(InitMusic(device), 1);
    }
    void LoadSong(const SongDraft& song) {
        resources.Add(ResourceSong, "SONG" + std::to_string(resources.names.size()),
                      EncodeSong(song));
        LoadSongResource(resources.names.back().c_str());
    }
    void Tick(int clicks) {
        for (int i = 0; i < clicks; ++i) MusicTick();
    }

    Resources resources;
    SoundDevice* device = nullptr;
};

inline SongTrackDraft Events(std::vector<SongEventDraft> events, uint8_t oneShot = 0) {
    SongTrackDraft track;
    track.oneShot = oneShot;
    track.events = std::move(events);
    return track;
}

}  // namespace music_test
