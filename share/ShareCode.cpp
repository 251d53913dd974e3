/*
 * Packs a level record into bits, adds a CRC-32 and spells the bytes as URL-safe text, and turns
 * such text back into a record. The stream has no field names: encoder and decoder agree only
 * because both go through the same fields in the same order with the same widths, so a change on
 * one side needs its twin on the other. Single-bit flags say which of two forms follows, or
 * whether a field is there at all. Decoding refuses in stages: alphabet, version, leftover bits,
 * checksum, field values and last the record reader.
 */
#include "share/ShareCode.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "board/LevelFile.h"

namespace slidecoop::share {

namespace {

// The first byte: the format version in its upper six bits, so that the
// code's first character names the version ('B' for 1).
constexpr int kVersion = 1;
// For version 1 this is 4, binary 00000100: the upper six bits make the first character, and the
// decoder insists that the lower two are zero.
constexpr std::uint8_t kVersionByte = kVersion << 2;
constexpr std::size_t kChecksumBytes = 4;

// The order must agree with Base64Value, which works out the same numbers from the character
// ranges.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The common reflected CRC-32: it starts from all ones, takes the low bit first and inverts at the
// end. No bytes give 0.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t n) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= bytes[i];
        // 0u - 1u is all ones and 0u - 0u is zero, so the subtraction makes a mask that applies
        // the polynomial only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends fields low bit first, filling each byte from bit 0 up. Put(5, 3) and then Put(1, 2)
// leave one byte, 00001101. The unused upper bits of the last byte stay zero, which BitReader's
// padding test relies on.
class BitWriter {
public:
    // Bits of the value above `bits` are dropped without notice, so the range has to be settled
    // before the call.
    void Put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (m_used % 8 == 0) m_bytes.push_back(0);
            if ((value >> i) & 1u) m_bytes.back() |= static_cast<std::uint8_t>(1u << (m_used % 8));
            ++m_used;
        }
    }
    void Flag(bool on) { Put(on ? 1 : 0, 1); }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_used = 0;
};

// Reads bits back; reading past the end marks the stream as short and gives 0.
class BitReader {
public:
    BitReader(const std::uint8_t* bytes, std::size_t n) : m_bytes(bytes), m_bits(n * 8) {}
    // A field that runs past the end gives 0 as a whole, not the bits found so far. The short mark
    // then stays set, so a caller may read on through many fields and test it once.
    std::uint32_t Get(int bits) {
        std::uint32_t value = 0;
        for (int i = 0; i < bits; ++i) {
            if (m_at >= m_bits) {
                m_short = true;
                return 0;
            }
            if ((m_bytes[m_at / 8] >> (m_at % 8)) & 1u) value |= 1u << i;
            ++m_at;
        }
        return value;
    }
    bool Flag() { return Get(1) != 0; }
    bool shortOfBits() const { return m_short; }
    // Whatever is left after the last field: only the padding of the last byte, all zero.
    bool OnlyPaddingLeft() {
        // The position never passes the end, so the subtraction cannot wrap. A stream of 50 bits
        // fills 7 bytes and leaves 6 bits; 8 or more would be a whole spare byte.
        if (m_bits - m_at >= 8) return false;
        while (m_at < m_bits)
            if (Get(1)) return false;
        return true;
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_bits;
    std::size_t m_at = 0;
    bool m_short = false;
};

// Comparing floats by their bits keeps -0.0 apart from 0.0, which == would call equal.
std::uint32_t FloatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
float BitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// A value written with one decimal (or two, for the scale), as the level
// tools place boards, read back exactly as a record's JSON number reads.
float FromFixed(std::int32_t units, double per) { return static_cast<float>(static_cast<double>(units) / per); }
// Gives the whole units of a value that survives the round trip bit for bit, otherwise nothing.
// With 10 per unit, 2.5f gives 25 and comes back the same; 2.53f also rounds to 25 but would come
// back as 2.5f, so it is turned down and the encoder keeps its raw bits.
std::optional<std::int32_t> ToFixed(float value, double per, std::int32_t least, std::int32_t most) {
    if (!std::isfinite(value)) return std::nullopt;
    const double scaled = std::round(static_cast<double>(value) * per);
    // Tested before the cast, because converting a double outside the integer's range is
    // undefined.
    if (scaled < least || scaled > most) return std::nullopt;
    const auto units = static_cast<std::int32_t>(scaled);
    if (FloatBits(FromFixed(units, per)) != FloatBits(value)) return std::nullopt;
    return units;
}
// The callers halve this, so the short form takes -16384 to 16383 tenths, which is -1638.4 to
// 1638.3. A position beyond that goes out as raw bits.
constexpr std::int32_t kPositionRange = 1 << 15;  // tenths, signed 16 bits
constexpr int kPositionBits = 16, kScaleBits = 7;

// The key as the level tools write it: moves, then the hint count as one
// digit ("RDL1") or after a hyphen ("RDLURDLURDLU-4").
constexpr int kKeyMovesBits = 7, kHintBits = 7, kStringBits = 10;
// A key split so that a move costs two bits in a code where its letter would cost eight.
struct ToolKey {
    std::vector<Direction> moves;
    int hint = 0;
};
std::string ToolKeyText(const ToolKey& key) {
    std::string out;
    for (Direction d : key.moves) out += LetterOf(d);
    return key.hint <= 9 ? out + std::to_string(key.hint) : out + "-" + std::to_string(key.hint);
}
// Takes direction letters up to the first other character and reads the rest as the hint count.
// Text that ToolKeyText would not rebuild exactly gives nothing: "RDL07" would return as "RDL7"
// and "RDL-4" as "RDL4", so such keys travel as plain strings.
std::optional<ToolKey> AsToolKey(const std::string& text) {
    ToolKey key;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        auto d = DirectionOfLetter(text[i]);
        if (!d) break;
        key.moves.push_back(*d);
    }
    if (key.moves.size() >= (1u << kKeyMovesBits)) return std::nullopt;
    const std::string rest = text.substr(i);
    if (rest.empty()) return std::nullopt;
    const std::string digits = rest[0] == '-' ? rest.substr(1) : rest;
    // Three digits at most keep std::stoi within range; the seven-bit limit below then stops hints
    // above 127.
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    key.hint = std::stoi(digits);
    if (key.hint >= (1 << kHintBits) || ToolKeyText(key) != text) return std::nullopt;
    return key;
}

// Callers make sure that the string is shorter than 1024 bytes, since a longer length would lose
// its upper bits here.
void PutString(BitWriter& w, const std::string& s) {
    w.Put(static_cast<std::uint32_t>(s.size()), kStringBits);
    for (unsigned char c : s) w.Put(c, 8);
}
// A length that promises more than the data holds ends the loop at the first missing byte. The
// string is then of no use, and the decoder refuses it by the short mark.
std::string GetString(BitReader& r) {
    const std::uint32_t n = r.Get(kStringBits);
    std::string s;
    for (std::uint32_t i = 0; i < n && !r.shortOfBits(); ++i) s += static_cast<char>(r.Get(8));
    return s;
}

// A square's fields beyond its piece, flip, fences and a snake's death point.
bool HasRest(const InteractableObject& o) {
    // Direction and snake side are compared with those of a default square, because the decoder
    // leaves them as constructed when this answer is false.
    const InteractableObject d;
    return o.IsOpened || o.direction != d.direction || o.wasOnSpikes || o.wasOnPumkin || o.wasOnHole ||
           o.wasFinalCell || o.wasFinalWithBlock || o.SnakePoint != d.SnakePoint ||
           (!IsSnake(o.Type) && o.SnakeDeath != 0);
}

// Three bytes make four characters. A remainder is filled up with zero bits and no '=' is added:
// the single byte 4 becomes "BA".
std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int held = 0;
    for (std::uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += kAlphabet[(buffer >> held) & 63u];
        }
    }
    if (held > 0) out += kAlphabet[(buffer << (6 - held)) & 63u];
    return out;
}

// Gives -1 for anything outside the alphabet, '=' and spaces included, so padded or wrapped text
// is refused.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

// First turns down what the fixed widths cannot hold, then writes the fields in the order
// DecodeShareCode reads them. A problem found midway drops the half-filled writer and returns no
// code.
Encoded EncodeShareCode(const Level& level) {
    const int cells = level.CellCount();
    if (level.LevelWidth < 1 || level.LevelWidth > 10 || level.LevelHeight < 1 || level.LevelHeight > 10)
        return {"", "the board must be from 1 x 1 to 10 x 10 squares"};
    // Squares beyond the board's size are let through and left out of the code; too few would send
    // the loop below past the end of the vector.
    if (static_cast<int>(level.InteractableObjects.size()) < cells) return {"", "the record has too few squares"};
    if (level.HintKey.size() >= (1u << kStringBits)) return {"", "the hint key is too long for a code"};

    BitWriter w;
    w.Put(kVersionByte, 8);
    w.Put(static_cast<std::uint32_t>(level.LevelWidth - 1), 4);
    w.Put(static_cast<std::uint32_t>(level.LevelHeight - 1), 4);
    w.Put(static_cast<std::uint32_t>(level.Ground), 4);
    w.Put(static_cast<std::uint32_t>(level.Finish), 4);

    const auto x = ToFixed(level.GenerationPosition.x, 10, -kPositionRange / 2, kPositionRange / 2 - 1);
    const auto y = ToFixed(level.GenerationPosition.y, 10, -kPositionRange / 2, kPositionRange / 2 - 1);
    const auto scale = ToFixed(level.Scale, 100, 0, (1 << kScaleBits) - 1);
    // One flag covers all three values, so a single one that does not fit sends them all raw: 96
    // bits in place of 39.
    w.Flag(x && y && scale);
    if (x && y && scale) {
        // Two's complement cut to 16 bits: -25 tenths go out as 0xffe7.
        w.Put(static_cast<std::uint32_t>(*x) & 0xffffu, kPositionBits);
        w.Put(static_cast<std::uint32_t>(*y) & 0xffffu, kPositionBits);
        w.Put(static_cast<std::uint32_t>(*scale), kScaleBits);
    } else {
        w.Put(FloatBits(level.GenerationPosition.x), 32);
        w.Put(FloatBits(level.GenerationPosition.y), 32);
        w.Put(FloatBits(level.Scale), 32);
    }

    // The tool form takes 14 bits and 2 for each move. "RDL1" needs 20 bits, where the string form
    // needs 42.
    const auto key = AsToolKey(level.LevelKey);
    w.Flag(key.has_value());
    if (key) {
        w.Put(static_cast<std::uint32_t>(key->moves.size()), kKeyMovesBits);
        // The numbers behind Direction are part of the format: renumbering them would change the
        // moves in codes already sent.
        for (Direction d : key->moves) w.Put(static_cast<std::uint32_t>(d), 2);
        w.Put(static_cast<std::uint32_t>(key->hint), kHintBits);
    } else {
        if (level.LevelKey.size() >= (1u << kStringBits)) return {"", "the solution key is too long for a code"};
        PutString(w, level.LevelKey);
    }
    PutString(w, level.HintKey);

    const InteractableObject plain;
    for (int k = 0; k < cells; ++k) {
        const InteractableObject& o = level.InteractableObjects[static_cast<std::size_t>(k)];
        // A square equal to a default one costs a single 0 bit, and the decoder puts a default one
        // in its place.
        w.Flag(!(o == plain));
        if (o == plain) continue;
        w.Put(static_cast<std::uint32_t>(o.Type), 4);
        w.Flag(o.Flip);
        const bool fenced = !(o.Fences == Fences{});
        w.Flag(fenced);
        if (fenced) {
            w.Flag(o.Fences.Top);
            w.Flag(o.Fences.Right);
            w.Flag(o.Fences.Bottom);
            w.Flag(o.Fences.Left);
        }
        // A snake's death point is on the board (the record reader checks it).
        if (IsSnake(o.Type)) {
            // With at most 100 squares, a point that passes this test fits the seven bits below.
            if (o.SnakeDeath < 0 || o.SnakeDeath >= cells) return {"", "a snake's death point is off the board"};
            w.Put(static_cast<std::uint32_t>(o.SnakeDeath), 7);
        }
        w.Flag(HasRest(o));
        if (HasRest(o)) {
            w.Flag(o.IsOpened);
            w.Put(static_cast<std::uint32_t>(o.direction), 2);
            w.Flag(o.wasOnSpikes);
            w.Flag(o.wasOnPumkin);
            w.Flag(o.wasOnHole);
            w.Flag(o.wasFinalCell);
            w.Flag(o.wasFinalWithBlock);
            w.Put(static_cast<std::uint32_t>(o.SnakePoint), 3);
            // A snake's point has already gone out in seven bits. Another piece may hold any
            // number here, negative ones too, so it gets all 32.
            const bool death = !IsSnake(o.Type) && o.SnakeDeath != 0;
            w.Flag(death);
            if (death) w.Put(static_cast<std::uint32_t>(o.SnakeDeath), 32);
        }
    }

    return {SealShareCode(std::move(w.bytes())), ""};
}

// The checksum covers the version byte as well and is added lowest byte first, the order in which
// DecodeShareCode puts it together.
std::string SealShareCode(std::vector<std::uint8_t> bytes) {
    const std::uint32_t crc = Crc32(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < kChecksumBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return Base64Url(bytes);
}

// Nothing is read from the bit stream until the checksum holds. Since SealShareCode can give
// arbitrary bytes a good checksum, the fields are still checked one by one afterwards.
Decoded DecodeShareCode(std::string_view code) {
    auto refuse = [](std::string why) { return Decoded{std::nullopt, std::move(why)}; };
    if (code.empty()) return refuse("the code is empty");
    if (code.size() > kMaxCodeLength)
        return refuse("the code is longer than " + std::to_string(kMaxCodeLength) + " characters");

    std::vector<std::uint8_t> bytes;
    std::uint32_t buffer = 0;
    int held = 0;
    for (char c : code) {
        const int v = Base64Value(c);
        if (v < 0) return refuse("the code holds a character that is not a letter, digit, '-' or '_'");
        // Bits already used run off the top of the buffer; at most 12 still count, the leftover
        // ones and these six.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(buffer >> held));
        }
    }
    // Versions run from 1 up, a long way below 16: anything else is not ours.
    if (bytes.empty() || (bytes[0] & 3u) != 0 || bytes[0] >> 2 == 0 || bytes[0] >> 2 > 16)
        return refuse("this is not a Slide Coop board code");
    // Asked before the checksum, so that a code of another version is named as such and not called
    // damaged.
    if (bytes[0] != kVersionByte)
        return refuse("the code is of another version (" + std::to_string(bytes[0] >> 2) + "; this game reads " +
                      std::to_string(kVersion) + ")");
    // The version byte and the checksum at least, or the subtraction for `body` would wrap around.
    if (bytes.size() < 1 + kChecksumBytes) return refuse("the code is cut short");
    // What is left of the last character must be zero, and never a whole byte.
    if (held >= 6 || (buffer & ((1u << held) - 1u)) != 0) return refuse("the code is damaged (it ends wrongly)");
    const std::size_t body = bytes.size() - kChecksumBytes;
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < kChecksumBytes; ++i) stored |= static_cast<std::uint32_t>(bytes[body + i]) << (8 * i);
    if (Crc32(bytes.data(), body) != stored) return refuse("the code is damaged or cut short (its check fails)");

    BitReader r(bytes.data(), body);
    // The version byte has been tested above; this only moves the reader past it.
    r.Get(8);
    Level level;
    level.name = "Shared board";
    level.LevelWidth = static_cast<std::int32_t>(r.Get(4)) + 1;
    level.LevelHeight = static_cast<std::int32_t>(r.Get(4)) + 1;
    const std::uint32_t ground = r.Get(4), finish = r.Get(4);
    if (ground > static_cast<std::uint32_t>(GroundColor::Black) ||
        finish > static_cast<std::uint32_t>(GroundColor::Black))
        return refuse("the code names an unknown ground colour");
    level.Ground = static_cast<GroundColor>(ground);
    level.Finish = static_cast<GroundColor>(finish);
    if (r.Flag()) {
        // Flips the sign bit, then takes its weight off: 0xffe7 becomes 0x7fe7, which is 32743,
        // and less 32768 that is -25.
        auto signed16 = [](std::uint32_t u) { return static_cast<std::int32_t>(u ^ 0x8000u) - 0x8000; };
        level.GenerationPosition.x = FromFixed(signed16(r.Get(kPositionBits)), 10);
        level.GenerationPosition.y = FromFixed(signed16(r.Get(kPositionBits)), 10);
        level.Scale = FromFixed(static_cast<std::int32_t>(r.Get(kScaleBits)), 100);
    } else {
        level.GenerationPosition.x = BitsFloat(r.Get(32));
        level.GenerationPosition.y = BitsFloat(r.Get(32));
        level.Scale = BitsFloat(r.Get(32));
        // Any 32 bits make a float, infinities and NaN among them.
        if (!std::isfinite(level.GenerationPosition.x) || !std::isfinite(level.GenerationPosition.y))
            return refuse("the code places the board nowhere");
    }
    if (r.Flag()) {
        ToolKey key;
        const std::uint32_t n = r.Get(kKeyMovesBits);
        // Needs no test for a short stream: there are at most 127 rounds, and reads past the end
        // give 0.
        for (std::uint32_t i = 0; i < n; ++i) key.moves.push_back(static_cast<Direction>(r.Get(2)));
        key.hint = static_cast<int>(r.Get(kHintBits));
        level.LevelKey = ToolKeyText(key);
    } else {
        level.LevelKey = GetString(r);
    }
    level.HintKey = GetString(r);

    const int cells = level.CellCount();
    // A stream that ends early stops the loop, and the refusal follows right after it.
    for (int k = 0; k < cells && !r.shortOfBits(); ++k) {
        InteractableObject o;
        if (r.Flag()) {
            o.Type = static_cast<InteractableObjectType>(r.Get(4));  // all sixteen values are pieces
            o.Flip = r.Flag();
            if (r.Flag()) {
                o.Fences.Top = r.Flag();
                o.Fences.Right = r.Flag();
                o.Fences.Bottom = r.Flag();
                o.Fences.Left = r.Flag();
            }
            if (IsSnake(o.Type)) o.SnakeDeath = static_cast<std::int32_t>(r.Get(7));
            if (r.Flag()) {
                o.IsOpened = r.Flag();
                o.direction = static_cast<Direction>(r.Get(2));
                o.wasOnSpikes = r.Flag();
                o.wasOnPumkin = r.Flag();
                o.wasOnHole = r.Flag();
                o.wasFinalCell = r.Flag();
                o.wasFinalWithBlock = r.Flag();
                // Three bits reach 7, so the number is compared with the last side before the
                // cast.
                const std::uint32_t point = r.Get(3);
                if (point > static_cast<std::uint32_t>(SnakeEnum::None))
                    return refuse("the code names an unknown snake side");
                o.SnakePoint = static_cast<SnakeEnum>(point);
                if (r.Flag()) o.SnakeDeath = static_cast<std::int32_t>(r.Get(32));
            }
        }
        level.InteractableObjects.push_back(o);
    }
    // Comes before the other closing checks, because the zeros read past the end could pass for
    // real fields.
    if (r.shortOfBits()) return refuse("the code is cut short");
    if (!r.OnlyPaddingLeft()) return refuse("the code has bytes after the board");

    // Last, the record reader's own checks (board size, death points, scale,
    // hint count), on the record as it would be written.
    try {
        // A record's writer shows bytes that are not UTF-8 as replacement
        // characters; a code carrying them is damaged or foreign. The strict
        // form of the text throws on them.
        (void)ToJson(level).dump();
        // The level handed out is the one read back, not the one built above, so it has been
        // through the same reader as a written record.
        return {ReadLevel(WriteLevel(level), "the code", level.name), ""};
    } catch (const LevelFileError& e) {
        return refuse("the code's board is not a sound record: " + (e.field.empty() ? "" : e.field + " ") + e.problem);
    } catch (const nlohmann::json::exception&) {
        return refuse("the code's board holds text that is not UTF-8");
    }
}

}  // namespace slidecoop::share
