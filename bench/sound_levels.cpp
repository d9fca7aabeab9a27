// sound-levels: the loudness of the built-in song and effects and the
// headroom they leave, through the game's own mixing core at 48000 Hz.
// Prints one "name value" line per figure for scripts/perf-report:
//   song_lufs, song_rms_dbfs, song_peak_dbfs    the intro and one whole loop
//   effect lines: name, peak dBFS, loudness (LUFS over the sound's length)
//   worst_peak_dbfs, worst_case, worst_start_s  music plus any effect (or the
//                                               two sounds of a save or a
//                                               strike) started at every 10 ms
//   clamped_frames                              frames beyond full scale there
#include <cstdio>
#include <string>

#include "tools/levels/levels.h"

namespace {
struct Case {
    const char* label;
    std::initializer_list<const char*> names;
};
const Case Cases[] = {
    {"go", {"WAVE_GO"}},
    {"tobble", {"WAVE_TOBBLE"}},
    {"ready", {"WAVE_READY"}},
    {"shot", {"WAVE_SHOT"}},
    {"hit", {"WAVE_HIT"}},
    {"out", {"WAVE_OUT"}},
    {"new", {"WAVE_NEW"}},
    {"safe", {"WAVE_SAFE"}},
    {"count", {"WAVE_COUNT"}},
    {"save", {"WAVE_SAFE", "WAVE_SHOT"}},
    {"strike", {"WAVE_HIT", "WAVE_SHOT"}},
};
}  // namespace

int main() {
    constexpr int Rate = 48000;
    const double loop = levels::BuiltinSongLoopEnd();
    const levels::Stereo song = levels::RenderBuiltinSong(Rate, loop + 1.5);
    levels::Stereo once = song;
    once.samples.resize(2 * static_cast<size_t>(loop * Rate));
    std::printf("song_lufs %.1f\n", levels::IntegratedLoudness(once));
    std::printf("song_rms_dbfs %.1f\n", levels::ToDb(levels::Rms(once)));
    std::printf("song_peak_dbfs %.1f\n", levels::ToDb(levels::Peak(once)));
    levels::WorstMix worst;
    std::string worstCase = "-";
    long clamped = 0;
    for (const Case& c : Cases) {
        const levels::Stereo effect = levels::RenderBuiltinEffects(Rate, c.names);
        const levels::WorstMix mix = levels::WorstMixOverStarts(song, effect, 0.01, loop);
        std::printf("effect_%s_peak_dbfs %.1f\n", c.label, levels::ToDb(levels::Peak(effect)));
        std::printf("effect_%s_lufs %.1f\n", c.label, levels::ShortLoudness(effect));
        std::printf("effect_%s_with_music_peak_dbfs %.2f\n", c.label, levels::ToDb(mix.peak));
        clamped += mix.clampedFrames;
        if (mix.peak > worst.peak) {
            worst = mix;
            worstCase = c.label;
        }
    }
    std::printf("worst_peak_dbfs %.2f\n", levels::ToDb(worst.peak));
    std::printf("worst_case %s\n", worstCase.c_str());
    std::printf("worst_start_s %.2f\n", worst.startSeconds);
    std::printf("clamped_frames %ld\n", clamped);
    return 0;
}
