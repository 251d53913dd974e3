// The game's own vector reader against SDL_image, whose output the art was
// tuned on: every shipped sprite must be read, and look the same; small
// pictures land exactly where they should; bands of rows put together are the
// whole picture; text it cannot draw is refused, never drawn wrongly.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/SvgPicture.h"
#include "tests/support/Files.h"

using slidecoop::platform::sdl::SvgPicture;

namespace {

namespace fs = std::filesystem;

// RGBA bytes, R first, not premultiplied.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    const std::uint8_t* at(int x, int y) const { return px.data() + (std::size_t(y) * w + x) * 4; }
};

Image Ours(const SvgPicture& pic, int w, int h) {
    const float scale = pic.FitScale(w, h);
    Image im{pic.PixelWidth(scale), pic.PixelHeight(scale), {}};
    im.px.resize(std::size_t(im.w) * im.h * 4);
    pic.Rasterise(scale, 0, im.h, im.w, im.px.data(), im.w * 4);
    return im;
}

Image Theirs(const std::string& text, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    Image im;
    if (!s) return im;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    im.w = rgba->w;
    im.h = rgba->h;
    im.px.resize(std::size_t(im.w) * im.h * 4);
    for (int y = 0; y < im.h; ++y)
        std::memcpy(im.px.data() + std::size_t(y) * im.w * 4,
                    static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch, std::size_t(im.w) * 4);
    SDL_FreeSurface(rgba);
    return im;
}

struct Difference {
    double mean = 0;   // per channel, premultiplied, in 1/255
    double share = 0;  // of the pixels with a channel off by more than kFar
    int worst = 0;
};
constexpr int kFar = 24;

// Compared premultiplied: the colour of a clear pixel does not show.
Difference Compare(const Image& a, const Image& b) {
    Difference d;
    long long sum = 0, far = 0;
    for (std::size_t i = 0; i < a.px.size(); i += 4) {
        int most = 0;
        for (int c = 0; c < 4; ++c) {
            const int va = c == 3 ? a.px[i + 3] : (a.px[i + c] * a.px[i + 3] + 127) / 255;
            const int vb = c == 3 ? b.px[i + 3] : (b.px[i + c] * b.px[i + 3] + 127) / 255;
            most = std::max(most, std::abs(va - vb));
            sum += std::abs(va - vb);
        }
        far += most > kFar;
        d.worst = std::max(d.worst, most);
    }
    const double n = double(a.px.size() / 4);
    d.mean = n ? sum / (4 * n) : 0;
    d.share = n ? far / n : 0;
    return d;
}

std::vector<fs::path> ShippedPictures() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(SLIDECOOP_DATA_DIR))
        if (e.path().extension() == ".svg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SvgPicture, EveryShippedPictureIsReadAndLooksAsSdlImageDrawsIt) {
    // Thresholds, from the whole set: the two differ only along edges. Both
    // sample 5 lines per pixel row, but SDL_image covers slanted edges a
    // little less (some 10 of 255 on a 45 degree edge), draws round caps and
    // joins with coarser polygons and rounds opacities down. Measured: a mean
    // of 0.29 of 255 per channel over the set, 1.4 for the worst file (a 56 x 56
    // icon, nearly all edges), under 3% of any file's pixels off by more than
    // kFar. A wrong shape, colour, opacity or gradient costs far more: one
    // missing stroke among a sprite's dozens moves its file's mean by 2 or more.
    constexpr double kFileMean = 1.75, kSetMean = 0.5, kFileShare = 0.04;
    const std::vector<fs::path> files = ShippedPictures();
    ASSERT_GE(files.size(), 200u);
    struct Row {
        std::string name;
        Difference d;
    };
    std::vector<Row> rows;
    double total = 0;
    for (const fs::path& file : files) {
        const std::string text = slidecoop::testing::FileBytes(file);
        std::string why;
        const auto pic = SvgPicture::Read(text, &why);
        const std::string name = fs::relative(file, SLIDECOOP_DATA_DIR).generic_string();
        ASSERT_TRUE(pic) << name << " would fall back to SDL_image: " << why;
        // Half the natural size, as the game's 540-wide canvas draws the art,
        // and a small size, as icons and the level list do; the backdrops 540 wide.
        std::vector<std::pair<int, int>> sizes = {{int(pic->width() / 2), int(pic->height() / 2)}, {128, 128}};
        if (file.parent_path().filename() == "_Sprites")
            for (const char* wide : {"Sky", "Hills", "Field", "Sun"})
                if (file.stem() == wide) sizes.push_back({540, 960});
        for (auto [w, h] : sizes) {
            const Image ours = Ours(*pic, w, h), theirs = Theirs(text, w, h);
            ASSERT_EQ(ours.w, theirs.w) << name << " at " << w << "x" << h;
            ASSERT_EQ(ours.h, theirs.h) << name << " at " << w << "x" << h;
            const Difference d = Compare(ours, theirs);
            std::ostringstream label;
            label << name << " " << ours.w << "x" << ours.h;
            rows.push_back({label.str(), d});
            total += d.mean;
            EXPECT_LT(d.mean, kFileMean) << label.str();
            EXPECT_LT(d.share, kFileShare) << label.str();
        }
    }
    const double setMean = total / double(rows.size());
    EXPECT_LT(setMean, kSetMean);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.d.mean > b.d.mean; });
    std::cout << "compared " << rows.size() << " rasterisations of " << files.size()
              << " files; mean difference over the set " << setMean << "/255; the worst:\n";
    for (std::size_t i = 0; i < std::min<std::size_t>(8, rows.size()); ++i)
        std::cout << "  " << rows[i].name << ": mean " << rows[i].d.mean << ", " << rows[i].d.share * 100
                  << "% of pixels off by more than " << kFar << ", at most " << rows[i].d.worst << "\n";
}

struct Expect {
    int x, y;
    int r, g, b, a;
    int tolerance;
};
struct Case {
    const char* what;
    const char* body;  // inside <svg width="W" height="H">
    int w, h;
    std::vector<Expect> expect;
    const char* root = nullptr;  // other root attributes than width/height/viewBox of the same size
};

std::string Document(const Case& c) {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" ";
    if (c.root)
        s << c.root;
    else
        s << "width=\"" << c.w << "\" height=\"" << c.h << "\" viewBox=\"0 0 " << c.w << " " << c.h << "\"";
    s << ">" << c.body << "</svg>";
    return s.str();
}

TEST(SvgPicture, SmallPicturesLandWhereTheyShould) {
    const std::vector<Case> cases = {
        {"a filled rect covers exactly its pixels",
         R"~(<rect x="2" y="3" width="4" height="5" fill="#ff0000"/>)~",
         10,
         10,
         {{2, 3, 255, 0, 0, 255, 0},
          {5, 7, 255, 0, 0, 255, 0},
          {1, 5, 0, 0, 0, 0, 0},
          {6, 5, 0, 0, 0, 0, 0},
          {4, 2, 0, 0, 0, 0, 0},
          {4, 8, 0, 0, 0, 0, 0}}},
        {"an edge half across a pixel covers half of it",
         R"~(<rect x="0" y="0" width="2.5" height="10" fill="#00ff00"/>)~",
         10,
         10,
         {{1, 5, 0, 255, 0, 255, 0}, {2, 5, 0, 255, 0, 128, 2}, {3, 5, 0, 0, 0, 0, 0}}},
        {"a stroke is as wide as stroke-width, with round caps beyond the ends",
         R"~(<path d="M3 5 L17 5" fill="none" stroke="#0000ff" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>)~",
         20,
         10,
         {{10, 3, 0, 0, 255, 255, 0},
          {10, 6, 0, 0, 255, 255, 0},
          {10, 2, 0, 0, 0, 0, 0},
          {10, 7, 0, 0, 0, 0, 0},
          {2, 4, 0, 0, 255, 255, 0},
          {17, 5, 0, 0, 255, 255, 0},
          {19, 5, 0, 0, 0, 0, 0},
          {0, 1, 0, 0, 0, 0, 0}}},
        {"a rotated and translated group lands where its transforms put it",
         R"~(<g transform="translate(10 0) rotate(90)"><rect x="0" y="1" width="4" height="2" fill="#ffffff"/></g>)~",
         12,
         8,
         {{7, 2, 255, 255, 255, 255, 0},
          {8, 0, 255, 255, 255, 255, 0},
          {9, 2, 0, 0, 0, 0, 0},
          {5, 2, 0, 0, 0, 0, 0},
          {7, 5, 0, 0, 0, 0, 0}}},
        {"a gradient runs from its first stop to its last across the shape",
         R"~(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#000000"/>)~"
         R"~(<stop offset="100%" stop-color="#ffffff"/></linearGradient></defs>)~"
         R"~(<rect x="0" y="20" width="10" height="100" fill="url(#g)"/>)~",
         10,
         140,
         {{5, 20, 0, 0, 0, 255, 3},
          {5, 119, 255, 255, 255, 255, 3},
          {5, 70, 128, 128, 128, 255, 3},
          {5, 10, 0, 0, 0, 0, 0}}},
        {"an element's opacity replaces its group's, fill-opacity multiplies",
         R"~(<g opacity="0.5"><rect x="0" y="0" width="4" height="4" fill="#ff0000" opacity="1"/>)~"
         R"~(<rect x="4" y="0" width="4" height="4" fill="#ff0000"/>)~"
         R"~(<rect x="8" y="0" width="4" height="4" fill="#ff0000" fill-opacity="0.5"/></g>)~",
         12,
         4,
         {{1, 1, 255, 0, 0, 255, 0}, {5, 1, 255, 0, 0, 128, 1}, {9, 1, 255, 0, 0, 64, 1}}},
        {"a viewBox is stretched to the size, as SDL_image does without preserveAspectRatio",
         R"~(<rect x="0" y="0" width="5" height="10" fill="#ffffff"/>)~",
         20,
         10,
         {{9, 5, 255, 255, 255, 255, 0}, {10, 5, 0, 0, 0, 0, 0}},
         R"~(width="20" height="10" viewBox="0 0 10 10")~"},
        {"a viewBox that meets the size is scaled to fit, centred",
         R"~(<rect x="0" y="0" width="10" height="10" fill="#ffffff"/>)~",
         20,
         10,
         {{4, 5, 0, 0, 0, 0, 0}, {5, 5, 255, 255, 255, 255, 0}, {14, 0, 255, 255, 255, 255, 0}, {15, 5, 0, 0, 0, 0, 0}},
         R"~(width="20" height="10" viewBox="0 0 10 10" preserveAspectRatio="xMidYMid meet")~"},
        {"a radial gradient in the box's units is a circle measured on its diagonal",
         R"~(<defs><radialGradient id="g" cx="50%" cy="50%" r="50%"><stop offset="0%" stop-color="#ffffff"/>)~"
         R"~(<stop offset="100%" stop-color="#000000"/></radialGradient></defs>)~"
         R"~(<rect x="0" y="0" width="40" height="20" fill="url(#g)"/>)~",
         // Along the long side it ends before the box does; a stretched circle would give 57 and 51.
         40,
         20,
         {{20, 10, 250, 250, 250, 255, 12},
          {0, 10, 0, 0, 0, 255, 0},
          {35, 10, 8, 8, 8, 255, 8},
          {20, 2, 130, 130, 130, 255, 8}}},
        {"clear pixels take their visible neighbours' colour",
         R"~(<rect x="2" y="2" width="2" height="2" fill="#20c040"/>)~",
         6,
         6,
         {{1, 2, 0x20, 0xc0, 0x40, 0, 0}, {2, 4, 0x20, 0xc0, 0x40, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Document(c);
        std::string why;
        auto pic = SvgPicture::Read(text, &why);
        ASSERT_TRUE(pic) << why;
        const Image ours = Ours(*pic, c.w, c.h);
        ASSERT_EQ(ours.w, c.w);
        ASSERT_EQ(ours.h, c.h);
        for (const Expect& e : c.expect) {
            const std::uint8_t* p = ours.at(e.x, e.y);
            const int want[4] = {e.r, e.g, e.b, e.a};
            // A clear pixel's colour is its neighbours': only the last case looks at it.
            for (int k = e.a || e.r || e.g || e.b ? 0 : 3; k < 4; ++k)
                EXPECT_NEAR(p[k], want[k], e.tolerance) << "pixel " << e.x << "," << e.y << " channel " << k;
        }
        // And SDL_image draws it the same.
        const Image theirs = Theirs(text, c.w, c.h);
        ASSERT_EQ(theirs.w, ours.w);
        const Difference d = Compare(ours, theirs);
        EXPECT_LT(d.mean, 2.0);
        EXPECT_LE(d.worst, 40);
    }
}

TEST(SvgPicture, BandsOfRowsPutTogetherAreTheWholePicture) {
    for (const char* name : {"_Sprites/Field.svg", "_Sprites/Sunburst.svg", "_Skins/Char_1_1.svg"}) {
        SCOPED_TRACE(name);
        const auto pic = SvgPicture::Read(slidecoop::testing::FileBytes(fs::path(SLIDECOOP_DATA_DIR) / name));
        ASSERT_TRUE(pic);
        for (float scale : {0.5f, 0.37f}) {
            const int w = pic->PixelWidth(scale), h = pic->PixelHeight(scale);
            std::vector<std::uint8_t> whole(std::size_t(w) * h * 4), banded(whole.size(), 0xAB);
            pic->Rasterise(scale, 0, h, w, whole.data(), w * 4);
            // Uneven bands, the first one row high.
            for (int top = 0, rows = 1; top < h; top += rows, rows = rows * 2 + 3)
                pic->Rasterise(scale, top, std::min(rows, h - top), w, banded.data() + std::size_t(top) * w * 4, w * 4);
            EXPECT_TRUE(whole == banded) << "at scale " << scale;
        }
    }
}

TEST(SvgPicture, TextItCannotDrawIsRefusedWithAReason) {
    const std::string head = R"~(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)~";
    const std::vector<std::string> refused = {
        "",
        "not a picture",
        "<svg",
        head,                                                          // never closed
        head + "<rect width=\"1\" height=\"1\"/></g>",                 // the wrong closing tag
        head + "<text>hi</text></svg>",                                // an unknown element
        head + "<path d=\"M0 0 X 1 1\"/></svg>",                       // an unknown path command
        head + "<path d=\"L1 1\"/></svg>",                             // no move first
        head + "<path d=\"M0 0 L1\"/></svg>",                          // a coordinate missing
        head + "<rect width=\"1cm\" height=\"1\"/></svg>",             // a unit
        head + "<rect width=\"1e999\" height=\"1\"/></svg>",           // a huge number
        head + "<rect width=\"3e38\" height=\"1\"/></svg>",            // too large to draw
        head + "<rect width=\"1\" height=\"1\" fill=\"red\"/></svg>",  // a named colour
        head + "<rect width=\"1\" height=\"1\" fill=\"url(#nothing)\"/></svg>",
        head + "<path d=\"M0 0 L5 5\" stroke=\"#000000\"/></svg>",  // mitred joins and butt caps
        head + "<rect width=\"1\" height=\"1\" style=\"fill:#000\"/></svg>",
        head + "<rect width=\"1\" height=\"1\" opacity=\"50%\"/></svg>",
        head + "<g transform=\"skewX(10)\"/></svg>",
        head + "<rect width=\"1\" height=\"1\"/></svg><svg/>",
        "<svg width=\"10\" height=\"10\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMidYMid slice\"></svg>",
        "<svg width=\"0\" height=\"10\"></svg>",
        "<!DOCTYPE svg><svg width=\"10\" height=\"10\"></svg>",
    };
    for (const std::string& text : refused) {
        std::string why;
        EXPECT_FALSE(SvgPicture::Read(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
    // A shipped file cut short anywhere before its end is refused.
    const std::string field = slidecoop::testing::FileBytes(fs::path(SLIDECOOP_DATA_DIR) / "_Sprites/Field.svg");
    const std::size_t end = field.rfind("</svg>");
    for (std::size_t n = 0; n < end; n += 37) {
        std::string why;
        EXPECT_FALSE(SvgPicture::Read(std::string_view(field).substr(0, n), &why)) << n;
        EXPECT_FALSE(why.empty());
    }
    // Bytes changed at random never crash the reader or the rasteriser.
    std::mt19937 random(7);
    const std::string sunburst = slidecoop::testing::FileBytes(fs::path(SLIDECOOP_DATA_DIR) / "_Sprites/Sunburst.svg");
    std::vector<std::uint8_t> out(64 * 64 * 4);
    for (int i = 0; i < 300; ++i) {
        std::string text = i % 2 ? field : sunburst;
        for (int k = 0; k < 4; ++k) text[random() % text.size()] = "0123456789.-e,# <>/\"Mz9"[random() % 23];
        if (auto pic = SvgPicture::Read(text)) pic->Rasterise(pic->FitScale(64, 64), 0, 64, 64, out.data(), 64 * 4);
    }
}

}  // namespace
