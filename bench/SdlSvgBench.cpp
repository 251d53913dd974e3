// Sprites from their SVG text to pixels, single-threaded: the game's own
// reader and rasteriser (SvgPicture) beside SDL_image's IMG_LoadSizedSVG_RW,
// on the pictures the start-up and the play screen draw, at the sizes they
// are drawn. Each case reads the text and rasterises the whole picture; the
// *Rasterise cases read it once and time the rasterising alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "platform/sdl/AddonLibraries.h"
#include "platform/sdl/SvgPicture.h"

namespace {

using slidecoop::platform::sdl::SvgPicture;

// Registration copies each entry by value into its benchmark; the copied pointers stay good
// because they point at string literals.
struct Sprite {
    const char* name;
    const char* file;
    int w, h;  // the size it is fitted into
};

const Sprite kSprites[] = {
    {"Field", "_Sprites/Field.svg", 540, 160},
    {"Hills", "_Sprites/Hills.svg", 540, 270},
    {"Sky", "_Sprites/Sky.svg", 540, 960},  // the strip comes out 32 x 960
    {"Sun", "_Sprites/Sun.svg", 230, 230},
    {"Char_1_1", "_Skins/Char_1_1.svg", 128, 240},
    {"ButtonRoundBlue", "_Sprites/ButtonRoundBlue.svg", 84, 88},
    {"Green", "_Grounds/Green.svg", 128, 108},
};

// Binary mode hands the bytes over unchanged. A file that cannot be opened yields an empty string
// here, not an error.
std::string Text(const Sprite& s) {
    std::ifstream in(slidecoop::bench::DataDir() / s.file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file is read before the loop, so disk time stays out; every pass then pays for both parsing
// and rasterising.
void Ours(benchmark::State& state, Sprite sprite) {
    const std::string text = Text(sprite);
    // Kept across passes: only the first resize allocates, since the size is the same each time.
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        auto pic = SvgPicture::Read(text);
        if (!pic) {
            state.SkipWithError("not read");
            return;
        }
        const float scale = pic->FitScale(sprite.w, sprite.h);
        const int w = pic->PixelWidth(scale), h = pic->PixelHeight(scale);
        // Four bytes a pixel, sized by the fitted picture and not the box: Sky at 32 x 960 takes
        // 122,880 bytes. The cast comes first so the product is not computed in int.
        pixels.resize(std::size_t(w) * h * 4);
        pic->Rasterise(scale, 0, h, w, pixels.data(), w * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void SdlImage(benchmark::State& state, Sprite sprite) {
    const std::string text = Text(sprite);
    const auto* image = slidecoop::platform::sdl::ImageLibrary();
    if (!image) {
        state.SkipWithError("SDL_image is missing");
        return;
    }
    for (auto _ : state) {
        // The stream reads straight from text without copying it, so text must outlive it. Reading
        // moves its position, hence a new one each pass.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
        SDL_Surface* s = image->LoadSizedSVG_RW(rw, sprite.w, sprite.h);
        // Closed before the null check, so the failing path releases it too.
        SDL_RWclose(rw);
        if (!s) {
            state.SkipWithError("SDL_image could not read it");
            return;
        }
        benchmark::DoNotOptimize(s->pixels);
        // Each pass gets a new surface, so its allocation and release are in the time, while Ours
        // reuses one buffer.
        SDL_FreeSurface(s);
    }
}

// Parsing, scale and buffer are settled before the loop, so the gap to Ours is mostly the parsing.
void RasteriseOnly(benchmark::State& state, Sprite sprite) {
    const auto pic = SvgPicture::Read(Text(sprite));
    if (!pic) {
        state.SkipWithError("not read");
        return;
    }
    const float scale = pic->FitScale(sprite.w, sprite.h);
    const int w = pic->PixelWidth(scale), h = pic->PixelHeight(scale);
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
    for (auto _ : state) {
        pic->Rasterise(scale, 0, h, w, pixels.data(), w * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The initialiser runs before main, which is when the cases must be registered; the value itself
// only gives the lambda somewhere to run.
const bool kRegistered = [] {
    for (const Sprite& s : kSprites) {
        // Names come out like Svg/Field/Ours, so a filter on Svg/Field/ runs one picture through
        // each reader.
        benchmark::RegisterBenchmark((std::string("Svg/") + s.name + "/Ours").c_str(), Ours, s)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Svg/") + s.name + "/SdlImage").c_str(), SdlImage, s)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Sprite& s : kSprites)
        if (std::string(s.name) == "Field" || std::string(s.name) == "Hills")
            benchmark::RegisterBenchmark((std::string("Svg/") + s.name + "/OursRasteriseOnly").c_str(), RasteriseOnly,
                                         s)
                ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
