// The browser's sender: the page has one thread, so the frame loop steps the
// sender when its next step is due; an exchange is the page's fetch, which
// answers in a later frame.
#include "online/sender_run.h"
#include "platform/clock.h"

namespace {
struct Drive {
    bool running = false;
    uint32_t lastTick = 0;
    int64_t now = 0;  // milliseconds since the start, from the wrapping tick
    int64_t dueAt = 0;
} drive;

void Advance() {
    const uint32_t tick = GetTick();
    drive.now += static_cast<uint32_t>(tick - drive.lastTick);
    drive.lastTick = tick;
}
}  // namespace

void StartSender(const SenderSetup& setup) {
    drive.lastTick = GetTick();
    drive.now = 0;
    drive.dueAt = 0;
    SenderBegin(setup, drive.now);
    drive.running = true;
}

void WakeSender() {
    if (drive.running) drive.dueAt = drive.now;
}

void PollSender() {
    if (!drive.running) return;
    Advance();
    // A few steps at most a frame: an answer taken and the next one started.
    for (int i = 0; i < 4 && drive.now >= drive.dueAt; ++i) drive.dueAt = SenderStep(drive.now);
}

void StopSender() {
    if (!drive.running) return;
    SenderCancel();
    drive.running = false;
}
