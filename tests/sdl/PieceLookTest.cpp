// Every piece told apart without relying on colour: drawn from its sprite on
// every ground it can stand on, its outline stands out from the ground around
// it by 3:1 or more, and the pictures of two states (an open and a closed
// pumpkin, a hole and a filled one, ...) still differ when seen in greys and
// when seen with a red-green colour deficiency.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sdl/SdlTestSupport.h"

// A namespace of its own: the folder's tests are compiled as one source.
namespace piecelook {
namespace {

using namespace sdltest;

// The least contrast of a piece's outline with the ground next to it, and
// the share of the outline that must reach it (the rest: the odd pale
// highlight on an edge, a leaf's tip).
constexpr double kLeastContrast = 3.0;
constexpr double kOutlineShare = 0.9;
// Two states differ where a quarter or more of what they cover looks different.
constexpr double kStatesDiffer = 0.25;
// The goal's square keeps a line (its share of the square) that stands out
// from any ground beside it.
constexpr double kGoalLine = 0.04;

const char* const kGrounds[] = {"Green", "Blue",  "BlueLight", "Brown", "Grey",  "Orange",
                                "Red",   "White", "Yellow",    "Black", "Finish"};
// What stands on a square, drawn on it.
const char* const kPieces[] = {"Pumkin",      "ClosePumkin", "Spikes",        "CloseSpikes",  "Hole",
                               "CloseHole",   "Block",       "LogHorizontal", "LogVertical",  "ZombieUp",
                               "ZombieDown",  "SnakeUp",     "SnakeDown",     "SnakeDeathUp", "SnakeDeathDown",
                               "ChickensBox", "FenseTop",    "FenseBottom",   "FenseLeft",    "FenseRight"};

struct Linear {
    double r, g, b;
};

double ToLinear(double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); }
double ToSrgb(double l) {
    l = std::clamp(l, 0.0, 1.0);
    return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
}

// A picture as straight RGBA, 0..1.
struct Image {
    int w = 0, h = 0;
    std::vector<float> px;  // r, g, b, a
    const float* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    float* At(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    float Alpha(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : At(x, y)[3]; }
};

Image Load(const std::string& sprite) {
    Image out;
    const auto file = fs::path(SLIDECOOP_DATA_DIR) / (sprite + ".svg");
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    out.w = s->w;
    out.h = s->h;
    out.px.resize(static_cast<size_t>(out.w) * out.h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            for (int c = 0; c < 4; ++c) out.At(x, y)[c] = row[x * 4 + c] / 255.f;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

// A piece's picture (256 x 480) puts the middle of its square at (128, 210);
// a ground tile (256 x 216) is centred on its square, the next squares 125
// and 73 pixels aside and up or down. The piece as the board draws it: on its
// square, with the squares behind and beside it drawn first.
constexpr int kStepX = 125, kStepY = 73;

struct Scene {
    Image ground;  // the squares alone, on the piece's canvas
    Image drawn;   // the piece over them
};

void Over(Image& onto, const Image& top, int left, int topY) {
    for (int y = 0; y < top.h; ++y)
        for (int x = 0; x < top.w; ++x) {
            const int X = x + left, Y = y + topY;
            if (X < 0 || Y < 0 || X >= onto.w || Y >= onto.h) continue;
            const float* p = top.At(x, y);
            float* d = onto.At(X, Y);
            const float a = p[3], da = d[3], out = a + da * (1 - a);
            for (int c = 0; c < 3; ++c) d[c] = out > 0 ? (p[c] * a + d[c] * da * (1 - a)) / out : 0;
            d[3] = out;
        }
}

Scene Draw(const Image& tile, const Image& piece) {
    Scene s;
    s.ground.w = piece.w;
    s.ground.h = piece.h;
    s.ground.px.assign(piece.px.size(), 0);
    // Rows and columns around the piece's square, the farthest first.
    for (int depth = -4; depth <= 2; ++depth)
        for (int row = -2; row <= 1; ++row) {
            const int column = depth - row;
            if (column < -2 || column > 1) continue;
            const int cx = piece.w / 2 + (column - row) * kStepX, cy = 210 + (column + row) * kStepY;
            Over(s.ground, tile, cx - tile.w / 2, cy - tile.h / 2);
        }
    s.drawn = s.ground;
    Over(s.drawn, piece, 0, 0);
    return s;
}

double Luminance(const float* c) { return 0.2126 * ToLinear(c[0]) + 0.7152 * ToLinear(c[1]) + 0.0722 * ToLinear(c[2]); }
double Contrast(const float* a, const float* b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Outline {
    int pixels = 0, clear = 0;  // outline pixels over the ground, and those at 3:1 or more
    double share() const { return pixels ? double(clear) / pixels : 1; }
};

// The piece's outline over the ground: its solid pixels with bare ground two
// pixels out (not its own soft shadow, glow or see-through inside). Each counts as clear
// when the piece's colour there or up to kOutlineDepth pixels further in
// (its light rim, its dark line) stands 3:1 from what is drawn just outside.
constexpr int kOutlineDepth = 7;

Outline MeasureOutline(const Image& piece, const Scene& s) {
    Outline out;
    const int steps[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 2; y + 2 < piece.h; ++y)
        for (int x = 2; x + 2 < piece.w; ++x) {
            if (piece.Alpha(x, y) < 0.9f) continue;
            for (const auto& d : steps) {
                const int ox = x + 2 * d[0], oy = y + 2 * d[1];
                if (piece.Alpha(ox, oy) > 0.1f || s.ground.Alpha(ox, oy) < 0.99f) continue;
                const float* around = s.drawn.At(ox, oy);
                ++out.pixels;
                double best = 1;
                for (int k = 0; k <= kOutlineDepth; ++k) {
                    const int ix = x - k * d[0], iy = y - k * d[1];
                    if (piece.Alpha(ix, iy) < 0.9f) break;
                    best = std::max(best, Contrast(s.drawn.At(ix, iy), around));
                }
                if (best >= kLeastContrast) ++out.clear;
                break;
            }
        }
    return out;
}

// How a picture looks in greys, or to a deuteranope (Machado, Oliveira and
// Fernandes, 2009, full severity; in linear light).
enum class Vision { Grey, Deuteranopia };
Image Seen(const Image& in, Vision v) {
    Image out = in;
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            const float* p = in.At(x, y);
            float* q = out.At(x, y);
            const double r = ToLinear(p[0]), g = ToLinear(p[1]), b = ToLinear(p[2]);
            if (v == Vision::Grey) {
                const float l = static_cast<float>(ToSrgb(0.2126 * r + 0.7152 * g + 0.0722 * b));
                q[0] = q[1] = q[2] = l;
            } else {
                q[0] = static_cast<float>(ToSrgb(0.367322 * r + 0.860646 * g - 0.227968 * b));
                q[1] = static_cast<float>(ToSrgb(0.280085 * r + 0.672501 * g + 0.047413 * b));
                q[2] = static_cast<float>(ToSrgb(-0.011820 * r + 0.042940 * g + 0.968881 * b));
            }
        }
    return out;
}

// The share of the pixels either piece covers where the two drawn pictures
// look different.
double Difference(const Image& pieceA, const Image& pieceB, const Image& a, const Image& b) {
    int covered = 0, differ = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const float *p = a.At(x, y), *q = b.At(x, y);
            if (pieceA.Alpha(x, y) < 0.5f && pieceB.Alpha(x, y) < 0.5f) continue;
            ++covered;
            const float d = std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]);
            if (d > 0.25f) ++differ;
        }
    return covered ? double(differ) / covered : 0;
}

// The share of a square's pixels that stand 3:1 from the other square's at the same place.
double ContrastingShare(const Image& a, const Image& b) {
    int both = 0, clear = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (a.Alpha(x, y) < 0.99f || b.Alpha(x, y) < 0.99f) continue;
            ++both;
            if (Contrast(a.At(x, y), b.At(x, y)) >= kLeastContrast) ++clear;
        }
    return both ? double(clear) / both : 0;
}

// Every piece's sprite, and the characters as they stand on the board.
std::vector<std::string> ShownPieces() {
    std::vector<std::string> out;
    for (const char* name : kPieces) out.push_back(std::string("_Sprites/") + name);
    for (int n = 1; n <= 24; ++n)
        for (int pose = 1; pose <= 2; ++pose)
            out.push_back("_Skins/Char_" + std::to_string(n) + "_" + std::to_string(pose));
    return out;
}
const std::vector<std::string> kShownPieces = ShownPieces();

class PieceLook : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(0); }
};

TEST_F(PieceLook, EveryPiecesOutlineStandsOutFromEveryGround) {
    for (const char* groundName : kGrounds) {
        const Image tile = Load(std::string("_Grounds/") + groundName);
        ASSERT_GT(tile.w, 0) << groundName;
        for (const std::string& pieceName : kShownPieces) {
            const Image piece = Load(pieceName);
            ASSERT_EQ(piece.w, 256) << pieceName;
            ASSERT_EQ(piece.h, 480) << pieceName;
            const Outline outline = MeasureOutline(piece, Draw(tile, piece));
            EXPECT_GT(outline.pixels, 40) << pieceName << " shows no outline over the ground";
            EXPECT_GE(outline.share(), kOutlineShare)
                << pieceName << " on " << groundName << ": " << outline.clear << " of " << outline.pixels
                << " outline pixels stand 3:1 from the ground";
        }
    }
}

TEST_F(PieceLook, StatesDifferInGreysAndToARedGreenDeficiency) {
    struct Pair {
        const char *a, *b;
    };
    const Pair pairs[] = {{"Pumkin", "ClosePumkin"},      {"Spikes", "CloseSpikes"},   {"Hole", "CloseHole"},
                          {"ZombieUp", "SnakeUp"},        {"ZombieDown", "SnakeDown"}, {"SnakeUp", "SnakeDeathUp"},
                          {"SnakeDown", "SnakeDeathDown"}};
    for (const char* groundName : kGrounds) {
        const Image tile = Load(std::string("_Grounds/") + groundName);
        for (const Pair& pair : pairs) {
            const Image pieceA = Load(std::string("_Sprites/") + pair.a),
                        pieceB = Load(std::string("_Sprites/") + pair.b);
            const Scene a = Draw(tile, pieceA), b = Draw(tile, pieceB);
            for (Vision v : {Vision::Grey, Vision::Deuteranopia}) {
                EXPECT_GT(Difference(pieceA, pieceB, Seen(a.drawn, v), Seen(b.drawn, v)), kStatesDiffer)
                    << pair.a << " and " << pair.b << " on " << groundName
                    << (v == Vision::Grey ? " in greys" : " to a deuteranope");
            }
        }
    }
    // The goal's square against every other ground: its pattern differs in
    // greys and to a deuteranope, and a line of it stands 3:1 from the
    // ground it is set among.
    const Image goal = Load("_Grounds/Finish");
    for (const char* groundName : kGrounds) {
        if (std::string(groundName) == "Finish") continue;
        const Image tile = Load(std::string("_Grounds/") + groundName);
        for (Vision v : {Vision::Grey, Vision::Deuteranopia})
            EXPECT_GT(Difference(goal, tile, Seen(goal, v), Seen(tile, v)), kStatesDiffer)
                << "the goal and " << groundName << (v == Vision::Grey ? " in greys" : " to a deuteranope");
        EXPECT_GT(ContrastingShare(goal, tile), kGoalLine) << "the goal among " << groundName;
    }
    // The goal's square with the chickens' box on it and without.
    for (const char* groundName : {"Finish"}) {
        const Image tile = Load(std::string("_Grounds/") + groundName);
        const Image box = Load("_Sprites/ChickensBox");
        const Scene open = Draw(tile, box);
        for (Vision v : {Vision::Grey, Vision::Deuteranopia})
            EXPECT_GT(Difference(box, box, Seen(open.drawn, v), Seen(open.ground, v)), kStatesDiffer);
    }
}

}  // namespace
}  // namespace piecelook
