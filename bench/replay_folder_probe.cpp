// replay-folder-probe: how long the main thread stands still over a crowded
// replays folder. A fresh data folder gets 3,000 other files, 200 junk files
// of 1 MiB under the replays' ending and ten kept games; then, timed on this
// thread, the keeping of a finished game (the first in the process, so
// nothing is known of the folder yet), a second one, and the listing that
// "Best games..." and the demo make. Prints one line of milliseconds.
//   build/bench/replay-folder-probe [folder]   (default: a new one in /tmp)
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/replay_library.h"
#include "platform/data_folder.h"
#include "replay/replay_format.h"

namespace {
namespace fs = std::filesystem;

std::unique_ptr<Replay> Game(int32_t score, int64_t finishedAt) {
    auto r = std::make_unique<Replay>();
    r->format = ReplayFormatVersion;
    std::strcpy(r->version, ReplayGameVersion());
    r->finishedAt = finishedAt;
    r->frames = 2200;  // a whole game's length
    r->buttonRuns = 1;
    r->buttons[0] = {0, r->frames};
    r->checkpoints = static_cast<int>(r->frames / ReplayCheckpointInterval);
    for (int32_t& round : r->roundScores) {  // as much in each round as a round holds
        round = score < 600 ? score : 600;
        score -= round;
    }
    r->finalScore = r->roundScores[0] + r->roundScores[1] + r->roundScores[2];
    return r;
}

template <typename Work>
double Milliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/tobble-replay-folder-XXXXXX";
    const fs::path data = argc > 1 ? fs::path(argv[1]) : fs::path(mkdtemp(pattern));
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::string folder = ReplayFolder();
    if (!MakeReplayFolder(folder)) {
        std::fprintf(stderr, "replay-folder-probe: no replays folder at %s\n", folder.c_str());
        return 1;
    }
    for (int i = 0; i < 3000; ++i)
        std::ofstream(fs::path(folder) / ("note-" + std::to_string(i) + ".txt")) << "other";
    const std::string junk(1 << 20, 'j');
    for (int i = 0; i < 200; ++i)
        std::ofstream(fs::path(folder) / ("junk-" + std::to_string(i) + ReplaySuffix)) << junk;
    for (int i = 0; i < 10; ++i) {
        const std::vector<unsigned char> bytes = EncodeReplay(*Game(500 + i, 1700000000 + i));
        std::ofstream(fs::path(folder) / ("game-" + std::to_string(1700000000 + i) + ReplaySuffix),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const auto first = Game(1382, 1800000000), second = Game(900, 1800000001);
    const double keepFirst = Milliseconds([&] { KeepFinishedGame(*first); });
    const double keepSecond = Milliseconds([&] { KeepFinishedGame(*second); });
    KeptGame best[BestGamesKept];
    int listed = 0;
    const double list = Milliseconds([&] { listed = ListBestGames(best); });
    std::printf("first keep %.1f ms, second keep %.1f ms, listing %.1f ms (%d games, best %d)\n",
                keepFirst, keepSecond, list, listed, listed ? best[0].score : 0);
    if (argc < 2) fs::remove_all(data);
    return listed == BestGamesKept && best[0].score == 1382 ? 0 : 1;
}
