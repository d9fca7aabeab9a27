#pragma once
// tobble-board's command line.
#include <string>
#include <vector>

#include "board/verifier.h"

enum class Command { Help, Version, Serve, Worker, Hide, Forget };

struct BoardOptions {
    Command command = Command::Help;
    std::string db;  // empty: board.sqlite in the board's data folder
    std::string host = "127.0.0.1";
    int port = 8080;
    std::vector<std::string> verifiers;  // game executables; empty: the installed tobble
    int verifierCount = 0;               // 0: one a core but one
    std::string web;
    std::string allowOrigin;  // a page of this origin may use /v1 (cors.h)
    bool limits = true;
    std::string tlsCert, tlsKey;
    int leaseSeconds = 0;
    int threads = 128;
    std::string user;
    std::string target;  // the entry of hide, the player of forget
    VerifierLimits verifierLimits;
};

// Reads the command line; the reason it cannot be read, or "".
std::string ParseOptions(int argc, char** argv, BoardOptions* out);
extern const char* const Usage;
