#pragma once
// Fake millisecond clocks and message queues for driving the frame loop: each
// message arrives at its time on the fake clock; sleeping and waiting move
// the clock on. When FakeQueue's script runs out it reports the quit
// message; PlayedQueue takes messages as the game goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/window/window_messages.h"

struct TimedMessage {
    uint32_t at;
    WindowMessage message;
};

struct FakeQueue {
    uint32_t now = 0;
    uint32_t slept = 0;  // total milliseconds slept or waited
    int waits = 0;       // number of sleeps and waits
    int gets = 0;        // messages taken
    std::vector<TimedMessage> script;
    size_t next = 0;

    // Hooks the clock and the queue to this instance, and the game's window
    // procedure to the queue, as start-up has it.
    void Install();
    static void Uninstall();

    void Add(uint32_t at, uint32_t message, uint32_t wParam = 0) {
        script.push_back({at, {message, wParam, 0}});
    }
    void KeyDown(uint32_t at, uint32_t code) { Add(at, MsgKeyDown, code); }
    void KeyUp(uint32_t at, uint32_t code) { Add(at, MsgKeyUp, code); }
};

// The same fake clock with messages that a scripted player posts as the game
// goes (from the present observer) rather than a script made beforehand.
// Waiting moves the clock straight to the next message due or to the end of
// the wait, so whole games play far faster than real time.
struct PlayedQueue {
    static constexpr int Capacity = 16;
    uint32_t now = 0;
    TimedMessage waiting[Capacity];
    int count = 0;

    // Due delay ms from now; while the queue is full, more are dropped.
    void Post(uint32_t delay, uint32_t message, uint32_t wParam = 0, int32_t lParam = 0);
    // Hooks the clock and the queue to this instance, the local time's
    // seconds to localSeconds. The window procedure stays as start-up sets it.
    void Install(int (*localSeconds)());
    static void Uninstall();
};
