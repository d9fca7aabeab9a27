#pragma once
// One re-run of a replay by the game's own verification, `<game> --verify
// FILE`, in a child process with limits: processor time and address space
// (setrlimit), wall time (the board kills it), and no network (a network
// namespace of its own where the system lets it make one, and a filter that
// refuses every socket but a local one).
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
// The version a game executable verifies, from `<game> --version`; empty if
// it does not answer as the game does, and then why in *why, to follow the
// game's path: "cannot be started: " with exec's own reason (a folder the
// board's user cannot enter), or "does not answer --version as the game
// does: " with what it did instead.
std::string VerifierVersion(const std::string& game, std::string* why = nullptr);
// How a child was kept off the network on this system, for the log.
const char* NetworkIsolation();
