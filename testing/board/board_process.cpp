/*
 * Starts the programs the tests need as child processes and ends them again. StartAs forks with
 * the output sent to a file, WaitFor collects the exit status, and RunQuietly joins the two for
 * tools that finish by themselves. BoardProcess and WorkerProcess poll that file until a line
 * shows the program is ready, so a constructed object can be used at once. Each owner keeps its
 * files in a TempFolder member, which is removed only after the destructor's body has stopped the
 * process.
 */
#include "testing/board/board_process.h"

#include <fcntl.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {
// StartAs spells the same name in its setpriv arguments, so the two must change together.
const char* const Unprivileged = "nobody";

bool Root() {
    return geteuid() == 0;
}

// A file that cannot be opened reads as empty text, not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks at the file until the pattern shows, the process ends or the deadline passes.
std::string WaitForLine(pid_t pid, const std::string& file, const std::regex& pattern,
                        std::chrono::seconds deadline, std::smatch* m, std::string* text) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        *text = ReadFile(file);
        // An empty result means found; any other text says why not. The matches in m point into
        // *text, so the caller must leave that string unchanged while it reads them.
        if (std::regex_search(*text, *m, pattern)) return "";
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return "it ended: " + *text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "nothing in " + std::to_string(deadline.count()) + " s: " + *text;
}

// SIGTERM lets the program shut down in order; SIGKILL follows if it is still running after 20 s.
// A pid of 0 or less is passed over, because kill would take it for a group of processes, and -1
// marks one that Kill has already ended.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (WaitFor(pid, std::chrono::seconds(20)) == -1) {
        kill(pid, SIGKILL);
        WaitFor(pid, std::chrono::seconds(20));
    }
}
}  // namespace

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tobble-board-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    // mkdtemp gives the folder mode 0700. Left with root, it would be closed to the children that
    // StartAs runs as nobody.
    if (Root()) {
        const passwd* pw = getpwnam(Unprivileged);
        if (!pw || chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("cannot give " + path + " to " + Unprivileged);
    }
}

// The error_code overload keeps the destructor from throwing; what cannot be removed stays behind.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string UnprivilegedUser() {
    return Unprivileged;
}

// setpriv replaces itself with the program, so the pid returned is the program's own and signals
// reach it directly. execv does not search PATH, so the first argument must be a path.
pid_t StartAs(const std::vector<std::string>& argv, const std::string& output, bool asItself) {
    std::vector<std::string> all;
    if (Root() && !asItself)
        all = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    all.insert(all.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    // The pointers lead into the strings of all, which must not change from here until the exec.
    // execv finds the end of the list by the null pointer.
    for (std::string& a : all) args.push_back(a.data());
    args.push_back(nullptr);
    // Opening before the fork lets a failure throw in the test, and lets a child without rights to
    // the file still write to it. O_CLOEXEC closes this descriptor at the exec, while the copies
    // dup2 puts on 1 and 2 stay open.
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + output);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffers copied from the
        // test process, and WaitFor then reports 127.
        _exit(127);
    }
    close(fd);
    if (pid < 0) throw std::runtime_error("fork failed");
    return pid;
}

// Polls every 10 ms, since waitpid has no timeout of its own. A process ended by a signal gives
// 128 plus its number, so SIGKILL gives 137. The result is -2 when waitpid fails, as it does for a
// process already collected.
int WaitFor(pid_t pid, std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// True only for exit status 0 within 120 s. The output is filled in either way, and must be read
// before out goes and takes the file with it.
bool RunQuietly(const std::vector<std::string>& argv, std::string* output, bool asItself) {
    TempFolder out;
    const std::string file = out.path + "/output";
    const pid_t pid = StartAs(argv, file, asItself);
    const int status = WaitFor(pid, std::chrono::seconds(120));
    *output = ReadFile(file);
    return status == 0;
}

// With -w, pg_ctl returns only once the server accepts connections, for at most 60 s, so
// NewDatabase can connect straight away. The data lasts no longer than the run, so syncing to disk
// is turned off for speed.
Postgres::Postgres() {
    const std::string bin = "/usr/lib/postgresql/15/bin/";
    const std::string data = folder.path + "/data";
    std::string out;
    if (!RunQuietly(
            {bin + "initdb", "-D", data, "-U", "board", "--auth=trust", "-E", "UTF8", "--no-sync"},
            &out))
        throw std::runtime_error("initdb: " + out);
    // No TCP at all: listen_addresses empty, the socket in our own folder.
    if (!RunQuietly({bin + "pg_ctl", "-D", data, "-w", "-t", "60", "-l", folder.path + "/log", "-o",
                     "-c listen_addresses='' -c unix_socket_directories=" + folder.path +
                         " -c fsync=off -c max_connections=300",
                     "start"},
                    &out))
        throw std::runtime_error("pg_ctl start: " + out + ReadFile(folder.path + "/log"));
}

// The -w here waits for the shutdown, so the server is down before folder deletes its data. Fast
// mode cuts off clients still connected instead of waiting for them.
Postgres::~Postgres() {
    std::string out;
    RunQuietly({"/usr/lib/postgresql/15/bin/pg_ctl", "-D", folder.path + "/data", "-w", "-m",
                "fast", "stop"},
               &out);
}

// The counter makes the names board1, board2 and so on, so calls on one server do not clash.
// Creating a database needs a connection to an existing one, hence postgres, which initdb makes.
std::string Postgres::NewDatabase() {
    const std::string name = "board" + std::to_string(++databases);
    const std::string admin = "postgresql:///postgres?host=" + folder.path + "&user=board";
    PGconn* c = PQconnectdb(admin.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot reach the test's PostgreSQL: " + why);
    }
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    // The message belongs to the connection, so it is copied before PQfinish frees it.
    const std::string why = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error("CREATE DATABASE: " + why);
    return "postgresql:///" + name + "?host=" + folder.path + "&user=board";
}

// Built on the first call, so a run that asks for no database starts no server. If the constructor
// throws, the next call tries again.
Postgres& SharedPostgres() {
    static Postgres postgres;
    return postgres;
}

const std::string& TestGame() {
    // Declared before game, because the lambda copies into this folder.
    static const TempFolder folder;
    static const std::string game = [] {
        const std::string copy = folder.path + "/tobble";
        std::error_code error;
        std::filesystem::copy_file(TOBBLE_GAME, copy, error);
        if (error)
            throw std::runtime_error(std::string("cannot copy ") + TOBBLE_GAME + " to " + copy +
                                     ": " + error.message());
        using std::filesystem::perms;
        std::filesystem::permissions(copy,
                                     perms::owner_all | perms::group_read | perms::group_exec |
                                         perms::others_read | perms::others_exec,
                                     error);
        if (error) throw std::runtime_error("cannot make " + copy + " executable");
        return copy;
    }();
    return game;
}

std::vector<std::string> VerifierOptions(const std::string& verifier) {
    std::vector<std::string> o = {"--verifier", verifier};
#ifdef TOBBLE_SANITIZED
    // AddressSanitizer reserves terabytes of address space and runs the game
    // several times slower: the memory limit cannot hold, the time limits grow.
    o.insert(o.end(), {"--memory", "0", "--cpu", "120", "--wall", "240"});
#endif
    return o;
}

// Port 0 lets the system pick a free port, so several boards can run side by side; the board's own
// output then tells which one it got.
BoardProcess::BoardProcess(const std::string& db, std::vector<std::string> extra, bool asItself) {
    std::vector<std::string> argv = {TOBBLE_BOARD, "serve", "--db", db, "--listen", "127.0.0.1:0"};
    // The defaults for --limits and --verifier are added only when extra does not name them, so a
    // test's own choice stands alone on the command line.
    bool limits = false;
    for (const std::string& e : extra) limits = limits || e == "--limits";
    if (!limits) extra.insert(extra.end(), {"--limits", "off"});
    bool verifier = false;
    for (const std::string& e : extra) verifier = verifier || e == "--verifier";
    if (!verifier) {
        const std::vector<std::string> v = VerifierOptions();
        extra.insert(extra.end(), v.begin(), v.end());
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    const std::string output = folder.path + "/output";
    pid = StartAs(argv, output, asItself);
    static const std::regex listening(R"(listening on https?://127\.0\.0\.1:(\d+))");
    std::smatch m;
    std::string text;
    const std::string why =
        WaitForLine(pid, output, listening, std::chrono::seconds(60), &m, &text);
    // The destructor does not run for a constructor that throws, so the process has to be stopped
    // here.
    if (!why.empty()) {
        Stop(pid);
        throw std::runtime_error("tobble-board did not start: " + why);
    }
    port_ = std::stoi(m[1]);
}

BoardProcess::~BoardProcess() {
    Stop(pid);
}

// Ends the board with no chance to clean up, as a crash would. With pid at -1 the destructor sends
// no signal to a number the system may have given to another process.
void BoardProcess::Kill() {
    kill(pid, SIGKILL);
    WaitFor(pid, std::chrono::seconds(20));
    pid = -1;
}

std::unique_ptr<httplib::Client> BoardProcess::Client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
    c->set_read_timeout(60, 0);
    c->set_write_timeout(60, 0);
    return c;
}

std::string BoardProcess::Output() const {
    return ReadFile(folder.path + "/output");
}

// Unlike BoardProcess, this always adds the verifier options itself, so extra should hold other
// options.
WorkerProcess::WorkerProcess(const std::string& db, const std::string& verifier,
                             std::vector<std::string> extra) {
    std::vector<std::string> argv = {TOBBLE_BOARD, "worker", "--db", db};
    const std::vector<std::string> v = VerifierOptions(verifier);
    argv.insert(argv.end(), v.begin(), v.end());
    argv.insert(argv.end(), extra.begin(), extra.end());
    const std::string output = folder.path + "/output";
    pid = StartAs(argv, output);
    static const std::regex ready(R"(worker with \d+ verifiers)");
    std::smatch m;
    std::string text;
    const std::string why = WaitForLine(pid, output, ready, std::chrono::seconds(60), &m, &text);
    if (!why.empty()) {
        Stop(pid);
        throw std::runtime_error("the worker did not start: " + why);
    }
}

WorkerProcess::~WorkerProcess() {
    Stop(pid);
}

void WorkerProcess::Kill() {
    kill(pid, SIGKILL);
    WaitFor(pid, std::chrono::seconds(20));
    pid = -1;
}

std::string WorkerProcess::Output() const {
    return ReadFile(folder.path + "/output");
}
