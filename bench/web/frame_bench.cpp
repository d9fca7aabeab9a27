// The composed play frame in the browser: the fixture the desktop's graphics
// benchmark measures (testing/play_frame.h), timed over 3000 frames. It is
// built twice, with Asyncify as the game is and without, so the report can
// show what Asyncify costs the game's own code. Prints one line:
//   frame-bench <variant> composed-play-frame-us <microseconds>
#include <emscripten.h>

#include <chrono>
#include <cstdio>

#include "testing/play_frame.h"

#ifndef TOBBLE_BENCH_VARIANT
#define TOBBLE_BENCH_VARIANT "plain"
#endif

int main() {
    if (!SetUpPlayFrame()) {
        std::printf("frame-bench " TOBBLE_BENCH_VARIANT " failed\n");
        return 1;
    }
    for (int frame = 0; frame < 200; ++frame) ComposePlayFrame(frame);
    constexpr int Frames = 3000;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < Frames; ++frame) ComposePlayFrame(frame);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    std::printf("frame-bench " TOBBLE_BENCH_VARIANT " composed-play-frame-us %.2f\n",
                spent.count() / Frames);
    return 0;
}
