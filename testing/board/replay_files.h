#pragma once
// The kept replays of tests/replays and the ways a sender could change them:
// each change is sealed again with the file's checksum, as a forger would.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct KeptReplay {
    std::string name;
    Bytes bytes;
    std::string expected;  // the line tobble --verify prints: score S frames F hash H
    int64_t score = 0, frames = 0;
    std::string hash;
};

std::vector<KeptReplay> KeptReplays();
Bytes Reseal(Bytes bytes);
// The same game finished at another time: another file, the same game hash.
Bytes WithFinishedAt(const Bytes& bytes, int64_t seconds);
Bytes WithClaimedScore(const Bytes& bytes, int32_t score);
Bytes WithVersion(const Bytes& bytes, const std::string& version);  // of the same length
// A well-formed replay of `frames` frames of no buttons (no game ends so).
Bytes LongReplay(uint32_t frames);
