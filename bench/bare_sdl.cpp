// The yardstick for the game's start-up: the least an SDL program does before
// its first frame is on screen. It opens an offscreen window with the
// software renderer (as `slidecoop --screenshot` does), clears and fills one
// frame, presents it and leaves.
//
//   bare_sdl [WIDTH HEIGHT]     (default 540 960, the game's picture size)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc == 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A plain software framebuffer: left to itself SDL would back the window
    // surface with an OpenGL renderer (llvmpipe through EGL here), which the
    // game's offscreen run never touches and which costs more than the rest.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_sdl: SDL cannot start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: nothing to draw with: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect inner{width / 8, height / 8, width * 3 / 4, height * 3 / 4};
    SDL_SetRenderDrawColor(renderer, 237, 242, 227, 255);
    SDL_RenderFillRect(renderer, &inner);
    SDL_RenderPresent(renderer);
    // The frame is drawn: tell whoever times us, then leave.
    std::puts("drawn");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
