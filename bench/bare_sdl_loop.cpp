// bare-sdl-loop: the least an SDL program can do at the game's pacing. A
// window of the game's size, one streaming texture uploaded, copied and
// presented every 13 ms slot, events pumped while waiting for the slot's
// deadline. The performance report runs it beside the game to compare the
// whole process's CPU. Ends on SIGTERM or when the window is closed.
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 500, 0);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    std::vector<uint32_t> pixels(640 * 480, 0x00204060u);
    const SDL_Rect playfield{0, 20, 640, 480};
    uint32_t slot = SDL_GetTicks();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) goto done;
        uint32_t now = SDL_GetTicks();
        if (now - slot < 13) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(13 - (now - slot)));
            continue;
        }
        slot = (now - slot >= 65) ? now : slot + 13;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &playfield);
        SDL_RenderPresent(renderer);
    }
done:
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
