// The verifier that forks is a POSIX one: here each replay is its own
// `tobble --verify FILE`.
#include <cstdio>

#include "app/replay_verify.h"
#include "app/verify_each.h"

int VerifyEachReplay() {
    std::fprintf(stderr,
                 "tobble: --verify-each is not offered on this system; use --verify FILE\n");
    return ExitNotAReplay;
}
