// Feeds arbitrary bytes to the best-score reader, both as a buffer and as the
// file "Best.dat" in the current folder, and checks that the two agree and
// that nothing but a vouched-for score ever comes out.
#include <cstdio>
#include <cstring>

#include "game/best_score.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t decoded = DecodeBestScore(data, size);
    if (decoded < 0) __builtin_trap();
    if (decoded != 0) {
        // A score that reads back re-encodes to the very bytes it came from.
        unsigned char again[BestScoreFileSize];
        uint32_t multiplier = data[4] | data[5] << 8 | data[6] << 16 | uint32_t{data[7]} << 24;
        EncodeBestScore(decoded, static_cast<int32_t>(multiplier), again);
        if (std::memcmp(again, data, BestScoreFileSize) != 0) __builtin_trap();
    }
    std::FILE* file = std::fopen(BestScoreFileName, "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    if (ReadBestScore() != decoded) __builtin_trap();
    return 0;
}
