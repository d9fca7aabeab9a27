#pragma once
// A replay: everything a game needs to be played again exactly, in fixed
// arrays (nothing grows while a game is recorded), and its file.
//
// The file, little-endian throughout:
//   "TOBBLE" 0x1A "R", the format version (u32: 3, or 2 whose frame hash
//   takes the pixels' tiles through our own chains), the game's version (u8
//   length, then its text), when the game finished (i64 seconds since 1970),
//   the start (ReplayStart, field by field), the frames (u32), the button
//   runs, the seconds runs and the music runs (each a u32 count, then the
//   runs), the checkpoint interval (u32), the checkpoints (u32 count, u64 each),
//   one check byte per frame, the three round scores, the final score, the
//   game's hash (u64), and a checksum (u64, HashBytes of everything before it).
// docs/replays.md describes every field.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/frame_input.h"

// The format the game writes, and the oldest it still reads; the two differ
// only in how a frame's hash takes the pixels (replay/replay_tiles.h).
inline constexpr uint32_t ReplayFormatVersion = 3;
inline constexpr uint32_t ReplayOldestFormatVersion = 2;
inline constexpr size_t ReplayFileLimit = 1u << 20;     // larger files are not replays
inline constexpr uint32_t ReplayFrameLimit = 1u << 20;  // about 3.8 hours of play
inline constexpr uint32_t ReplayCheckpointInterval = 256;
inline constexpr int ReplayButtonRunLimit = 32768;
inline constexpr int ReplaySecondsRunLimit = 16384;
inline constexpr int ReplayMusicRunLimit = 4096;
inline constexpr int ReplayCheckpointLimit = ReplayFrameLimit / ReplayCheckpointInterval;
inline constexpr int ReplayVersionLimit = 32;

// What a game carries over from before its first frame, and the buttons
// held the frame before the first.
struct ReplayStart : CarriedOver {
    uint16_t previousButtons;
};

// A value that holds for `count` readings (or frames) in a row.
struct ReplayRun {
    int32_t value;
    uint32_t count;
};

struct Replay {
    uint32_t format;  // ReplayOldestFormatVersion to ReplayFormatVersion: how its hashes were made
    char version[ReplayVersionLimit + 1];  // the game's version that recorded it
    int64_t finishedAt;
    ReplayStart start;
    uint32_t frames;
    // Each frame's buttons: held in bits 0-6, newly pressed in bits 7-13.
    int buttonRuns;
    ReplayRun buttons[ReplayButtonRunLimit];
    // The local time's seconds, each time the random numbers read them.
    int secondsRuns;
    ReplayRun seconds[ReplaySecondsRunLimit];
    // The music's position, each time the rank face read it.
    int musicRuns;
    ReplayRun music[ReplayMusicRunLimit];
    // The hash as it stood after frames interval, 2 x interval, ...
    int checkpoints;
    uint64_t checkpoint[ReplayCheckpointLimit];
    // Each frame's hash, its low byte: names the frame where two plays part.
    uint8_t frameCheck[ReplayFrameLimit];
    int32_t roundScores[3];
    int32_t finalScore;
    uint64_t hash;
};

enum class ReplayFault {
    None,
    TooLarge,      // more than ReplayFileLimit bytes
    NotAReplay,    // does not begin as a replay file
    OtherFormat,   // a format version this game does not read
    Truncated,     // ends before its last field
    Corrupt,       // its checksum does not hold
    Inconsistent,  // counts, runs or values that cannot be
    OtherVersion,  // recorded by another version of the game
};
const char* ReplayFaultText(ReplayFault fault);

// Reads the bytes into *out; anything but None leaves *out unusable. Only
// the version check can differ between builds: with checkVersion false a
// replay of another version is read too (its version is in out->version).
ReplayFault DecodeReplay(const unsigned char* bytes, size_t size, Replay* out,
                         bool checkVersion = true);
// The file's bytes, in the replay's own format.
std::vector<unsigned char> EncodeReplay(const Replay& replay);
// The version this build writes and reads.
const char* ReplayGameVersion();
