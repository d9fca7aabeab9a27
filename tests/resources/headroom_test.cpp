// The built-in music and effects leave each other headroom: the song with
// any effect, or with the two sounds of a save or a strike, started at any
// point of the song on a 10 ms grid, never reaches full scale, so the mixer
// never clamps a frame. The effects are centred, which gives each channel
// the full level; panned to a lane one side only gets quieter.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/levels/levels.h"

namespace {
struct EffectCase {
    const char* label;
    std::initializer_list<const char*> names;  // started on the same frame
};

const EffectCase Effects[] = {
    {"go", {"WAVE_GO"}},
    {"title jingle", {"WAVE_TOBBLE"}},
    {"ready", {"WAVE_READY"}},
    {"shot", {"WAVE_SHOT"}},
    {"hit", {"WAVE_HIT"}},
    {"out", {"WAVE_OUT"}},
    {"new best", {"WAVE_NEW"}},
    {"safe", {"WAVE_SAFE"}},
    {"count", {"WAVE_COUNT"}},
    {"a save", {"WAVE_SAFE", "WAVE_SHOT"}},
    {"a strike", {"WAVE_HIT", "WAVE_SHOT"}},
};

class Headroom : public ::testing::TestWithParam<int> {};

TEST_P(Headroom, MusicWithAnyEffectAtAnyStartNeverClamps) {
    const int rate = GetParam();
    const double loopEnd = levels::BuiltinSongLoopEnd();
    ASSERT_GT(loopEnd, 30.0);
    // The intro and one whole loop, and on past the loop's end for the
    // longest effect, so a start near the end hears the jump back.
    const levels::Stereo music = levels::RenderBuiltinSong(rate, loopEnd + 1.0);
    ASSERT_GE(music.Frames(), static_cast<size_t>((loopEnd + 0.9) * rate));
    const float musicPeak = levels::Peak(music);
    EXPECT_GT(musicPeak, 0.1f) << "the song is silent: nothing was measured";
    EXPECT_LT(musicPeak, 1.0f);
    for (const EffectCase& c : Effects) {
        SCOPED_TRACE(c.label);
        const levels::Stereo effect = levels::RenderBuiltinEffects(rate, c.names);
        ASSERT_GT(effect.Frames(), static_cast<size_t>(0.04 * rate));
        ASSERT_GT(levels::Peak(effect), 0.05f);
        const levels::WorstMix worst = levels::WorstMixOverStarts(music, effect, 0.01, loopEnd);
        EXPECT_EQ(worst.clampedFrames, 0);
        EXPECT_LT(worst.peak, 1.0f) << "at " << worst.startSeconds << " s into the song";
    }
}

INSTANTIATE_TEST_SUITE_P(AtTheDeviceRates, Headroom, ::testing::Values(48000, 44100),
                         [](const auto& info) { return std::to_string(info.param); });
}  // namespace
