#pragma once
// The levels of the built-in music and sounds as the game's mixer makes them:
// the song and the effects rendered offline through the mixing core, and the
// figures that say whether they leave headroom (peak, RMS, loudness).
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace levels {

// Interleaved stereo float frames at `rate`, as MixFrames writes them.
struct Stereo {
    int rate = 48000;
    std::vector<float> samples;
    size_t Frames() const { return samples.size() / 2; }
};

// The built-in song from click 0 for `seconds`, through the game's voices.
Stereo RenderBuiltinSong(int rate, double seconds);
// Seconds from the song's start to its repeat end: the intro and one loop.
double BuiltinSongLoopEnd();

// Built-in effects started together on one output frame, centred and at full
// level as the game plays them (a centred sound reaches both sides at full
// gain, the loudest it gets in either channel), rendered until all stop.
Stereo RenderBuiltinEffects(int rate, std::initializer_list<const char*> names);

float Peak(const Stereo& s);
double Rms(const Stereo& s);  // both channels together
// Integrated loudness with K-weighting and the two gates of broadcast
// loudness metering, in LUFS; -70 or below for silence.
double IntegratedLoudness(const Stereo& s);
// The K-weighted mean square over the whole of a short sound (no gating,
// no 400 ms blocks), on the same scale as IntegratedLoudness.
double ShortLoudness(const Stereo& s);

double ToDb(double amplitude);

struct WorstMix {
    float peak = 0;           // the largest |music + effect| of any frame
    double startSeconds = 0;  // where the effect started for it
    long clampedFrames = 0;   // frames beyond full scale over every start
};
// The effect added to the music starting at every multiple of `stepSeconds`
// from 0 up to `lastStartSeconds`; the music must run on past the last start
// for the length of the effect.
WorstMix WorstMixOverStarts(const Stereo& music, const Stereo& effect, double stepSeconds,
                            double lastStartSeconds);

}  // namespace levels
