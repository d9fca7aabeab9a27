/*
 * Opens SDL's video and a window for benchmarks, or skips the benchmark with a message when either
 * cannot be had.
 */
#include "bench/bench_window.h"

#include <cstring>

bool OpenBenchVideo(benchmark::State& state) {
    // Tried once: a failure is remembered and skips later benchmarks as well.
    static const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const char* driver = opened ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen")) {
        state.SkipWithError("presentation needs a display (run under Xvfb)");
        return false;
    }
    return true;
}

SDL_Window* OpenBenchWindow(benchmark::State& state, int width, int height) {
    if (!OpenBenchVideo(state)) return nullptr;
    // At default priority, so a value set in the environment still wins.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_DEFAULT);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_SHOWN);
    if (!window) state.SkipWithError("cannot open a window of that size");
    return window;
}
