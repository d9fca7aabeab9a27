// The song tool's listing and rendering, on its own example files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "music_fixture.h"
#include "tools/song/examples.h"
#include "tools/song/song_dump.h"
#include "tools/song/song_render.h"

namespace music_test {
namespace {

std::string Dump(const std::vector<unsigned char>& song, int* result) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    *result = DumpSong(song, out, err);
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    std::fclose(err);
    return text;
}

uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

TEST(SongToolTest, DumpListsHeaderTracksAndEvents) {
    int result = 0;
    std::string text = Dump(ExampleSong(), &result);
    EXPECT_EQ(result, 1);
    for (const char* line : {"clickMs 100  beatsPerMeasure 4  clicksPerBeat 3  repeatStart 12",
                             "    2  melody       1000    92        1      12",
                             "    8  drum         1000     1        0       6  WAVE_Bass02",
                             "         0   45    A3       2     150    4",
                             "        30    -     -       0     120    8"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(SongToolTest, DumpRefusesWhatIsNotASong) {
    std::vector<unsigned char> song = ExampleSong();
    song.resize(song.size() - 1);
    int result = 1;
    EXPECT_EQ(Dump(song, &result), "");
    EXPECT_EQ(result, 0);
}

TEST(SongToolTest, RenderWritesStereoSixteenBitOfTheGivenLength) {
    RenderRequest request;
    request.song = ExampleSong();
    request.seconds = 2;
    request.rate = 22050;
    request.waveTable = SineWaveTable();
    request.drums.emplace_back("WAVE_Bass02", ExampleDrum());
    std::vector<unsigned char> wave = RenderSong(request, stderr);
    ASSERT_EQ(wave.size(), 44u + 2 * 22050 * 4);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(wave[22], 2);            // channels
    EXPECT_EQ(U32(wave, 24), 22050u);  // rate
    EXPECT_EQ(wave[34], 16);           // bits
    // Silent until the first click, 100 ms in; sounding after it.
    auto peak = [&](double from, double to) {
        int best = 0;
        for (size_t f = static_cast<size_t>(from * 22050); f < static_cast<size_t>(to * 22050);
             ++f) {
            int16_t s = static_cast<int16_t>(wave[44 + 4 * f] | (wave[45 + 4 * f] << 8));
            best = std::max(best, std::abs(static_cast<int>(s)));
        }
        return best;
    };
    EXPECT_EQ(peak(0, 0.099), 0);
    EXPECT_GT(peak(0.1, 2), 3000);
}

TEST(SongToolTest, RenderRefusesAWaveTableOfTheWrongSize) {
    RenderRequest request;
    request.song = ExampleSong();
    request.waveTable.assign(100, 0);
    EXPECT_TRUE(RenderSong(request, std::tmpfile()).empty());
}

}  // namespace
}  // namespace music_test
