/*
 * Builds wave files in memory and checks two readers on them: ReadWave walks from chunk to chunk,
 * while ReadFixedLayoutWave expects each field at one offset. Wave makes a whole file; WaveHead
 * makes only the beginning, to which tests add chunks with PutChunk. PutChunk takes the stated
 * size apart from the bytes, so a chunk can claim more than it holds. Both readers return 1 or 0
 * and point the result into the caller's bytes, which must outlive it.
 */
#include "sound/wave_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/wave_builder.h"

using namespace sound_test;

namespace {
// Six bytes, so a stated data size of 7 is the smallest that overruns the file.
const std::vector<unsigned char> samples = {10, 20, 30, 40, 50, 60};

TEST(WaveFileTest, ChunkWalkFindsTheDataAndItsFormat) {
    struct Case {
        const char* what;
        WaveSpec spec;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"18-byte format, fact, data", {}, {}},
        {"16-byte format chunk", {.fmtSize = 16, .fact = false}, {}},
        {"stereo 16 bits at 44100", {.channels = 2, .rate = 44100, .bits = 16}, {}},
    };
    for (Case& c : cases) {
        c.bytes = Wave(c.spec, samples);
        WaveData data{};
        ASSERT_EQ(ReadWave(c.bytes.data(), c.bytes.size(), &data), 1) << c.what;
        EXPECT_EQ(data.format.channels, c.spec.channels) << c.what;
        EXPECT_EQ(data.format.bitsPerSample, c.spec.bits) << c.what;
        EXPECT_EQ(data.format.samplesPerSecond, static_cast<int>(c.spec.rate)) << c.what;
        EXPECT_EQ(data.sampleBytes, samples.size()) << c.what;
        // The samples end the file, so the pointer must lie six bytes before its end, inside the
        // input itself.
        EXPECT_EQ(data.samples, c.bytes.data() + c.bytes.size() - samples.size()) << c.what;
    }
}

TEST(WaveFileTest, OtherChunksArePassedOverWithoutPadBytes) {
    std::vector<unsigned char> b = WaveHead({});
    // The next header begins 8 + 3 bytes on. A walk that rounded 3 up to 4 would start one byte
    // late and miss the data chunk.
    PutChunk(b, "LIST", 3, {'a', 'b', 'c'});  // odd size, no pad
    PutChunk(b, "data", 2, {7, 8});
    WaveData data{};
    ASSERT_EQ(ReadWave(b.data(), b.size(), &data), 1);
    EXPECT_EQ(data.sampleBytes, 2u);
    EXPECT_EQ(data.samples[0], 7);
}

TEST(WaveFileTest, MalformedFilesAreRefused) {
    auto spoil = [](WaveSpec s) { return Wave(s, samples); };
    std::vector<unsigned char> noData = WaveHead({});
    PutChunk(noData, "LIST", 4, {0, 0, 0, 0});
    std::vector<unsigned char> dataTooLong = WaveHead({});
    PutChunk(dataTooLong, "data", 7, samples);
    std::vector<unsigned char> chunkPastEnd = WaveHead({});
    // In 32 bits, 0xfffffff0 plus the 8 header bytes wraps to -8, which would send the walk
    // backwards. The good data chunk after it leaves this size as the reason to refuse.
    PutChunk(chunkPastEnd, "LIST", 0xfffffff0u, {0, 0, 0, 0, 0, 0, 0, 0});
    PutChunk(chunkPastEnd, "data", 2, {7, 8});
    std::vector<unsigned char> hugeData = WaveHead({});
    PutChunk(hugeData, "data", 0xffffffffu, samples);
    std::vector<unsigned char> shortHeader = WaveHead({});
    // Only six of a chunk header's eight bytes: the name and half of the size.
    shortHeader.insert(shortHeader.end(), {'d', 'a', 't', 'a', 2, 0});
    std::vector<unsigned char> noFmt = Wave({}, samples);
    // Byte 12 is the first letter of the format chunk's name, after RIFF, the size and WAVE.
    noFmt[12] = 'F';
    std::vector<unsigned char> tiny = Wave({.fmtSize = 16, .fact = false}, {});
    // With a 16-byte format and no samples the file is 12 + 24 + 8 = 44 bytes; this leaves it one
    // short.
    tiny.resize(43);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"lower-case riff", spoil({.riff = "riff"})},
        {"not WAVE", spoil({.wave = "WAVF"})},
        {"no fmt at 12", noFmt},
        {"format tag 3", spoil({.tag = 3})},
        {"no channels", spoil({.channels = 0})},
        {"3 channels", spoil({.channels = 3})},
        {"24 bits", spoil({.bits = 24})},
        {"4 bits", spoil({.bits = 4})},
        {"rate 0", spoil({.rate = 0})},
        {"shorter than 44", tiny},
        {"no data chunk", noData},
        {"data longer than the file", dataTooLong},
        {"data of 4 GiB", hugeData},
        {"chunk before data runs past the end", chunkPastEnd},
        {"header cut short", shortHeader},
    };
    for (const Case& c : cases) {
        WaveData data{};
        EXPECT_EQ(ReadWave(c.bytes.data(), c.bytes.size(), &data), 0) << c.what;
    }
}

TEST(WaveFileTest, EveryTruncationFailsOrStaysInsideTheBytes) {
    std::vector<unsigned char> b = Wave({}, samples);
    for (size_t n = 0; n <= b.size(); ++n) {
        // A separate vector of n bytes, so a read beyond n can't quietly find the rest of the
        // file.
        std::vector<unsigned char> cut(b.begin(), b.begin() + static_cast<long>(n));
        WaveData data{};
        int ok = ReadWave(cut.data(), cut.size(), &data);
        EXPECT_EQ(ok, n == b.size() ? 1 : 0) << n;
        EXPECT_EQ(ReadFixedLayoutWave(cut.data(), cut.size(), &data), n == b.size() ? 1 : 0) << n;
    }
}

TEST(WaveFileTest, FixedLayoutReadsAtItsOffsets) {
    std::vector<unsigned char> b = Wave({.rate = 11025}, samples);
    b.push_back(99);  // bytes after the data are left alone
    WaveData data{};
    ASSERT_EQ(ReadFixedLayoutWave(b.data(), b.size(), &data), 1);
    // 58 is 12 for the RIFF header, 26 for the 18-byte format chunk, 12 for fact and 8 for the
    // data header.
    EXPECT_EQ(data.samples, b.data() + 58);
    EXPECT_EQ(data.sampleBytes, samples.size());
    EXPECT_EQ(data.format.samplesPerSecond, 11025);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"data size past the end", Wave({}, samples)},
        {"lower-case riff", Wave({.riff = "riff"}, samples)},
        {"format tag 2", Wave({.tag = 2}, samples)},
        {"3 channels", Wave({.channels = 3}, samples)},
        {"24 bits", Wave({.bits = 24}, samples)},
    };
    // Raises the low byte of the data size from 6 to 7, one more than the bytes that follow.
    cases[0].bytes[54] = 7;
    for (const Case& c : cases)
        EXPECT_EQ(ReadFixedLayoutWave(c.bytes.data(), c.bytes.size(), &data), 0) << c.what;
}
}  // namespace
