#pragma once
// The real programs the board's tests start: a PostgreSQL 15 of their own
// (initdb and pg_ctl in a temporary folder, a Unix socket only), and
// tobble-board itself. As root (CI) both run as the unprivileged user nobody,
// as PostgreSQL insists and as a board should.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "testing/board/replay_files.h"

namespace httplib {
class Client;
}

// A folder the unprivileged user owns, removed afterwards.
struct TempFolder {
    std::string path;
    TempFolder();
    ~TempFolder();
};

// Runs argv, as the unprivileged user when root unless asItself; output to the file given.
pid_t StartAs(const std::vector<std::string>& argv, const std::string& output,
              bool asItself = false);
// Waits for the process; its exit status, or -1 when the deadline passed.
int WaitFor(pid_t pid, std::chrono::seconds deadline);
bool RunQuietly(const std::vector<std::string>& argv, std::string* output, bool asItself = false);

class Postgres {
  public:
    Postgres();  // initdb and start; throws with initdb's or pg_ctl's words
    ~Postgres();
    // A new database of its own for one test, as a libpq connection URI.
    std::string NewDatabase();

  private:
    TempFolder folder;
    int databases = 0;
};
Postgres& SharedPostgres();  // started once for the run, stopped at its end

// A board server on 127.0.0.1 and a free port.
class BoardProcess {
  public:
    // extra: more command-line options; --limits off unless extra says otherwise.
    // asItself: started as the test is, root included, to see the board's own --user.
    BoardProcess(const std::string& db, std::vector<std::string> extra = {}, bool asItself = false);
    ~BoardProcess();
    int port() const { return port_; }
    pid_t id() const { return pid; }
    std::unique_ptr<httplib::Client> Client() const;
    std::string Output() const;  // what it printed, for failure messages
    void Kill();

  private:
    TempFolder folder;
    pid_t pid = -1;
    int port_ = 0;
};

// The board's folder, which the unprivileged user owns when the tests run as root.
std::string UnprivilegedUser();

// A worker process on a shared PostgreSQL queue.
class WorkerProcess {
  public:
    WorkerProcess(const std::string& db, const std::string& verifier,
                  std::vector<std::string> extra = {});
    ~WorkerProcess();
    void Kill();
    std::string Output() const;

  private:
    TempFolder folder;
    pid_t pid = -1;
};

// The build's game as the tests' verifier: a copy, made once for the run, in
// a folder of its own the unprivileged user can enter. The build folder may
// be one it cannot (a home folder, a folder made by mktemp), and the board
// runs its verifier as that user.
const std::string& TestGame();

// Options every board and worker of the tests takes: the build's game as
// verifier, and limits a sanitizer build's slower game meets.
std::vector<std::string> VerifierOptions(const std::string& verifier = TestGame());
