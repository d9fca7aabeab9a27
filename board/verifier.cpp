#include "board/verifier.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <utility>

#include "board/digest.h"

namespace {
std::atomic<int> isolation{0};  // 1: network namespace, 2: socket filter only

#if defined(__x86_64__)
constexpr uint32_t ThisArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t ThisArch = AUDIT_ARCH_AARCH64;
#else
#error "the verifier's socket filter knows x86-64 and AArch64"
#endif

// socket() and socketpair() for anything but AF_UNIX fail with EACCES, and so
// does io_uring, which can make sockets of its own; system calls of another
// ABI (x32, 32-bit) end the process.
bool RefuseSockets() {
    struct sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ThisArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socketpair, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog prog = {static_cast<unsigned short>(sizeof program / sizeof program[0]),
                              program};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

// In the child, between fork and exec: only system calls.
// With inFd, the child reads its requests there and the CPU limit's hard
// end is left open: a --verify-each verifier gives each replay's fork the
// soft limit and runs on itself for as many replays as it is handed.
[[noreturn]] void StartChild(const char* game, char* const argv[], char* const envp[], int outFd,
                             int errFd, const VerifierLimits& limits, int reportFd, int inFd = -1) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    const int nullFd = inFd >= 0 ? inFd : open("/dev/null", O_RDONLY);
    if (nullFd >= 0) dup2(nullFd, 0);
    setpgid(0, 0);
    // The board blocks the stop signals for its signal thread and ignores
    // SIGPIPE; both would pass through exec.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    // A verifier ends with the thread that started it: a worker killed
    // mid-run leaves no game running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    char how = 2;
    if (unshare(CLONE_NEWNET) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) how = 1;
    if (write(reportFd, &how, 1) < 0) _exit(125);
    const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds),
                     inFd >= 0 ? RLIM_INFINITY : static_cast<rlim_t>(limits.cpuSeconds + 1)};
    setrlimit(RLIMIT_CPU, &cpu);
    if (limits.memoryBytes > 0) {
        const rlimit memory{static_cast<rlim_t>(limits.memoryBytes),
                            static_cast<rlim_t>(limits.memoryBytes)};
        setrlimit(RLIMIT_AS, &memory);
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (!RefuseSockets()) _exit(126);
    // The report pipe closes on exec; only a failed one writes its errno there.
    execve(game, argv, envp);
    const int why = errno;
    if (write(reportFd, &why, sizeof why) < 0) _exit(127);
    _exit(127);
}

struct ChildRun {
    bool started = false;
    int execError = 0;  // errno of an exec that failed
    bool timedOut = false;
    int status = 0;
    std::string out, err;
};

// The game's command line and a small, fixed environment: it needs no
// display and no sound.
struct ChildCommand {
    ChildCommand(const std::string& game, const std::vector<std::string>& args) : all{game} {
        all.insert(all.end(), args.begin(), args.end());
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    std::vector<std::string> all;
    std::string env[4] = {"PATH=/usr/bin:/bin", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                          "LANG=C"};
    std::vector<char*> argv, envp;
};

// Waits for the child's word on the report pipe: how it was kept off the
// network, then exec's errno if exec failed (0 when it ran).
int ReadReport(int reportFd) {
    int error = 0;
    char how = 0;
    if (read(reportFd, &how, 1) == 1) {
        isolation = how;
        int why = 0;
        ssize_t n;
        while ((n = read(reportFd, &why, sizeof why)) < 0 && errno == EINTR) {
        }
        if (n == static_cast<ssize_t>(sizeof why)) error = why;
    }
    close(reportFd);
    return error;
}

ChildRun Run(const std::string& game, const std::vector<std::string>& args,
             const VerifierLimits& limits) {
    ChildRun run;
    ChildCommand command(game, args);
    std::vector<char*>& argv = command.argv;
    std::vector<char*>& envp = command.envp;
    int out[2], err[2], report[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]);
        return run;
    }
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0)
        StartChild(game.c_str(), argv.data(), envp.data(), out[1], err[1], limits, report[1]);
    close(out[1]), close(err[1]), close(report[1]);
    if (pid < 0) {
        close(out[0]), close(err[0]), close(report[0]);
        return run;
    }
    run.started = true;
    run.execError = ReadReport(report[0]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                if (sinks[i]->size() < 16384) sinks[i]->append(chunk, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    while (waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    // Anything the game left running in its group goes with it.
    kill(-pid, SIGKILL);
    return run;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return close(fd) == 0;
}

// Why exec refused the game, with what the board's user needs when it is a permission.
std::string CannotRun(int error) {
    std::string why = strerror(error);
    if (error == EACCES) {
        const passwd* pw = getpwuid(geteuid());
        why += " (the user " + (pw ? std::string(pw->pw_name) : std::to_string(geteuid())) +
               " needs to execute it and to enter every folder above it)";
    }
    return why;
}

// The verifier's reason without its "tobble: FILE: " in front.
std::string Reason(const std::string& err, const std::string& file) {
    std::string line = err.substr(0, err.find('\n'));
    const size_t at = line.find(file + ": ");
    if (at != std::string::npos) line = line.substr(at + file.size() + 2);
    return line.empty() ? "the verifier refused it without a reason" : line;
}

// What a run's lines and end mean for the replay, in words a player can read.
Verdict Judge(const ChildRun& run, const std::string& file, const VerifierLimits& limits) {
    Verdict v;
    static const std::regex line(R"(^score (-?\d+) frames (\d+) hash ([0-9a-f]{16})\n)");
    static const std::regex differs(R"(\ndiffers from frame (\d+))");
    std::smatch m;
    if (std::regex_search(run.out, m, line)) {
        v.rerun = true;
        v.score = std::stoll(m[1]);
        v.frames = std::stoll(m[2]);
        v.hash = m[3];
    }
    if (!run.started) {
        v.reason = "the board could not start its verifier";
    } else if (run.execError != 0) {
        v.reason = "the board could not start its verifier: " + CannotRun(run.execError);
    } else if (run.timedOut) {
        v.reason = "the re-run took longer than " + std::to_string(limits.wallSeconds) + " s";
        v.rerun = false;
    } else if (WIFSIGNALED(run.status)) {
        const int sig = WTERMSIG(run.status);
        v.rerun = false;
        if (sig == SIGXCPU || sig == SIGKILL)
            v.reason = "the re-run used more than " + std::to_string(limits.cpuSeconds) +
                       " s of processor time";
        else
            v.reason = std::string("the re-run stopped (") + strsignal(sig) +
                       "), as a game that runs out of memory does";
    } else if (WEXITSTATUS(run.status) == 0 && v.rerun) {
        v.verified = true;
    } else if (WEXITSTATUS(run.status) == 1 && v.rerun) {
        std::smatch d;
        v.forged = true;
        v.reason = std::regex_search(run.out, d, differs)
                       ? "the re-run differs from frame " + d[1].str()
                       : "the re-run differs from the file";
    } else if (WEXITSTATUS(run.status) == 2) {
        v.reason = Reason(run.err, file);
    } else {
        v.rerun = false;
        v.reason = "the verifier ended with status " + std::to_string(WEXITSTATUS(run.status));
    }
    return v;
}
}  // namespace

Verdict RunVerifier(const std::string& game, const std::vector<unsigned char>& bytes,
                    const std::string& folder, const VerifierLimits& limits) {
    const std::string file = folder + "/" + RandomHex(12) + ".replay";
    if (!WriteFile(file, bytes)) {
        Verdict v;
        v.reason = "the board could not hand the replay to its verifier";
        return v;
    }
    const ChildRun run = Run(game, {"--verify", file}, limits);
    unlink(file.c_str());
    return Judge(run, file, limits);
}

std::string VerifierVersion(const std::string& game, std::string* why) {
    VerifierLimits limits;
    limits.memoryBytes = 0;
    const ChildRun run = Run(game, {"--version"}, limits);
    static const std::regex version(R"(^tobble ([0-9A-Za-z.+~-]{1,32})\n)");
    std::smatch m;
    const std::string answer = "does not answer --version as the game does: ";
    std::string reason;
    if (!run.started) {
        reason = "cannot be started: the board could not make its process";
    } else if (run.execError != 0) {
        reason = "cannot be started: " + CannotRun(run.execError);
    } else if (run.timedOut) {
        reason = answer + "no answer in " + std::to_string(limits.wallSeconds) + " s";
    } else if (!WIFEXITED(run.status)) {
        reason = answer + "it stopped (" + strsignal(WTERMSIG(run.status)) + ")";
    } else if (WEXITSTATUS(run.status) != 0 || !std::regex_search(run.out, m, version)) {
        const std::string said = run.out.empty() ? run.err : run.out;
        reason = answer + "it ended with status " + std::to_string(WEXITSTATUS(run.status));
        if (!said.empty()) reason += " and said \"" + said.substr(0, said.find('\n')) + "\"";
    }
    if (!reason.empty()) {
        if (why) *why = reason;
        return "";
    }
    return m[1];
}

const char* NetworkIsolation() {
    switch (isolation.load()) {
        case 1:
            return "a network namespace of its own, no socket but a local one";
        case 2:
            return "no socket but a local one (the system refuses new network namespaces)";
    }
    return "not yet started";
}

VerifierSession::VerifierSession(std::string g) : game(std::move(g)) {}

VerifierSession::~VerifierSession() {
    if (pid > 0) Reap(true);
}

// 0 when it runs, else exec's errno (or -1 when no process could be made).
int VerifierSession::Start(const VerifierLimits& limits) {
    ChildCommand command(game, {"--verify-each"});
    int request[2], answer[2], talk[2], report[2];
    if (pipe2(request, O_CLOEXEC) != 0) return -1;
    if (pipe2(answer, O_CLOEXEC) != 0) {
        close(request[0]), close(request[1]);
        return -1;
    }
    if (pipe2(talk, O_CLOEXEC) != 0) {
        close(request[0]), close(request[1]), close(answer[0]), close(answer[1]);
        return -1;
    }
    if (pipe2(report, O_CLOEXEC) != 0) {
        for (int fd : {request[0], request[1], answer[0], answer[1], talk[0], talk[1]}) close(fd);
        return -1;
    }
    const pid_t child = fork();
    if (child == 0)
        StartChild(game.c_str(), command.argv.data(), command.envp.data(), answer[1], talk[1],
                   limits, report[1], request[0]);
    close(request[0]), close(answer[1]), close(talk[1]), close(report[1]);
    if (child < 0) {
        close(request[1]), close(answer[0]), close(talk[0]), close(report[0]);
        return -1;
    }
    ++starts;
    pid = child;
    in = request[1];
    out = answer[0];
    err = talk[0];
    answered = 0;
    pending.clear();
    const int error = ReadReport(report[0]);
    if (error != 0) Reap(false);
    return error;
}

// Ends the process (killed with its group, or waited for a moment when it is
// ending of itself); its wait status.
int VerifierSession::Reap(bool killIt) {
    for (int* fd : {&in, &out, &err})
        if (*fd >= 0) close(*fd), *fd = -1;
    int status = 0;
    if (!killIt) {
        // It closed its answers: it is ending, and its status says why.
        for (int i = 0; i < 200; ++i) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid || (done < 0 && errno != EINTR)) {
                kill(-pid, SIGKILL);
                pid = -1;
                return status;
            }
            usleep(10000);
        }
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
    return status;
}

namespace {
// Writes all of text to a pipe; false when its reader has gone. SIGPIPE is
// held back for this thread meanwhile, and one it raised taken, so that a
// dead verifier is an answer here and not the end of the program.
bool Send(int fd, const std::string& text) {
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    size_t written = 0;
    bool broken = false;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            broken = true;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (broken) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return !broken;
}

// One answer of --verify-each taken from the front of text: "out N", N bytes,
// "err M", M bytes, then "exit S" or "signal S". 1 when whole (and taken),
// 0 when more is to come, -1 when it is not an answer.
int TakeAnswer(std::string* text, std::string* out, std::string* err, int* status) {
    size_t at = 0;
    std::string* into[2] = {out, err};
    const char* names[2] = {"out ", "err "};
    for (int i = 0; i < 2; ++i) {
        const size_t end = text->find('\n', at);
        if (end == std::string::npos) return text->size() - at > 32 ? -1 : 0;
        if (text->compare(at, 4, names[i]) != 0) return -1;
        const std::string count = text->substr(at + 4, end - at - 4);
        if (count.empty() || count.size() > 7 ||
            count.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        const size_t n = std::stoul(count);
        if (text->size() < end + 1 + n) return 0;
        *into[i] = text->substr(end + 1, n);
        at = end + 1 + n;
    }
    const size_t end = text->find('\n', at);
    if (end == std::string::npos) return text->size() - at > 32 ? -1 : 0;
    const std::string last = text->substr(at, end - at);
    static const std::regex ending(R"(^(exit|signal) (\d{1,3})$)");
    std::smatch m;
    if (!std::regex_match(last, m, ending)) return -1;
    const int value = std::stoi(m[2]);
    *status = m[1] == "exit" ? W_EXITCODE(value, 0) : W_EXITCODE(0, value);
    text->erase(0, end + 1);
    return 1;
}
}  // namespace

VerifierSession::Outcome VerifierSession::Ask(const std::string& file, const VerifierLimits& limits,
                                              std::string* said, std::string* why, int* status) {
    if (!Send(in, file + "\n")) return Outcome::Ended;  // it has gone
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    while (true) {
        const int taken = TakeAnswer(&pending, said, why, status);
        if (taken == 1) return Outcome::Answered;
        if (taken < 0) return Outcome::Ended;  // not the game's answers: as good as dead
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Outcome::TimedOut;
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return Outcome::Ended;
        char chunk[4096];
        if (fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            // Its own words (a start-up that failed) are not an answer: drained.
            const ssize_t n = read(fds[1].fd, chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EINTR)) fds[1].fd = -1;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(out, chunk, sizeof chunk);
            if (n > 0) {
                pending.append(chunk, static_cast<size_t>(n));
                if (pending.size() > 4 * 64 * 1024) return Outcome::Ended;
            } else if (n == 0 || errno != EINTR) {
                return Outcome::Ended;
            }
        }
    }
}

Verdict VerifierSession::Verify(const std::vector<unsigned char>& bytes, const std::string& folder,
                                const VerifierLimits& limits) {
    if (!offered) return RunVerifier(game, bytes, folder, limits);
    const std::string file = folder + "/" + RandomHex(12) + ".replay";
    if (!WriteFile(file, bytes)) {
        Verdict v;
        v.reason = "the board could not hand the replay to its verifier";
        return v;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        ChildRun run;
        if (pid < 0) {
            const int error = Start(limits);
            if (error != 0) {
                unlink(file.c_str());
                run.started = error > 0;
                run.execError = error;
                return Judge(run, file, limits);
            }
        }
        run.started = true;
        const bool fresh = answered == 0;
        const Outcome outcome = Ask(file, limits, &run.out, &run.err, &run.status);
        if (outcome == Outcome::Answered) {
            ++answered;
            unlink(file.c_str());
            return Judge(run, file, limits);
        }
        if (outcome == Outcome::TimedOut) {
            // The replay's fork and the verifier go together; the next replay starts another.
            Reap(true);
            unlink(file.c_str());
            run.timedOut = true;
            return Judge(run, file, limits);
        }
        const bool nothingSaid = pending.empty();
        const int status = Reap(false);
        if (fresh && nothingSaid && WIFEXITED(status) && WEXITSTATUS(status) == 2) {
            // A game from before --verify-each, or one that cannot offer it here.
            std::fprintf(stderr,
                         "tobble-board: %s does not offer --verify-each; each replay gets a "
                         "process of its own\n",
                         game.c_str());
            offered = false;
            unlink(file.c_str());
            return RunVerifier(game, bytes, folder, limits);
        }
        std::fprintf(
            stderr, "tobble-board: the verifier %s stopped (%s); starting another\n", game.c_str(),
            WIFSIGNALED(status) ? strsignal(WTERMSIG(status))
                                : ("status " + std::to_string(WEXITSTATUS(status))).c_str());
    }
    unlink(file.c_str());
    Verdict v;
    v.reason = "the re-run never finished: its verifier stopped three times";
    return v;
}
