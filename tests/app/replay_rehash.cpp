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

#include "app/asset_loader.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "platform/resources.h"
#include "replay/frame_run.h"
#include "replay/replay_format.h"
#include "replay/replay_hash.h"
#include "replay/replay_play.h"
#include "resources/builtin_resources.h"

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
    if (!InitDisplay(nullptr, "") ||
        !CreateDisplaySurfaces(nullptr, PlayfieldWidth, PlayfieldHeight, 1) || !LoadGameAssets())
        return Fail(path, "cannot make a back buffer and load the game");
    Replay& r = *replay;
    r.format = ReplayFormatVersion;  // played with this format's hash, and written in it
    static constexpr FramePlan CheckPlan{&ReplayReadings, nullptr, FrameKeeping::Check};
    static FrameReport report;
    StartReplayGame(&r);
    ButtonState buttons{};
    uint32_t frame = 0;
    int checkpoints = 0;
    while (NextReplayButtons(&buttons)) {
        RunFrame(buttons, CheckPlan, &report);
        const uint64_t hash = CurrentReplayProgress().hash;
        r.frameCheck[frame++] = static_cast<uint8_t>(hash);
        if (frame % ReplayCheckpointInterval == 0) r.checkpoint[checkpoints++] = hash;
    }
    const ReplayProgress progress = CurrentReplayProgress();
    const int32_t score = scores.totalScore;
    EndReplayGame();
    ReleaseDisplay(nullptr);
    if (progress.frames != r.frames || progress.readingsRanOut || score != r.finalScore ||
        checkpoints != r.checkpoints)
        return Fail(path, "does not play to its recorded end and score");
    r.hash = progress.hash;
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
                score, progress.frames, progress.hash);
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
