// Presentation at 2x and 3x: the game's presentation of a frame in a window
// of that scale (the tiles of a typical play frame changed, enlarged pixel for
// pixel into the window and sent), a whole frame's presentation, beside the
// least SDL needs to show a 640 x 480 picture enlarged into the same window on
// the software renderer: one upload, one scaled copy and the present; and the
// enlarging alone of that typical changed set, with no display. The
// presentations need a display large enough for a 3x window (1920 x 1500):
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/bench/scale_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_window.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/enlarge.h"
#include "graphics/presentation_scale.h"

namespace {
constexpr int MenuBar = 20;

// A typical play frame's change: 36 of the 300 tiles of 32 x 32, in twelve
// runs of three spread over the screen (play changes 19 to 52 on average).
Rect ChangedRun(int i) {
    const int column = (i * 7) % 18, row = (i * 5) % 15;
    return Rect{column * 32, row * 32, column * 32 + 96, row * 32 + 32};
}
constexpr int ChangedRuns = 12;

// A shown window for the picture and its bar at scale, or a skip saying why not.
SDL_Window* OpenWindow(benchmark::State& state, int scale) {
    return OpenBenchWindow(state, 640 * scale, (480 + MenuBar) * scale);
}

void BM_PresentScaledFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    SDL_Window* window = OpenWindow(state, scale);
    if (!window) return;
    if (!InitDisplay(window, "") || !CreateDisplaySurfaces(window, 640, 480, 1)) {
        state.SkipWithError("the display cannot be set up");
        SDL_DestroyWindow(window);
        return;
    }
    static uint32_t bar[640 * MenuBar];
    for (uint32_t& pixel : bar) pixel = 0xC0C0C0;
    SetMenuBarPicture(bar, 640, MenuBar);
    SetClientOffset(0, MenuBar);
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    SetPresentationLayout(WindowLayout(width, height, MenuBar));
    if (CurrentPresentationLayout().scale != scale) {
        state.SkipWithError("the window did not get the size asked for");
    } else {
        FillBackBuffer(Rect{0, 0, 320, 240}, MakeDisplayColour(0x2040FF));
        const bool whole = state.range(1) != 0;
        uint32_t colour = 0x102030;
        for (auto _ : state) {
            colour ^= 0x0F0F0F;
            if (whole) {
                FillBackBuffer(ScreenRect, MakeDisplayColour(colour));
            } else {
                for (int i = 0; i < ChangedRuns; ++i)
                    FillBackBuffer(ChangedRun(i), MakeDisplayColour(colour));
            }
            PresentFrame();
            SDL_PumpEvents();
        }
    }
    ReleaseDisplay(window);
    SDL_DestroyWindow(window);
}

void BM_BareScaledPresent(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    SDL_Window* window = OpenWindow(state, scale);
    if (!window) return;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                        SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                    : nullptr;
    if (!texture) {
        state.SkipWithError("no renderer or texture for the window");
    } else {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        std::vector<uint32_t> pixels(640 * 480, 0x00204060u);
        const SDL_Rect field{0, MenuBar * scale, 640 * scale, 480 * scale};
        for (auto _ : state) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
            SDL_RenderCopy(renderer, texture, nullptr, &field);
            SDL_RenderPresent(renderer);
            SDL_PumpEvents();
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
// The enlarging alone of the typical changed set into a window-sized picture.
void BM_EnlargeChangedTiles(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    std::vector<uint32_t> frame(640 * 480, 0x00204060u);
    std::vector<uint32_t> window(static_cast<size_t>(640 * scale) * (500 * scale), 0);
    const Pixels from{frame.data(), 640, 480, 640};
    const Pixels to{window.data(), 640 * scale, 500 * scale, 640 * scale};
    const int top = MenuBar * scale;
    for (auto _ : state) {
        for (int i = 0; i < ChangedRuns; ++i) {
            const Rect r = ChangedRun(i);
            EnlargeInto(
                from, scale, to, 0, top,
                Rect{r.left * scale, top + r.top * scale, r.right * scale, top + r.bottom * scale});
        }
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ChangedRuns * 96 * 32);
}
}  // namespace

// (scale, whole frame changed)
BENCHMARK(BM_PresentScaledFrame)->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareScaledPresent)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnlargeChangedTiles)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
