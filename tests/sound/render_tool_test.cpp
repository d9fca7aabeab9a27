// tobble-render: arguments, and a file rendered through the mixer.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "testing/signal_measure.h"
#include "testing/wave_builder.h"
#include "tools/render/render.h"

using namespace sound_test;

namespace {
// Puts the program name in front as argv[0], so that the cases list only real arguments. The list
// is taken by value, which leaves the caller's copy unchanged.
bool Parse(std::vector<const char*> args, RenderRequest* r, std::string* error) {
    args.insert(args.begin(), "tobble-render");
    return ParseRenderArgs(static_cast<int>(args.size()), args.data(), r, error);
}

TEST(RenderToolTest, ArgumentsMakeARequest) {
    RenderRequest r;
    std::string error;
    ASSERT_TRUE(Parse({"--frequency", "44100", "--volume", "-440", "--pan", "-2000", "--rate",
                       "44100", "--loop", "1.5", "in.wav", "out.wav"},
                      &r, &error))
        << error;
    EXPECT_EQ(r.input, "in.wav");
    EXPECT_EQ(r.output, "out.wav");
    EXPECT_EQ(r.frequency, 44100u);
    EXPECT_EQ(r.volume, -440);
    EXPECT_EQ(r.pan, -2000);
    EXPECT_EQ(r.outputRate, 44100);
    EXPECT_DOUBLE_EQ(r.loopSeconds, 1.5);
    // r still holds the first request here, so the checks below also show that parsing clears old
    // values: input goes from in.wav to empty and frequency from 44100 to 0.
    ASSERT_TRUE(Parse({"--resource", "WAVE_GO", "go.wav"}, &r, &error)) << error;
    EXPECT_EQ(r.resource, "WAVE_GO");
    EXPECT_EQ(r.input, "");
    EXPECT_EQ(r.output, "go.wav");
    EXPECT_EQ(r.frequency, 0u);  // defaults again
}

TEST(RenderToolTest, BadArgumentsAreRefused) {
    // The cases cover a wrong number of files, values that are no number or out of range, an
    // option without its value and an unknown option. With --resource the one file named is the
    // output, so a resource followed by two files is one too many.
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"out.wav"},
        {"in.wav", "out.wav", "more.wav"},
        {"--resource", "WAVE_GO", "in.wav", "out.wav"},
        {"--frequency", "fast", "in.wav", "out.wav"},
        {"--frequency", "-5", "in.wav", "out.wav"},
        {"--volume", "100", "in.wav", "out.wav"},
        {"--pan", "20000", "in.wav", "out.wav"},
        {"--rate", "0", "in.wav", "out.wav"},
        {"--loop", "0", "in.wav", "out.wav"},
        {"--loop", "1e9", "in.wav", "out.wav"},
        {"--frequency"},
        {"--speed", "2", "in.wav", "out.wav"},
    };
    for (const auto& args : cases) {
        RenderRequest r;
        std::string error;
        // The empty case has no args[0] to print, hence the test before indexing.
        EXPECT_FALSE(Parse(args, &r, &error)) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a small wave file on disk, runs the tool in this process through Run, and reads
// the result back through Rendered. Both files are removed afterwards, whether or not the test
// produced an output.
class RenderFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run at the same time
        // don't overwrite each other's files.
        const std::string base = ::testing::TempDir() + "render_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        input = base + "_in.wav";
        output = base + "_out.wav";
        // 44 cycles of a 441 Hz tone, 8-bit mono at 22050 like the game's sounds.
        std::vector<unsigned char> tone;
        // 50 samples a cycle at 22050 make 441 Hz. 8-bit samples are unsigned around 128, so an
        // amplitude of 127 stays within 1 to 255.
        for (int i = 0; i < 2200; ++i)
            tone.push_back(
                static_cast<unsigned char>(128 + std::lround(127 * std::sin(2 * Pi * i / 50))));
        std::vector<unsigned char> file = Wave({}, tone);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the tool opens it.
        std::ofstream(input, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    }
    void TearDown() override {
        std::remove(input.c_str());
        std::remove(output.c_str());
    }
    // Returns the tool's exit status: 0 for a finished file, 1 when reading or writing fails, 2
    // for bad arguments.
    int Run(std::vector<const char*> args) {
        args.insert(args.begin(), "tobble-render");
        return RunRender(static_cast<int>(args.size()), args.data());
    }
    // The rendered file read back with the game's own reader, as stereo float.
    std::vector<float> Rendered(WaveData* wave) {
        // The bytes are kept in the fixture because wave->samples points into them and must stay
        // valid after this returns.
        bytes = ReadAll(output);
        if (!ReadWave(bytes.data(), bytes.size(), wave)) return {};
        std::vector<float> stereo;
        // Samples are stored low byte first, and the cast to int16_t restores the sign: bytes 0x00
        // 0x80 become -32768, which is -1.0. The bound i + 1 leaves out an odd last byte.
        for (size_t i = 0; i + 1 < wave->sampleBytes; i += 2)
            stereo.push_back(static_cast<int16_t>(wave->samples[i] | (wave->samples[i + 1] << 8)) /
                             32768.0f);
        return stereo;
    }
    std::string input, output;
    std::vector<unsigned char> bytes;
};

TEST_F(RenderFileTest, OneShotAtTwiceItsRateLastsHalfAsLongAnOctaveUp) {
    ASSERT_EQ(Run({"--frequency", "44100", "--pan", "2000", "--volume", "-440", input.c_str(),
                   output.c_str()}),
              0);
    WaveData wave{};
    std::vector<float> stereo = Rendered(&wave);
    ASSERT_FALSE(stereo.empty());
    EXPECT_EQ(wave.format.channels, 2);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    EXPECT_EQ(wave.format.samplesPerSecond, 48000);
    // 2200 frames at 44100 into 48000; the last may go either way by rounding.
    EXPECT_NEAR(static_cast<double>(stereo.size() / 2), 2200 * 48000 / 44100.0, 1);
    // Playing 22050 Hz material at 44100 doubles 441 Hz to 882.
    EXPECT_NEAR(MeasureFrequency(stereo, 1, 48000), 882, 2);
    // Pan and volume count hundredths of a decibel: pan 2000 lowers the left channel by 20 dB and
    // leaves the right alone, so the right shows the volume of -440 as -4.4 dB. The reference is
    // the RMS of a sine with peak 127/128.
    EXPECT_NEAR(Db(Rms(stereo, 0) / Rms(stereo, 1)), -20, 0.1);
    EXPECT_NEAR(Db(Rms(stereo, 1) / (127 / 128.0 / std::sqrt(2.0))), -4.4, 0.1);
}

TEST_F(RenderFileTest, LoopRunsForTheGivenTimeAtTheOutputRate) {
    ASSERT_EQ(Run({"--loop", "0.5", "--rate", "44100", input.c_str(), output.c_str()}), 0);
    WaveData wave{};
    std::vector<float> stereo = Rendered(&wave);
    EXPECT_EQ(wave.format.samplesPerSecond, 44100);
    // Half a second at 44100 is exactly 22050 frames. One pass of the input lasts only about 0.1
    // s, so the loop goes round about five times.
    EXPECT_EQ(stereo.size() / 2, 22050u);
    // The input holds 44 whole cycles, so the tone runs on smoothly where the loop joins and the
    // measured pitch stays at 441.
    EXPECT_NEAR(MeasureFrequency(stereo, 0, 44100), 441, 0.5);
}

TEST_F(RenderFileTest, ResourcesOfTheTableRenderAndErrorsFail) {
    std::vector<unsigned char> file = ReadAll(input);
    // WAVE_RAW begins 58 bytes in, where the samples start, so it has no RIFF header and has to
    // fail as a wave.
    ResourceEntry entries[] = {{"WAVE", "WAVE_TEST", file.data(), file.size()},
                               {"WAVE", "WAVE_RAW", file.data() + 58, 100}};
    SetResourceTable({entries, 2});
    // The lower-case name must find WAVE_TEST, as resource names compare without case.
    EXPECT_EQ(Run({"--resource", "wave_test", output.c_str()}), 0);
    WaveData wave{};
    // The input's own rate applies when no frequency is given: 2200 frames at 22050 become about
    // 4789 at 48000.
    EXPECT_NEAR(static_cast<double>(Rendered(&wave).size() / 2), 2200 * 48000 / 22050.0, 1);
    EXPECT_EQ(Run({"--resource", "WAVE_MISSING", output.c_str()}), 1);
    EXPECT_EQ(Run({"--resource", "WAVE_RAW", output.c_str()}), 1);
    EXPECT_EQ(Run({"no-such-file.wav", output.c_str()}), 1);
    EXPECT_EQ(Run({input.c_str(), "no-such-dir/out.wav"}), 1);
    EXPECT_EQ(Run({"--bogus"}), 2);
    // The table is emptied while entries and file, both locals of this test, still exist.
    SetResourceTable({nullptr, 0});
}
}  // namespace
