// tobble --verify-each on POSIX: the set-up made once, each replay played in
// a fork of it. fork() copies only the calling thread, so the set-up must
// leave no other running: the verifier counts its threads before the first
// fork and refuses to go on with more than one.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/replay_verify.h"
#include "app/verify_each.h"

namespace {
rlimit perReplay{RLIM_INFINITY, RLIM_INFINITY};

// The threads of this process; -1 when the system does not say.
int ThreadsRunning() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

// In the fork: the one replay, its lines into the pipes, and its status.
[[noreturn]] void PlayInFork(const char* path, int outFd, int errFd, pid_t verifier) {
#ifdef __linux__
    // A fork ends with the verifier: a verifier killed for time leaves no game running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (getppid() != verifier) _exit(ExitNotAReplay);  // it had gone already
    const int nullFd = open("/dev/null", O_RDONLY);
    if (nullFd >= 0) dup2(nullFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // Processor time counts per process: this replay's own, from nothing.
    rlimit cpu = perReplay;
    if (cpu.rlim_cur != RLIM_INFINITY && cpu.rlim_cur + 1 < cpu.rlim_max)
        cpu.rlim_max = cpu.rlim_cur + 1;
    setrlimit(RLIMIT_CPU, &cpu);
    const int status = VerifyPreparedReplay(path);
    std::fflush(nullptr);
    _exit(status);
}

// Reads both pipes to their ends, each kept to its first bytes, the rest drained.
void Collect(int outFd, int errFd, std::string* out, std::string* err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {out, err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                const size_t room = VerifyEachLongestCapture - sinks[i]->size();
                sinks[i]->append(chunk, std::min(room, static_cast<size_t>(n)));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// One answer on standard output; false when it could not be written.
bool Answer(const std::string& out, const std::string& err, const char* how, int value) {
    std::printf("out %zu\n", out.size());
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::printf("err %zu\n", err.size());
    std::fwrite(err.data(), 1, err.size(), stdout);
    std::printf("%s %d\n", how, value);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// The replay at path played in a fork; its answer.
bool VerifyInFork(const char* path) {
    int out[2], err[2];
    if (pipe(out) != 0) return Answer("", "tobble: no pipe for the replay\n", "exit", 2);
    if (pipe(err) != 0) {
        close(out[0]), close(out[1]);
        return Answer("", "tobble: no pipe for the replay\n", "exit", 2);
    }
    std::fflush(nullptr);  // nothing buffered here is written twice
    const pid_t verifier = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]), close(err[0]);
        PlayInFork(path, out[1], err[1], verifier);
    }
    close(out[1]), close(err[1]);
    std::string said, why;
    if (pid > 0) Collect(out[0], err[0], &said, &why);
    close(out[0]), close(err[0]);
    if (pid < 0)
        return Answer("", std::string("tobble: cannot fork: ") + std::strerror(errno) + "\n",
                      "exit", 2);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return Answer(said, why, "signal", WTERMSIG(status));
    return Answer(said, why, "exit", WEXITSTATUS(status));
}
}  // namespace

int VerifyEachReplay() {
    // The limit it was started with is each replay's; the verifier itself
    // runs to the hard limit.
    if (getrlimit(RLIMIT_CPU, &perReplay) == 0) {
        const rlimit mine{perReplay.rlim_max, perReplay.rlim_max};
        setrlimit(RLIMIT_CPU, &mine);
    }
    if (!PrepareVerification()) return ExitNotAReplay;
    const int threads = ThreadsRunning();
    if (threads != 1) {
        std::fprintf(stderr,
                     "tobble: --verify-each: %d threads after the set-up (none but this one may "
                     "run when it forks)\n",
                     threads);
        return ExitNotAReplay;
    }
    char line[VerifyEachLongestRequest + 2];
    while (std::fgets(line, sizeof line, stdin)) {
        size_t length = std::strlen(line);
        const bool ended = length > 0 && line[length - 1] == '\n';
        if (!ended && length > VerifyEachLongestRequest) {
            int c;
            while ((c = std::getchar()) != EOF && c != '\n') {
            }
            if (!Answer("", "tobble: a request longer than 4096 bytes\n", "exit", ExitNotAReplay))
                return 1;
            continue;
        }
        if (ended) line[--length] = '\0';
        const bool answered = length == 0
                                  ? Answer("", "tobble: an empty request\n", "exit", ExitNotAReplay)
                                  : VerifyInFork(line);
        if (!answered) return 1;
    }
    return 0;
}
