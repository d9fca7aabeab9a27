// The replay checker alone, for the browser build: the same game code under
// node, reading the file from the disk (`node tobble-verify.js FILE`), with
// the lines and exit statuses of `tobble --verify FILE`.
#include <cstdio>

#include "app/replay_verify.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

int main(int argc, char** argv) {
    if (argc != 2 || !argv[1] || !argv[1][0]) {
        std::fprintf(stderr, "Usage: node tobble-verify.js FILE\n");
        return ExitNotAReplay;
    }
    SetResourceTable(BuiltinResources());
    return VerifyReplayFile(argv[1]);
}
