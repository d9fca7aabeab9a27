/*
 * Turns the command line into a BoardOptions. ParseOptions settles the command from the first
 * word, reads the rest as pairs of flag and value, and at the end checks the rules that span
 * several options. Errors come back as text and an empty string means success. Options are stored
 * as they are read, so after an error they may be half filled and should not be used.
 */
#include "board/options.h"

#include "board/cors.h"

#include <cstdlib>
#include <cstring>

const char* const Usage =
    "Usage: tobble-board serve [--db FILE | --db postgresql://...] [--listen HOST:PORT]\n"
    "                          [--verifier PATH]... [--verifiers N] [--web DIR] [--limits off]\n"
    "                          [--allow-origin ORIGIN]\n"
    "                          [--tls-cert FILE --tls-key FILE] [--threads N]\n"
    "       tobble-board worker --db postgresql://... [--verifier PATH]... [--verifiers N]\n"
    "       tobble-board hide ENTRY [--db ...]      keep a verified game off the boards\n"
    "       tobble-board forget PLAYER [--db ...]   remove a player with their games\n"
    "Verification: [--cpu SECONDS] [--wall SECONDS] [--memory MIB] [--lease SECONDS]\n"
    "Started as root, it needs --user NAME and runs as that user.\n"
    "docs/board.md describes the board, its API and its limits.\n";

namespace {
bool Number(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The whole text has to be a number: "" fails on the first test and "80x" on the second. A
    // value too large for long is clamped by strtol and then fails the range. *out is written only
    // on success.
    if (!*text || *end || v < low || v > high) return false;
    *out = static_cast<int>(v);
    return true;
}

std::string Listen(const std::string& text, BoardOptions* o) {
    // The last colon splits host from port, so "[::1]:8080" gives "[::1]" and 8080, and the
    // brackets then come off to leave "::1".
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return "--listen takes HOST:PORT";
    o->host = text.substr(0, colon);
    if (o->host.size() > 2 && o->host.front() == '[' && o->host.back() == ']')
        o->host = o->host.substr(1, o->host.size() - 2);
    // Port 0 is allowed: BoardServer then lets the system choose a free one.
    if (!Number(text.c_str() + colon + 1, 0, 65535, &o->port)) return "--listen: no such port";
    return "";
}
}  // namespace

std::string ParseOptions(int argc, char** argv, BoardOptions* o) {
    // With no words at all the command stays Help, its default, and main prints the usage.
    if (argc < 2) return "";
    const std::string command = argv[1];
    int i = 2;
    if (command == "--help" || command == "-h") return "";
    if (command == "--version") {
        o->command = Command::Version;
        return "";
    }
    if (command == "serve") {
        o->command = Command::Serve;
    } else if (command == "worker") {
        o->command = Command::Worker;
    } else if (command == "hide" || command == "forget") {
        o->command = command == "hide" ? Command::Hide : Command::Forget;
        // The target has to follow the command directly; a word with a leading dash is taken for
        // an option put in its place.
        if (argc < 3 || argv[2][0] == '-') return command + " needs what to " + command;
        o->target = argv[2];
        i = 3;
    } else {
        return "no such command: " + command;
    }
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so a flag standing last is refused here, before argv is read
        // past its end.
        if (i + 1 >= argc) return a + " needs a value";
        const char* v = argv[++i];
        // A Number that fails makes its branch false, and the pair falls through to the last else:
        // "--threads 0" ends as "cannot read --threads 0".
        int n = 0;
        if (a == "--db") {
            o->db = v;
        } else if (a == "--listen") {
            const std::string why = Listen(v, o);
            if (!why.empty()) return why;
        } else if (a == "--verifier") {
            o->verifiers.push_back(v);
        } else if (a == "--verifiers" && Number(v, 0, 1024, &n)) {
            // The default 0 already means a count chosen from the cores, so a typed 0 needs a
            // value of its own.
            o->verifierCount = n == 0 ? -1 : n;  // -1: none here, workers elsewhere
        } else if (a == "--web") {
            o->web = v;
        } else if (a == "--allow-origin") {
            const std::string why = CheckOrigin(v);
            if (!why.empty()) return why;
            o->allowOrigin = v;
        } else if (a == "--limits" && (std::strcmp(v, "off") == 0 || std::strcmp(v, "on") == 0)) {
            o->limits = std::strcmp(v, "on") == 0;
        } else if (a == "--tls-cert") {
            o->tlsCert = v;
        } else if (a == "--tls-key") {
            o->tlsKey = v;
        } else if (a == "--threads" && Number(v, 1, 4096, &n)) {
            o->threads = n;
        } else if (a == "--user") {
            o->user = v;
        } else if (a == "--lease" && Number(v, 1, 86400, &n)) {
            o->leaseSeconds = n;
        } else if (a == "--cpu" && Number(v, 1, 3600, &n)) {
            o->verifierLimits.cpuSeconds = n;
        } else if (a == "--wall" && Number(v, 1, 3600, &n)) {
            o->verifierLimits.wallSeconds = n;
        } else if (a == "--memory" && Number(v, 0, 1 << 20, &n)) {
            // Widened before the shift, because 4096 MiB is 4294967296 bytes, too many for 32
            // bits.
            o->verifierLimits.memoryBytes = int64_t{n} << 20;
        } else {
            return "cannot read " + a + " " + v;
        }
    }
    if (o->tlsCert.empty() != o->tlsKey.empty()) return "--tls-cert and --tls-key go together";
    // rfind from position 0 tests for a prefix. An empty --db fails it too, so a worker does not
    // fall back to the default SQLite file.
    if (o->command == Command::Worker && o->db.rfind("postgres", 0) != 0)
        return "a worker shares a PostgreSQL database: --db postgresql://...";
    return "";
}
