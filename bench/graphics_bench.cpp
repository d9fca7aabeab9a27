// Drawing and presentation costs. The composed play frame is measured beside
// one plain 640 x 480 copy (goal: at most twice that); the presentation of a
// frame beside a bare clear-and-present of the same window (goal: within 1.2
// times). Presentation needs a display: run under Xvfb, for instance
//   xvfb-run -a build/bench/graphics_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "graphics/display.h"
#include "graphics/display_service.h"
#include "graphics/drawing.h"
#include "testing/play_frame.h"

namespace {
constexpr int kMenuBar = 20;

void ComposedPlayFrame(benchmark::State& state, bool runLengths) {
    SetServiceRunLengthKeys(runLengths);
    if (!SetUpPlayFrame()) {
        state.SkipWithError("cannot make the play frame's surfaces");
        return;
    }
    int frame = 0;
    for (auto _ : state) ComposePlayFrame(frame++);
    ReleaseDisplay(nullptr);
    SetServiceRunLengthKeys(true);
}
void BM_ComposedPlayFrame(benchmark::State& state) {
    ComposedPlayFrame(state, true);
}
void BM_ComposedPlayFrameWithoutRunLengths(benchmark::State& state) {
    ComposedPlayFrame(state, false);
}

void BM_PlainScreenCopy(benchmark::State& state) {
    InitDisplay(nullptr, "");
    CreateDisplaySurfaces(nullptr, 640, 480, 1);
    DisplaySurface* picture = CreateServiceSurface(640, 480, false);
    ServiceColourFill(picture, ScreenRect, 0x604020);
    DisplaySurface* back = CreateServiceSurface(640, 480, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ServiceCopy(back, ScreenRect, picture, ScreenRect));
    ReleaseServiceSurface(back);
    ReleaseServiceSurface(picture);
    ReleaseDisplay(nullptr);
}

// Video is opened once for the whole run: SDL does not always find the X
// server again after its video has been shut down and opened anew.
bool OpenVideo(benchmark::State& state) {
    static const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!opened) {
        state.SkipWithError("no video device: presentation needs a display (run under Xvfb)");
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"))) {
        state.SkipWithError(
            "no display, only SDL's dummy video driver: presentation needs one (run under Xvfb)");
        return false;
    }
    return true;
}

// A real window, or a skip saying why there is none.
SDL_Window* OpenWindow(benchmark::State& state) {
    if (!OpenVideo(state)) return nullptr;
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          640, 480 + kMenuBar, SDL_WINDOW_SHOWN);
    if (!window) state.SkipWithError("cannot open a window: presentation needs a display");
    return window;
}

void CloseWindow(SDL_Window* window) {
    SDL_DestroyWindow(window);
}

void BM_PresentFrame(benchmark::State& state) {
    SDL_Window* window = OpenWindow(state);
    if (!window) return;
    if (!InitDisplay(window, "") || !CreateDisplaySurfaces(window, 640, 480, 1)) {
        state.SkipWithError("the display cannot be set up");
        CloseWindow(window);
        return;
    }
    static uint32_t bar[640 * kMenuBar];
    for (uint32_t& pixel : bar) pixel = 0xC0C0C0;
    SetMenuBarPicture(bar, 640, kMenuBar);
    SetClientOffset(0, kMenuBar);
    FillBackBuffer(Rect{0, 0, 320, 240}, MakeDisplayColour(0x2040FF));
    for (auto _ : state) {
        PresentFrame();
        SDL_PumpEvents();
    }
    ReleaseDisplay(window);
    CloseWindow(window);
}

void BM_BareClearAndPresent(benchmark::State& state) {
    SDL_Window* window = OpenWindow(state);
    if (!window) return;
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        state.SkipWithError("no renderer for the window");
        CloseWindow(window);
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_PumpEvents();
    }
    SDL_DestroyRenderer(renderer);
    CloseWindow(window);
}
}  // namespace

BENCHMARK(BM_ComposedPlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposedPlayFrameWithoutRunLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainScreenCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
