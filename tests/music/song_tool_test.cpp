// The song tool's listing and rendering, on its own example files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "music/song_writer.h"
#include "music_fixture.h"
#include "tools/song/examples.h"
#include "tools/song/song_dump.h"
#include "tools/song/song_render.h"

namespace music_test {
namespace {

// What a stream holds once closed (a temporary file: open_memstream is POSIX only).
struct Captured {
    // The file opens when the object is made and is closed by Close, so Close may be called only
    // once.
    std::FILE* file = std::tmpfile();
    std::string Close() {
        std::string text;
        // After writing, the position is at the end of the file. The rewind is also what C
        // requires between writing a stream and reading it.
        std::rewind(file);
        // c is an int so that a byte of 255 is not mistaken for EOF.
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }
};

// Returns the listing, and hands back the result code and, if asked, the messages. The error
// stream is closed even when nobody wants its text, as that is what releases its file.
std::string Dump(const std::vector<unsigned char>& song, int* result,
                 std::string* messages = nullptr) {
    Captured out, err;
    *result = DumpSong(song, out.file, err.file);
    std::string errors = err.Close();
    if (messages) *messages = errors;
    return out.Close();
}

// A song of the example's kind with two mistakes: a second event on click 6
// of track 2, and a volume on track 8's last event.
std::vector<unsigned char> FlawedSong() {
    SongDraft song;
    song.tracks[2].wave = 92;
    song.tracks[2].events = {{0, 33, 2, 150, 6}, {6, 33, 2, 255, 255}, {6, 35, 2, 255, 255}};
    song.tracks[8].wave = 1;
    // The first event puts 150 in force and the last one asks for 90, so the expected warning
    // names both numbers.
    song.tracks[8].events = {{0, 22, 0, 150, 6}, {12, 22, 0, 90, 255}};
    return EncodeSong(song);
}

// Reads a little-endian number, the byte order of RIFF files. The top byte is widened to unsigned
// first, because shifting an int by 24 could run into its sign bit.
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// Looks for chosen lines and not the whole listing. The spaces are part of the match, so a changed
// column width fails here too. In the line for click 30, dashes stand where the event has no key,
// note name or volume to show.
TEST(SongToolTest, DumpListsHeaderTracksAndEvents) {
    int result = 0;
    std::string text = Dump(ExampleSong(), &result);
    EXPECT_EQ(result, 1);
    for (const char* line : {"clickMs 100  beatsPerMeasure 4  clicksPerBeat 3  repeatStart 12",
                             "    2  melody       1000    92        1      12",
                             "    8  drum         1000     1        0       6  WAVE_Bass02",
                             "         0   45    A3       2     150    4",
                             "        30    -     -       0       -    8"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(SongToolTest, DumpRefusesWhatIsNotASongSayingWhy) {
    std::vector<unsigned char> song = ExampleSong();
    song.resize(song.size() - 1);
    // Starts at the opposite of the expected value, so the 0 below can only have been written by
    // DumpSong.
    int result = 1;
    std::string messages;
    EXPECT_EQ(Dump(song, &result, &messages), "");
    EXPECT_EQ(result, 0);
    // rfind with position 0 asks whether the text begins with this. The byte counts that follow
    // are left out, so only track and event count are tied to the example.
    EXPECT_EQ(messages.rfind("refused: track 10's 12 events run past the end", 0), 0u) << messages;
}

// The listing and the rendering must give the same warnings, word for word. In both, a warning
// does not stop the work: the listing is not empty and the rendering returns sound.
TEST(SongToolTest, DumpAndRenderWarnOnceForEachPlaceThatWillNotPlayAsWritten) {
    const std::string expected =
        "warning: track 2, click 6: a second event on one click; it and the rest of the track "
        "are skipped until the song goes back\n"
        "warning: track 8, click 12: the volume 90 on the track's last event is set too late "
        "to reach it; it plays at 150\n";
    int result = 0;
    std::string messages;
    EXPECT_NE(Dump(FlawedSong(), &result, &messages), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(messages, expected);

    RenderRequest request;
    request.song = FlawedSong();
    request.seconds = 0.5;
    request.waveTable = SineWaveTable();
    request.drums.emplace_back("WAVE_Bass02", ExampleDrum());
    Captured err;
    EXPECT_FALSE(RenderSong(request, err.file).empty());
    EXPECT_EQ(err.Close(), expected);

    int ok = 0;
    // messages is replaced by each Dump, so the check after this sees the example's run alone.
    Dump(ExampleSong(), &ok, &messages);
    EXPECT_EQ(messages, "") << "the example plays as written";
}

TEST(SongToolTest, RenderWritesStereoSixteenBitOfTheGivenLength) {
    RenderRequest request;
    request.song = ExampleSong();
    request.seconds = 2;
    request.rate = 22050;
    request.waveTable = SineWaveTable();
    request.drums.emplace_back("WAVE_Bass02", ExampleDrum());
    std::vector<unsigned char> wave = RenderSong(request, stderr);
    // A 44-byte header, then 2 seconds * 22050 frames * 4 bytes, two channels of two bytes each:
    // 176444 in all.
    ASSERT_EQ(wave.size(), 44u + 2 * 22050 * 4);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(wave[22], 2);            // channels
    EXPECT_EQ(U32(wave, 24), 22050u);  // rate
    EXPECT_EQ(wave[34], 16);           // bits
    // Silent until the first click, 100 ms in; sounding after it.
    auto peak = [&](double from, double to) {
        // Takes the largest left-channel sample between two times. Frame f starts at byte 44 + 4 *
        // f, low byte first, and the cast to int16_t brings back the sign.
        int best = 0;
        for (size_t f = static_cast<size_t>(from * 22050); f < static_cast<size_t>(to * 22050);
             ++f) {
            int16_t s = static_cast<int16_t>(wave[44 + 4 * f] | (wave[45 + 4 * f] << 8));
            best = std::max(best, std::abs(static_cast<int>(s)));
        }
        return best;
    };
    // Stops 1 ms before the first click so that rounding a time to a frame cannot pull in the
    // first note.
    EXPECT_EQ(peak(0, 0.099), 0);
    EXPECT_GT(peak(0.1, 2), 3000);
}

// The song is the example that loads elsewhere, so the empty result does not come from a refused
// song.
TEST(SongToolTest, RenderRefusesAWaveTableOfTheWrongSize) {
    RenderRequest request;
    request.song = ExampleSong();
    request.waveTable.assign(100, 0);
    EXPECT_TRUE(RenderSong(request, std::tmpfile()).empty());
}

}  // namespace
}  // namespace music_test
