// What recording adds to a frame: the composed play frame alone, and the same
// frame with the replay's hash of its records and pixels after it.
#include <benchmark/benchmark.h>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "replay/replay_hash.h"
#include "replay/replay_record.h"
#include "testing/play_frame.h"

namespace {
void PlayFrame(benchmark::State& state, bool recorded) {
    if (!SetUpPlayFrame()) {
        state.SkipWithError("cannot make the play frame's surfaces");
        return;
    }
    int frame = 0;
    uint64_t hash = ReplayHashStart;
    for (auto _ : state) {
        ComposePlayFrame(frame++);
        SettleBackBuffer();
        if (recorded) hash = HashFrame(hash);
    }
    benchmark::DoNotOptimize(hash);
    ReleaseDisplay(nullptr);
}
void BM_PlayFrameNotRecorded(benchmark::State& state) {
    PlayFrame(state, false);
}
void BM_PlayFrameRecorded(benchmark::State& state) {
    PlayFrame(state, true);
}
}  // namespace

BENCHMARK(BM_PlayFrameNotRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
