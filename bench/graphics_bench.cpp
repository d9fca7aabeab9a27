// Drawing and presentation costs: the composed play frame beside one plain
// 640 x 480 copy; the presentation of a frame unscaled, through the renderer,
// and stretched to twice the size, beside a bare clear-and-present of the same
// window. Presentation needs a display: run under Xvfb, for instance
//   xvfb-run -a build/bench/graphics_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/bench_window.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/sdl_presenter.h"
#include "graphics/sdl_surfaces.h"
#include "testing/play_frame.h"

namespace {
constexpr int MenuBar = 20;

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
    // The copy a picture wholly onto black gets: every pixel, row by row.
    for (auto _ : state)
        benchmark::DoNotOptimize(ServicePlainCopy(back, ScreenRect, picture, ScreenRect));
    ReleaseServiceSurface(back);
    ReleaseServiceSurface(picture);
    ReleaseDisplay(nullptr);
}

// A real window of the picture and its bar, or a skip saying why there is none.
SDL_Window* OpenWindow(benchmark::State& state) {
    return OpenBenchWindow(state, 640, 480 + MenuBar);
}

void CloseWindow(SDL_Window* window) {
    SDL_DestroyWindow(window);
}

// A frame presented as the game presents it: unscaled it is composed in the
// window's own surface; through the renderer, as other pixel formats and a
// scaled presentation need, the renderer copies it into the window first.
void PresentFrames(benchmark::State& state, bool throughRenderer) {
    SetServicePresentThroughRenderer(throughRenderer);
    SDL_Window* window = OpenWindow(state);
    SetServicePresentThroughRenderer(false);
    if (!window) return;
    SetServicePresentThroughRenderer(throughRenderer);
    if (!InitDisplay(window, "") || !CreateDisplaySurfaces(window, 640, 480, 1)) {
        state.SkipWithError("the display cannot be set up");
        SetServicePresentThroughRenderer(false);
        CloseWindow(window);
        return;
    }
    SetServicePresentThroughRenderer(false);
    static uint32_t bar[640 * MenuBar];
    for (uint32_t& pixel : bar) pixel = 0xC0C0C0;
    SetMenuBarPicture(bar, 640, MenuBar);
    SetClientOffset(0, MenuBar);
    FillBackBuffer(Rect{0, 0, 320, 240}, MakeDisplayColour(0x2040FF));
    for (auto _ : state) {
        PresentFrame();
        SDL_PumpEvents();
    }
    ReleaseDisplay(window);
    CloseWindow(window);
}
void BM_PresentFrame(benchmark::State& state) {
    PresentFrames(state, false);
}
void BM_PresentFrameThroughRenderer(benchmark::State& state) {
    PresentFrames(state, true);
}

// What a presentation at twice the size through SDL's software renderer
// costs: the 640 x 480 frame texture stretched into a 1280 x 960 playfield
// below a menu bar of twice the height, and presented.
void BM_PresentScaledTwiceThroughRenderer(benchmark::State& state) {
    SDL_Window* window = OpenBenchWindow(state, 1280, 960 + 2 * MenuBar);
    if (!window) return;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* frame = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                      SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                  : nullptr;
    if (!frame) {
        state.SkipWithError("no renderer for the window");
        if (renderer) SDL_DestroyRenderer(renderer);
        CloseWindow(window);
        return;
    }
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    const SDL_Rect field{0, 2 * MenuBar, 1280, 960};
    for (auto _ : state) {
        void* pixels = nullptr;
        int pitch = 0;
        SDL_LockTexture(frame, nullptr, &pixels, &pitch);  // composed in place, as at 1x
        SDL_UnlockTexture(frame);
        SDL_RenderCopy(renderer, frame, nullptr, &field);
        SDL_RenderPresent(renderer);
        SDL_PumpEvents();
    }
    SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(renderer);
    CloseWindow(window);
}

void BM_BareClearAndPresent(benchmark::State& state) {
    SDL_Window* window = OpenWindow(state);
    if (!window) return;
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
BENCHMARK(BM_PresentFrameThroughRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentScaledTwiceThroughRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
