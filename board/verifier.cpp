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
[[noreturn]] void StartChild(const char* game, char* const argv[], char* const envp[], int outFd,
                             int errFd, const VerifierLimits& limits, int reportFd) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    const int nullFd = open("/dev/null", O_RDONLY);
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
                     static_cast<rlim_t>(limits.cpuSeconds + 1)};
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

ChildRun Run(const std::string& game, const std::vector<std::string>& args,
             const VerifierLimits& limits) {
    ChildRun run;
    std::vector<std::string> all{game};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A small, fixed environment: the game needs no display and no sound.
    std::string env[] = {"PATH=/usr/bin:/bin", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                         "LANG=C"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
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
    char how = 0;
    if (read(report[0], &how, 1) == 1) {
        isolation = how;
        int why = 0;
        ssize_t n;
        while ((n = read(report[0], &why, sizeof why)) < 0 && errno == EINTR) {
        }
        if (n == static_cast<ssize_t>(sizeof why)) run.execError = why;
    }
    close(report[0]);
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
}  // namespace

Verdict RunVerifier(const std::string& game, const std::vector<unsigned char>& bytes,
                    const std::string& folder, const VerifierLimits& limits) {
    Verdict v;
    const std::string file = folder + "/" + RandomHex(12) + ".replay";
    if (!WriteFile(file, bytes)) {
        v.reason = "the board could not hand the replay to its verifier";
        return v;
    }
    const ChildRun run = Run(game, {"--verify", file}, limits);
    unlink(file.c_str());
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
