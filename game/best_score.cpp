#include "game/best_score.h"

#include "game/game_random.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

BestScoreFile bestScoreFile;

namespace {
// Byte by byte, so the file reads the same on every machine.
uint32_t ReadLittleEndian(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void WriteLittleEndian(uint32_t value, unsigned char* at) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The product is taken modulo 2^32, in unsigned arithmetic.
uint32_t Check(uint32_t score, uint32_t multiplier) {
    return score * multiplier;
}
}  // namespace

int32_t DecodeBestScore(const unsigned char* bytes, size_t size) {
    if (!bytes || size < BestScoreFileSize) return 0;
    uint32_t check = ReadLittleEndian(bytes);
    auto multiplier = static_cast<int32_t>(ReadLittleEndian(bytes + 4));
    auto score = static_cast<int32_t>(ReadLittleEndian(bytes + 8));
    // A multiplier of 0 would vouch for any score with a check of 0, and no
    // game writes a negative best; both mark a file made by other means.
    if (multiplier <= 0 || score < 0) return 0;
    if (Check(static_cast<uint32_t>(score), static_cast<uint32_t>(multiplier)) != check) return 0;
    return score;
}

void EncodeBestScore(int32_t score, int32_t multiplier, unsigned char out[BestScoreFileSize]) {
    auto s = static_cast<uint32_t>(score), m = static_cast<uint32_t>(multiplier);
    WriteLittleEndian(Check(s, m), out);
    WriteLittleEndian(m, out + 4);
    WriteLittleEndian(s, out + 8);
}

void InitBestScoreFile() {
    bestScoreFile = BestScoreFile{};
}

int32_t ReadBestScore() {
    unsigned char bytes[BestScoreFileSize];
    size_t got = 0;  // a longer file: the first 12 bytes count
    const FileRead read = ReadFileStart(BestScoreFileName, bytes, sizeof bytes, &got);
    bestScoreFile.unreadable = read == FileRead::Refused;
    return read == FileRead::Done ? DecodeBestScore(bytes, got) : 0;
}

bool DrawBestScoreMultiplier(int32_t* multiplier) {
    if (bestScoreFile.unreadable) return false;
    *multiplier = GameRandom(BestScoreMultiplierLow, BestScoreMultiplierHigh);
    return true;
}

void WriteBestScoreFile(int32_t score, int32_t multiplier) {
    unsigned char bytes[BestScoreFileSize];
    EncodeBestScore(score, multiplier, bytes);
    // The old file stays whole until the new one is safely on disk; when the
    // folder cannot be written the best lives on in memory only, silently.
    ReplaceFileAtomically(BestScoreFileName, bytes, sizeof bytes);
}
