#pragma once
// The game's own reader and rasteriser for its vector sprites. The art is
// written by tools/make_art.py with a small subset of SVG: groups with
// transforms and opacity, paths, circles, ellipses, rounded rectangles,
// linear and radial gradients, round-joined strokes. This reads exactly that
// subset once and rasterises it at any scale, a band of rows at a time, from
// any thread. Anything outside the subset is refused (Read returns nullopt),
// so the caller can hand the text to SDL_image instead of seeing it drawn
// wrongly.
//
// The pictures look as SDL_image (nanosvg) draws them, where that differs
// from strict SVG: an element's opacity replaces the one it inherits instead
// of multiplying it, a radial gradient in bounding-box units is a circle
// whose radius is measured on the box's diagonal, strokes are widened by the
// transform's average scale, and the pixels left fully transparent take the
// colour of their visible neighbours (no dark fringes when stretched).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slidecoop::platform::sdl {

namespace svgdetail {

// How an area is painted. Colours are premultiplied RGBA, R in the low
// byte, with the element's opacities already applied.
struct Paint {
    enum class Kind : std::uint8_t { None, Color, Linear, Radial };
    Kind kind = Kind::None;
    std::uint32_t color = 0;
    // Gradients: the position along the gradient from a point (x, y) of the
    // picture at scale 1: linear t = a x + b y + c; radial t = |(a x + b y + c, d x + e y + f)|.
    float map[6] = {0, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> table;  // 256 colours from t = 0 to 1
};

// One drawn element: its outline in picture coordinates (scale 1), as
// commands and their points.
struct Shape {
    enum Op : std::uint8_t { Move, Line, Quad, Cubic, Close };
    std::vector<Op> ops;
    std::vector<float> pts;  // x, y pairs: 1 per Move/Line, 2 per Quad, 3 per Cubic
    Paint fill, stroke;
    bool evenOdd = false;
    float strokeWidth = 0;
    std::vector<float> dashes;       // on, off, ... (even count), empty: solid
    float bounds[4] = {0, 0, 0, 0};  // of the points, widened by half the stroke
};

}  // namespace svgdetail

// A vector picture read once and rasterised at any scale, in bands of rows, from any thread.
class SvgPicture {
public:
    // Reads the SVG text. Returns nullopt, with a one-line reason in *why, for text that is not
    // well-formed or that uses anything this reader does not draw exactly (an unknown element,
    // attribute value, unit, path command...): the caller then falls back to SDL_image.
    static std::optional<SvgPicture> Read(std::string_view text, std::string* why = nullptr);

    // The root element's width and height, in pixels at scale 1.
    float width() const { return m_width; }
    float height() const { return m_height; }

    // The size in pixels of the whole picture drawn at `scale`: ceil(width * scale) x ceil(height * scale).
    int PixelWidth(float scale) const;
    int PixelHeight(float scale) const;
    // The scale that fits the picture into w x h, as SDL_image picks it.
    float FitScale(int w, int h) const;

    // Rasterises rows [top, top + rows) of the picture drawn at `scale` into `out`:
    // `columns` pixels per row, `pitch` bytes from one row to the next, RGBA bytes in memory
    // order R, G, B, A, not premultiplied (SDL_PIXELFORMAT_RGBA32 on little-endian).
    // Pixels of the whole picture at that scale are ceil(width*scale) x ceil(height*scale),
    // so a band is simply that picture's rows [top, top+rows). Thread-safe (const).
    void Rasterise(float scale, int top, int rows, int columns, std::uint8_t* out, int pitch) const;

private:
    float m_width = 0, m_height = 0;
    std::vector<svgdetail::Shape> m_shapes;

    friend class SvgReader;
};

}  // namespace slidecoop::platform::sdl
