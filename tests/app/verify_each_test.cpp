// tobble --verify-each, the real game's executable: every request answered
// with exactly the lines and status `tobble --verify FILE` gives for it, in
// any order and mixture, since each replay starts from the same ready state;
// the request faults; and processor time counted per replay.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/verify_each.h"
#include "testing/board/replay_files.h"

namespace {
using Clock = std::chrono::steady_clock;

// A folder of the test's own: its replays, and the game's home and runtime folder.
// (The board's testing library has a TempFolder of its own, so not that one.)
struct Scratch {
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tobble-verify-each-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

struct Ended {
    std::string out, err;
    int status = -1;  // the exit status, or 128 + the signal
    bool timedOut = false;
};

// The game with args and input on its standard input; killed when it has not
// ended within two minutes (a busy machine under a sanitizer meets that).
Ended RunGame(const std::vector<std::string>& args, const std::string& input,
              const std::string& home, rlim_t cpuSeconds = RLIM_INFINITY) {
    std::vector<std::string> all{TOBBLE_GAME};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0), dup2(out[1], 1), dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const rlimit cpu{cpuSeconds, RLIM_INFINITY};
        setrlimit(RLIMIT_CPU, &cpu);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]), close(out[1]), close(err[1]);
    Ended e;
    const auto deadline = Clock::now() + std::chrono::minutes(2);
    size_t written = 0;
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    if (input.empty()) close(in[1]), fds[2].fd = -1;
    std::string* sinks[2] = {&e.out, &e.err};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            e.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 3, static_cast<int>(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents) continue;
            char chunk[4096];
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[i]->append(chunk, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        if (fds[2].fd >= 0 && fds[2].revents) {
            const ssize_t n = write(fds[2].fd, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            if (n <= 0 || written == input.size()) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return e;
}

// The answers of --verify-each read back into what one --verify would have
// given; false at the first that is not framed as it should be.
bool ReadAnswers(const std::string& text, std::vector<Ended>* answers, std::string* why) {
    size_t at = 0;
    auto field = [&](const char* name, std::string* into) {
        const size_t end = text.find('\n', at);
        const std::string head = text.substr(at, end - at);
        const std::string want = std::string(name) + " ";
        if (end == std::string::npos || head.rfind(want, 0) != 0) return false;
        const size_t n = std::stoul(head.substr(want.size()));
        if (end + 1 + n > text.size()) return false;
        *into = text.substr(end + 1, n);
        at = end + 1 + n;
        return true;
    };
    while (at < text.size()) {
        Ended e;
        if (!field("out", &e.out) || !field("err", &e.err)) {
            *why = "no out/err frame at byte " + std::to_string(at);
            return false;
        }
        const size_t end = text.find('\n', at);
        const std::string last = text.substr(at, end - at);
        if (end == std::string::npos) {
            *why = "no status after byte " + std::to_string(at);
            return false;
        }
        if (last.rfind("exit ", 0) == 0)
            e.status = std::stoi(last.substr(5));
        else if (last.rfind("signal ", 0) == 0)
            e.status = 128 + std::stoi(last.substr(7));
        else {
            *why = "'" + last + "' where the status belongs";
            return false;
        }
        at = end + 1;
        answers->push_back(e);
    }
    return true;
}

std::string Write(const std::filesystem::path& folder, const std::string& name,
                  const Bytes& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct Request {
    std::string path;
    int status;  // what --verify must end with for it
};

TEST(VerifyEachTest, EveryRequestGetsTheLinesAndStatusOfItsOwnVerify) {
    const Scratch scratch;
    const std::filesystem::path& folder = scratch.folder;
    const std::string home = folder.string();
    const std::vector<KeptReplay> kept = KeptReplays();
    ASSERT_FALSE(kept.empty());
    std::vector<Request> requests;
    for (const KeptReplay& k : kept) {
        Bytes flipped = k.bytes;
        flipped[flipped.size() / 2] ^= 0x10;
        const std::string game = Write(folder, k.name + ".replay", k.bytes);
        // Each kept game between the changed ones, so a run that left
        // anything for the next would show in the kept game after it.
        requests.push_back({game, 0});
        requests.push_back({Write(folder, k.name + "-raised.replay",
                                  WithClaimedScore(k.bytes, static_cast<int32_t>(k.score + 1))),
                            1});
        requests.push_back({game, 0});
        requests.push_back({Write(folder, k.name + "-flipped.replay", flipped), 2});
        requests.push_back({Write(folder, k.name + "-resealed.replay", Reseal(flipped)), -1});
    }
    requests.push_back(
        {Write(folder, "cut.replay", Bytes(kept[0].bytes.begin(), kept[0].bytes.begin() + 100)),
         2});
    requests.push_back({Write(folder, "other.replay", WithVersion(kept[0].bytes, "9.9.9")), 2});
    requests.push_back({home + "/no such file.replay", 2});
    requests.push_back({home, 2});  // a folder
    requests.push_back({requests[0].path, 0});
    std::string input;
    for (const Request& r : requests) input += r.path + "\n";
    const Ended each = RunGame({"--verify-each"}, input, home);
    ASSERT_FALSE(each.timedOut) << "--verify-each had not ended after two minutes:\n" << each.out;
    ASSERT_EQ(each.status, 0) << each.err;
    std::vector<Ended> answers;
    std::string why;
    ASSERT_TRUE(ReadAnswers(each.out, &answers, &why)) << why << " in:\n" << each.out;
    ASSERT_EQ(answers.size(), requests.size()) << each.out;
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        const Ended alone = RunGame({"--verify", r.path}, "", home);
        ASSERT_FALSE(alone.timedOut) << r.path;
        if (r.status >= 0) {
            EXPECT_EQ(alone.status, r.status) << r.path << ": " << alone.err;
        }
        EXPECT_EQ(answers[i].status, alone.status) << r.path;
        EXPECT_EQ(answers[i].out, alone.out) << r.path;
        EXPECT_EQ(answers[i].err, alone.err) << r.path;
    }
    // The kept games' lines are the ones kept beside them.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(answers[5 * i].out, kept[i].expected + "\n") << kept[i].name;
}

TEST(VerifyEachTest, ARequestThatIsNoPathIsAnsweredAndTheNextStillPlays) {
    const Scratch scratch;
    const std::filesystem::path& folder = scratch.folder;
    const std::string home = folder.string();
    const KeptReplay game = KeptReplays().at(0);
    const std::string path = Write(folder, "game.replay", game.bytes);
    const struct {
        std::string request;
        std::string err;  // what the answer says, or empty for the game's own lines
    } cases[] = {
        {"\n", "tobble: an empty request\n"},
        {std::string(VerifyEachLongestRequest + 1, 'x') + "\n",
         "tobble: a request longer than 4096 bytes\n"},
        {path + "\n", ""},
        {std::string(VerifyEachLongestRequest * 3, '/') + "\n",
         "tobble: a request longer than 4096 bytes\n"},
        {path, ""},  // the last line needs no end
    };
    std::string input;
    for (const auto& c : cases) input += c.request;
    const Ended each = RunGame({"--verify-each"}, input, home);
    ASSERT_FALSE(each.timedOut);
    ASSERT_EQ(each.status, 0) << each.err;
    std::vector<Ended> answers;
    std::string why;
    ASSERT_TRUE(ReadAnswers(each.out, &answers, &why)) << why << " in:\n" << each.out;
    ASSERT_EQ(answers.size(), std::size(cases)) << each.out;
    for (size_t i = 0; i < answers.size(); ++i) {
        if (cases[i].err.empty()) {
            EXPECT_EQ(answers[i].status, 0) << i << ": " << answers[i].err;
            EXPECT_EQ(answers[i].out, game.expected + "\n") << i;
        } else {
            EXPECT_EQ(answers[i].status, 2) << i;
            EXPECT_EQ(answers[i].err, cases[i].err) << i;
            EXPECT_EQ(answers[i].out, "") << i;
        }
    }
}

// The soft limit the verifier starts with is each replay's own: many games
// that together use more than it all verify, and one game that alone uses
// more is ended by SIGXCPU while the verifier goes on.
TEST(VerifyEachTest, ProcessorTimeIsLimitedForEachReplayAlone) {
    const Scratch scratch;
    const std::filesystem::path& folder = scratch.folder;
    const std::string home = folder.string();
    const KeptReplay game = KeptReplays().at(0);
    const std::string path = Write(folder, "game.replay", game.bytes);
    // Nothing pressed for 900,000 frames: far past a second of processor time.
    const std::string endless = Write(folder, "long.replay", LongReplay(900000));
    // Timed once (wall time, which is no less than processor time), to know
    // how many games make more than a second together.
    const auto start = Clock::now();
    const Ended one = RunGame({"--verify", path}, "", home);
    ASSERT_EQ(one.status, 0) << one.err;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int games = static_cast<int>(3.0 / seconds) + 2;
    std::string input;
    for (int i = 0; i < games; ++i) input += path + "\n";
    input += endless + "\n" + path + "\n";
    const Ended each = RunGame({"--verify-each"}, input, home, 1);
    ASSERT_FALSE(each.timedOut);
    ASSERT_EQ(each.status, 0) << "the verifier itself was ended: " << each.err;
    std::vector<Ended> answers;
    std::string why;
    ASSERT_TRUE(ReadAnswers(each.out, &answers, &why)) << why;
    ASSERT_EQ(answers.size(), static_cast<size_t>(games + 2));
    for (int i = 0; i < games; ++i)
        EXPECT_EQ(answers[static_cast<size_t>(i)].status, 0) << i << ": " << answers[i].err;
    EXPECT_EQ(answers[games].status, 128 + SIGXCPU) << answers[games].out << answers[games].err;
    EXPECT_EQ(answers.back().status, 0) << "the game after the one stopped";
}
}  // namespace
