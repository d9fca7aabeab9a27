/*
 * Loads the kept replays and makes changed or invented ones in memory. The functions that change a
 * replay work on a copy, overwrite one field at a known offset and finish with Reseal, which makes
 * the checksum in the last 8 bytes match again. LongReplay builds a whole file field by field in
 * the same layout.
 */
#include "testing/board/replay_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

#include "board/replay_header.h"

namespace {
Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes the lowest byte first, over bytes that must already exist: 0x0102 in 2 bytes becomes 02
// 01.
void Put(Bytes& b, size_t at, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) b[at + i] = static_cast<unsigned char>(value >> 8 * i);
}

void Append(Bytes& b, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) b.push_back(static_cast<unsigned char>(value >> 8 * i));
}

// The time follows 8 bytes of signature, a 4-byte number, the length byte at 12 and the version
// text: a version of 5 characters puts it at 18.
size_t FinishedAtOffset(const Bytes& b) {
    return 8 + 4 + 1 + b.at(12);
}
}  // namespace

std::vector<KeptReplay> KeptReplays() {
    std::vector<KeptReplay> kept;
    const std::filesystem::path folder = TOBBLE_KEPT_REPLAYS;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".replay") continue;
        KeptReplay k;
        k.name = file.path().stem().string();
        k.bytes = ReadAll(file.path());
        std::ifstream expected(std::filesystem::path(file.path()).replace_extension(".expected"));
        std::getline(expected, k.expected);
        static const std::regex line(R"(^score (\d+) frames (\d+) hash ([0-9a-f]{16})$)");
        std::smatch m;
        if (!std::regex_match(k.expected, m, line))
            throw std::runtime_error(k.name + ".expected: " + k.expected);
        k.score = std::stoll(m[1]);
        k.frames = std::stoll(m[2]);
        k.hash = m[3];
        kept.push_back(std::move(k));
    }
    // The directory is listed in no fixed order; sorting by name gives the same order on each run.
    std::sort(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return kept;
}

// The checksum covers all the bytes before it, so this must be the last change. The replay must be
// at least 8 bytes long.
Bytes Reseal(Bytes b) {
    Put(b, b.size() - 8, ReplayChecksum(b.data(), b.size() - 8), 8);
    return b;
}

Bytes WithFinishedAt(const Bytes& bytes, int64_t seconds) {
    Bytes b = bytes;
    Put(b, FinishedAtOffset(b), static_cast<uint64_t>(seconds), 8);
    return Reseal(b);
}

Bytes WithClaimedScore(const Bytes& bytes, int32_t score) {
    Bytes b = bytes;
    // The score is followed by the 8-byte hash and the 8-byte checksum, hence 20 from the end.
    Put(b, b.size() - 20, static_cast<uint32_t>(score), 4);
    return Reseal(b);
}

Bytes WithVersion(const Bytes& bytes, const std::string& version) {
    Bytes b = bytes;
    // Another length would shift the fields behind the version.
    if (b.at(12) != version.size()) throw std::logic_error("a version of another length");
    std::copy(version.begin(), version.end(), b.begin() + 13);
    return Reseal(b);
}

Bytes LongReplay(uint32_t frames) {
    Bytes b = {'T', 'O', 'B', 'B', 'L', 'E', 0x1A, 'R'};
    Append(b, 2, 4);
    const std::string version = TOBBLE_GAME_VERSION;
    Append(b, version.size(), 1);
    b.insert(b.end(), version.begin(), version.end());
    Append(b, 0, 8);             // finished
    b.resize(b.size() + 58, 0);  // the start: every counter at zero
    Append(b, frames, 4);
    Append(b, 1, 4);  // one button run: nothing pressed
    Append(b, 0, 2);
    Append(b, frames, 4);
    Append(b, 0, 4);  // no seconds read
    Append(b, 0, 4);  // no music read
    Append(b, 256, 4);
    Append(b, frames / 256, 4);
    // 1000 frames give 1000 / 256 = 3 entries of 8 bytes, then a byte for each frame and 16 more,
    // the last 4 of them the claimed score: 1040 zero bytes.
    b.resize(b.size() + 8 * (frames / 256) + frames + 16, 0);
    Append(b, 0, 8);  // the game's hash
    Append(b, 0, 8);  // the checksum's place
    return Reseal(b);
}
