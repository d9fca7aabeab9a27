#pragma once
// The window the presentation benchmarks draw into, on a real display.
#include <SDL.h>
#include <benchmark/benchmark.h>

// Opens video once for the whole run (SDL does not always find the X server
// again after its video has been shut down and opened anew); false, with the
// benchmark skipped, when there is no display, only SDL's dummy driver.
bool OpenBenchVideo(benchmark::State& state);
// A shown window of width x height on the presentation's defaults (SDL's
// software renderer, no framebuffer acceleration, no vsync), or null with
// the benchmark skipped saying why.
SDL_Window* OpenBenchWindow(benchmark::State& state, int width, int height);
