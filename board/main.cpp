// tobble-board: the score board server, its workers and the operator's
// commands. docs/board.md tells how to run one.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "board/server.h"

namespace {
// The board's data folder: $XDG_DATA_HOME/tobble-board, else ~/.local/share/tobble-board.
std::string DefaultDatabase() {
    // A relative XDG_DATA_HOME counts as unset, so the database does not move with the folder the
    // board is started from.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (data && data[0] == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        // The fallback when HOME is missing or relative. main calls this after DropPrivileges, so
        // after a root start this is the entry of the user named.
        const passwd* pw = getpwuid(getuid());
        folder = std::string(home && home[0] == '/' ? home
                             : pw                   ? pw->pw_dir
                                                    : "/tmp") +
                 "/.local/share";
    }
    folder += "/tobble-board";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // This runs for a folder that already existed too, so its mode is brought back to owner-only
    // at each start that uses the default.
    chmod(folder.c_str(), 0700);
    return folder + "/board.sqlite";
}

// The installed game: the first tobble in an absolute PATH folder.
std::string InstalledGame() {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/games:/usr/bin";
    // Each turn cuts one folder off the front: "/usr/games:/usr/bin" gives "/usr/games" and leaves
    // "/usr/bin". The last folder has no colon, so rest becomes empty and the loop ends.
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        const std::string game = folder + "/tobble";
        // Empty and relative entries are passed over, as they would depend on the current folder.
        if (!folder.empty() && folder[0] == '/' && access(game.c_str(), X_OK) == 0) return game;
    }
    return "";
}

// Started as root, the board becomes the user named; it never serves as root.
std::string DropPrivileges(const std::string& user) {
    // Without root there is nothing to drop, and --user has no effect.
    if (geteuid() != 0) return "";
    if (user.empty()) return "started as root: give --user NAME (for example nobody)";
    const passwd* pw = getpwnam(user.c_str());
    if (!pw || pw->pw_uid == 0) return "--user " + user + ": no such unprivileged user";
    // Both ids are copied out because pw points into storage that a later password lookup may
    // overwrite.
    const gid_t gid = pw->pw_gid;
    const uid_t uid = pw->pw_uid;
    // The order matters: once setuid has given up root, the groups can no longer be changed. The
    // last call has to fail; if it succeeds, root could be regained and the start is refused.
    if (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || setuid(0) == 0)
        return "cannot become " + user;
    return "";
}
}  // namespace

int main(int argc, char** argv) {
    BoardOptions options;
    const std::string why = ParseOptions(argc, argv, &options);
    if (!why.empty()) {
        std::fprintf(stderr, "tobble-board: %s\n%s", why.c_str(), Usage);
        return 2;
    }
    if (options.command == Command::Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (options.command == Command::Version) {
        std::printf("tobble-board %s\n", TOBBLE_VERSION);
        return 0;
    }
    // SIGINT and SIGTERM are waited for by one thread; no other thread sees them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // This has to come before the first thread starts, since threads inherit the mask, and sigwait
    // needs the signals blocked.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // Writing to a connection the other side has closed would otherwise end the process.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<BoardServer> server;
    try {
        if (options.command == Command::Serve) {
            server = std::make_unique<BoardServer>(options);  // binds, reads the TLS files
        }
        // Comes after the bind, so a root start can take a port below 1024 and read a key only
        // root may read, and before the database is opened, so new files belong to the user named.
        const std::string dropped = DropPrivileges(options.user);
        if (!dropped.empty()) {
            std::fprintf(stderr, "tobble-board: %s\n", dropped.c_str());
            return 2;
        }
        if (options.db.empty()) options.db = DefaultDatabase();
        // These commands verify nothing, so they leave before a game executable is looked for.
        if (options.command == Command::Hide || options.command == Command::Forget)
            return RunOperatorCommand(options);
        if (options.verifiers.empty()) {
            const std::string game = InstalledGame();
            if (game.empty()) {
                std::fprintf(stderr, "tobble-board: no tobble in PATH: give --verifier PATH\n");
                return 2;
            }
            options.verifiers.push_back(game);
        }
        if (options.command == Command::Worker) return RunWorker(options, stops);
        // Only Serve gets this far, as the other commands have returned, so server is set.
        return server->Run(options, stops);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tobble-board: %s\n", e.what());
        return 1;
    }
}
