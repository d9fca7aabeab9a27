// replay_rehash FILE...: brings kept replays to this build's frame hash. Each
// file's recorded game (its start, buttons and readings) stays as it is; it is
// played through the game as `tobble --verify` plays it, and only its hashes
// (every frame's check byte, the checkpoints, the game's hash, the checksum)
// are written again, in this build's format. A file of an older format that
// this build still reads, which differs only in how its hashes were made, is
// brought to this one. Refused, and left alone: a file that is no replay, or
// whose game does not end with its recorded score.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "replay/replay_format.h"
#include "resources/builtin_resources.h"
#include "testing/replay_rehash.h"

namespace {
bool Fail(const std::string& path, const char* why) {
    std::fprintf(stderr, "replay_rehash: %s: %s\n", path.c_str(), why);
    return false;
}

bool Rehash(const std::string& path, Replay* replay) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot be read");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const ReplayFault fault = DecodeReplay(bytes.data(), bytes.size(), replay);
    if (fault != ReplayFault::None) return Fail(path, ReplayFaultText(fault));
    std::string why;
    if (!RehashReplay(replay, ReplayFormatVersion, &why)) return Fail(path, why.c_str());
    const Replay& r = *replay;
    const std::vector<unsigned char> out = EncodeReplay(r);
    const std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()),
                   static_cast<std::streamsize>(out.size()));
        if (!file.flush()) return Fail(path, "cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) return Fail(path, "cannot be replaced");
    std::printf("%s: score %" PRId32 " frames %" PRIu32 " hash %016" PRIx64 "\n", path.c_str(),
                r.finalScore, r.frames, r.hash);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    SetResourceTable(BuiltinResources());
    auto replay = std::make_unique<Replay>();
    int failed = 0;
    for (int i = 1; i < argc; ++i) failed += Rehash(argv[i], replay.get()) ? 0 : 1;
    return argc < 2 || failed ? 1 : 0;
}
