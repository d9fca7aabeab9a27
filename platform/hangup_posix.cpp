#include <signal.h>

#include "platform/hangup.h"

namespace {
// raise is safe in a signal handler; SIGTERM's handler is looked up when it
// is raised, so SDL's (set up with the window, taken down at its end) counts.
void PassOnAsTermination(int) {
    raise(SIGTERM);
}
}  // namespace

void TreatHangupAsTermination() {
    struct sigaction was {};
    if (sigaction(SIGHUP, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) return;
    struct sigaction pass {};
    pass.sa_handler = PassOnAsTermination;
    sigemptyset(&pass.sa_mask);
    pass.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &pass, nullptr);
}
