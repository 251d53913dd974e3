/*
 * Turns the text of a strict subset of SVG into a flat list of shapes and draws that list into
 * RGBA rows at a given scale. SvgReader walks the tags once, keeps a stack of inherited styles and
 * puts each outline into picture coordinates; gradients are looked up after the last tag, as they
 * may stand below the shapes that name them. What the reader does not understand ends the read
 * with a reason, carried by a thrown Refusal that SvgPicture::Read catches. Rasterise builds its
 * own Raster on each call, so a picture is not changed by drawing it: flatten, make edges, blend,
 * then undo the premultiplied alpha.
 */
#include "platform/sdl/SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace slidecoop::platform::sdl {

using svgdetail::Paint;
using svgdetail::Shape;

namespace {

constexpr float kPi = 3.14159265358979f;
// Circles and ellipses as four cubic arcs, as the art's other readers draw them.
constexpr float kKappa = 0.5522847493f;
// Coordinates beyond this are refused: nothing in the art comes near, and it
// keeps every count the rasteriser derives from them small.
constexpr float kHuge = 1e6f;

// Thrown from however deep the parsing is and caught in SvgPicture::Read, which hands the text to
// the caller.
struct Refusal {
    std::string why;
};
// As it does not return, functions with a result, such as ParsePaint, may end in it without a
// return statement.
[[noreturn]] void Refuse(std::string why) { throw Refusal{std::move(why)}; }

// x' = a x + c y + e, y' = b x + d y + f
struct Xform {
    // The defaults are the identity, so a fresh Xform leaves points where they are.
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    float X(float x, float y) const { return a * x + c * y + e; }
    float Y(float x, float y) const { return b * x + d * y + f; }
};
// m after n: the point goes through n first.
Xform Then(const Xform& m, const Xform& n) {
    // With m = scale(2) and n = translate(3, 0), e is 2 * 3 = 6: the point x = 1 goes to 4 and
    // then to 8, which is 2 * 1 + 6.
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}
// Empty when the transform squashes the plane to a line or a point, as scale(0) does.
std::optional<Xform> Inverse(const Xform& m) {
    // The products are taken in double, since a difference of two close float products would lose
    // most of its digits.
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    // Written as a negated "greater than" so that a NaN determinant is turned away as well.
    if (!(std::fabs(det) > 1e-12)) return std::nullopt;
    const double i = 1.0 / det;
    Xform r;
    r.a = float(m.d * i);
    r.b = float(-m.b * i);
    r.c = float(-m.c * i);
    r.d = float(m.a * i);
    // The shift that undoes m's own: for a scale by 2 with e = 6 the determinant is 4, so r.e is
    // -12 / 4 = -3, and 8 goes back to 8 * 0.5 - 3 = 1.
    r.e = float((double(m.c) * m.f - double(m.d) * m.e) * i);
    r.f = float((double(m.b) * m.e - double(m.a) * m.f) * i);
    return r;
}
// How much a transform widens a stroke: the mean of its two axes' lengths.
float AverageScale(const Xform& m) {
    // One number for the whole stroke, so the pen stays round under an uneven transform: scale(2,
    // 4) gives 3 in all directions, and a pure rotation gives 1.
    return 0.5f * (std::sqrt(m.a * m.a + m.c * m.c) + std::sqrt(m.b * m.b + m.d * m.d));
}

// The four white space characters of XML, tested directly so that the C library's locale has no
// say.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Cuts the value at 40 bytes, as path data quoted whole would swamp the message.
std::string Quote(std::string_view v) {
    std::string s(v.substr(0, 40));
    return "\"" + s + (v.size() > 40 ? "...\"" : "\"");
}

// Reads numbers and separators out of an attribute value.
struct Scan {
    // Both pointers look into the caller's text, which must outlive the Scan. It need not end in a
    // zero, hence the test against end before each read.
    const char* p;
    const char* end;
    explicit Scan(std::string_view v) : p(v.data()), end(v.data() + v.size()) {}
    void Skip() {
        while (p < end && IsSpace(*p)) ++p;
    }
    // Takes one comma at most: in "1,,2" it stops at the second one, and the number wanted next is
    // then refused.
    void SkipSeparator() {
        Skip();
        if (p < end && *p == ',') {
            ++p;
            Skip();
        }
    }
    bool Done() {
        Skip();
        return p == end;
    }
    bool AtNumber() {
        Skip();
        return p < end && (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9'));
    }
    // On false v is untouched and p has moved past white space alone, so the caller may try
    // something else at the same place. A number that is read but too large is refused rather than
    // returned as false.
    bool Number(float& v) {
        Skip();
        const char* q = p;
        // The plus is dealt with here because Decimal knows the minus sign alone.
        if (q < end && *q == '+') ++q;
        const char* first = q;
        if (q < end && *q == '-') ++q;
        if (q == end || !((*q >= '0' && *q <= '9') || *q == '.')) return false;
        // Decimal works on a copy, so that p moves on after a complete number and not before.
        const char* next = first;
        double d = 0;
        if (!Decimal(next, d)) return false;
        v = static_cast<float>(d);
        // The test for finite values catches exponents too large for a double: "1e400" is infinite
        // by now and "0e400" is not a number.
        if (!std::isfinite(v) || std::fabs(v) > kHuge) Refuse("number out of range");
        p = next;
        return true;
    }
    // A number as SVG writes them, [-] digits [. digits] [e [+-] digits], read
    // the same whatever the C library's locale (and with no need of a float
    // std::from_chars, which the browser build's library lacks).
    bool Decimal(const char*& q, double& out) const {
        // All digits gather in one mantissa and scale keeps count of the decimal places: "12.5e1"
        // becomes 125 with scale -1, the exponent brings scale to 0, and the result is 125.
        const bool negative = q < end && *q == '-';
        if (negative) ++q;
        double mantissa = 0;
        int scale = 0, digits = 0;
        for (; q < end && *q >= '0' && *q <= '9'; ++q, ++digits) mantissa = mantissa * 10 + (*q - '0');
        if (q < end && *q == '.') {
            for (++q; q < end && *q >= '0' && *q <= '9'; ++q, ++digits, --scale) mantissa = mantissa * 10 + (*q - '0');
        }
        // Digits on either side of the point will do, so ".5" and "5." are numbers while "." and
        // "-" are not.
        if (digits == 0) return false;
        // An exponent only where digits follow: "1e" stops before the e.
        if (q < end && (*q == 'e' || *q == 'E')) {
            // A cursor of its own, so that q stays in front of the e until a digit has been seen
            // behind it.
            const char* e = q + 1;
            const bool down = e < end && *e == '-';
            if (e < end && (*e == '-' || *e == '+')) ++e;
            if (e < end && *e >= '0' && *e <= '9') {
                int exponent = 0;
                // The cap keeps a long run of digits from overflowing the int. An exponent of that
                // size is far beyond a double's range anyway.
                for (; e < end && *e >= '0' && *e <= '9'; ++e) exponent = std::min(exponent * 10 + (*e - '0'), 100000);
                scale += down ? -exponent : exponent;
                q = e;
            }
        }
        out = (negative ? -mantissa : mantissa) * std::pow(10.0, scale);
        return true;
    }
    // For places where a number must come: it either returns one or refuses, and what names the
    // attribute in the message.
    float Need(const char* what) {
        float v;
        if (!Number(v)) Refuse(std::string("expected a number in ") + what);
        return v;
    }
};

// The value must be one number and nothing more, apart from white space around it; "5px" is
// refused here and accepted by ParseLength.
float ParseNumber(std::string_view v, const char* what) {
    Scan s(v);
    float x = s.Need(what);
    if (!s.Done()) Refuse(std::string("unsupported value for ") + what + ": " + Quote(v));
    return x;
}

// A length in user units: a plain number or pixels.
float ParseLength(std::string_view v, const char* what) {
    Scan s(v);
    float x = s.Need(what);
    s.Skip();
    // The unit may follow after a space, as in "5 px". Any other unit is left standing and makes
    // Done fail.
    if (s.end - s.p >= 2 && s.p[0] == 'p' && s.p[1] == 'x') s.p += 2;
    if (!s.Done()) Refuse(std::string("unsupported unit in ") + what + ": " + Quote(v));
    return x;
}

// Values out of range are pulled in rather than refused, so 1.5 counts as 1. A percentage is
// refused, as ParseNumber takes a bare number.
float ParseOpacity(std::string_view v, const char* what) { return std::clamp(ParseNumber(v, what), 0.0f, 1.0f); }

// A gradient coordinate: a number, or a percentage.
struct Coord {
    // A percentage keeps its written size: "50%" is 50 with percent set, and whoever uses it
    // divides by 100.
    float value = 0;
    bool percent = false;
};
Coord ParseCoord(std::string_view v, const char* what) {
    Scan s(v);
    Coord c{s.Need(what), false};
    s.Skip();
    if (s.p < s.end && *s.p == '%') {
        c.percent = true;
        ++s.p;
    }
    if (!s.Done()) Refuse(std::string("unsupported unit in ") + what + ": " + Quote(v));
    return c;
}

// The value 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// "#rgb" or "#rrggbb" as 0xBBGGRR.
std::optional<std::uint32_t> ParseHex(std::string_view v) {
    while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
    while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
    // The lengths include the "#". Colour names and forms with alpha fall out here, and the caller
    // turns the empty result into a refusal.
    if (v.size() != 4 && v.size() != 7) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    // Six places are enough, since the length test above leaves three or six digits.
    int d[6];
    for (std::size_t i = 1; i < v.size(); ++i)
        if ((d[i - 1] = HexDigit(v[i])) < 0) return std::nullopt;
    int r, g, b;
    if (v.size() == 4) {
        // Times 17 doubles the digit: f is 15 * 17 = 255 and 8 is 136, or 0x88.
        r = d[0] * 17, g = d[1] * 17, b = d[2] * 17;
    } else {
        r = d[0] * 16 + d[1], g = d[2] * 16 + d[3], b = d[4] * 16 + d[5];
    }
    // Red goes in the low byte: "#ff8000" becomes 0x0080FF. Premultiply and the output loop of
    // Rasterise count on this order.
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// A paint as it was written. rgb has a meaning for Color and id for Url; the gradient behind an id
// is not looked up until Settle.
struct PaintSpec {
    enum class Kind { None, Color, Url } kind = Kind::None;
    std::uint32_t rgb = 0;
    std::string id;
};
PaintSpec ParsePaint(std::string_view v, const char* what) {
    PaintSpec p;
    std::string_view t = v;
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    // The default kind is None, so p can go back as it is.
    if (t == "none") return p;
    if (auto hex = ParseHex(t)) {
        p.kind = PaintSpec::Kind::Color;
        p.rgb = *hex;
        return p;
    }
    // The size must exceed the six characters of "url(#" and ")", which leaves at least one for
    // the id: "url(#g)" has seven and yields "g".
    if (t.size() > 6 && t.substr(0, 5) == "url(#" && t.back() == ')') {
        p.kind = PaintSpec::Kind::Url;
        p.id = std::string(t.substr(5, t.size() - 6));
        return p;
    }
    // Named colours such as "red" end up here too.
    Refuse(std::string("unsupported ") + what + " " + Quote(v));
}

// Joins the list from left to right, each step put after the ones to its right, so the last one
// written acts on the point first: "translate(10) scale(2)" takes x = 1 to 2 and then to 12.
Xform ParseTransform(std::string_view v) {
    Xform m;
    std::size_t i = 0;
    while (true) {
        while (i < v.size() && (IsSpace(v[i]) || v[i] == ',')) ++i;
        if (i == v.size()) break;
        std::size_t open = v.find('(', i);
        if (open == std::string_view::npos) Refuse("malformed transform " + Quote(v));
        std::string_view name = v.substr(i, open - i);
        while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
        std::size_t close = v.find(')', open);
        if (close == std::string_view::npos) Refuse("malformed transform " + Quote(v));
        Scan s(v.substr(open + 1, close - open - 1));
        float a[6];
        int n = 0;
        while (!s.Done()) {
            // Tested before the store, which keeps a seventh argument from being written past the
            // end of a.
            if (n == 6) Refuse("too many transform arguments in " + Quote(v));
            a[n++] = s.Need("a transform");
            s.SkipSeparator();
        }
        Xform t;
        if (name == "translate" && (n == 1 || n == 2)) {
            t.e = a[0];
            // A missing second argument means no shift in y, whereas a missing second scale factor
            // repeats the first.
            t.f = n == 2 ? a[1] : 0;
        } else if (name == "scale" && (n == 1 || n == 2)) {
            t.a = a[0];
            t.d = n == 2 ? a[1] : a[0];
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            const double r = double(a[0]) * 3.14159265358979323846 / 180.0;
            const float cs = float(std::cos(r)), sn = float(std::sin(r));
            // With y pointing down this turns clockwise on screen: rotate(90) sends (1, 0) to (0,
            // 1).
            t.a = cs, t.b = sn, t.c = -sn, t.d = cs;
            // For rotate(90, 10, 0) the shift comes out as (10, -10), and the centre (10, 0) maps
            // onto itself.
            if (n == 3) {
                // About (cx, cy): there and back again around the turn.
                t.e = a[1] - cs * a[1] + sn * a[2];
                t.f = a[2] - sn * a[1] - cs * a[2];
            }
        } else if (name == "matrix" && n == 6) {
            t = {a[0], a[1], a[2], a[3], a[4], a[5]};
        } else {
            // A known name with the wrong number of arguments also comes here, because the counts
            // are part of the conditions above.
            Refuse("unsupported transform " + Quote(v));
        }
        m = Then(m, t);
        i = close + 1;
    }
    return m;
}

// An outline being built in user coordinates.
struct Path {
    // The two lists run side by side: Move and Line own two floats in pts, Quad four, Cubic six
    // and Close none. Whoever walks ops must step through pts by these counts.
    std::vector<Shape::Op> ops;
    std::vector<float> pts;
    bool open = false;  // a subpath has begun
    // (sx, sy) is where the current subpath began and (cx, cy) is the pen. Relative commands and
    // reflected control points are worked out from the pen.
    float sx = 0, sy = 0, cx = 0, cy = 0;
    void MoveTo(float x, float y) {
        ops.push_back(Shape::Move);
        pts.insert(pts.end(), {x, y});
        sx = cx = x;
        sy = cy = y;
        open = true;
    }
    // Lets drawing go on after a Close without a new move: in "M0 0 L9 0 Z L5 5" the last line
    // starts a second subpath at (0, 0), where Close left the pen.
    void Begin() {
        if (!open) MoveTo(cx, cy);
    }
    void LineTo(float x, float y) {
        Begin();
        ops.push_back(Shape::Line);
        pts.insert(pts.end(), {x, y});
        cx = x, cy = y;
    }
    void QuadTo(float x1, float y1, float x, float y) {
        Begin();
        ops.push_back(Shape::Quad);
        pts.insert(pts.end(), {x1, y1, x, y});
        cx = x, cy = y;
    }
    void CubicTo(float x1, float y1, float x2, float y2, float x, float y) {
        Begin();
        ops.push_back(Shape::Cubic);
        pts.insert(pts.end(), {x1, y1, x2, y2, x, y});
        cx = x, cy = y;
    }
    void Close() {
        // A second Z in a row has no subpath to close and adds nothing.
        if (!open) return;
        ops.push_back(Shape::Close);
        cx = sx, cy = sy;
        open = false;
    }
    void ArcTo(float rx, float ry, float angle, bool large, bool sweep, float x, float y);
};

// An elliptical arc as cubic pieces of at most a quarter turn each.
void Path::ArcTo(float rxf, float ryf, float angle, bool large, bool sweep, float x2f, float y2f) {
    // Turns the SVG form of an arc (two end points, radii and flags) into a centre, a start angle
    // and a sweep, then emits cubic pieces. The work is done in double because the centre comes
    // from differences of squares.
    const double x1 = cx, y1 = cy, x2 = x2f, y2 = y2f;
    // With both ends in one place the ellipse is not determined, and SVG leaves such an arc out.
    if (x1 == x2 && y1 == y2) return;
    double rx = std::fabs(rxf), ry = std::fabs(ryf);
    // Without a radius the arc is a straight line, and the divisions by rx and ry below would
    // fail.
    if (rx == 0 || ry == 0) {
        LineTo(x2f, y2f);
        return;
    }
    const double phi = angle * 3.14159265358979323846 / 180.0, cs = std::cos(phi), sn = std::sin(phi);
    // Half the chord, then the same vector turned into the ellipse's own axes, where the ellipse
    // is upright.
    const double hx = (x1 - x2) / 2, hy = (y1 - y2) / 2;
    const double xp = cs * hx + sn * hy, yp = -sn * hx + cs * hy;
    // Above 1 the radii are too short to span the two points, and both grow by the same factor
    // until they just do. From (0, 0) to (10, 0) with radii of 2, lambda is 25 / 4 = 6.25, the
    // factor 2.5 and the radii become 5.
    const double lambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp;
    const double den = rx * rx * yp * yp + ry * ry * xp * xp;
    // After such growth num should be zero but may come out slightly below it through rounding;
    // the max keeps the root real.
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses of this size pass through both points, with centres on opposite sides of the
    // chord. The two flags together say which is meant.
    if (large == sweep) k = -k;
    const double cxp = k * rx * yp / ry, cyp = -k * ry * xp / rx;
    const double ox = cs * cxp - sn * cyp + (x1 + x2) / 2, oy = sn * cxp + cs * cyp + (y1 + y2) / 2;
    // The directions from the centre to the start and to the end, scaled so that the ellipse is
    // the unit circle.
    const double ux = (xp - cxp) / rx, uy = (yp - cyp) / ry, vx = (-xp - cxp) / rx, vy = (-yp - cyp) / ry;
    const double t1 = std::atan2(uy, ux);
    // atan2 gives the short way round, between minus and plus half a turn. The two lines below add
    // or take off a full turn where the sign disagrees with sweep.
    double dt = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (!sweep && dt > 0) dt -= 2 * 3.14159265358979323846;
    if (sweep && dt < 0) dt += 2 * 3.14159265358979323846;
    // The small subtraction keeps an exact quarter turn, which may come out a hair above 1, from
    // being split into two pieces. A full sweep needs four at most.
    const int n = std::max(1, int(std::ceil(std::fabs(dt) / (3.14159265358979323846 / 2) - 1e-6)));
    // kk is the length of the control handles as a share of the derivative. For a quarter turn it
    // is 4/3 * tan(22.5 degrees) = 0.5523, the value of kKappa.
    const double step = dt / n, kk = 4.0 / 3.0 * std::tan(step / 4);
    // The point on the ellipse at angle t and its derivative there, both turned back into user
    // coordinates.
    auto at = [&](double t, double& px, double& py, double& dx, double& dy) {
        const double c = std::cos(t), s = std::sin(t);
        px = ox + rx * c * cs - ry * s * sn;
        py = oy + rx * c * sn + ry * s * cs;
        dx = -rx * s * cs - ry * c * sn;
        dy = -rx * s * sn + ry * c * cs;
    };
    double px, py, dx, dy;
    at(t1, px, py, dx, dy);
    for (int i = 1; i <= n; ++i) {
        double qx, qy, ex, ey;
        at(t1 + step * i, qx, qy, ex, ey);
        // The last piece ends on the point as given, not on the computed one, so rounding does not
        // shift whatever is drawn next.
        if (i == n) qx = x2, qy = y2;
        CubicTo(float(px + kk * dx), float(py + kk * dy), float(qx - kk * ex), float(qy - kk * ey), float(qx),
                float(qy));
        px = qx, py = qy, dx = ex, dy = ey;
    }
}

// strchr also finds the zero that ends the string, so a zero character has to be ruled out
// separately.
bool IsCommand(char c) { return std::strchr("MmLlHhVvCcSsQqTtAaZz", c) != nullptr && c != 0; }

// One turn of the loop reads one command with one set of arguments. cmd stays in force afterwards,
// so further numbers without a letter repeat it.
void ParsePathData(std::string_view d, Path& path) {
    Scan s(d);
    char cmd = 0;
    // Held in absolute coordinates, and looked at only when the command before was a curve of the
    // same family.
    float lcx = 0, lcy = 0;  // the last control point, for S and T
    char last = 0;
    // Reads a single character rather than a number, because flags may stand without a gap: in "0
    // 01 5 5" the "01" is two flags.
    auto flag = [&]() {
        s.SkipSeparator();
        if (s.p < s.end && (*s.p == '0' || *s.p == '1')) return *s.p++ == '1';
        Refuse("malformed arc flag in path data");
    };
    while (true) {
        s.Skip();
        if (s.p == s.end) break;
        char c = *s.p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            if (!IsCommand(c)) Refuse(std::string("unsupported path command '") + c + "'");
            cmd = c;
            ++s.p;
            if (cmd == 'Z' || cmd == 'z') {
                path.Close();
                last = cmd;
                continue;
            }
        } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
            // Numbers at the very start or right after a Z belong to no command.
            Refuse("path data without a command");
        }
        if (path.ops.empty() && cmd != 'M' && cmd != 'm') Refuse("path data does not start with a move");
        // Small letters come after the capitals in ASCII, so this one comparison tells relative
        // from absolute.
        const bool rel = cmd >= 'a';
        // Taken once per set of arguments: both control points and the end of a relative curve
        // count from the point where the curve starts, not from one another.
        const float bx = rel ? path.cx : 0, by = rel ? path.cy : 0;
        auto num = [&]() {
            s.SkipSeparator();
            return s.Need("path data");
        };
        switch (cmd) {
            case 'M':
            case 'm': {
                // Separate declarators run from left to right. Were the num() calls arguments of a
                // single call, the order in which they read the text would be unspecified. The
                // same holds for the cases below.
                float x = num() + bx, y = num() + by;
                path.MoveTo(x, y);
                cmd = rel ? 'l' : 'L';  // further pairs are lines
                break;
            }
            case 'L':
            case 'l': {
                float x = num() + bx, y = num() + by;
                path.LineTo(x, y);
                break;
            }
            case 'H':
            case 'h':
                path.LineTo(num() + bx, path.cy);
                break;
            case 'V':
            case 'v':
                path.LineTo(path.cx, num() + by);
                break;
            case 'C':
            case 'c': {
                float x1 = num() + bx, y1 = num() + by, x2 = num() + bx, y2 = num() + by;
                float x = num() + bx, y = num() + by;
                path.CubicTo(x1, y1, x2, y2, x, y);
                lcx = x2, lcy = y2;
                break;
            }
            case 'S':
            case 's': {
                float x1 = path.cx, y1 = path.cy;
                // The first control point mirrors the last one about the pen: with the pen at (10,
                // 0) and the last control at (8, 3) it is (12, -3). After any other command it is
                // the pen itself.
                if (std::strchr("CcSs", last)) x1 = 2 * path.cx - lcx, y1 = 2 * path.cy - lcy;
                float x2 = num() + bx, y2 = num() + by, x = num() + bx, y = num() + by;
                path.CubicTo(x1, y1, x2, y2, x, y);
                lcx = x2, lcy = y2;
                break;
            }
            case 'Q':
            case 'q': {
                float x1 = num() + bx, y1 = num() + by, x = num() + bx, y = num() + by;
                path.QuadTo(x1, y1, x, y);
                lcx = x1, lcy = y1;
                break;
            }
            case 'T':
            case 't': {
                float x1 = path.cx, y1 = path.cy;
                // As for S, but among quadratic commands. The mirrored point is stored in turn, so
                // a chain of T keeps swinging.
                if (std::strchr("QqTt", last)) x1 = 2 * path.cx - lcx, y1 = 2 * path.cy - lcy;
                float x = num() + bx, y = num() + by;
                path.QuadTo(x1, y1, x, y);
                lcx = x1, lcy = y1;
                break;
            }
            case 'A':
            case 'a': {
                float rx = num(), ry = num(), angle = num();
                // In the order they are written, large before sweep.
                bool large = flag(), sweep = flag();
                float x = num() + bx, y = num() + by;
                path.ArcTo(rx, ry, angle, large, sweep, x, y);
                break;
            }
        }
        // Set after the switch, since S and T need the command before this one. A Z sets it for
        // itself above.
        last = cmd;
    }
}

// The exact bounds of an outline (curves included, not just their control points).
void TightBounds(const std::vector<Shape::Op>& ops, const std::vector<float>& pts, float b[4]) {
    // Starts inside out, so that the first point sets all four sides.
    b[0] = b[1] = 1e30f;
    b[2] = b[3] = -1e30f;
    auto add = [&](double x, double y) {
        b[0] = std::min(b[0], float(x));
        b[1] = std::min(b[1], float(y));
        b[2] = std::max(b[2], float(x));
        b[3] = std::max(b[3], float(y));
    };
    const float* p = pts.data();
    float px = 0, py = 0;
    for (Shape::Op op : ops) {
        switch (op) {
            case Shape::Move:
            case Shape::Line:
                px = p[0], py = p[1];
                add(px, py);
                p += 2;
                break;
            case Shape::Quad:
                for (int axis = 0; axis < 2; ++axis) {
                    const double a0 = axis ? py : px, a1 = p[axis], a2 = p[2 + axis];
                    // Along one axis the curve turns where its derivative is zero, at t = (a0 -
                    // a1) / (a0 - 2 a1 + a2). For 0, 10, 0 that is -10 / -20 = 0.5, where the
                    // value is 5, half of what the control point would suggest.
                    const double den = a0 - 2 * a1 + a2;
                    if (den != 0) {
                        const double t = (a0 - a1) / den;
                        // Turning points outside the drawn part do not count, and the two ends are
                        // added in any case.
                        if (t > 0 && t < 1) {
                            const double u = 1 - t;
                            // The other axis is evaluated at the same t, so that what is added is
                            // a real point of the curve and widens neither side wrongly.
                            const double o0 = axis ? px : py, o1 = p[1 - axis], o2 = p[3 - axis];
                            const double v = u * u * a0 + 2 * u * t * a1 + t * t * a2;
                            const double w = u * u * o0 + 2 * u * t * o1 + t * t * o2;
                            axis ? add(w, v) : add(v, w);
                        }
                    }
                }
                px = p[2], py = p[3];
                add(px, py);
                p += 4;
                break;
            case Shape::Cubic: {
                const double x[4] = {px, p[0], p[2], p[4]}, y[4] = {py, p[1], p[3], p[5]};
                auto eval = [](const double* c, double t) {
                    const double u = 1 - t;
                    return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
                };
                for (int axis = 0; axis < 2; ++axis) {
                    const double* c = axis ? y : x;
                    // The derivative's roots: a t^2 + b t + k = 0.
                    const double a = -c[0] + 3 * c[1] - 3 * c[2] + c[3];
                    // The common factor 3 of the derivative is left out of all three coefficients,
                    // which does not move the roots.
                    const double bb = 2 * (c[0] - 2 * c[1] + c[2]);
                    const double k = c[1] - c[0];
                    double roots[2];
                    int n = 0;
                    // The derivative is a straight line here, with one root at most; dividing by a
                    // would blow up.
                    if (std::fabs(a) < 1e-12) {
                        if (std::fabs(bb) > 1e-12) roots[n++] = -k / bb;
                    } else {
                        const double disc = bb * bb - 4 * a * k;
                        if (disc >= 0) {
                            const double r = std::sqrt(disc);
                            roots[n++] = (-bb + r) / (2 * a);
                            roots[n++] = (-bb - r) / (2 * a);
                        }
                    }
                    for (int i = 0; i < n; ++i)
                        if (roots[i] > 0 && roots[i] < 1) add(eval(x, roots[i]), eval(y, roots[i]));
                }
                px = p[4], py = p[5];
                add(px, py);
                p += 6;
                break;
            }
            // The closing line runs between two points that have been counted already.
            case Shape::Close:
                break;
        }
    }
}

// What an element passes down to its children.
struct Style {
    // The starting values are SVG's own: a black fill, no stroke, a stroke width of 1. A child
    // begins with a copy of its parent's Style and its attributes then write over it, while ctm is
    // extended by each transform.
    PaintSpec fill{PaintSpec::Kind::Color, 0, {}};
    PaintSpec stroke;
    float fillOpacity = 1, strokeOpacity = 1, opacity = 1, strokeWidth = 1;
    // The two round flags are off until the attributes ask for them, and AddShape refuses a
    // visible stroke unless both are on.
    bool roundJoin = false, roundCap = false, evenOdd = false;
    // In user units, on and off lengths in turn; either empty or even in number.
    std::vector<float> dashes;
    Xform ctm;
};

// A gradient as it was read. Its coordinates cannot be resolved yet, as they may be percentages of
// a shape's bounds, and several shapes may share it.
struct GradientDef {
    bool radial = false;
    bool userSpace = false;
    Coord c[4];                                          // linear: x1 y1 x2 y2; radial: cx cy r
    // The offsets do not fall from one stop to the next, as the "stop" branch of Start sees to;
    // the search in Settle relies on that.
    std::vector<std::pair<float, std::uint32_t>> stops;  // offset, straight RGBA
};

// A shape's paint that names a gradient, settled once all gradients are read.
struct PendingPaint {
    // An index and not a pointer, because the list of shapes is still growing and its elements
    // move.
    std::size_t shape;
    bool stroke;
    std::string id;
    // In the shape's own units, before ctm is applied.
    float bounds[4];
    Xform ctm;
    float opacity;
};

std::uint32_t Premultiply(std::uint32_t rgb, float alpha) {
    // An alpha of 0.5 gives 128, and a channel of 200 then becomes (200 * 128 + 127) / 255 = 100.
    // No channel comes out above the alpha, and the blending adds whole words on the strength of
    // that.
    const int a = int(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    auto ch = [&](int shift) { return std::uint32_t((int((rgb >> shift) & 255) * a + 127) / 255) << shift; };
    return ch(0) | ch(8) | ch(16) | std::uint32_t(a) << 24;
}

}  // namespace

// Holds the state of a single read. Read finds the tags and calls Start for each opening one, then
// Settle for each paint that waits for a gradient. The finished picture is moved out at the end,
// so a reader is good for one text.
class SvgReader {
public:
    SvgPicture Read(std::string_view text);

private:
    // One open element. Its name is a view into the text, which therefore has to stay alive during
    // the read.
    struct Frame {
        std::string_view name;
        Style style;
        bool inDefs = false;
        // Set for a gradient element alone. It points into m_gradients, a std::map, whose entries
        // stay in place when others are added.
        GradientDef* gradient = nullptr;
        bool leaf = false;  // no children allowed
    };
    void Start(std::string_view name, const std::vector<std::pair<std::string_view, std::string_view>>& attrs,
               bool selfClosing);
    bool StyleAttribute(Style& s, std::string_view name, std::string_view value);
    void AddShape(const Style& s, Path& path);
    void Settle(const PendingPaint& p);

    SvgPicture m_pic;
    std::vector<Frame> m_stack;
    std::map<std::string, GradientDef, std::less<>> m_gradients;
    std::vector<PendingPaint> m_pending;
    // Stays true after the root is closed, and so tells a second root from the first.
    bool m_rootSeen = false;
};

// Returns false for a name it does not know, leaving the verdict to the caller. A known name with
// a bad value is refused on the spot.
bool SvgReader::StyleAttribute(Style& s, std::string_view name, std::string_view value) {
    if (name == "fill") {
        s.fill = ParsePaint(value, "fill");
    } else if (name == "stroke") {
        s.stroke = ParsePaint(value, "stroke");
    } else if (name == "stroke-width") {
        s.strokeWidth = ParseLength(value, "stroke-width");
        if (s.strokeWidth < 0) Refuse("negative stroke-width");
    } else if (name == "opacity") {
        s.opacity = ParseOpacity(value, "opacity");
    } else if (name == "fill-opacity") {
        s.fillOpacity = ParseOpacity(value, "fill-opacity");
    } else if (name == "stroke-opacity") {
        s.strokeOpacity = ParseOpacity(value, "stroke-opacity");
    } else if (name == "stroke-linejoin") {
        if (value != "round") Refuse("unsupported stroke-linejoin " + Quote(value));
        s.roundJoin = true;
    } else if (name == "stroke-linecap") {
        if (value != "round") Refuse("unsupported stroke-linecap " + Quote(value));
        s.roundCap = true;
    } else if (name == "fill-rule") {
        if (value == "nonzero")
            s.evenOdd = false;
        else if (value == "evenodd")
            s.evenOdd = true;
        else
            Refuse("unsupported fill-rule " + Quote(value));
    } else if (name == "stroke-dasharray") {
        // A list given here replaces the inherited one, and "none" ends with an empty one.
        s.dashes.clear();
        if (value != "none") {
            Scan sc(value);
            float sum = 0;
            while (!sc.Done()) {
                float v = sc.Need("stroke-dasharray");
                if (v < 0) Refuse("negative stroke-dasharray");
                s.dashes.push_back(v);
                sum += v;
                sc.SkipSeparator();
            }
            // An odd list is written out twice so that on and off keep alternating: "5 3 2"
            // becomes 5 3 2 5 3 2. The count is taken first because the list grows in the loop.
            if (s.dashes.size() % 2) {
                const std::size_t n = s.dashes.size();
                for (std::size_t i = 0; i < n; ++i) s.dashes.push_back(s.dashes[i]);
            }
            // A list of zeros means a solid line. It would also keep StrokeEdges running in place,
            // as no dash would get any further along the line.
            if (!(sum > 0)) s.dashes.clear();
        }
    } else {
        return false;
    }
    return true;
}

// Moves a finished outline into picture coordinates, so that later drawing has nothing but the
// scale to apply. A plain colour is settled at once, a gradient is noted in m_pending. The ops are
// moved out of path, which is used up afterwards.
void SvgReader::AddShape(const Style& s, Path& path) {
    if (path.ops.empty()) return;
    const bool hasFill = s.fill.kind != PaintSpec::Kind::None;
    const bool hasStroke = s.stroke.kind != PaintSpec::Kind::None && s.strokeWidth > 0;
    // Tested for a stroke that would show, so an element without one need not name its joins and
    // caps.
    if (hasStroke && (!s.roundJoin || !s.roundCap)) Refuse("strokes are drawn with round joins and caps only");
    if (!hasFill && !hasStroke) return;
    // Settle uses the inverse of this same transform without a test, and relies on this return.
    if (!Inverse(s.ctm)) return;  // squashed flat: nothing shows
    Shape shape;
    shape.ops = std::move(path.ops);
    shape.evenOdd = s.evenOdd;
    float local[4] = {0, 0, 0, 0};
    const bool gradient = s.fill.kind == PaintSpec::Kind::Url || (hasStroke && s.stroke.kind == PaintSpec::Kind::Url);
    // Must come before the points are transformed, since the percentages of a gradient refer to
    // the box in the shape's own units. The stroke's width is not part of that box.
    if (gradient) TightBounds(shape.ops, path.pts, local);
    shape.pts.resize(path.pts.size());
    float b[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    // Moving the control points moves the whole curve, as the transform is affine. A curve stays
    // within the hull of its control points, so b may be too large but not too small, which is
    // enough for skipping shapes outside a band.
    for (std::size_t i = 0; i < path.pts.size(); i += 2) {
        const float x = s.ctm.X(path.pts[i], path.pts[i + 1]), y = s.ctm.Y(path.pts[i], path.pts[i + 1]);
        shape.pts[i] = x, shape.pts[i + 1] = y;
        b[0] = std::min(b[0], x), b[1] = std::min(b[1], y), b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
    }
    const float widen = AverageScale(s.ctm);
    float margin = 0;
    auto solid = [&](Paint& p, const PaintSpec& spec, float alpha, bool stroke) {
        if (spec.kind == PaintSpec::Kind::Color) {
            p.kind = Paint::Kind::Color;
            p.color = Premultiply(spec.rgb, alpha);
        } else if (spec.kind == PaintSpec::Kind::Url) {
            // An exact comparison works here: with a fill-opacity or stroke-opacity of 1 the
            // product is the very same float as s.opacity.
            if (alpha != s.opacity) Refuse("fill-opacity or stroke-opacity with a gradient");
            // The size of the list is the index this shape gets when it is pushed below; nothing
            // between here and there may push another shape.
            PendingPaint pending{m_pic.m_shapes.size(), stroke, spec.id, {}, s.ctm, s.opacity};
            std::copy(local, local + 4, pending.bounds);
            m_pending.push_back(std::move(pending));
        }
    };
    if (hasFill) solid(shape.fill, s.fill, s.fillOpacity * s.opacity, false);
    if (hasStroke) {
        solid(shape.stroke, s.stroke, s.strokeOpacity * s.opacity, true);
        // Width and dashes take the same mean factor, so the dash pattern keeps its proportion to
        // the thickness.
        shape.strokeWidth = s.strokeWidth * widen;
        for (float d : s.dashes) shape.dashes.push_back(d * widen);
        margin = shape.strokeWidth;  // half the width, and room for the joins
    }
    shape.bounds[0] = b[0] - margin, shape.bounds[1] = b[1] - margin;
    shape.bounds[2] = b[2] + margin, shape.bounds[3] = b[3] + margin;
    m_pic.m_shapes.push_back(std::move(shape));
}

// Handles one opening tag in three steps: check that it may stand here, take over the parent's
// style, then read the attributes that belong to the element. The order of attributes in the text
// does not matter for shapes, because the outline is built after all are read.
void SvgReader::Start(std::string_view name, const std::vector<std::pair<std::string_view, std::string_view>>& attrs,
                      bool selfClosing) {
    Frame f;
    f.name = name;
    if (m_stack.empty()) {
        if (m_rootSeen) Refuse("more than one root element");
        if (name != "svg") Refuse("the root element is not <svg>");
        m_rootSeen = true;
    } else {
        if (m_stack.back().leaf) Refuse("<" + std::string(m_stack.back().name) + "> cannot hold elements");
        // A gradient may hold stops and nothing else.
        if (m_stack.back().gradient && name != "stop") Refuse("<" + std::string(name) + "> inside a gradient");
        f.style = m_stack.back().style;
        f.inDefs = m_stack.back().inDefs;
    }
    // Names that have no effect on the drawing and may be passed over.
    auto harmless = [](std::string_view a) {
        return a == "id" || a == "xmlns" || a.substr(0, 6) == "xmlns:" || a == "version" || a == "class" ||
               a == "xml:space";
    };
    // Any other attribute that is not handled ends the read instead of being dropped in silence.
    auto unknown = [&](std::string_view a) {
        if (!harmless(a)) Refuse("unsupported attribute " + std::string(a) + " on <" + std::string(name) + ">");
    };
    // The element's own transform acts on a point first, then the parent's.
    auto transform = [&](std::string_view v) { f.style.ctm = Then(f.style.ctm, ParseTransform(v)); };

    if (name == "svg") {
        if (!m_stack.empty()) Refuse("nested <svg>");
        float w = 0, h = 0, box[4] = {0, 0, 0, 0};
        bool hasW = false, hasH = false, hasBox = false;
        // Without preserveAspectRatio SDL_image stretches the box to the size
        // both ways, and so does this; "meet" fits it whole, aligned.
        bool meet = false;
        float alignX = 0.5f, alignY = 0.5f;
        for (auto& [a, v] : attrs) {
            if (a == "width")
                w = ParseLength(v, "width"), hasW = true;
            else if (a == "height")
                h = ParseLength(v, "height"), hasH = true;
            else if (a == "viewBox") {
                Scan s(v);
                for (float& x : box) {
                    x = s.Need("viewBox");
                    s.SkipSeparator();
                }
                if (!s.Done()) Refuse("malformed viewBox " + Quote(v));
                hasBox = true;
            } else if (a == "preserveAspectRatio") {
                std::string_view t = v;
                // The word "meet" is the default and may be written out. With "slice" the value
                // fails the tests below and is refused.
                if (t.size() >= 5 && t.substr(t.size() - 5) == " meet") t.remove_suffix(5);
                auto align = [](std::string_view w) {
                    // The share of the spare room that goes before the picture; -1 marks a word
                    // that is none of the three.
                    return w == "Min" ? 0.0f : w == "Mid" ? 0.5f : w == "Max" ? 1.0f : -1.0f;
                };
                if (t == "none") {
                    meet = false;
                } else if (t.size() == 8 && t[0] == 'x' && t[4] == 'Y' && align(t.substr(1, 3)) >= 0 &&
                           align(t.substr(5, 3)) >= 0) {
                    meet = true;
                    alignX = align(t.substr(1, 3));
                    alignY = align(t.substr(5, 3));
                } else {
                    Refuse("unsupported preserveAspectRatio " + Quote(v));
                }
            } else if (!StyleAttribute(f.style, a, v)) {
                unknown(a);
            }
        }
        // Written so that the divisions by the box's size further down cannot meet a zero.
        if (hasBox && (!(box[2] > 0) || !(box[3] > 0))) Refuse("empty viewBox");
        // A missing width or height is taken from the viewBox; without a viewBox it stays 0 and is
        // refused below.
        if (!hasW) w = hasBox ? box[2] : 0;
        if (!hasH) h = hasBox ? box[3] : 0;
        if (!(w > 0) || !(h > 0)) Refuse("the picture has no size");
        if (w > 100000 || h > 100000) Refuse("the picture is too large");
        m_pic.m_width = w;
        m_pic.m_height = h;
        if (hasBox) {
            float sx = w / box[2], sy = h / box[3];
            if (meet) sx = sy = std::min(sx, sy);
            // For a box "0 0 10 20" in 100 by 100 with "xMidYMid", the factors 10 and 5 both
            // become 5, so tx is (100 - 50) * 0.5 = 25 and ty is 0. Without meet there is no spare
            // room and only the box's origin is taken off.
            const float tx = (w - box[2] * sx) * alignX - box[0] * sx;
            const float ty = (h - box[3] * sy) * alignY - box[1] * sy;
            f.style.ctm = Xform{sx, 0, 0, sy, tx, ty};
        }
    } else if (name == "g" || name == "defs") {
        // Passed on to everything inside, so shapes in defs are parsed and checked but not added
        // to the picture.
        if (name == "defs") f.inDefs = true;
        for (auto& [a, v] : attrs) {
            if (a == "transform")
                transform(v);
            else if (!StyleAttribute(f.style, a, v))
                unknown(a);
        }
    } else if (name == "path" || name == "circle" || name == "ellipse" || name == "rect") {
        f.leaf = true;
        float n[6] = {0, 0, 0, 0, 0, 0};  // cx cy r rx ry / x y width height rx ry
        bool has[6] = {false, false, false, false, false, false};
        std::string_view d;
        bool hasD = false;
        for (auto& [a, v] : attrs) {
            // -1 means that the attribute is no measure of this element; it is then tried as a
            // transform, as a style and last as a harmless one.
            int slot = -1;
            if (name == "path" && a == "d") {
                d = v;
                hasD = true;
                continue;
            }
            if (name == "circle") slot = a == "cx" ? 0 : a == "cy" ? 1 : a == "r" ? 2 : -1;
            if (name == "ellipse") slot = a == "cx" ? 0 : a == "cy" ? 1 : a == "rx" ? 3 : a == "ry" ? 4 : -1;
            // The height goes to slot 5, which leaves 3 and 4 to rx and ry, as in an ellipse.
            if (name == "rect")
                slot = a == "x"        ? 0
                       : a == "y"      ? 1
                       : a == "width"  ? 2
                       : a == "height" ? 5
                       : a == "rx"     ? 3
                       : a == "ry"     ? 4
                                       : -1;
            if (slot >= 0) {
                n[slot] = ParseLength(v, std::string(a).c_str());
                has[slot] = true;
            } else if (a == "transform") {
                transform(v);
            } else if (!StyleAttribute(f.style, a, v)) {
                unknown(a);
            }
        }
        Path path;
        if (name == "path") {
            // Without a d the path stays empty, and AddShape passes over it.
            if (hasD) ParsePathData(d, path);
        } else if (name == "circle" || name == "ellipse") {
            const float cx = n[0], cy = n[1];
            const float rx = name == "circle" ? n[2] : n[3], ry = name == "circle" ? n[2] : n[4];
            if (rx < 0 || ry < 0) Refuse("negative radius");
            // A radius of zero draws nothing and is no error, while a negative one is.
            if (rx > 0 && ry > 0) {
                const float kx = rx * kKappa, ky = ry * kKappa;
                // From the rightmost point through the bottom, the left and the top, clockwise on
                // screen.
                path.MoveTo(cx + rx, cy);
                path.CubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
                path.CubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
                path.CubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
                path.CubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
                path.Close();
            }
        } else {
            const float x = n[0], y = n[1], w = n[2], h = n[5];
            float rx = n[3], ry = n[4];
            if (w < 0 || h < 0 || rx < 0 || ry < 0) Refuse("negative rect size");
            // One corner radius stands for both when the other is not given, which is why has is
            // kept beside the values: an explicit 0 is not the same as none.
            if (has[3] && !has[4]) ry = rx;
            if (has[4] && !has[3]) rx = ry;
            // A corner takes at most half a side: rx = 30 on a width of 40 becomes 20 and the two
            // arcs meet in the middle.
            rx = std::min(rx, w / 2);
            ry = std::min(ry, h / 2);
            if (w > 0 && h > 0) {
                if (rx <= 0 || ry <= 0) {
                    path.MoveTo(x, y);
                    path.LineTo(x + w, y);
                    path.LineTo(x + w, y + h);
                    path.LineTo(x, y + h);
                } else {
                    // Measured from the rectangle's corner to the control point: with rx = 10 it
                    // is 4.48, which leaves the handle the 5.52 that a quarter arc needs.
                    const float kx = rx * (1 - kKappa), ky = ry * (1 - kKappa);
                    path.MoveTo(x + rx, y);
                    path.LineTo(x + w - rx, y);
                    path.CubicTo(x + w - kx, y, x + w, y + ky, x + w, y + ry);
                    path.LineTo(x + w, y + h - ry);
                    path.CubicTo(x + w, y + h - ky, x + w - kx, y + h, x + w - rx, y + h);
                    path.LineTo(x + rx, y + h);
                    path.CubicTo(x + kx, y + h, x, y + h - ky, x, y + h - ry);
                    path.LineTo(x, y + ry);
                    path.CubicTo(x, y + ky, x + kx, y, x + rx, y);
                }
                path.Close();
            }
        }
        if (!f.inDefs) AddShape(f.style, path);
    } else if (name == "linearGradient" || name == "radialGradient") {
        GradientDef g;
        g.radial = name == "radialGradient";
        std::string id;
        if (g.radial)
            g.c[0] = g.c[1] = g.c[2] = {50, true};
        else
            g.c[2] = {100, true};
        for (auto& [a, v] : attrs) {
            int slot = -1;
            if (g.radial)
                slot = a == "cx" ? 0 : a == "cy" ? 1 : a == "r" ? 2 : -1;
            else
                slot = a == "x1" ? 0 : a == "y1" ? 1 : a == "x2" ? 2 : a == "y2" ? 3 : -1;
            if (slot >= 0) {
                g.c[slot] = ParseCoord(v, "a gradient");
            } else if (a == "id") {
                id = std::string(v);
            } else if (a == "gradientUnits") {
                if (v == "userSpaceOnUse")
                    g.userSpace = true;
                else if (v == "objectBoundingBox")
                    g.userSpace = false;
                else
                    Refuse("unsupported gradientUnits " + Quote(v));
            } else {
                unknown(a);
            }
        }
        // Shapes can refer to a gradient by its id alone.
        if (id.empty()) Refuse("a gradient without an id");
        auto [it, fresh] = m_gradients.emplace(id, std::move(g));
        // emplace leaves the first entry as it was, and a repeated id is refused rather than
        // resolved by order.
        if (!fresh) Refuse("two gradients named " + Quote(id));
        f.gradient = &it->second;
    } else if (name == "stop") {
        f.leaf = true;
        // The stack cannot be empty here, since an element outside all others has been refused
        // unless it was <svg>.
        GradientDef* g = m_stack.back().gradient;
        if (!g || m_stack.back().name.find("Gradient") == std::string_view::npos) Refuse("<stop> outside a gradient");
        float offset = 0, opacity = 1;
        std::uint32_t rgb = 0;
        for (auto& [a, v] : attrs) {
            if (a == "offset") {
                Coord c = ParseCoord(v, "offset");
                // "50%" and "0.5" are the same offset.
                offset = std::clamp(c.percent ? c.value / 100 : c.value, 0.0f, 1.0f);
            } else if (a == "stop-color") {
                auto hex = ParseHex(v);
                if (!hex) Refuse("unsupported stop-color " + Quote(v));
                rgb = *hex;
            } else if (a == "stop-opacity") {
                opacity = ParseOpacity(v, "stop-opacity");
            } else {
                unknown(a);
            }
        }
        // Offsets never go back: a smaller one counts as the one before.
        if (!g->stops.empty()) offset = std::max(offset, g->stops.back().first);
        // Kept straight, not premultiplied: Settle mixes the stops in straight colour and
        // premultiplies the result.
        const std::uint32_t alpha = std::uint32_t(std::lround(opacity * 255));
        g->stops.push_back({offset, rgb | alpha << 24});
    } else {
        Refuse("unsupported element <" + std::string(name) + ">");
    }
    // A self-closing tag has no children and no closing tag, so its frame is not needed.
    if (!selfClosing) m_stack.push_back(std::move(f));
}

// Runs after the whole text is read, when all gradients and their stops are known. Writes a map
// from picture coordinates to the gradient's parameter and a table of 256 premultiplied colours
// into the waiting fill or stroke.
void SvgReader::Settle(const PendingPaint& p) {
    auto it = m_gradients.find(p.id);
    if (it == m_gradients.end()) Refuse("no gradient named " + Quote(p.id));
    const GradientDef& g = it->second;
    if (g.stops.empty()) Refuse("a gradient without stops");
    const float ox = p.bounds[0], oy = p.bounds[1], sw = p.bounds[2] - p.bounds[0], sh = p.bounds[3] - p.bounds[1];
    // Percentages of the shape's bounds; a radius's of the box's diagonal over the square root of 2.
    auto at = [&](const Coord& c, float origin, float length) {
        // The two flags are equal in just the two mixtures that are refused: a percentage in user
        // units, and a plain number in box units.
        if (c.percent == g.userSpace)
            Refuse(g.userSpace ? "percentages in a gradient in user units"
                               : "plain numbers in a gradient in bounding-box units");
        return g.userSpace ? c.value : origin + c.value / 100 * length;
    };
    // The rasteriser asks for a colour by position in the picture, whereas the gradient is laid
    // out in the shape's own units, so the map has to go backwards through ctm.
    const std::optional<Xform> inv = Inverse(p.ctm);
    Paint& paint = p.stroke ? m_pic.m_shapes[p.shape].stroke : m_pic.m_shapes[p.shape].fill;
    if (!g.radial) {
        const float x1 = at(g.c[0], ox, sw), y1 = at(g.c[1], oy, sh), x2 = at(g.c[2], ox, sw), y2 = at(g.c[3], oy, sh);
        const float dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
        // Also keeps the divisions by l2 below from meeting a zero.
        if (!(l2 > 1e-12f)) Refuse("a gradient of no length");
        // t = ((u - p1) . d) / |d|^2 with u the point in the shape's own units.
        const Xform& m = *inv;
        paint.kind = Paint::Kind::Linear;
        // From x1 = 0 to x2 = 10 without a transform, dx is 10 and l2 is 100, so map[0] is 0.1 and
        // the pixel at x = 5 gets t = 0.5.
        paint.map[0] = (dx * m.a + dy * m.b) / l2;
        paint.map[1] = (dx * m.c + dy * m.d) / l2;
        paint.map[2] = (dx * (m.e - x1) + dy * (m.f - y1)) / l2;
    } else {
        const float cx = at(g.c[0], ox, sw), cy = at(g.c[1], oy, sh);
        const float r = at(g.c[2], 0, std::sqrt(sw * sw + sh * sh) / std::sqrt(2.0f));
        if (!(r > 1e-6f)) Refuse("a gradient of no radius");
        const Xform& m = *inv;
        paint.kind = Paint::Kind::Radial;
        // The first three give the distance from the centre across, the last three the distance
        // down, both in radii. t is the length of that vector, which Draw works out for each
        // pixel.
        paint.map[0] = m.a / r, paint.map[1] = m.c / r, paint.map[2] = (m.e - cx) / r;
        paint.map[3] = m.b / r, paint.map[4] = m.d / r, paint.map[5] = (m.f - cy) / r;
    }
    // 256 colours from t = 0 to 1, between the stops in straight colour.
    paint.table.resize(256);
    for (int i = 0; i < 256; ++i) {
        const float t = i / 255.0f;
        std::uint32_t c0 = g.stops.front().second, c1 = c0;
        float u = 0;
        // Beyond either end the colour of the outermost stop holds. Below the first stop neither
        // branch applies, and c0 with u = 0 remains.
        if (t >= g.stops.back().first) {
            c0 = c1 = g.stops.back().second;
        } else if (t > g.stops.front().first) {
            // The search ends before the list does, because t is below the last offset here. Two
            // stops at one offset are both passed, which gives a hard edge: with 0, 0.5, 0.5 and
            // 1, t = 0.6 mixes the last two.
            std::size_t k = 1;
            while (g.stops[k].first <= t) ++k;
            const float a = g.stops[k - 1].first, b = g.stops[k].first;
            c0 = g.stops[k - 1].second, c1 = g.stops[k].second;
            u = b > a ? (t - a) / (b - a) : 1;
        }
        float ch[4];
        for (int k = 0; k < 4; ++k) ch[k] = float((c0 >> (8 * k)) & 255) * (1 - u) + float((c1 >> (8 * k)) & 255) * u;
        const std::uint32_t rgb = std::uint32_t(std::lround(ch[0])) | std::uint32_t(std::lround(ch[1])) << 8 |
                                  std::uint32_t(std::lround(ch[2])) << 16;
        // The shape's opacity joins the alpha here, in the table, so Draw need not know of it.
        paint.table[i] = Premultiply(rgb, ch[3] / 255 * p.opacity);
    }
}

// One pass with a single cursor, i, which the small readers below share. Names and values are
// views into text; nothing is copied or decoded.
SvgPicture SvgReader::Read(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Steps over a UTF-8 byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    std::vector<std::pair<std::string_view, std::string_view>> attrs;
    auto nameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
               c == '-' || c == '.';
    };
    // Refuses an empty name, so each call moves the cursor on.
    auto readName = [&]() {
        const std::size_t s = i;
        while (i < n && nameChar(text[i])) ++i;
        if (i == s) Refuse("malformed tag");
        return text.substr(s, i - s);
    };
    auto skipSpace = [&]() {
        while (i < n && IsSpace(text[i])) ++i;
    };
    while (true) {
        const std::size_t lt = text.find('<', i);
        // Between tags nothing but white space may stand, so elements that live by their text
        // cannot be read.
        for (std::size_t k = i; k < (lt == std::string_view::npos ? n : lt); ++k)
            if (!IsSpace(text[k])) Refuse("text outside the elements");
        if (lt == std::string_view::npos) break;
        i = lt;
        // Comments are tried before the general "<!" below, which would refuse them. Their content
        // is skipped unread, tags included.
        if (text.compare(i, 4, "<!--") == 0) {
            const std::size_t e = text.find("-->", i + 4);
            if (e == std::string_view::npos) Refuse("unterminated comment");
            i = e + 3;
            continue;
        }
        if (text.compare(i, 2, "<?") == 0) {
            // The XML declaration belongs in front of the root.
            if (m_rootSeen) Refuse("processing instruction after the root element");
            const std::size_t e = text.find("?>", i + 2);
            if (e == std::string_view::npos) Refuse("unterminated processing instruction");
            i = e + 2;
            continue;
        }
        if (text.compare(i, 2, "<!") == 0) Refuse("DOCTYPE and CDATA are not read");
        if (text.compare(i, 2, "</") == 0) {
            i += 2;
            std::string_view name = readName();
            skipSpace();
            if (i >= n || text[i] != '>') Refuse("malformed closing tag");
            ++i;
            // The innermost open element must be the one closed, which rules out crossed and
            // surplus closing tags.
            if (m_stack.empty() || m_stack.back().name != name)
                Refuse("closing tag </" + std::string(name) + "> does not match");
            m_stack.pop_back();
            continue;
        }
        ++i;
        std::string_view name = readName();
        attrs.clear();
        bool selfClosing = false;
        while (true) {
            // Compared below to make sure that white space precedes each attribute: in a="1"b="2"
            // the cursor has not moved, and the tag is refused.
            const std::size_t before = i;
            skipSpace();
            if (i >= n) Refuse("unterminated tag <" + std::string(name) + ">");
            if (text[i] == '>') {
                ++i;
                break;
            }
            if (text[i] == '/') {
                if (i + 1 >= n || text[i + 1] != '>') Refuse("malformed tag <" + std::string(name) + ">");
                i += 2;
                selfClosing = true;
                break;
            }
            if (i == before) Refuse("malformed attributes in <" + std::string(name) + ">");
            std::string_view a = readName();
            skipSpace();
            if (i >= n || text[i] != '=') Refuse("malformed attribute " + std::string(a));
            ++i;
            skipSpace();
            if (i >= n || (text[i] != '"' && text[i] != '\'')) Refuse("unquoted attribute " + std::string(a));
            // Either kind of quote may open the value, and the same kind must end it, so the other
            // may occur inside.
            const char q = text[i++];
            const std::size_t e = text.find(q, i);
            if (e == std::string_view::npos) Refuse("unterminated attribute " + std::string(a));
            std::string_view v = text.substr(i, e - i);
            // Values are used as they stand. An "&" would need decoding, and a "<" is not allowed
            // in an XML attribute value.
            if (v.find_first_of("<&") != std::string_view::npos) Refuse("entities are not read");
            for (auto& [k, unused] : attrs)
                if (k == a) Refuse("attribute " + std::string(a) + " given twice");
            attrs.emplace_back(a, v);
            i = e + 1;
        }
        Start(name, attrs, selfClosing);
    }
    if (!m_rootSeen) Refuse("no <svg> element");
    // A frame left over means an element that was not closed.
    if (!m_stack.empty()) Refuse("unterminated <" + std::string(m_stack.back().name) + ">");
    for (const PendingPaint& p : m_pending) Settle(p);
    // A shape whose paint was a gradient of no colour at all draws nothing either way.
    return std::move(m_pic);
}

// Returns nothing when the text is refused or memory runs out. why may be null; it is written on
// failure and left alone on success.
std::optional<SvgPicture> SvgPicture::Read(std::string_view text, std::string* why) {
    try {
        SvgReader reader;
        return reader.Read(text);
    } catch (const Refusal& r) {
        if (why) *why = r.why;
    } catch (const std::bad_alloc&) {
        if (why) *why = "out of memory";
    }
    return std::nullopt;
}

// Rounded up, so that a last column filled in part still gets a pixel: a width of 10.2 takes 11.
int SvgPicture::PixelWidth(float scale) const { return int(std::ceil(m_width * scale)); }
int SvgPicture::PixelHeight(float scale) const { return int(std::ceil(m_height * scale)); }
// The smaller of the two ratios, so that both sides fit: a picture of 100 by 50 in 200 by 200
// gives 2, not 4.
float SvgPicture::FitScale(int w, int h) const { return std::min(float(w) / m_width, float(h) / m_height); }

// ---------------------------------------------------------------------------
// Rasterising. Each shape is turned into straight edges in pixels, and its
// coverage found on kSubRows sample lines per pixel row: on each line the
// spans inside the shape (nonzero or even-odd winding) are exact to 1/256 of
// a pixel across, so the coverage is exact horizontally and sampled
// vertically. Strokes are filled outlines whose winding is the sum of one
// quad per segment, a wedge of disc at each join and half discs at the ends,
// all turning the same way: nonzero then gives exactly their union.
namespace {

// With the 256 steps across, a fully covered pixel adds up to 256 * 5 = 1280.
constexpr int kSubRows = 5;
constexpr float kTolerance = 0.1f;  // how far a flattened curve may stray, in pixels
// Bounds the work and memory for one curve at large scales, at the cost of the tolerance above.
constexpr int kMaxPieces = 1024;    // per curve or arc, whatever its size
// Where in a pixel a gradient is sampled: at its top left corner, as
// SDL_image does (on a small sprite's steep gradient the centre would shift
// it by half a pixel from the look the art was tuned on).
constexpr float kGradientSample = 0.0f;

// y0 is above y1 for each edge, and level edges are not stored. wind remembers the direction it
// was drawn in: 1 for down, -1 for up.
struct Edge {
    float x0, y0, y1, dxdy;  // from its top (y0) down to y1
    int wind;
};
struct Crossing {
    float x;
    int wind;
};

// The working memory of one Rasterise call. The lists are emptied and filled again for each shape,
// so their storage is reused. For each paint the order is ResetEdges, then the calls that add
// edges, then Draw; Flatten must have run for the shape before.
struct Raster {
    // Rows [bufTop, bufTop + bufRows) of the picture, premultiplied RGBA, R in the low byte.
    std::vector<std::uint32_t> buf;
    int bufTop = 0, bufRows = 0, columns = 0;
    float scale = 1;

    std::vector<Edge> edges;
    // The extent of the edges in pixels, from which Draw takes the rows and columns it has to
    // visit.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<float> pts;                      // flattened points, x y
    std::vector<std::pair<int, bool>> subpaths;  // end index in pts (points), closed
    std::vector<float> left, right, dash;        // stroke outline sides
    std::vector<int> lineStart;
    std::vector<Crossing> crossings;
    // Changes in coverage from one column to the next along a row. Draw leaves it all zero at the
    // end of each row.
    std::vector<std::int32_t> delta;
    std::uint8_t alphaOf[256 * kSubRows + 1];

    Raster() {
        // Turns summed coverage into 0 to 255, rounded: half a pixel, 640, gives (163200 + 640) /
        // 1280 = 128.
        for (int c = 0; c <= 256 * kSubRows; ++c)
            alphaOf[c] = std::uint8_t((c * 255 + 128 * kSubRows) / (256 * kSubRows));
    }

    void ResetEdges() {
        edges.clear();
        minX = minY = 1e30f;
        maxX = maxY = -1e30f;
    }
    void AddEdge(float x0, float y0, float x1, float y1) {
        minX = std::min(minX, std::min(x0, x1));
        maxX = std::max(maxX, std::max(x0, x1));
        // A level edge crosses no sample line and its slope would divide by zero. The sample lines
        // it spans are bounded by its neighbours.
        if (y0 == y1) return;
        int w = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            w = -1;
        }
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
        edges.push_back({x0, y0, y1, (x1 - x0) / (y1 - y0), w});
    }

    void Flatten(const Shape& s);
    void FillEdgesOfPath();
    void StrokeEdges(const Shape& s);
    void StrokePolyline(const float* p, int n, bool closed, float r);
    void Draw(const Paint& paint, bool evenOdd);
};

// Turns the outline into points in pixels, with one entry in subpaths for each part. Fill and
// stroke both start from this result, so a shape is flattened once.
void Raster::Flatten(const Shape& s) {
    pts.clear();
    subpaths.clear();
    const float k = scale;
    const float* p = s.pts.data();
    float px = 0, py = 0;
    auto close = [&](bool closed) {
        // When no point has been added since the last end, the flag goes to that subpath, which
        // keeps empty ones out of the list.
        if (!subpaths.empty() && subpaths.back().first == int(pts.size() / 2)) {
            subpaths.back().second = subpaths.back().second || closed;
            return;
        }
        subpaths.push_back({int(pts.size() / 2), closed});
    };
    int start = 0;
    for (Shape::Op op : s.ops) {
        switch (op) {
            case Shape::Move:
                // A new move ends an unfinished subpath without closing it, which matters to the
                // stroke alone.
                if (int(pts.size() / 2) > start) close(false);
                start = int(pts.size() / 2);
                px = p[0] * k, py = p[1] * k;
                pts.insert(pts.end(), {px, py});
                p += 2;
                break;
            case Shape::Line:
                px = p[0] * k, py = p[1] * k;
                pts.insert(pts.end(), {px, py});
                p += 2;
                break;
            case Shape::Quad: {
                const float x1 = p[0] * k, y1 = p[1] * k, x2 = p[2] * k, y2 = p[3] * k;
                const float ddx = px - 2 * x1 + x2, ddy = py - 2 * y1 + y2;
                const float dd = std::sqrt(ddx * ddx + ddy * ddy);
                // A chord over one of n equal steps strays from the curve by at most dd / 4 / n^2.
                // With dd = 40 pixels that needs the root of 10 / 0.1, or 10 pieces.
                const int n = std::clamp(int(std::ceil(std::sqrt(0.25f * dd / kTolerance))), 1, kMaxPieces);
                for (int i = 1; i < n; ++i) {
                    const float t = float(i) / n, u = 1 - t;
                    pts.insert(pts.end(),
                               {u * u * px + 2 * u * t * x1 + t * t * x2, u * u * py + 2 * u * t * y1 + t * t * y2});
                }
                // The end point is written as given rather than computed at t = 1, so neighbouring
                // pieces meet exactly.
                px = x2, py = y2;
                pts.insert(pts.end(), {px, py});
                p += 4;
                break;
            }
            case Shape::Cubic: {
                const float x1 = p[0] * k, y1 = p[1] * k, x2 = p[2] * k, y2 = p[3] * k, x3 = p[4] * k, y3 = p[5] * k;
                // The second differences at the two ends; the bend anywhere between is no greater
                // than the larger one, which gives the factor 0.75 below. A dd of 40 asks for the
                // root of 300, so 18 pieces.
                const float ax = px - 2 * x1 + x2, ay = py - 2 * y1 + y2, bx = x1 - 2 * x2 + x3, by = y1 - 2 * y2 + y3;
                const float dd = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
                const int n = std::clamp(int(std::ceil(std::sqrt(0.75f * dd / kTolerance))), 1, kMaxPieces);
                for (int i = 1; i < n; ++i) {
                    const float t = float(i) / n, u = 1 - t;
                    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    pts.insert(pts.end(), {a * px + b * x1 + c * x2 + d * x3, a * py + b * y1 + c * y2 + d * y3});
                }
                px = x3, py = y3;
                pts.insert(pts.end(), {px, py});
                p += 6;
                break;
            }
            case Shape::Close:
                close(true);
                start = int(pts.size() / 2);
                break;
        }
    }
    // An outline need not end in a Close, and its last part still has to be recorded.
    if (int(pts.size() / 2) > start) close(false);
}

void Raster::FillEdgesOfPath() {
    int begin = 0;
    for (auto [end, closed] : subpaths) {
        (void)closed;  // a fill is always closed
        for (int i = begin; i < end; ++i) {
            // The last point is joined to the first of the same subpath, whether or not the path
            // was closed.
            const int j = i + 1 < end ? i + 1 : begin;
            AddEdge(pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1]);
        }
        begin = end;
    }
}

// The largest turn one straight piece of a circle of radius r may take.
float ArcStep(float r) {
    // For so small a circle the formula below would leave the range of acos, and quarter turns are
    // close enough.
    if (r <= kTolerance) return kPi / 2;
    // A chord over the angle s lies r * (1 - cos(s / 2)) inside the circle, solved here for s at
    // the tolerance. A radius of 5 gives about 0.4 radians, or 16 pieces for the full circle. The
    // lower limit keeps very large circles within kMaxPieces.
    return std::max(2 * std::acos(1 - kTolerance / r), 2 * kPi / kMaxPieces);
}

void Raster::StrokePolyline(const float* p, int n, bool closed, float r) {
    // Consecutive points that are (nearly) one are one.
    dash.clear();
    // Points this close would give a segment of almost no length, whose direction dir could not
    // find. The points kept are gathered in dash, and all that follows works on them.
    for (int i = 0; i < n; ++i) {
        const float x = p[2 * i], y = p[2 * i + 1];
        const std::size_t m = dash.size();
        if (m && std::fabs(dash[m - 2] - x) < 1e-3f && std::fabs(dash[m - 1] - y) < 1e-3f) continue;
        dash.insert(dash.end(), {x, y});
    }
    int m = int(dash.size() / 2);
    // A path led back to its start before its Z holds that point twice. Dropping the copy avoids a
    // stub between the last point and the first, and gives the seam a join in place of two caps.
    if (m >= 2 && std::fabs(dash[0] - dash[2 * m - 2]) < 0.01f && std::fabs(dash[1] - dash[2 * m - 1]) < 0.01f) {
        --m;  // ends where it began: a closed line
        closed = true;
    }
    if (m < 2) return;  // a single point draws nothing
    const float* q = dash.data();
    // A closed line has one segment more, from the last point back to the first; the remainder in
    // dir does the wrapping.
    const int segs = closed ? m : m - 1;
    auto dir = [&](int s, float& dx, float& dy, float& len) {
        const int a = s, b = (s + 1) % m;
        dx = q[2 * b] - q[2 * a], dy = q[2 * b + 1] - q[2 * a + 1];
        len = std::sqrt(dx * dx + dy * dy);
        dx /= len, dy /= len;
    };
    const float step = ArcStep(r);
    left.clear();
    right.clear();
    auto put = [](std::vector<float>& side, float x, float y) { side.insert(side.end(), {x, y}); };
    // A join at vertex v, from segment a to segment b.
    auto join = [&](int v, int a, int b) {
        float ax, ay, al, bx, by, bl;
        dir(a, ax, ay, al);
        dir(b, bx, by, bl);
        const float vx = q[2 * v], vy = q[2 * v + 1];
        const float cross = ax * by - ay * bx, dot = ax * bx + ay * by;
        // The signed turn from a to b, between minus and plus half a turn, and 0 for straight on.
        const float phi = std::atan2(cross, dot);
        // Normals to the left of each direction: n = (-dy, dx).
        const float nax = -ay, nay = ax, nbx = -by, nby = bx;
        // A positive turn bends towards the normal, so the gap opens on the other side.
        const float outer = phi >= 0 ? -1.0f : 1.0f;
        for (int side = 0; side < 2; ++side) {
            const float s = side == 0 ? 1.0f : -1.0f;
            std::vector<float>& out = side == 0 ? left : right;
            if (s == outer) {
                // Round: around the vertex from one offset to the other.
                put(out, vx + s * nax * r, vy + s * nay * r);
                // For a straight join this is 0: no points come between the two offsets, which
                // then coincide.
                const int steps = std::min(kMaxPieces, int(std::ceil(std::fabs(phi) / step)));
                for (int k = 1; k < steps; ++k) {
                    const float t = phi * k / steps, c = std::cos(t), sn = std::sin(t);
                    put(out, vx + s * r * (nax * c - nay * sn), vy + s * r * (nax * sn + nay * c));
                }
                put(out, vx + s * nbx * r, vy + s * nby * r);
            } else if (std::fabs(phi) <= kPi / 2 && 2 * r * std::tan(std::fabs(phi) / 2) <= std::min(al, bl)) {
                // Inside a gentle turn both segments cover the corner: meet where their offsets cross.
                const float k = s * r / (1 + dot);
                put(out, vx + (nax + nbx) * k, vy + (nay + nby) * k);
            } else {
                // Else through the vertex itself, which leaves both pieces whole.
                put(out, vx + s * nax * r, vy + s * nay * r);
                put(out, vx, vy);
                put(out, vx + s * nbx * r, vy + s * nby * r);
            }
        }
    };
    // One side is walked forwards and the other backwards, so that together they run around the
    // stroke in a single direction. With loop the last point is joined to the first.
    auto edgesOf = [&](const std::vector<float>& side, bool forward, bool loop) {
        const int k = int(side.size() / 2);
        for (int i = 0; i + 1 < k; ++i) {
            if (forward)
                AddEdge(side[2 * i], side[2 * i + 1], side[2 * i + 2], side[2 * i + 3]);
            else
                AddEdge(side[2 * i + 2], side[2 * i + 3], side[2 * i], side[2 * i + 1]);
        }
        if (loop && k > 1) {
            if (forward)
                AddEdge(side[2 * k - 2], side[2 * k - 1], side[0], side[1]);
            else
                AddEdge(side[0], side[1], side[2 * k - 2], side[2 * k - 1]);
        }
    };
    // Half a disc around (cx, cy), from (x, y) turning back by half a turn.
    auto cap = [&](float cx, float cy, float x, float y) {
        // At least two pieces, so that even the thinnest line gets an end with some depth.
        const int steps = std::min(kMaxPieces, std::max(2, int(std::ceil(kPi / step))));
        float px = x, py = y;
        const float ox = x - cx, oy = y - cy;
        for (int k = 1; k <= steps; ++k) {
            const float t = -kPi * k / steps, c = std::cos(t), s = std::sin(t);
            // The last point is placed exactly opposite the first instead of being computed, so
            // the cap meets the other side without a gap.
            const float nx = k == steps ? cx - ox : cx + ox * c - oy * s,
                        ny = k == steps ? cy - oy : cy + ox * s + oy * c;
            AddEdge(px, py, nx, ny);
            px = nx, py = ny;
        }
    };
    if (closed) {
        // A closed line yields two rings, one on each side, running in opposite directions, and no
        // caps.
        for (int v = 0; v < m; ++v) join(v, (v + m - 1) % m, v);
        edgesOf(left, true, true);
        edgesOf(right, false, true);
        return;
    }
    float dx, dy, len;
    dir(0, dx, dy, len);
    put(left, q[0] - dy * r, q[1] + dx * r);
    put(right, q[0] + dy * r, q[1] - dx * r);
    // The first and last points get caps, so the joins stop short of them.
    for (int v = 1; v < m - 1; ++v) join(v, v - 1, v);
    dir(segs - 1, dx, dy, len);
    const float ex = q[2 * m - 2], ey = q[2 * m - 1];
    put(left, ex - dy * r, ey + dx * r);
    put(right, ex + dy * r, ey - dx * r);
    // The order follows the outline once around: along the left side, around the end, back along
    // the right side, around the start. The last cap ends at left[0], where the walk began.
    edgesOf(left, true, false);
    cap(ex, ey, left[left.size() - 2], left.back());
    edgesOf(right, false, false);
    cap(q[0], q[1], right[0], right[1]);
}

void Raster::StrokeEdges(const Shape& s) {
    // Half the stroke's width in pixels; the outline lies this far to each side of the line.
    const float r = s.strokeWidth * scale * 0.5f;
    int begin = 0;
    std::vector<float> piece;
    for (auto [end, closed] : subpaths) {
        const float* p = pts.data() + 2 * begin;
        const int n = end - begin;
        begin = end;
        if (s.dashes.empty()) {
            StrokePolyline(p, n, closed, r);
            continue;
        }
        // Dashes along the line from its start, each stroked as a line of its own.
        std::vector<float> line(p, p + 2 * n);
        // The closing line is written out, since the dashes run along it too.
        if (closed) line.insert(line.end(), {p[0], p[1]});
        std::size_t idash = 0;
        // The pattern starts afresh with an "on" length for each subpath.
        bool on = true;
        float remain = s.dashes[0] * scale;
        piece.assign({line[0], line[1]});
        // i moves on only when a point of the line is reached, so one long segment can yield many
        // dashes. Dashes of 4 and 2 on a line of 10 draw 0 to 4 and 6 to 10, the latter by the
        // call after the loop.
        for (std::size_t i = 1; i < line.size() / 2;) {
            const float x0 = piece[piece.size() - 2], y0 = piece.back();
            const float dx = line[2 * i] - x0, dy = line[2 * i + 1] - y0, d = std::sqrt(dx * dx + dy * dy);
            if (d > remain) {
                const float t = remain / d, x = x0 + dx * t, y = y0 + dy * t;
                piece.insert(piece.end(), {x, y});
                if (on) StrokePolyline(piece.data(), int(piece.size() / 2), false, r);
                on = !on;
                idash = (idash + 1) % s.dashes.size();
                remain = s.dashes[idash] * scale;
                piece.assign({x, y});
            } else {
                remain -= d;
                // A dash that passes a corner takes the point along, and so gets a proper join
                // there.
                piece.insert(piece.end(), {line[2 * i], line[2 * i + 1]});
                ++i;
            }
        }
        // Four floats are two points; a dash that has just begun at the very end has one.
        if (on && piece.size() >= 4) StrokePolyline(piece.data(), int(piece.size() / 2), false, r);
    }
}

// c * k / 255 on each of the four channels at once, rounded.
inline std::uint32_t Scale(std::uint32_t c, std::uint32_t k) {
    // Two channels share one word, each with 16 bits to itself. The largest sum, 255 * 255 + 128,
    // fits, so nothing spills into the neighbour. Adding the high byte back in before the shift
    // makes it a division by 255 instead of 256.
    std::uint32_t rb = (c & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((c >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    // Alpha and green are wanted in the high bytes of their halves, so the mask takes the place of
    // the final shift.
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Source over, premultiplied, with the coverage `cover` (1..255).
inline void Blend(std::uint32_t& d, std::uint32_t c, std::uint32_t cover) {
    if (cover != 255) c = Scale(c, cover);
    const std::uint32_t sa = c >> 24;
    // A plain addition of whole words is enough: no channel of c exceeds sa, and none of the
    // scaled d exceeds 255 - sa, so no byte can overflow.
    d = sa == 255 ? c : c + Scale(d, 255 - sa);
}

// Fills the area inside the current edges with the paint. It sorts the crossings by sample line,
// turns each line's inside spans into changes of coverage in delta, and sums these along the pixel
// row. Edges that leave the buffer are clipped here, not before.
void Raster::Draw(const Paint& paint, bool evenOdd) {
    if (edges.empty()) return;
    const int bufEnd = bufTop + bufRows;
    // The limits of 1e8 keep the value within what an int can hold, as converting a larger float
    // is undefined.
    const int ry0 = std::max(bufTop, int(std::floor(std::max(minY, -1e8f))));
    const int ry1 = std::min(bufEnd, int(std::ceil(std::min(maxY, 1e8f))));
    const int cx0 = std::max(0, int(std::floor(std::max(minX, -1e8f))));
    const int cx1 = std::min(columns, int(std::ceil(std::min(maxX, 1e8f))));
    if (ry0 >= ry1 || cx0 >= cx1) return;
    const int width = cx1 - cx0;
    // Sample lines are numbered from the top of the picture, not of the band, so a row comes out
    // the same whichever band it is drawn in.
    const int j0 = ry0 * kSubRows, j1 = ry1 * kSubRows, lines = j1 - j0;
    // Two entries more than lines, because the marks below reach up to lines + 1.
    lineStart.assign(lines + 2, 0);
    // Which sample lines each edge crosses: those with centres in [y0, y1).
    auto range = [&](const Edge& e, int& a, int& b) {
        const double fa = std::ceil(double(e.y0) * kSubRows - 0.5), fb = std::ceil(double(e.y1) * kSubRows - 0.5);
        a = int(std::clamp(fa, double(j0), double(j1)));
        b = int(std::clamp(fb, double(j0), double(j1)));
    };
    for (const Edge& e : edges) {
        int a, b;
        range(e, a, b);
        if (a < b) {
            // A mark where the edge begins and another after it ends; summing them up gives the
            // number of crossings on each line without a visit to each.
            ++lineStart[a - j0 + 1];
            --lineStart[b - j0 + 1];
        }
    }
    // Counts per line, then where each line's crossings begin.
    int count = 0, total = 0;
    // For lines with 2 and 4 crossings this leaves the starts 0 and 2; after filling they have
    // become the ends 2 and 6.
    for (int l = 1; l <= lines; ++l) {
        count += lineStart[l];
        lineStart[l] = total;
        total += count;
    }
    lineStart[0] = 0;
    // lineStart[l + 1] is where line l's crossings go while filling; afterwards, where they end.
    crossings.resize(std::size_t(total));
    for (const Edge& e : edges) {
        int a, b;
        range(e, a, b);
        for (int j = a; j < b; ++j) {
            // The centre of the sample line, in pixels.
            const float y = (float(j) + 0.5f) * (1.0f / kSubRows);
            crossings[std::size_t(lineStart[j - j0 + 1]++)] = {e.x0 + (y - e.y0) * e.dxdy, e.wind};
        }
    }
    // Spans may end at the right border itself, which touches the entries at width and width + 1.
    delta.assign(std::size_t(width) + 2, 0);
    // The map was made for picture units; dividing the slopes by scale lets it take pixels.
    const float gx = paint.map[0] / scale, gy = paint.map[1] / scale, gc = paint.map[2];
    const float hx = paint.map[3] / scale, hy = paint.map[4] / scale, hc = paint.map[5];
    for (int y = ry0; y < ry1; ++y) {
        // The range of columns touched on this row, so that the rest need be neither drawn nor
        // cleared.
        int lo = width + 1, hi = -1;
        for (int s = 0; s < kSubRows; ++s) {
            const int l = (y - ry0) * kSubRows + s;
            Crossing* c = crossings.data() + lineStart[l];
            const int k = lineStart[l + 1] - lineStart[l];
            if (k < 2) continue;
            // The crossings have to run from left to right before the winding can be summed.
            if (k <= 16) {
                for (int i = 1; i < k; ++i) {
                    const Crossing v = c[i];
                    int j = i - 1;
                    while (j >= 0 && c[j].x > v.x) {
                        c[j + 1] = c[j];
                        --j;
                    }
                    c[j + 1] = v;
                }
            } else {
                std::sort(c, c + k, [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            }
            int wind = 0;
            float start = 0;
            for (int i = 0; i < k; ++i) {
                // The parity test holds for negative sums too, as the lowest bit is all that
                // counts.
                const bool was = evenOdd ? (wind & 1) : wind != 0;
                wind += c[i].wind;
                const bool now = evenOdd ? (wind & 1) : wind != 0;
                // The crossing lies within the shape or within a hole and bounds nothing.
                if (was == now) continue;
                if (now) {
                    start = c[i].x;
                    continue;
                }
                // A span that starts left of the drawn columns is counted from the first of them,
                // so the running sum is right from there on.
                const float xa = std::clamp(start - float(cx0), 0.0f, float(width));
                const float xb = std::clamp(c[i].x - float(cx0), 0.0f, float(width));
                if (!(xb > xa)) continue;
                const int fa = int(xa * 256 + 0.5f), fb = int(xb * 256 + 0.5f);
                const int ca = fa >> 8, cb = fb >> 8;
                // Each end is split between two columns. A span from 1.25 to 3.5 adds 192 and 64
                // at columns 1 and 2 and takes off 128 at 3 and at 4. The running sum is then 192,
                // 256, 128, 0: three quarters, full, half, nothing.
                delta[ca] += 256 - (fa & 255);
                delta[ca + 1] += fa & 255;
                delta[cb] -= 256 - (fb & 255);
                delta[cb + 1] -= fb & 255;
                lo = std::min(lo, ca);
                hi = std::max(hi, cb + 1);
            }
        }
        if (hi < 0) continue;
        std::uint32_t* row = buf.data() + std::size_t(y - bufTop) * columns + cx0;
        int cover = 0;
        // The entries beyond the last visible column are cleared after the loop and not drawn.
        const int last = std::min(hi, width - 1);
        const float py = float(y) + kGradientSample;
        // A gradient that runs straight down is one colour along a row.
        std::uint32_t rowColor = paint.color;
        bool plain = paint.kind == Paint::Kind::Color;
        if (paint.kind == Paint::Kind::Linear && gx == 0) {
            const float t = gy * py + gc;
            rowColor = paint.table[t <= 0 ? 0 : t >= 1 ? 255 : int(t * 255)];
            plain = true;
        }
        for (int x = lo; x <= last;) {
            cover += delta[x];
            delta[x] = 0;
            // Up to the next change the coverage stays the same.
            int end = x + 1;
            while (end <= last && delta[end] == 0) ++end;
            const std::uint32_t a = cover > 0 ? alphaOf[std::min(cover, 256 * kSubRows)] : 0;
            if (a) {
                if (plain) {
                    const std::uint32_t c = a == 255 ? rowColor : Scale(rowColor, a);
                    const std::uint32_t sa = c >> 24;
                    if (sa == 255) {
                        std::fill(row + x, row + end, c);
                    } else if (sa) {
                        for (int i = x; i < end; ++i) row[i] = c + Scale(row[i], 255 - sa);
                    }
                } else {
                    const std::uint32_t* table = paint.table.data();
                    const float px = float(cx0 + x) + kGradientSample;
                    // Computed at the start of a run and then advanced by gx for each pixel, which
                    // saves two multiplications per pixel.
                    float u = gx * px + gy * py + gc;
                    if (paint.kind == Paint::Kind::Radial) {
                        float v = hx * px + hy * py + hc;
                        for (int i = x; i < end; ++i, u += gx, v += hx) {
                            // A length cannot be negative, so only the upper end needs a limit;
                            // outside the radius the last colour holds.
                            const float t = std::sqrt(u * u + v * v) * 255;
                            const std::uint32_t color = table[t >= 255 ? 255 : int(t)];
                            if (color >> 24) Blend(row[i], color, a);
                        }
                    } else {
                        for (int i = x; i < end; ++i, u += gx) {
                            const float t = u * 255;
                            const std::uint32_t color = table[t <= 0 ? 0 : t >= 255 ? 255 : int(t)];
                            if (color >> 24) Blend(row[i], color, a);
                        }
                    }
                }
            }
            x = end;
        }
        // The next row and the next shape expect delta to be all zero.
        for (int x = std::max(lo, last + 1); x <= hi; ++x) delta[x] = 0;
    }
}

}  // namespace

// Draws the rows from top on into out, 4 bytes per pixel in the order R, G, B, A with straight
// alpha. The rows are cleared first, so a scale that cannot be drawn leaves a clear picture and
// not old content.
void SvgPicture::Rasterise(float scale, int top, int rows, int columns, std::uint8_t* out, int pitch) const {
    if (rows <= 0 || columns <= 0 || !out) return;
    for (int y = 0; y < rows; ++y) std::memset(out + std::ptrdiff_t(y) * pitch, 0, std::size_t(columns) * 4);
    // The first test also turns away NaN.
    if (!(scale > 0) || !std::isfinite(scale) || scale > 1e4f) return;
    const int height = PixelHeight(scale);
    Raster r;
    r.scale = scale;
    r.columns = columns;
    // One row more on each side, for the colour of the clear pixels at the band's edges.
    r.bufTop = top > 0 ? top - 1 : top;
    // The extra row below is left out where the picture ends, as the one above is at row 0.
    const int bufEnd = top + rows < height ? top + rows + 1 : top + rows;
    r.bufRows = bufEnd - r.bufTop;
    r.buf.assign(std::size_t(r.bufRows) * columns, 0);
    for (const Shape& s : m_shapes) {
        // Bounds are in picture units and include the stroke's margin, so a shape skipped here
        // could not have touched the band.
        if (s.bounds[3] * scale < r.bufTop || s.bounds[1] * scale > bufEnd || s.bounds[2] * scale < 0 ||
            s.bounds[0] * scale > columns)
            continue;
        r.Flatten(s);
        // The fill comes first, so the stroke lies on top of its inner half.
        if (s.fill.kind != Paint::Kind::None) {
            r.ResetEdges();
            r.FillEdgesOfPath();
            r.Draw(s.fill, s.evenOdd);
        }
        if (s.stroke.kind != Paint::Kind::None) {
            r.ResetEdges();
            r.StrokeEdges(s);
            // A stroke is filled as nonzero whatever the shape's fill-rule says; even-odd would
            // punch holes where the pieces of the outline overlap.
            r.Draw(s.stroke, false);
        }
    }
    // Straight colour out; a clear pixel takes the mean colour of its visible
    // neighbours, so that a stretched picture shows no dark fringes.
    std::uint32_t unit[256];  // 255 / a in 16.16
    // Starts at 1, as a clear pixel has no inverse; channel may be called for pixels with some
    // alpha only.
    for (int a = 1; a < 256; ++a) unit[a] = std::uint32_t((255 * 65536 + a / 2) / a);
    auto channel = [&](std::uint32_t v, int shift) {
        // A stored 64 at alpha 128 comes back as (64 * 130560 + 32768) >> 16 = 128. The limit of
        // 255 guards against rounding up past the top.
        return std::min<std::uint32_t>(255, (((v >> shift) & 255) * unit[v >> 24] + 32768) >> 16);
    };
    // Stands in for a neighbouring row that does not exist.
    const std::vector<std::uint32_t> clear(std::size_t(columns), 0);
    for (int y = top; y < top + rows; ++y) {
        std::uint8_t* o = out + std::ptrdiff_t(y - top) * pitch;
        const std::uint32_t* p = r.buf.data() + std::size_t(y - r.bufTop) * columns;
        // The rows above and below, where they are the picture's.
        const std::uint32_t* up = y > r.bufTop && y - 1 >= 0 ? p - columns : clear.data();
        const std::uint32_t* down = y + 1 < bufEnd && y + 1 < height ? p + columns : clear.data();
        for (int x = 0; x < columns; ++x, o += 4) {
            const std::uint32_t v = p[x];
            const std::uint32_t a = v >> 24;
            // Opaque pixels are the same in both forms and can be copied.
            if (a == 255) {
                o[0] = std::uint8_t(v), o[1] = std::uint8_t(v >> 8), o[2] = std::uint8_t(v >> 16), o[3] = 255;
                continue;
            }
            if (a) {
                o[0] = std::uint8_t(channel(v, 0)), o[1] = std::uint8_t(channel(v, 8));
                o[2] = std::uint8_t(channel(v, 16)), o[3] = std::uint8_t(a);
                continue;
            }
            const std::uint32_t l = x > 0 ? p[x - 1] : 0, rt = x + 1 < columns ? p[x + 1] : 0;
            // With nothing visible around it the pixel stays all zero, as the clearing above left
            // it.
            if (!((l | rt | up[x] | down[x]) >> 24)) continue;
            std::uint32_t near[4];
            int n = 0;
            for (std::uint32_t c : {l, rt, up[x], down[x]})
                if (c >> 24) near[n++] = c;
            for (int c = 0; c < 3; ++c) {
                std::uint32_t sum = 0;
                // The neighbours are made straight before they are averaged and count equally,
                // however faint each of them is.
                for (int k = 0; k < n; ++k) sum += channel(near[k], 8 * c);
                // Colour alone is written; the alpha byte stays 0 from the clearing at the top.
                o[c] = std::uint8_t(sum / std::uint32_t(n));
            }
        }
    }
}

}  // namespace slidecoop::platform::sdl
