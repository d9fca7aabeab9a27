/*
 * Turns a replay into its file's bytes and back. Encoding writes the fields in a fixed order
 * through Writer and ends with a checksum of all before it. Decoding checks size, magic, format
 * and checksum in that order, then takes the same fields through Reader. No field carries a tag,
 * its place alone tells what it is, so the writing and reading halves must change together. Counts
 * are held to the fixed arrays' limits before those arrays are filled.
 */
#include "replay/replay_format.h"

#include <cstring>

#include "replay/replay_hash.h"

#ifndef TOBBLE_VERSION
#error "the game's version is set by the build"
#endif

namespace {
constexpr unsigned char Magic[8] = {'T', 'O', 'B', 'B', 'L', 'E', 0x1A, 'R'};
// Bits 0 to 13: seven for buttons held, seven for those newly pressed.
constexpr int ButtonBits = 0x3FFF;

struct Writer {
    std::vector<unsigned char>* out;
    // Lowest byte first whatever the machine's own order: 0x0102 with a count of 2 goes out as 02
    // 01.
    void Bytes(uint64_t value, int count) {
        for (int i = 0; i < count; ++i) out->push_back(static_cast<unsigned char>(value >> 8 * i));
    }
    void U8(uint32_t v) { Bytes(v, 1); }
    void U16(uint32_t v) { Bytes(v, 2); }
    void U32(uint32_t v) { Bytes(v, 4); }
    void I32(int32_t v) { Bytes(static_cast<uint32_t>(v), 4); }
    void U64(uint64_t v) { Bytes(v, 8); }
};

// Every read checks what is left first: a short file stops the reading, and
// no count is trusted before the bytes it promises are there.
struct Reader {
    const unsigned char* at;
    size_t left;
    bool shortOfBytes = false;
    // A read that runs short sets left to 0, so later reads return 0 too; a caller can read
    // several fields and test shortOfBytes once afterwards.
    uint64_t Bytes(int count) {
        if (left < static_cast<size_t>(count)) {
            shortOfBytes = true;
            left = 0;
            return 0;
        }
        uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = value << 8 | at[i];
        at += count;
        left -= count;
        return value;
    }
    uint32_t U8() { return static_cast<uint32_t>(Bytes(1)); }
    uint32_t U16() { return static_cast<uint32_t>(Bytes(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Bytes(4)); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() { return Bytes(8); }
    // A count of items of itemSize bytes each that the rest of the file can hold.
    bool Fits(uint32_t count, size_t itemSize) const { return count <= left / itemSize; }
};

void WriteStart(Writer& w, const ReplayStart& s) {
    w.U32(s.randomState);
    w.I32(s.bestScore);
    w.U8(s.bestUnreadable);
    w.U8(s.loveMode);
    w.U8(s.titleJinglePlayed);
    w.U8(s.laneTick);
    w.U32(s.spaceBlinkTick);
    w.U32(s.countTick);
    for (int32_t t : s.swingTimers) w.I32(t);
    for (int32_t t : s.blinkTimers) w.I32(t);
    for (int32_t p : s.dartPoints) w.I32(p);
    w.U16(s.previousButtons);
}

// Checks nothing itself: ReadBody tests shortOfBytes afterwards and then hands the values to
// StartHolds.
void ReadStart(Reader& r, ReplayStart* s) {
    s->randomState = r.U32();
    s->bestScore = r.I32();
    s->bestUnreadable = static_cast<uint8_t>(r.U8());
    s->loveMode = static_cast<uint8_t>(r.U8());
    s->titleJinglePlayed = static_cast<uint8_t>(r.U8());
    s->laneTick = static_cast<uint8_t>(r.U8());
    s->spaceBlinkTick = r.U32();
    s->countTick = r.U32();
    for (int32_t& t : s->swingTimers) t = r.I32();
    for (int32_t& t : s->blinkTimers) t = r.I32();
    for (int32_t& p : s->dartPoints) p = r.I32();
    s->previousButtons = static_cast<uint16_t>(r.U16());
}

// The timers only count up to a few frames and reset; anything far beyond
// cannot come from a game.
bool StartHolds(const ReplayStart& s) {
    for (int i = 0; i < 3; ++i)
        if (s.swingTimers[i] < 0 || s.swingTimers[i] > 1000 || s.blinkTimers[i] < 0 ||
            s.blinkTimers[i] > 1000 || s.dartPoints[i] < -9999 || s.dartPoints[i] > 9999)
            return false;
    // The flags come in as whole bytes, so 2 to 255 can turn up and are refused.
    return s.bestUnreadable <= 1 && s.loveMode <= 1 && s.titleJinglePlayed <= 1 &&
           s.bestScore >= 0 && s.bestScore <= 99999 && s.previousButtons <= ButtonBits;
}

// A run takes valueBytes for its value and 4 for its count: 6 bytes for buttons, 5 for seconds, 8
// for music. ReadRuns must be given the same valueBytes.
void WriteRuns(Writer& w, const ReplayRun* runs, int count, int valueBytes) {
    w.U32(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        w.Bytes(static_cast<uint32_t>(runs[i].value), valueBytes);
        w.U32(runs[i].count);
    }
}

// Runs of values from low to high; *total receives the sum of their counts.
bool ReadRuns(Reader& r, ReplayRun* runs, int* count, int limit, int valueBytes, int32_t low,
              int32_t high, uint64_t* total) {
    const uint32_t n = r.U32();
    if (r.shortOfBytes || !r.Fits(n, static_cast<size_t>(valueBytes) + 4)) return false;
    if (n > static_cast<uint32_t>(limit)) return false;
    *count = static_cast<int>(n);
    *total = 0;
    // Fits has shown that all n runs are there, so no read in this loop comes up short. The sum
    // cannot overflow either: at most 32768 counts below 2^32 stay under 2^47.
    for (uint32_t i = 0; i < n; ++i) {
        uint64_t raw = r.Bytes(valueBytes);
        const int32_t value =
            valueBytes == 4 ? static_cast<int32_t>(raw) : static_cast<int32_t>(raw);
        runs[i] = ReplayRun{value, r.U32()};
        // A count of 0 is refused too, so each accepted run covers at least one reading or frame.
        if (value < low || value > high || runs[i].count == 0) return false;
        *total += runs[i].count;
    }
    return true;
}

ReplayFault ReadBody(Reader& r, Replay* out) {
    out->finishedAt = static_cast<int64_t>(r.U64());
    ReadStart(r, &out->start);
    out->frames = r.U32();
    if (r.shortOfBytes) return ReplayFault::Truncated;
    // The frame limit also keeps the frameCheck copy and the checkpoint loop below inside their
    // arrays.
    if (!StartHolds(out->start) || out->frames == 0 || out->frames > ReplayFrameLimit)
        return ReplayFault::Inconsistent;
    uint64_t total = 0;
    if (!ReadRuns(r, out->buttons, &out->buttonRuns, ReplayButtonRunLimit, 2, 0, ButtonBits,
                  &total))
        return r.shortOfBytes ? ReplayFault::Truncated : ReplayFault::Inconsistent;
    // Button runs must cover the frames exactly. Seconds and music runs count readings, not
    // frames, so their totals are not compared.
    if (total != out->frames) return ReplayFault::Inconsistent;
    if (!ReadRuns(r, out->seconds, &out->secondsRuns, ReplaySecondsRunLimit, 1, 0, 59, &total))
        return r.shortOfBytes ? ReplayFault::Truncated : ReplayFault::Inconsistent;
    if (!ReadRuns(r, out->music, &out->musicRuns, ReplayMusicRunLimit, 4, INT32_MIN, INT32_MAX,
                  &total))
        return r.shortOfBytes ? ReplayFault::Truncated : ReplayFault::Inconsistent;
    const uint32_t interval = r.U32();
    const uint32_t checkpoints = r.U32();
    if (r.shortOfBytes) return ReplayFault::Truncated;
    // One checkpoint for each full interval: 1000 frames give 3, after frames 256, 512 and 768,
    // and fewer than 256 give none. The largest frame count, 1048576, gives 4096, just what the
    // array holds.
    if (interval != ReplayCheckpointInterval || checkpoints != out->frames / interval)
        return ReplayFault::Inconsistent;
    if (!r.Fits(checkpoints, 8)) return ReplayFault::Truncated;
    out->checkpoints = static_cast<int>(checkpoints);
    for (uint32_t i = 0; i < checkpoints; ++i) out->checkpoint[i] = r.U64();
    if (!r.Fits(out->frames, 1)) return ReplayFault::Truncated;
    // The copy goes around Reader::Bytes, so the room is tested beforehand and at and left are
    // moved by hand.
    std::memcpy(out->frameCheck, r.at, out->frames);
    r.at += out->frames;
    r.left -= out->frames;
    for (int32_t& s : out->roundScores) s = r.I32();
    out->finalScore = r.I32();
    out->hash = r.U64();
    if (r.shortOfBytes) return ReplayFault::Truncated;
    if (r.left != 0) return ReplayFault::Inconsistent;
    return ReplayFault::None;
}
}  // namespace

const char* ReplayGameVersion() {
    return TOBBLE_VERSION;
}

const char* ReplayFaultText(ReplayFault fault) {
    switch (fault) {
        case ReplayFault::None:
            return "a replay";
        case ReplayFault::TooLarge:
            return "too large to be a replay";
        case ReplayFault::NotAReplay:
            return "not a replay file";
        case ReplayFault::OtherFormat:
            return "a replay in a format this version does not read";
        case ReplayFault::Truncated:
            return "a replay that is cut short";
        case ReplayFault::Corrupt:
            return "a damaged replay (its checksum does not hold)";
        case ReplayFault::Inconsistent:
            return "a damaged replay (its contents do not hold together)";
        case ReplayFault::OtherVersion:
            return "a replay of another version";
    }
    // Reached only by a value outside the enum. Without a default in the switch, compilers can
    // warn when a new fault has no text.
    return "not a replay file";
}

std::vector<unsigned char> EncodeReplay(const Replay& replay) {
    std::vector<unsigned char> bytes;
    // Only saves regrowth and limits nothing; 8 bytes a run is enough for each of the three kinds.
    bytes.reserve(256 + replay.frames + 8u * replay.checkpoints + 8u * replay.buttonRuns +
                  8u * replay.secondsRuns + 8u * replay.musicRuns);
    Writer w{&bytes};
    for (unsigned char c : Magic) w.U8(c);
    w.U32(replay.format);
    // Stops at the limit even without a terminator, so the length fits its single byte.
    const size_t length = strnlen(replay.version, ReplayVersionLimit);
    w.U8(static_cast<uint32_t>(length));
    for (size_t i = 0; i < length; ++i) w.U8(static_cast<unsigned char>(replay.version[i]));
    w.U64(static_cast<uint64_t>(replay.finishedAt));
    WriteStart(w, replay.start);
    w.U32(replay.frames);
    WriteRuns(w, replay.buttons, replay.buttonRuns, 2);
    WriteRuns(w, replay.seconds, replay.secondsRuns, 1);
    WriteRuns(w, replay.music, replay.musicRuns, 4);
    w.U32(ReplayCheckpointInterval);
    w.U32(static_cast<uint32_t>(replay.checkpoints));
    for (int i = 0; i < replay.checkpoints; ++i) w.U64(replay.checkpoint[i]);
    bytes.insert(bytes.end(), replay.frameCheck, replay.frameCheck + replay.frames);
    for (int32_t s : replay.roundScores) w.I32(s);
    w.I32(replay.finalScore);
    w.U64(replay.hash);
    // The hash is worked out before U64 appends anything, so it covers all the bytes but its own.
    w.U64(HashBytes(ReplayHashStart, bytes.data(), bytes.size()));
    return bytes;
}

ReplayFault DecodeReplay(const unsigned char* bytes, size_t size, Replay* out, bool checkVersion) {
    if (size > ReplayFileLimit) return ReplayFault::TooLarge;
    if (size < sizeof Magic || std::memcmp(bytes, Magic, sizeof Magic) != 0)
        return ReplayFault::NotAReplay;
    Reader r{bytes + sizeof Magic, size - sizeof Magic};
    // The format is judged before the checksum, so a file in another format is reported as that
    // and not as damaged.
    const uint32_t format = r.U32();
    if (r.shortOfBytes) return ReplayFault::Truncated;
    if (format < ReplayOldestFormatVersion || format > ReplayFormatVersion)
        return ReplayFault::OtherFormat;
    // Magic, format and checksum need 20 bytes; below that, the last 8 would overlap the header.
    if (size < sizeof Magic + 4 + 8) return ReplayFault::Truncated;
    uint64_t stored = 0;
    for (int i = 7; i >= 0; --i) stored = stored << 8 | bytes[size - 8 + i];
    if (HashBytes(ReplayHashStart, bytes, size - 8) != stored) return ReplayFault::Corrupt;
    // Taking these bytes off also lets ReadBody insist that nothing is left after the game's hash.
    r.left -= 8;  // the checksum, read already
    out->format = format;
    const uint32_t length = r.U8();
    if (r.shortOfBytes || !r.Fits(length, 1)) return ReplayFault::Truncated;
    // At most 32 characters, leaving the array's 33rd place for the terminating zero.
    if (length == 0 || length > ReplayVersionLimit) return ReplayFault::Inconsistent;
    for (uint32_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(r.U8());
        if (c < 0x21 || c > 0x7E) return ReplayFault::Inconsistent;  // printable, no spaces
        out->version[i] = static_cast<char>(c);
    }
    out->version[length] = '\0';
    const ReplayFault body = ReadBody(r, out);
    if (body != ReplayFault::None) return body;
    // Tested last, so OtherVersion means that the rest of the file held and *out is filled.
    if (checkVersion && std::strcmp(out->version, ReplayGameVersion()) != 0)
        return ReplayFault::OtherVersion;
    return ReplayFault::None;
}
