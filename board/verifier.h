#pragma once
// One re-run of a replay by the game's own verification, `<game> --verify
// FILE`, in a child process with limits: processor time and address space
// (setrlimit), wall time (the board kills it), and no network (a network
// namespace of its own where the system lets it make one, and a filter that
// refuses every socket but a local one).
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/store.h"

struct VerifierLimits {
    int cpuSeconds = 10;
    int wallSeconds = 30;
    int64_t memoryBytes = int64_t{1} << 30;  // 0: no limit (AddressSanitizer reserves far more)
};

// The file goes to a private folder for the length of the run.
Verdict RunVerifier(const std::string& game, const std::vector<unsigned char>& bytes,
                    const std::string& folder, const VerifierLimits& limits);
// One verifier thread's long-lived `<game> --verify-each`, started with the
// same limits and isolation as a single run (inherited by each replay's
// fork), handed one replay at a time. Its answers are judged as a single
// run's; a replay past the wall time ends the whole verifier (the next
// replay starts another), and one whose verifier died under it is handed to
// a new one, three times at most. A game that does not offer --verify-each
// (an older version) is run once a replay instead, from then on.
class VerifierSession {
  public:
    explicit VerifierSession(std::string game);
    ~VerifierSession();
    VerifierSession(const VerifierSession&) = delete;
    VerifierSession& operator=(const VerifierSession&) = delete;

    Verdict Verify(const std::vector<unsigned char>& bytes, const std::string& folder,
                   const VerifierLimits& limits);
    // The processes started, for tests and the log: a new one after each death.
    int Starts() const { return starts; }
    bool Forks() const { return offered; }

  private:
    enum class Outcome { Answered, Ended, TimedOut };
    int Start(const VerifierLimits& limits);
    Outcome Ask(const std::string& file, const VerifierLimits& limits, std::string* out,
                std::string* err, int* status);
    int Reap(bool kill);
    std::string game;
    bool offered = true;
    int starts = 0;
    int answered = 0;  // by the process now running
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
    std::string pending;  // what it has written of its next answer
};

// The version a game executable verifies, from `<game> --version`; empty if
// it does not answer as the game does, and then why in *why, to follow the
// game's path: "cannot be started: " with exec's own reason (a folder the
// board's user cannot enter), or "does not answer --version as the game
// does: " with what it did instead.
std::string VerifierVersion(const std::string& game, std::string* why = nullptr);
// How a child was kept off the network on this system, for the log.
const char* NetworkIsolation();
