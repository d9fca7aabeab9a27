// Feeds arbitrary bytes to the best-score reader, both as a buffer and as the
// file "Best.dat" in the current folder, and checks that the two agree and
// that nothing but a vouched-for score ever comes out.
//
// Each fuzzing process (libFuzzer's -jobs and -workers start several) reads
// and writes Best.dat in a fresh folder of its own, so no two write the same
// file. It steps into that folder only for the file's round trip: libFuzzer's
// own paths (the corpus, crash files) may be relative to where it started.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/best_score.h"

namespace {
std::string ownFolder;
int startFolder = -1;

void RemoveOwnFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ownFolder, ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tobble-fuzz-XXXXXX").string();
    startFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!mkdtemp(pattern.data()) || startFolder < 0) {
        std::perror("best_score fuzzer: no folder of its own");
        std::abort();
    }
    ownFolder = pattern;
    std::atexit(RemoveOwnFolder);
    return 0;
}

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
    if (chdir(ownFolder.c_str()) != 0) __builtin_trap();
    std::FILE* file = std::fopen(BestScoreFileName, "wb");
    if (!file) __builtin_trap();  // the folder is ours alone
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const int32_t read = ReadBestScore();
    if (fchdir(startFolder) != 0) __builtin_trap();
    if (read != decoded || bestScoreFile.unreadable) __builtin_trap();
    return 0;
}
