#pragma once
// A fake millisecond clock and a scripted message queue for driving the frame
// loop: each message arrives at its time on the fake clock; sleeping and
// waiting move the clock on. When the script runs out the queue reports the
// quit message.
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
