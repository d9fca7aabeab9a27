#include "board/replay_header.h"

#include <cstring>

namespace {
constexpr unsigned char Magic[8] = {'T', 'O', 'B', 'B', 'L', 'E', 0x1A, 'R'};
// The formats the game's verification reads: 3, which the game writes, and 2,
// whose frame hash took the pixels through the game's own chains. The bytes
// the board reads are laid out alike in both.
constexpr uint32_t OldestFormat = 2, NewestFormat = 3;
constexpr size_t StartBytes = 58;  // ReplayStart as the game writes it, field by field
constexpr size_t VersionLimit = 32;

// The file's checksum as the game computes it: little-endian words, each
// xored in, multiplied by an odd constant and rotated; the tail padded with
// zeros and the length mixed in last.
uint64_t Mix(uint64_t state, uint64_t word) {
    constexpr uint64_t Prime = 0x100000001B3ull * 0x9E3779B97F4A7C15ull | 1u;
    const uint64_t v = (state ^ word) * Prime;
    return v << 29 | v >> 35;
}

}  // namespace

uint64_t ReplayChecksum(const unsigned char* bytes, size_t count) {
    uint64_t state = 0xCBF29CE484222325ull;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word = 0;
        for (int b = 7; b >= 0; --b) word = word << 8 | bytes[i + b];
        state = Mix(state, word);
    }
    uint64_t tail = 0;
    for (size_t b = count; b > i; --b) tail = tail << 8 | bytes[b - 1];
    return Mix(Mix(state, tail), count);
}

namespace {

// Every read checks what is left first; a count is never trusted before the
// bytes it promises are there.
struct Reader {
    const unsigned char* at;
    size_t left;
    bool shortOfBytes = false;
    uint64_t Bytes(size_t count) {
        if (left < count) {
            shortOfBytes = true;
            left = 0;
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = count; i > 0; --i) value = value << 8 | at[i - 1];
        at += count;
        left -= count;
        return value;
    }
    bool Skip(uint64_t count) {
        if (count > left) {
            shortOfBytes = true;
            left = 0;
            return false;
        }
        at += count;
        left -= count;
        return true;
    }
    uint32_t U32() { return static_cast<uint32_t>(Bytes(4)); }
    // A count of runs of itemSize bytes each, skipped.
    bool SkipRuns(size_t itemSize) {
        const uint64_t n = U32();
        return !shortOfBytes && Skip(n * itemSize);
    }
};

const char* const CutShort = "a replay that is cut short";
}  // namespace

std::string ReadReplayHeader(const unsigned char* bytes, size_t size, ReplayHeader* out) {
    if (size > BoardReplayLimit) return "larger than a replay can be (64 KiB)";
    if (size < sizeof Magic || std::memcmp(bytes, Magic, sizeof Magic) != 0)
        return "not a replay file";
    Reader r{bytes + sizeof Magic, size - sizeof Magic};
    const uint32_t format = r.U32();
    if (r.shortOfBytes) return CutShort;
    if (format < OldestFormat || format > NewestFormat)
        return "a replay in a format the board does not read";
    out->format = format;
    if (r.left < 8) return CutShort;
    uint64_t stored = 0;
    for (int i = 7; i >= 0; --i) stored = stored << 8 | bytes[size - 8 + i];
    if (ReplayChecksum(bytes, size - 8) != stored)
        return "a damaged replay (its checksum does not hold)";
    r.left -= 8;
    const size_t length = r.Bytes(1);
    if (r.shortOfBytes || length > r.left) return CutShort;
    if (length == 0 || length > VersionLimit)
        return "a damaged replay (its version cannot be read)";
    out->version.assign(reinterpret_cast<const char*>(r.at), length);
    for (char c : out->version)
        if (c < 0x21 || c > 0x7E) return "a damaged replay (its version cannot be read)";
    r.Skip(length);
    out->finishedAt = static_cast<int64_t>(r.Bytes(8));
    const unsigned char* start = r.at;
    if (!r.Skip(StartBytes)) return CutShort;
    out->randomState = static_cast<uint32_t>(start[0] | start[1] << 8 | start[2] << 16 |
                                             static_cast<uint32_t>(start[3]) << 24);
    out->frames = r.U32();
    if (r.shortOfBytes) return CutShort;
    if (out->frames == 0) return "a damaged replay (it has no frames)";
    if (out->frames > BoardFrameLimit) return "more than 50,000 frames";
    // The button runs, the seconds and the music positions, then the checkpoints.
    if (!r.SkipRuns(6) || !r.SkipRuns(5) || !r.SkipRuns(8)) return CutShort;
    r.U32();  // the checkpoint interval
    if (!r.SkipRuns(8) || !r.Skip(out->frames) || !r.Skip(12)) return CutShort;
    out->claimedScore = static_cast<int32_t>(r.U32());
    out->claimedHash = r.Bytes(8);
    if (r.shortOfBytes) return CutShort;
    if (r.left != 0) return "a damaged replay (bytes after its end)";
    return "";
}
