// What recording adds to a frame: the composed play frame alone, and the same
// frame with the replay's hash of its records and pixels after it, as the game
// writes it (format 3, XXH3 tiles) and as format 2 made it (our own chains).
#include <benchmark/benchmark.h>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "replay/replay_format.h"
#include "replay/replay_hash.h"
#include "replay/replay_record.h"
#include "testing/play_frame.h"

namespace {
// format 0: not recorded.
void PlayFrame(benchmark::State& state, uint32_t format) {
    if (!SetUpPlayFrame()) {
        state.SkipWithError("cannot make the play frame's surfaces");
        return;
    }
    int frame = 0;
    uint64_t hash = ReplayHashStart;
    for (auto _ : state) {
        ComposePlayFrame(frame++);
        SettleBackBuffer();
        if (format) hash = HashFrame(hash, format);
    }
    benchmark::DoNotOptimize(hash);
    ReleaseDisplay(nullptr);
}
void BM_PlayFrameNotRecorded(benchmark::State& state) {
    PlayFrame(state, 0);
}
void BM_PlayFrameRecorded(benchmark::State& state) {
    PlayFrame(state, ReplayFormatVersion);
}
void BM_PlayFrameRecordedFormat2(benchmark::State& state) {
    PlayFrame(state, 2);
}
}  // namespace

BENCHMARK(BM_PlayFrameNotRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameRecordedFormat2)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
