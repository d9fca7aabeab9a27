/*
 * Sends peeks, gets and waits to SDL or to hooked functions, unless a quit is pending. One static
 * record holds the quit flag, the hooks and the procedure. Messages got here reach the procedure
 * only when the caller dispatches them.
 */
#include "app/window/message_queue.h"

#include "app/window/sdl_window.h"
#include "platform/clock.h"

namespace {
struct MessageQueue {
    bool quitPending;  // a posted quit message, taken before anything else
    bool hooked;
    MessageSourceHooks hooks;
    WindowProcedure procedure;  // registered at start-up
};
MessageQueue layer{false, false, {}, nullptr};
}  // namespace

void SetWindowProcedure(WindowProcedure procedure) {
    layer.procedure = procedure;
}

bool PeekWindowMessage() {
    if (layer.quitPending) return true;
    return layer.hooked ? layer.hooks.peek() : SdlPeek();
}

bool GetWindowMessage(WindowMessage* out) {
    if (layer.quitPending) {
        // Reporting the quit clears it, so the next get asks the source again.
        layer.quitPending = false;
        return false;
    }
    return layer.hooked ? layer.hooks.get(out) : SdlGet(out);
}

void WaitForWindowMessage(uint32_t timeoutMs) {
    if (layer.quitPending) return;
    if (!layer.hooked) {
        SdlWait(timeoutMs);
    } else if (layer.hooks.wait) {
        layer.hooks.wait(timeoutMs);
    } else {
        SleepMs(timeoutMs);
    }
}

PreciseWait WaitForWindowMessageUntil(uint64_t deadline) {
    if (layer.quitPending) return PreciseWait::Message;
    // Hooks offer no deadline wait, so the caller must use WaitForWindowMessage.
    if (layer.hooked) return PreciseWait::Unavailable;
    return SdlWaitUntil(deadline);
}

void DispatchWindowMessage(const WindowMessage& message) {
    if (layer.procedure)
        layer.procedure(MainWindow(), message.message, message.wParam, message.lParam);
}

void PostQuitMessage(int) {
    layer.quitPending = true;
}

void SetMessageSourceHooks(const MessageSourceHooks* hooks) {
    // Hooks lacking peek or get count as none; a missing wait is accepted.
    layer.hooked = hooks && hooks->peek && hooks->get;
    layer.hooks = layer.hooked ? *hooks : MessageSourceHooks{};
    layer.quitPending = false;
}

MessageSourceHooks SdlMessageSource() {
    // Without a wait hook, waits become SleepMs and read no events.
    return {SdlPeek, SdlGet, nullptr};
}
