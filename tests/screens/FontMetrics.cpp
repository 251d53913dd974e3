/*
 * Reads advance widths and line metrics straight out of a TrueType file and uses them to measure
 * and wrap text. The constructor loads the whole file, finds its tables by tag and fills the glyph
 * and advance tables once; the measuring methods afterwards only read them. LineWidth decodes the
 * UTF-8, adds up the advances in em and scales the sum to the asked size. Wrap relies on LineWidth
 * to decide where a line has to break.
 */
#include "tests/screens/FontMetrics.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace slidecoop::testing {

namespace {

// Reads big-endian numbers at absolute file offsets. It keeps a reference to the bytes, so the
// vector must outlive it.
struct Reader {
    const std::vector<unsigned char>& d;
    std::string file;
    void Need(size_t off, size_t n) const {
        if (off + n > d.size()) throw std::runtime_error(file + ": truncated font table");
    }
    uint16_t U16(size_t off) const {
        Need(off, 2);
        return static_cast<uint16_t>(d[off] << 8 | d[off + 1]);
    }
    int16_t S16(size_t off) const { return static_cast<int16_t>(U16(off)); }
    uint32_t U32(size_t off) const {
        Need(off, 4);
        return uint32_t(d[off]) << 24 | uint32_t(d[off + 1]) << 16 | uint32_t(d[off + 2]) << 8 | d[off + 3];
    }
};

}  // namespace

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length: 0xD0 >> 5 is 6, so two bytes. A byte that
        // fits no pattern counts as one character, so the loop still moves on.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        // Each following byte adds six bits: 0xD0 0x9E gives 0x10 << 6 | 0x1E = 0x41E. The bound
        // on i + k stops a cut-off sequence at the end of the string.
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out += cp;
        i += len;
    }
    return out;
}

FontMetrics::FontMetrics(const std::filesystem::path& ttf) {
    std::ifstream in(ttf, std::ios::binary);
    if (!in) throw std::runtime_error(ttf.string() + ": cannot open font");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader r{data, ttf.string()};

    std::map<std::string, uint32_t> tables;
    uint16_t count = r.U16(4);
    for (uint16_t i = 0; i < count; ++i) {
        // A 12-byte header comes first, then 16-byte records with the tag at 0 and the table's
        // file offset at 8.
        size_t rec = 12 + 16 * size_t(i);
        r.Need(rec, 16);
        tables[std::string(reinterpret_cast<const char*>(&data[rec]), 4)] = r.U32(rec + 8);
    }
    // Checked before the lookups below, because operator[] would quietly insert offset 0 for a
    // table that is absent.
    for (const char* t : {"head", "hhea", "hmtx", "cmap"})
        if (!tables.count(t)) throw std::runtime_error(ttf.string() + ": no " + t + " table");

    m_unitsPerEm = r.U16(tables["head"] + 18);
    uint32_t hhea = tables["hhea"];
    float ascent = r.S16(hhea + 4), descent = r.S16(hhea + 6), gap = r.S16(hhea + 8);
    // Descent is negative below the baseline, so subtracting it adds its depth: 1900, -500 and 0
    // at 2048 units give 2400 / 2048, about 1.17 em.
    m_lineHeight = (ascent - descent + gap) / m_unitsPerEm;
    uint16_t metrics = r.U16(hhea + 34);
    // Each record is four bytes, the advance and then a side bearing that is not needed here.
    for (uint16_t g = 0; g < metrics; ++g) m_advances.push_back(r.U16(tables["hmtx"] + 4 * size_t(g)));

    // The Unicode BMP subtable (format 4) covers Latin and Cyrillic.
    uint32_t cmap = tables["cmap"];
    uint16_t subtables = r.U16(cmap + 2);
    uint32_t fmt4 = 0;
    for (uint16_t i = 0; i < subtables; ++i) {
        size_t rec = cmap + 4 + 8 * size_t(i);
        uint16_t platformId = r.U16(rec), encoding = r.U16(rec + 2);
        uint32_t off = cmap + r.U32(rec + 4);
        if (platformId == 3 && encoding == 1 && r.U16(off) == 4) fmt4 = off;
    }
    if (!fmt4) throw std::runtime_error(ttf.string() + ": no Unicode character map");
    // The font stores twice the segment count.
    uint16_t segs = r.U16(fmt4 + 6) / 2;
    // Four parallel arrays follow one another; the extra 2 skips a padding word after the end
    // codes.
    size_t ends = fmt4 + 14, starts = ends + 2 * size_t(segs) + 2, deltas = starts + 2 * size_t(segs),
           ranges = deltas + 2 * size_t(segs);
    for (uint16_t s = 0; s < segs; ++s) {
        uint16_t end = r.U16(ends + 2 * s), start = r.U16(starts + 2 * s);
        uint16_t delta = r.U16(deltas + 2 * s), range = r.U16(ranges + 2 * s);
        // The counter is 32 bits wide because a 16-bit one would wrap at an end of 0xffff and
        // never leave the loop.
        for (uint32_t c = start; c <= end && c != 0xffff; ++c) {
            uint16_t glyph;
            if (range == 0) {
                // The sum wraps at 65536, which is how a negative delta works: 0x41 + 0xFFE3
                // becomes 0x24.
                glyph = static_cast<uint16_t>(c + delta);
            } else {
                // The range value is a byte distance from its own slot in the array, so the slot's
                // address is part of the sum.
                size_t at = ranges + 2 * s + range + 2 * (c - start);
                glyph = r.U16(at);
                if (glyph) glyph = static_cast<uint16_t>(glyph + delta);
            }
            if (glyph) m_glyphs[c] = glyph;
        }
    }
}

float FontMetrics::Advance(char32_t c) const {
    auto it = m_glyphs.find(c);
    uint16_t g = it == m_glyphs.end() ? 0 : it->second;  // glyph 0 draws the missing-glyph box
    // Glyphs past the last record share its advance, as the format allows for runs of equal width.
    uint16_t adv = g < m_advances.size() ? m_advances[g] : m_advances.back();
    return adv / m_unitsPerEm;
}

float FontMetrics::LineWidth(const std::string& utf8, float size) const {
    float w = 0;
    for (char32_t c : DecodeUtf8(utf8)) w += Advance(c);
    return w * size;
}

std::vector<std::string> FontMetrics::Wrap(const std::string& utf8, float size, float maxWidth) const {
    std::vector<std::string> lines;
    size_t pos = 0;
    // The <= lets a text that is empty or ends in a newline still give a last empty line: "a\n"
    // becomes "a" and "".
    while (pos <= utf8.size()) {
        size_t nl = utf8.find('\n', pos);
        std::string para = utf8.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            // An empty line takes any word, however wide, so a long word is never pushed out
            // behind an empty line.
            if (!line.empty() && LineWidth(candidate, size) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

}  // namespace slidecoop::testing
