#pragma once
// Advance widths straight from a TrueType file, so the layout tests can tell
// whether a translated label fits its box without a renderer or a window.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace slidecoop::testing {

class FontMetrics {
public:
    // Throws std::runtime_error when the file is missing or not a font we can read.
    explicit FontMetrics(const std::filesystem::path& ttf);

    // Width of one line of UTF-8 text at the given size (pixels per em).
    float LineWidth(const std::string& utf8, float size) const;
    // Distance between two baselines at the given size.
    float LineHeight(float size) const { return size * m_lineHeight; }
    // Greedy word wrap at maxWidth, honouring '\n'. A word wider than the box
    // stays on a line of its own (and then reports a width above maxWidth).
    std::vector<std::string> Wrap(const std::string& utf8, float size, float maxWidth) const;

private:
    float Advance(char32_t c) const;

    std::map<char32_t, uint16_t> m_glyphs;  // code point -> glyph
    std::vector<uint16_t> m_advances;       // glyph -> advance in font units
    float m_unitsPerEm = 2048;
    float m_lineHeight = 1.2f;  // in em
};

std::u32string DecodeUtf8(const std::string& s);

}  // namespace slidecoop::testing
