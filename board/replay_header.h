#pragma once
// What the board reads of a replay before it queues it: enough to refuse a
// file that is not a whole replay of a version the board verifies, and to
// order the queue by its claim. The game's own verification re-runs it later;
// nothing read here reaches a board.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t BoardReplayLimit = 64 * 1024;  // a whole game is 2 to 3 KB
inline constexpr uint32_t BoardFrameLimit = 50000;     // about 11 minutes of play

struct ReplayHeader {
    uint32_t format = 0;       // 2 or 3: they differ only in how the game hashes the pixels
    std::string version;       // the game's version that recorded it
    int64_t finishedAt = 0;    // seconds since 1970, as the sender's clock had it
    uint32_t randomState = 0;  // the start: the daily game is the one from the day's state
    uint32_t frames = 0;
    int32_t claimedScore = 0;
    uint64_t claimedHash = 0;
};

// The file's checksum over its bytes but the last eight, as the game writes it.
uint64_t ReplayChecksum(const unsigned char* bytes, size_t count);

// Reads the bytes; returns an empty string and fills *out, or the reason the
// file is refused, in words a player can read.
std::string ReadReplayHeader(const unsigned char* bytes, size_t size, ReplayHeader* out);
