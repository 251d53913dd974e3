// The least the game's first frame needs, without any of the game: the
// libraries it draws with (SDL, SDL_ttf for its labels, SDL_image for its
// pictures and the PNG it writes), one label and one picture from the data
// folder, painted onto a software-rendered 540 x 960 surface, and the picture
// file opened. Measured beside bench/bare_sdl, it shows how much of the
// start-up budget these libraries leave to the game itself.
//
//   floor_sdl DATA_DIR PNG_FILE
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor_sdl DATA_DIR PNG_FILE\n");
        return 2;
    }
    const std::string data = argv[1];
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (!renderer || TTF_Init() != 0) {
        std::fprintf(stderr, "floor_sdl: nothing to draw with: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont((data + "/_Fonts/DejaVuSans.ttf").c_str(), 24);
    SDL_Surface* label = font ? TTF_RenderUTF8_Blended(font, "Level 1", SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_RWops* svg = SDL_RWFromFile((data + "/_Sprites/IconUndo.svg").c_str(), "rb");
    SDL_Surface* picture = svg ? IMG_LoadSizedSVG_RW(svg, 56, 56) : nullptr;
    if (svg) SDL_RWclose(svg);
    if (!label || !picture) {
        std::fprintf(stderr, "floor_sdl: the label or the picture cannot be made: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 237, 242, 227, 255);
    SDL_RenderClear(renderer);
    for (SDL_Surface* s : {label, picture}) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_Rect at{s == label ? 100 : 300, 100, s->w, s->h};
        SDL_RenderCopy(renderer, t, nullptr, &at);
        SDL_DestroyTexture(t);
    }
    SDL_RenderPresent(renderer);
    // Where the game's frame is taken as drawn: its picture file is opened.
    std::FILE* png = std::fopen(argv[2], "wb");
    if (!png) {
        std::fprintf(stderr, "floor_sdl: cannot write %s\n", argv[2]);
        return 1;
    }
    std::puts("drawn");
    std::fflush(stdout);
    std::fclose(png);
    SDL_FreeSurface(label);
    SDL_FreeSurface(picture);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    SDL_Quit();
    return 0;
}
