/*
 * Renders the built-in song and effects offline through the game's mixer and measures the samples
 * that come out. The two renderers install the built-in resource table, open an offline device,
 * pull sound through MixInto, then release it all and leave an empty table. That table and the
 * sound slots are global, so renders must run one after another. The measuring functions just read
 * a Stereo: both loudness figures share the K-weighting filters and one power-to-decibel scale,
 * while WorstMixOverStarts slides an effect along the music.
 */
#include "tools/levels/levels.h"

#include <algorithm>
#include <cmath>

#include "music/music.h"
#include "music/song.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"

namespace levels {
namespace {
constexpr int Block = 512;  // the device's block: clicks fall inside blocks as in play

// Appends to s, so calls in a row make one continuous signal. The last block may be short: 1200
// frames are mixed as 512, 512 and 176. Zero or fewer frames add nothing.
void MixInto(Stereo& s, long frames) {
    const size_t start = s.samples.size();
    s.samples.resize(start + 2 * static_cast<size_t>(std::max(0L, frames)));
    for (long done = 0; done < frames; done += Block)
        MixFrames(s.samples.data() + start + 2 * done,
                  static_cast<int>(std::min<long>(Block, frames - done)));
}

bool AnyPlaying(int count) {
    for (int id = 0; id < count; ++id)
        if (SoundTable[id] != NoSoundBuffer && GetSoundBufferStatus(SoundTable[id]).playing)
            return true;
    return false;
}

// A biquad in direct form I, one per channel.
struct Biquad {
    // The coefficients are already divided by a0. KWeighting fills them by position, so their
    // order here matters.
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting: a high shelf of about +4 dB above 1.5 kHz, then a high
// pass near 38 Hz, worked out for any rate.
struct KWeighting {
    Biquad shelf, high;
    explicit KWeighting(int rate) {
        const double pi = 3.14159265358979323846;
        double k = std::tan(pi * 1681.974450955533 / rate);
        double q = 0.7071752369554196;
        double vh = std::pow(10.0, 3.999843853973347 / 20);
        double vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1 + k / q + k * k;
        // Leaves the lowest frequencies at gain 1 and raises the highest by vh, about 1.58.
        shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                 (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
        k = std::tan(pi * 38.13547087602444 / rate);
        q = 0.5003270373238773;
        a0 = 1 + k / q + k * k;
        // The numerator sums to zero (1 - 2 + 1), so a constant offset in the signal adds nothing
        // to the loudness once the filter settles.
        high = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }
    double Step(double x) { return high.Step(shelf.Step(x)); }
};

// The K-weighted power of each frame, left and right summed.
std::vector<double> WeightedPower(const Stereo& s) {
    KWeighting left(s.rate), right(s.rate);
    std::vector<double> power(s.Frames());
    for (size_t f = 0; f < power.size(); ++f) {
        double l = left.Step(s.samples[2 * f]), r = right.Step(s.samples[2 * f + 1]);
        power[f] = l * l + r * r;
    }
    return power;
}

// The largest |sample| of each stretch of Stretch frames, both channels.
constexpr size_t Stretch = 256;
std::vector<float> StretchPeaks(const Stereo& s) {
    // Rounded up so that a partial last stretch gets its peak too: 600 frames make 3 stretches.
    std::vector<float> peaks((s.Frames() + Stretch - 1) / Stretch, 0.0f);
    for (size_t i = 0; i < s.samples.size(); ++i)
        peaks[i / 2 / Stretch] = std::max(peaks[i / 2 / Stretch], std::fabs(s.samples[i]));
    return peaks;
}

// Mean power 1 gives -0.691; zero power has no logarithm and gives -200, below any gate used here.
double LoudnessOf(double meanPower) {
    return meanPower > 0 ? -0.691 + 10 * std::log10(meanPower) : -200;
}
}  // namespace

// Parses the song without opening a device, and gives 0 if it is missing or does not parse. The
// event pools are freed after songInfo has been read.
double BuiltinSongLoopEnd() {
    SetResourceTable(BuiltinResources());
    ResourceSpan song = FindResource(kResourceSong, "TOBBLE");
    double seconds = 0;
    if (song.data && InitSongInfo() && ParseSong(song.data, song.size))
        seconds = songInfo.repeatEnd * songInfo.clickMs / 1000.0;
    FreeEventPools();
    SetResourceTable({nullptr, 0});
    return seconds;
}

// If the music cannot start, the result has its rate but no samples. Music ends before the sound
// device under it is released.
Stereo RenderBuiltinSong(int rate, double seconds) {
    Stereo out;
    out.rate = rate;
    SetResourceTable(BuiltinResources());
    if (InitMusic(OpenOfflineSoundDevice(rate))) {
        LoadSongResource("TOBBLE");
        StartMusic();
        MixInto(out, std::lround(seconds * rate));
        StopMusic();
    }
    EndMusic();
    ReleaseSound();
    SetResourceTable({nullptr, 0});
    return out;
}

Stereo RenderBuiltinEffects(int rate, std::initializer_list<const char*> names) {
    Stereo out;
    out.rate = rate;
    SetResourceTable(BuiltinResources());
    OpenOfflineSoundDevice(rate);
    int count = 0;
    // Slots follow the order of the names, so a name given twice is loaded and played twice.
    for (const char* name : names) LoadSound(name, count++);
    {
        MixerLockGuard together;  // every sound starts on the same output frame
        for (int id = 0; id < count; ++id) PlaySound(id);
    }
    while (AnyPlaying(count)) MixInto(out, Block);
    ReleaseSound();
    SetResourceTable({nullptr, 0});
    return out;
}

float Peak(const Stereo& s) {
    float peak = 0;
    for (float v : s.samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

double Rms(const Stereo& s) {
    double sum = 0;
    for (float v : s.samples) sum += double{v} * v;
    return s.samples.empty() ? 0 : std::sqrt(sum / s.samples.size());
}

// Blocks last 400 ms and start every 100 ms, so one second at 48000 Hz gives 7 blocks of 19200
// frames. A signal shorter than one block has none and comes out at -200.
double IntegratedLoudness(const Stereo& s) {
    const std::vector<double> power = WeightedPower(s);
    const size_t block = static_cast<size_t>(0.4 * s.rate), step = block / 4;
    std::vector<double> blocks;
    double running = 0;
    std::vector<double> prefix(power.size() + 1, 0);
    // With running sums, a block's power is one subtraction however long the block is.
    for (size_t f = 0; f < power.size(); ++f) prefix[f + 1] = running += power[f];
    for (size_t at = 0; at + block <= power.size(); at += step)
        blocks.push_back((prefix[at + block] - prefix[at]) / block);
    // Averages the power of the blocks louder than the gate, not their decibels; 0 when none
    // passes.
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (LoudnessOf(z) > gate) sum += z, ++n;
        return n ? sum / n : 0.0;
    };
    // The second gate lies 10 below the loudness of the first pass: -20 there drops blocks at or
    // below -30. It never falls under -70.
    const double relative = LoudnessOf(gatedMean(-70)) - 10;
    return LoudnessOf(gatedMean(std::max(-70.0, relative)));
}

double ShortLoudness(const Stereo& s) {
    const std::vector<double> power = WeightedPower(s);
    double sum = 0;
    for (double p : power) sum += p;
    return LoudnessOf(power.empty() ? 0 : sum / power.size());
}

// Factor 20 because this takes an amplitude, not a power: 0.5 gives about -6 dB.
double ToDb(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude) : -200;
}

// Frames are paired by index, so both signals must have the same rate, and stepSeconds must be
// above zero for the loop to end.
WorstMix WorstMixOverStarts(const Stereo& music, const Stereo& effect, double stepSeconds,
                            double lastStartSeconds) {
    WorstMix worst;
    const std::vector<float> musicPeaks = StretchPeaks(music), effectPeaks = StretchPeaks(effect);
    const size_t frames = effect.Frames();
    // The small allowance keeps the last start despite rounding: 3 * 0.1 comes out just above 0.3.
    for (long k = 0; k * stepSeconds <= lastStartSeconds + 1e-9; ++k) {
        const size_t start = static_cast<size_t>(std::lround(k * stepSeconds * music.rate));
        // The inner min keeps the unsigned subtraction from wrapping when the start lies past the
        // music's end; end is then 0.
        const size_t end = std::min(frames, music.Frames() - std::min(start, music.Frames()));
        for (size_t from = 0; from < end; from += Stretch) {
            // A stretch whose peaks cannot add up to a clamp or a new worst is
            // passed over: the result is the same, found far sooner.
            const size_t m = (start + from) / Stretch;
            // An effect stretch usually straddles two music stretches: start 300 and from 256
            // cover frames 556 to 811, in stretches 2 and 3. Hence the larger of both peaks.
            const float bound =
                std::max(musicPeaks[m], musicPeaks[std::min(m + 1, musicPeaks.size() - 1)]) +
                effectPeaks[from / Stretch];
            // Both tests are needed: with a worst of 1.2, a bound of 1.1 sets no new peak but may
            // hold clamped frames to count.
            if (bound <= 1.0f && bound <= worst.peak) continue;
            for (size_t i = from; i < std::min(end, from + Stretch); ++i) {
                const float l = std::fabs(music.samples[2 * (start + i)] + effect.samples[2 * i]);
                const float r =
                    std::fabs(music.samples[2 * (start + i) + 1] + effect.samples[2 * i + 1]);
                const float v = std::max(l, r);
                // Taking the louder channel counts a frame once even if both sides clamp.
                if (v > 1.0f) ++worst.clampedFrames;
                // A tie keeps the earliest start.
                if (v > worst.peak) {
                    worst.peak = v;
                    worst.startSeconds = k * stepSeconds;
                }
            }
        }
    }
    return worst;
}

}  // namespace levels
