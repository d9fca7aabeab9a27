#include "app/window/window_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/clock.h"

// The X connection's socket, waited on with a nanosecond timeout. Only Xlib's
// macros are used (the descriptor, the length of its event queue), so nothing
// beyond SDL is linked.

namespace {
struct Connection {
    Display* display;  // SDL's own; only its queue's length is read here
    int fd;            // -1: nothing to wait on
};
Connection connection{nullptr, -1};

// Another thread's message for SDL's queue rings this, as it never shows on
// the socket. Made once and kept for the whole run, so a late ring from
// another thread never meets a closed or reused descriptor.
int Bell() {
    static const int bell = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return bell;
}

// The kernel ends a timed wait up to its timer slack (50 us for a thread that
// sets none) after the time asked. The poll asks that much earlier and the
// rest is spun out, so the wait ends close after the deadline, never before.
constexpr uint64_t SlackNs = 50000;
}  // namespace

bool AttachDisplayWait(WindowHandle window) {
    connection = {nullptr, -1};
    Bell();  // made here, on the main thread, before any other thread rings it
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info)) return false;
    if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    connection = {info.info.x11.display, ConnectionNumber(info.info.x11.display)};
    return connection.fd >= 0;
}

void DetachDisplayWait() {
    connection = {nullptr, -1};
}

bool DisplayWaitAttached() {
    return connection.fd >= 0;
}

void InterruptDisplayWait() {
    if (Bell() < 0) return;
    const uint64_t ring = 1;
    // A bell that cannot take more is ringing already: a failed write loses nothing.
    [[maybe_unused]] const ssize_t put = write(Bell(), &ring, sizeof ring);
}

DisplayWaitEnd WaitOnDisplay(uint64_t deadline) {
    if (connection.fd < 0) return DisplayWaitEnd::Unavailable;
    // Events Xlib has read from the socket already never make it readable.
    if (QLength(connection.display) > 0) return DisplayWaitEnd::Readable;
    for (;;) {
        const uint64_t ns = NanosUntilCounter(deadline);
        if (ns == 0) return DisplayWaitEnd::Deadline;
        if (ns <= SlackNs) continue;
        const uint64_t asked = ns - SlackNs;
        const timespec timeout{static_cast<time_t>(asked / 1000000000),
                               static_cast<long>(asked % 1000000000)};
        pollfd watched[2] = {{connection.fd, POLLIN, 0}, {Bell(), POLLIN, 0}};
        const int ready = ppoll(watched, Bell() >= 0 ? 2 : 1, &timeout, nullptr);
        if (ready > 0) {
            if ((watched[1].revents & POLLIN) != 0) {
                uint64_t rings = 0;  // emptied; the message itself is in SDL's queue
                [[maybe_unused]] const ssize_t got = read(Bell(), &rings, sizeof rings);
                return DisplayWaitEnd::Readable;
            }
            if ((watched[0].revents & POLLIN) != 0) return DisplayWaitEnd::Readable;
            DetachDisplayWait();  // hung up or broken: SDL's own wait reports it
            return DisplayWaitEnd::Unavailable;
        }
        // A signal: SDL's pump turns an interrupt or a termination into a quit.
        if (ready < 0 && errno == EINTR) return DisplayWaitEnd::Readable;
        if (ready < 0) {
            DetachDisplayWait();
            return DisplayWaitEnd::Unavailable;
        }
        // Timed out: the counter decides, as the poll's clock may run a hair apart.
    }
}
