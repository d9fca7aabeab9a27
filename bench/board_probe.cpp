// board-probe: the score board's figures for the performance report
// (scripts/perf-report), printed as "name value" lines.
//
//   verify      kept games re-run one after another (one core): by the bare
//               `tobble --verify`, by a verifier child a replay with the
//               board's limits and isolation, and by the board's long-lived
//               `--verify-each` (VerifierSession), in interleaved rounds; verifies a
//               second per core
//   reads       a board of 1000 players' verified games on SQLite (written
//               straight into its file first) served by the real
//               tobble-board; 100 readers with a connection each ask for the
//               three boards in turn, ten times a second each, for
//               READ_SECONDS; each request's latency
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <httplib.h>

#include "board/store.h"
#include "board/verifier.h"
#include "testing/board/board_client.h"
#include "testing/board/board_process.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool BareVerify(const std::string& file) {
    std::string game = TOBBLE_GAME;
    char* argv[] = {game.data(), const_cast<char*>("--verify"), const_cast<char*>(file.c_str()),
                    nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void MeasureVerify(int rounds) {
    const std::vector<KeptReplay> kept = KeptReplays();
    TempFolder folder;
    std::vector<std::string> files;
    for (const KeptReplay& k : kept) {
        files.push_back(folder.path + "/" + k.name + ".replay");
        std::ofstream(files.back(), std::ios::binary)
            .write(reinterpret_cast<const char*>(k.bytes.data()),
                   static_cast<std::streamsize>(k.bytes.size()));
    }
    double bare = 0, board = 0, session = 0;
    int games = 0;
    VerifierLimits limits;
    // The board's own way: one long-lived --verify-each for all the rounds.
    VerifierSession eachVerifier(TOBBLE_GAME);
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < kept.size(); ++i) {
            auto t0 = Clock::now();
            if (!BareVerify(files[i]))
                std::fprintf(stderr, "board-probe: %s failed\n", files[i].c_str());
            bare += Seconds(Clock::now() - t0);
            t0 = Clock::now();
            const Verdict v = RunVerifier(TOBBLE_GAME, kept[i].bytes, folder.path, limits);
            board += Seconds(Clock::now() - t0);
            if (!v.verified)
                std::fprintf(stderr, "board-probe: %s: %s\n", kept[i].name.c_str(),
                             v.reason.c_str());
            t0 = Clock::now();
            const Verdict f = eachVerifier.Verify(kept[i].bytes, folder.path, limits);
            session += Seconds(Clock::now() - t0);
            if (!f.verified)
                std::fprintf(stderr, "board-probe: %s by --verify-each: %s\n", kept[i].name.c_str(),
                             f.reason.c_str());
            ++games;
        }
    }
    std::printf("verify_games %d\n", games);
    std::printf("verify_bare_per_s %.2f\n", games / bare);
    std::printf("verify_board_per_s %.2f\n", games / board);
    std::printf("verify_session_per_s %.2f\n", games / session);
    std::printf("verify_isolation %s\n", NetworkIsolation());
}

// 1000 players with two verified games each, distinct, straight into the file.
void FillBoard(const std::string& file) {
    auto db = OpenDatabase(file);
    Store store(*db);
    const Bytes game = KeptReplays().at(0).bytes;
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    for (int p = 0; p < 1000; ++p) {
        const NewPlayer player = store.AddPlayer("Reader" + std::to_string(p));
        for (int g = 0; g < 2; ++g) {
            Upload u;
            u.bytes = WithFinishedAt(game, 1700000000 + 2 * p + g);
            u.id = std::to_string(p) + "-" + std::to_string(g);
            u.player = player.id;
            u.header.version = TOBBLE_GAME_VERSION;
            u.received = u.finished = now - 60 * (2 * p + g);
            ReplayRecord ignored;
            store.AddReplay(u, &ignored);
            const auto claim = store.ClaimNext({TOBBLE_GAME_VERSION}, now, now + 60);
            Verdict v;
            v.verified = v.rerun = true;
            v.score = (p * 7919 + g * 104729) % 5000;
            v.frames = 2000;
            char hash[17];
            std::snprintf(hash, sizeof hash, "%016x", 2 * p + g);
            v.hash = hash;
            store.Finish(*claim, v);
        }
    }
}

// As tobble-board does: Debian's cpp-httplib listens with a backlog of 5.
struct Backlog : httplib::Server {
    static void Widen(httplib::Server& server) {
        ::listen(server.*(&Backlog::svr_sock_), SOMAXCONN);
    }
};
void WidenBacklog(httplib::Server& server) {
    Backlog::Widen(server);
}

// 100 readers, each on its own connection asking for one of the three boards
// ten times a second, as a crowd of pages would, so the latency is the
// server's and not the length of a queue of our own.
void Readers(const char* name, int port, int seconds) {
    constexpr int Count = 100;
    std::atomic<bool> stop{false};
    std::vector<std::vector<double>> latencies(Count);
    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    const char* const paths[] = {"/v1/boards/all-time", "/v1/boards/week", "/v1/boards/day"};
    for (int r = 0; r < Count; ++r) {
        readers.emplace_back([&, r] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            auto next = Clock::now() + std::chrono::milliseconds(r);
            for (int i = r; !stop; ++i) {
                std::this_thread::sleep_until(next);
                next += std::chrono::milliseconds(100);
                const auto t0 = Clock::now();
                const auto res = c.Get(paths[i % 3]);
                const double ms = Seconds(Clock::now() - t0) * 1000;
                if (!res || res->status != 200) ++failures;
                latencies[r].push_back(ms);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& t : readers) t.join();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto at = [&](double q) {
        return all.empty() ? 0 : all[static_cast<size_t>(q * static_cast<double>(all.size() - 1))];
    };
    std::printf("%s_readers %d\n", name, Count);
    std::printf("%s_requests %zu\n", name, all.size());
    std::printf("%s_failures %d\n", name, failures.load());
    std::printf("%s_p50_ms %.2f\n", name, at(0.50));
    std::printf("%s_p99_ms %.2f\n", name, at(0.99));
    std::printf("%s_max_ms %.2f\n", name, all.empty() ? 0 : all.back());
}

void MeasureReads(int seconds) {
    TempFolder folder;
    const std::string file = folder.path + "/board.sqlite";
    FillBoard(file);
    // The file was made by this process: as root the board runs as nobody, who must own it.
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && nobody) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::string f = file + suffix;
            if (access(f.c_str(), F_OK) == 0 &&
                chown(f.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
                std::fprintf(stderr, "board-probe: cannot give %s away\n", f.c_str());
        }
    }
    BoardProcess board(file, {"--verifiers", "0"});
    const std::string sample = board.Client()->Get("/v1/boards/all-time")->body;
    Readers("read", board.port(), seconds);
    // The floor: the same readers against a bare cpp-httplib server in this
    // process that answers every request with a board's bytes at once. The
    // machine is shared; what the board adds is the difference.
    httplib::Server bare;
    bare.Get(R"(/v1/boards/.*)", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(sample, "application/json");
    });
    bare.new_task_queue = [] { return new httplib::ThreadPool(128); };
    const int port = bare.bind_to_any_port("127.0.0.1");
    WidenBacklog(bare);
    std::thread serving([&] { bare.listen_after_bind(); });
    Readers("floor", port, seconds);
    bare.stop();
    serving.join();
}
}  // namespace

int main() {
    const char* rounds = std::getenv("VERIFY_ROUNDS");
    const char* seconds = std::getenv("READ_SECONDS");
    try {
        MeasureVerify(rounds ? std::atoi(rounds) : 5);
        MeasureReads(seconds ? std::atoi(seconds) : 10);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "board-probe: %s\n", e.what());
        return 1;
    }
    return 0;
}
