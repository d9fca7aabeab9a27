// verify-probe: what one core pays to verify a kept game in the replay
// format of before (2: each tile's pixels through our own chains) beside the
// format the game writes now (3: each tile by XXH3), on the same games in one
// run, printed as "name value" lines for the performance report
// (scripts/perf-report). Every kept game of tests/replays is taken with a
// twin in the other format: the same recorded game, its hashes made again.
//
//   whole    `tobble --verify FILE`, a process a game as the board runs it:
//            each game in format 2 and in format 3 in turn, for ROUNDS
//            rounds; kept games verified a second of the children's own CPU
//            time (user and system: what a core gives them), and the wall
//            time's figure beside it
//   each     the same games handed in the same rounds, interleaved with the
//            above, to one long-lived `tobble --verify-each` a format, which
//            plays each in a fork of its ready state: kept games verified a
//            second of its whole CPU time (its own and its forks', start-up
//            included), and the wall time of a request's answer
//   frames   the same games played in this process, start-up left out:
//            frames a second for each format
//
//   verify-probe [ROUNDS] [--vs OTHER_TOBBLE]
//
// --vs times another build's `tobble --verify` on the format-2 files in the
// same rounds (a build from before the change, for one figure beside the
// other on the same machine at the same time).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/asset_loader.h"
#include "graphics/display.h"
#include "platform/resources.h"
#include "replay/frame_run.h"
#include "replay/replay_format.h"
#include "replay/replay_play.h"
#include "resources/builtin_resources.h"
#include "testing/replay_rehash.h"
#include "testing/temp_folder.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Game {
    std::string name;
    std::unique_ptr<Replay> replay[2];  // format 2, format 3
    std::string file[2];
};

// The children's CPU time of one `GAME --verify FILE`, and its wall time.
struct Cost {
    double cpu = 0, wall = 0;
    bool verified = false;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

Cost Verify(const std::string& game, const std::string& file) {
    char* argv[] = {const_cast<char*>(game.c_str()), const_cast<char*>("--verify"),
                    const_cast<char*>(file.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Cost cost;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    rusage usage{};
    if (failed == 0 && wait4(pid, &status, 0, &usage) == pid) {
        cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
        cost.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        cost.verified = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return cost;
}

// One `GAME --verify-each` with its requests on a pipe and its answers on another.
struct EachVerifier {
    pid_t pid = -1;
    std::FILE* to = nullptr;
    std::FILE* from = nullptr;
};

bool StartEach(const std::string& game, EachVerifier* v) {
    // Its own ends close in every other child (the other verifier's, each --verify),
    // or the end of its requests would never reach it.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]), close(in[1]);
        return false;
    }
    char* argv[] = {const_cast<char*>(game.c_str()), const_cast<char*>("--verify-each"), nullptr};
    posix_spawn_file_actions_t pipes;
    posix_spawn_file_actions_init(&pipes);
    posix_spawn_file_actions_adddup2(&pipes, in[0], 0);
    posix_spawn_file_actions_adddup2(&pipes, out[1], 1);
    posix_spawn_file_actions_addopen(&pipes, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&v->pid, argv[0], &pipes, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&pipes);
    close(in[0]), close(out[1]);
    v->to = fdopen(in[1], "w");
    v->from = fdopen(out[0], "r");
    return failed == 0 && v->to && v->from;
}

// One request: its answer's wall time, and whether it was verified.
Cost Ask(EachVerifier& v, const std::string& file) {
    Cost cost;
    const auto start = Clock::now();
    if (std::fprintf(v.to, "%s\n", file.c_str()) < 0 || std::fflush(v.to) != 0) return cost;
    std::string out;
    for (const char* frame : {"out", "err"}) {
        char head[64];
        size_t n = 0;
        if (!std::fgets(head, sizeof head, v.from) ||
            std::sscanf(head, frame[0] == 'o' ? "out %zu" : "err %zu", &n) != 1)
            return cost;
        std::string bytes(n, '\0');
        if (std::fread(bytes.data(), 1, n, v.from) != n) return cost;
        if (frame[0] == 'o') out = bytes;
    }
    char last[64];
    int status = -1;
    if (!std::fgets(last, sizeof last, v.from) || std::sscanf(last, "exit %d", &status) != 1)
        return cost;
    cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
    cost.verified = status == 0 && out.rfind("score ", 0) == 0;
    return cost;
}

// Ends the verifier: its whole CPU time, its forks' with its own.
double FinishEach(EachVerifier& v) {
    if (v.to) std::fclose(v.to);
    if (v.from) std::fclose(v.from);
    int status = 0;
    rusage usage{};
    if (v.pid <= 0 || wait4(v.pid, &status, 0, &usage) != v.pid) return 0;
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

std::unique_ptr<Replay> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    auto replay = std::make_unique<Replay>();
    if (DecodeReplay(bytes.data(), bytes.size(), replay.get()) != ReplayFault::None) return nullptr;
    return replay;
}

bool Write(const std::string& path, const Replay& replay) {
    const std::vector<unsigned char> bytes = EncodeReplay(replay);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// Each kept game in both formats, written into folder.
std::vector<Game> KeptGames(const std::string& folder) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(TOBBLE_KEPT_REPLAYS))
        if (entry.path().extension() == ".replay") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<Game> games;
    for (const fs::path& path : paths) {
        Game g;
        g.name = path.stem().string();
        std::unique_ptr<Replay> kept = Read(path);
        if (!kept) {
            std::fprintf(stderr, "verify-probe: %s is not a replay of this build\n",
                         g.name.c_str());
            continue;
        }
        auto twin = std::make_unique<Replay>(*kept);
        const uint32_t other = kept->format == 3 ? 2 : 3;
        std::string why;
        if (!RehashReplay(twin.get(), other, &why)) {
            std::fprintf(stderr, "verify-probe: %s: %s\n", g.name.c_str(), why.c_str());
            continue;
        }
        const int keptAt = kept->format == 3 ? 1 : 0;
        g.replay[keptAt] = std::move(kept);
        g.replay[1 - keptAt] = std::move(twin);
        bool written = true;
        for (int f = 0; f < 2; ++f) {
            g.file[f] = folder + "/" + g.name + "-format" + std::to_string(f + 2) + ".replay";
            written = written && Write(g.file[f], *g.replay[f]);
        }
        if (written) games.push_back(std::move(g));
    }
    return games;
}

// The games of one format played here, each from its start as --verify
// plays it; frames a second, or 0 when one did not end with its recorded hash.
double FramesPerSecond(const std::vector<Game>& games, int format, int rounds) {
    static constexpr FramePlan CheckPlan{&ReplayReadings, nullptr, FrameKeeping::Check};
    static FrameReport report;
    double seconds = 0;
    uint64_t frames = 0;
    for (int round = 0; round < rounds; ++round)
        for (const Game& g : games) {
            const Replay& r = *g.replay[format];
            const auto start = Clock::now();
            StartReplayGame(&r);
            ButtonState buttons{};
            while (NextReplayButtons(&buttons)) RunFrame(buttons, CheckPlan, &report);
            const ReplayProgress progress = CurrentReplayProgress();
            EndReplayGame();
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            frames += progress.frames;
            if (progress.hash != r.hash || progress.firstDiffering >= 0) {
                std::fprintf(stderr, "verify-probe: %s in format %d differs\n", g.name.c_str(),
                             format + 2);
                return 0;
            }
        }
    return seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}
}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::string other;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--vs") == 0 && i + 1 < argc)
            other = argv[++i];
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    SetResourceTable(BuiltinResources());
    TempFolder folder;
    const std::vector<Game> games = KeptGames(folder.path().string());
    if (games.empty()) {
        std::fprintf(stderr, "verify-probe: no kept games\n");
        return 1;
    }
    // Whole processes, the two formats (and the other build) in turn, game by
    // game, each followed by the same file handed to the verifier of its format.
    EachVerifier each[2];
    for (EachVerifier& v : each)
        if (!StartEach(TOBBLE_GAME, &v)) {
            std::fprintf(stderr, "verify-probe: cannot start tobble --verify-each\n");
            return 1;
        }
    Cost total[3], eachTotal[2];
    int verified[3] = {}, eachVerified[2] = {}, runs = 0;
    for (int round = 0; round < rounds; ++round)
        for (const Game& g : games) {
            for (int f = 0; f < 3; ++f) {
                if (f == 2 && other.empty()) continue;
                const Cost c = f < 2 ? Verify(TOBBLE_GAME, g.file[f]) : Verify(other, g.file[0]);
                total[f].cpu += c.cpu;
                total[f].wall += c.wall;
                verified[f] += c.verified;
                if (!c.verified)
                    std::fprintf(stderr, "verify-probe: %s (%d) was not verified\n", g.name.c_str(),
                                 f);
                if (f == 2) continue;
                const Cost e = Ask(each[f], g.file[f]);
                eachTotal[f].wall += e.wall;
                eachVerified[f] += e.verified;
                if (!e.verified)
                    std::fprintf(stderr, "verify-probe: %s (%d) was not verified by a fork\n",
                                 g.name.c_str(), f);
            }
            ++runs;
        }
    for (int f = 0; f < 2; ++f) eachTotal[f].cpu = FinishEach(each[f]);
    std::printf("verify_probe_games %zu\n", games.size());
    std::printf("verify_probe_runs %d\n", runs);
    const char* names[3] = {"format2", "format3", "other_format2"};
    for (int f = 0; f < 3; ++f) {
        if (f == 2 && other.empty()) continue;
        if (verified[f] != runs) std::printf("verify_%s_failed %d\n", names[f], runs - verified[f]);
        std::printf("verify_%s_per_cpu_s %.2f\n", names[f], runs / total[f].cpu);
        std::printf("verify_%s_per_wall_s %.2f\n", names[f], runs / total[f].wall);
    }
    for (int f = 0; f < 2; ++f) {
        if (eachVerified[f] != runs)
            std::printf("verify_each_%s_failed %d\n", names[f], runs - eachVerified[f]);
        std::printf("verify_each_%s_per_cpu_s %.2f\n", names[f], runs / eachTotal[f].cpu);
        std::printf("verify_each_%s_per_wall_s %.2f\n", names[f], runs / eachTotal[f].wall);
        std::printf("verify_each_over_whole_%s %.2f\n", names[f], total[f].cpu / eachTotal[f].cpu);
    }
    std::printf("verify_format3_over_format2 %.2f\n", total[0].cpu / total[1].cpu);
    if (!other.empty())
        std::printf("verify_format3_over_other %.2f\n", total[2].cpu / total[1].cpu);
    // In this process: the frames alone.
    if (!InitDisplay(nullptr, "") ||
        !CreateDisplaySurfaces(nullptr, PlayfieldWidth, PlayfieldHeight, 1) || !LoadGameAssets()) {
        std::fprintf(stderr, "verify-probe: cannot make a back buffer\n");
        return 1;
    }
    double perSecond[2] = {};
    for (int round = 0; round < rounds; ++round)
        for (int f = 0; f < 2; ++f) perSecond[f] += FramesPerSecond(games, f, 1) / rounds;
    ReleaseDisplay(nullptr);
    std::printf("verify_format2_frames_per_s %.0f\n", perSecond[0]);
    std::printf("verify_format3_frames_per_s %.0f\n", perSecond[1]);
    return 0;
}
