#!/usr/bin/env python3
"""Generates every picture of Slide Coop as SVG.

Run from anywhere:  python3 tools/make_art.py [--check]
Writes data/_Grounds/*.svg, data/_Skins/*.svg, data/_Sprites/*.svg and
data/_Sprites/manifest.txt.  Output is deterministic (no clock, seeded random).
With --check it writes nothing into data/: it makes the pictures in a
temporary folder and exits 1, naming the files, when data/ holds other ones.

The SVGs stay inside what SDL_image's SVG reader draws: paths, basic shapes,
groups with transforms, linear and radial gradients, fills, strokes and
opacity.  No text, no filters, masks, clip paths, <use> or external files.

Board geometry.  Neighbouring tiles are 124 px apart horizontally and 72.7 px
vertically along a column step, 125.6 px and 72.7 px along a row step, so a
tile's top face is a diamond of half-diagonals about 125 x 73 (a 1.72:1 rhombus).
Tiles are drawn slightly larger than that (127 x 74.5) so that neighbours
overlap a hair and never show a seam; the later, lower tile covers the edge
and the side faces of the one above it.
"""

import filecmp
import math
import os
import random
import re
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "data")

# --------------------------------------------------------------------------
# small SVG toolkit
# --------------------------------------------------------------------------


def fmt(v):
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def hx(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def tohex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(c1, c2, t):
    a, b = hx(c1), hx(c2)
    return tohex([a[i] + (b[i] - a[i]) * t for i in range(3)])


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#1e1024", t)


OUT = "#3a2438"        # the one outline colour of every piece and character
SW = 5                 # outline width of board pieces at board scale 1


class Doc:
    """One SVG document with its own gradient definitions."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.els = []
        self.n = 0

    def _id(self):
        self.n += 1
        return "g%d" % self.n

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = fmt if user else _pct
        s = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>' %
             (gid, c(x1), c(y1), c(x2), c(y2), units)]
        s += [_stop(st) for st in stops]
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = fmt if user else _pct
        foc = ""
        if fx is not None:
            foc = ' fx="%s" fy="%s"' % (c(fx), c(fy))
        s = ['<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>' %
             (gid, c(cx), c(cy), c(r), foc, units)]
        s += [_stop(st) for st in stops]
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.els.append(it)

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">' % (self.w, self.h, self.w, self.h))
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.els) + "\n</svg>\n"


def _pct(v):
    # bounding-box gradient coordinates must carry "%": the rasteriser reads a
    # bare number as pixels even in bounding-box units
    return fmt(v * 100) + "%"


def _stop(st):
    off, col = st[0], st[1]
    op = st[2] if len(st) > 2 else 1
    s = '<stop offset="%s" stop-color="%s"' % (fmt(off * 100) + "%", col)
    if op != 1:
        s += ' stop-opacity="%s"' % ("%.2f" % op)
    return s + "/>"


def paint(fill="none", stroke=None, sw=None, op=None, fop=None, lj="round", lc="round", dash=None):
    a = ' fill="%s"' % fill
    if stroke:
        a += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw if sw is not None else SW))
        a += ' stroke-linejoin="%s" stroke-linecap="%s"' % (lj, lc)
        if dash:
            a += ' stroke-dasharray="%s"' % dash
    if op is not None and op != 1:
        a += ' opacity="%.2f"' % op
    if fop is not None:
        a += ' fill-opacity="%.2f"' % fop
    return a


def P(d, **k):
    return '<path d="%s"%s/>' % (d, paint(**k))


def C(cx, cy, r, **k):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (fmt(cx), fmt(cy), fmt(r), paint(**k))


def E(cx, cy, rx, ry, rot=0, **k):
    t = ""
    if rot:
        t = ' transform="rotate(%s %s %s)"' % (fmt(rot), fmt(cx), fmt(cy))
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), t, paint(**k))


def R(x, y, w, h, rx=0, **k):
    r = ' rx="%s"' % fmt(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), r, paint(**k))


def G(items, tr=None, op=None):
    a = ""
    if tr:
        a += ' transform="%s"' % tr
    if op is not None and op != 1:
        a += ' opacity="%.2f"' % op
    body = []

    def flat(x):
        for it in x:
            if isinstance(it, (list, tuple)):
                flat(it)
            elif it:
                body.append(it)
    flat(items)
    return "<g%s>" % a + "".join(body) + "</g>"


def pts(points, close=True):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)
    return d + (" Z" if close else "")


def poly(points, **k):
    return P(pts(points), **k)


def line(points, **k):
    k.setdefault("fill", "none")
    return P(pts(points, close=False), **k)


def smooth(points, close=True):
    """Closed (or open) Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(points)
    if n < 3:
        return pts(points, close)
    d = "M%s %s" % (fmt(points[0][0]), fmt(points[0][1]))
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if (close or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (close or i + 2 < n) else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]),
                                      fmt(p2[0]), fmt(p2[1]))
    return d + (" Z" if close else "")


def rounded(points, r):
    """Polygon with its corners rounded by radius r (quadratic corners)."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        d1 = math.hypot(p0[0] - p1[0], p0[1] - p1[1])
        d2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        rr = min(r, d1 / 2, d2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) * rr / d1, p1[1] + (p0[1] - p1[1]) * rr / d1)
        b = (p1[0] + (p2[0] - p1[0]) * rr / d2, p1[1] + (p2[1] - p1[1]) * rr / d2)
        out.append((a, p1, b))
    d = "M%s %s" % (fmt(out[0][0][0]), fmt(out[0][0][1]))
    for i, (a, c, b) in enumerate(out):
        if i:
            d += " L%s %s" % (fmt(a[0]), fmt(a[1]))
        d += " Q%s %s %s %s" % (fmt(c[0]), fmt(c[1]), fmt(b[0]), fmt(b[1]))
    return d + " Z"


def ellipse_pts(cx, cy, rx, ry, rot=0, n=40, a0=0, a1=2 * math.pi):
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    res = []
    for i in range(n):
        t = a0 + (a1 - a0) * i / (n if a1 - a0 >= 2 * math.pi - 1e-9 else n - 1)
        x, y = rx * math.cos(t), ry * math.sin(t)
        res.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return res


def hull(points):
    p = sorted(set((round(x, 2), round(y, 2)) for x, y in points))
    if len(p) < 3:
        return p

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lo, up = [], []
    for q in p:
        while len(lo) >= 2 and cross(lo[-2], lo[-1], q) <= 0:
            lo.pop()
        lo.append(q)
    for q in reversed(p):
        while len(up) >= 2 and cross(up[-2], up[-1], q) <= 0:
            up.pop()
        up.append(q)
    return lo[:-1] + up[:-1]


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    res = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        res.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return res


# --------------------------------------------------------------------------
# isometric helpers (board pieces)
# --------------------------------------------------------------------------

HA, HB = 125.0, 73.0          # half-diagonals of a cell's top face
CELL_W = HA / math.cos(math.radians(45))   # world size of a cell (176.8)
UX, UY = HA / CELL_W, HB / CELL_W          # screen step of one world px along u
ZS = math.sqrt(max(0.0, 1 - (HB / HA) ** 2))  # vertical foreshortening (0.81)


def iso(u, v, h=0.0):
    """Ground point at cell fractions (u along Right, v along Down), h px up."""
    return ((u - v) * HA, (u + v) * HB - h)


def iso_ellipse(cx, cy, r, plane):
    """Screen ellipse (rx, ry, rot) of a world circle of radius r in a plane:
    'g' ground, 'u' facing along u (perpendicular to u), 'v' perpendicular to v."""
    if plane == "g":
        a, b = (UX, UY), (-UX, UY)
    elif plane == "u":
        a, b = (-UX, UY), (0, -ZS)
    else:
        a, b = (UX, UY), (0, -ZS)
    # image of the unit circle under [a b]: eigen decomposition of M M^T
    m00 = a[0] * a[0] + b[0] * b[0]
    m01 = a[0] * a[1] + b[0] * b[1]
    m11 = a[1] * a[1] + b[1] * b[1]
    tr, det = m00 + m11, m00 * m11 - m01 * m01
    disc = math.sqrt(max(0.0, tr * tr / 4 - det))
    l1, l2 = tr / 2 + disc, tr / 2 - disc
    ang = 0.5 * math.degrees(math.atan2(2 * m01, m00 - m11))
    return cx, cy, r * math.sqrt(l1), r * math.sqrt(max(l2, 0)), ang


def shadow(rx=50, ry=20, cx=0, cy=0, op=0.22):
    return E(cx, cy, rx, ry, fill="#1b0d24", op=op)


def iso_box(doc, u0, u1, v0, v1, h0, h1, top, left, right, stroke=OUT, sw=SW):
    """Solid box on the ground: returns (elements, top_pts, left_pts, right_pts).
    'left' is the face at v = v1 (facing lower-left), 'right' the face at u = u1."""
    tp = [iso(u0, v0, h1), iso(u1, v0, h1), iso(u1, v1, h1), iso(u0, v1, h1)]
    lf = [iso(u0, v1, h1), iso(u1, v1, h1), iso(u1, v1, h0), iso(u0, v1, h0)]
    rf = [iso(u1, v1, h1), iso(u1, v0, h1), iso(u1, v0, h0), iso(u1, v1, h0)]
    out = [poly(lf, fill=left), poly(rf, fill=right), poly(tp, fill=top)]
    outline = [iso(u0, v0, h1), iso(u1, v0, h1), iso(u1, v0, h0), iso(u1, v1, h0),
               iso(u0, v1, h0), iso(u0, v1, h1)]
    return out, tp, lf, rf, poly(outline, stroke=stroke, sw=sw)


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def quad_pt(q, s, t):
    """Point in a quad (p0 p1 p2 p3) at s along p0->p1 and t along p0->p3."""
    a = lerp(q[0], q[1], s)
    b = lerp(q[3], q[2], s)
    return lerp(a, b, t)


# --------------------------------------------------------------------------
# output bookkeeping
# --------------------------------------------------------------------------

MANIFEST = []    # (resource name, w, h, description)
WRITTEN = []


def save(rel, doc, desc):
    path = os.path.join(DATA, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(doc.text())
    MANIFEST.append((rel, doc.w, doc.h, desc))
    WRITTEN.append(path)


# --------------------------------------------------------------------------
# ground tiles
# --------------------------------------------------------------------------

TILE_W, TILE_H = 256, 216
TILE_CX, TILE_CY = 128, 108     # the top face's centre is the image centre
TA, TB = 127.0, 74.5            # drawn half-diagonals (a hair over the 125 x 73 step)
DEPTH = 30                      # visible thickness on the board's outer edges

# name: (top face, side colour, decoration)
GROUNDS = {
    "Green": ("#86cf4a", None, "grass"),
    "Blue": ("#4f9fe8", "#2f6fb8", "wave"),
    "BlueLight": ("#86dcf0", "#4fa9c8", "ice"),
    "Brown": ("#c68c52", "#8e5b2f", "dirt"),
    "Grey": ("#aeb6c2", "#737d8e", "stone"),
    "Orange": ("#f6a443", "#c4702a", "leaf"),
    "Red": ("#ee6a5c", "#b23f3c", "dot"),
    "White": ("#eef2f6", "#a9b6c8", "snow"),
    "Yellow": ("#f5d74a", "#c79d26", "sand"),
    "Black": ("#4a4c5e", "#2a2b38", "stone"),
}


def diamond(a, b, cx=0, cy=0):
    return [(cx, cy - b), (cx + a, cy), (cx, cy + b), (cx - a, cy)]


def tile_base(doc, top, side_l, side_r, grass_lip=None):
    """Slab: side faces, grout face and a bevelled inset; returns the inset diamond."""
    L, T, Rt, B = (-TA, 0), (0, -TB), (TA, 0), (0, TB)
    d = (0, DEPTH)

    def add(p, q):
        return (p[0] + q[0], p[1] + q[1])
    lf = [L, B, add(B, d), add(L, d)]
    rf = [B, Rt, add(Rt, d), add(B, d)]
    doc.add(poly(lf, fill=doc.lin([(0, side_l), (1, dark(side_l, 0.25))]), ))
    doc.add(poly(rf, fill=doc.lin([(0, side_r), (1, dark(side_r, 0.3))])))
    if grass_lip:
        # grass hanging over the earth sides, with a wavy lower edge
        for face in (lf, rf):
            p0, p1 = face[0], face[1]
            wav = []
            n = 9
            for i in range(n + 1):
                q = lerp(p0, p1, i / n)
                wav.append((q[0], q[1] + (9 if i % 2 else 14)))
            doc.add(P(pts([p0, p1] + list(reversed(wav))), fill=grass_lip))
    # soft bottom line so outer edges read crisply
    doc.add(line([add(L, d), add(B, d), add(Rt, d)], stroke=dark(side_r, 0.45), sw=2.5, op=0.6))
    doc.add(line([B, add(B, d)], stroke=dark(side_r, 0.2), sw=2, op=0.5))
    # grout face (full diamond) and bevelled inset
    doc.add(poly(diamond(TA, TB), fill=dark(top, 0.16)))
    s = 0.89
    ins = diamond(TA * s, TB * s)
    doc.add(P(rounded(ins, 12), fill=doc.lin([(0, light(top, 0.2)), (1, top)], 0, 0, 0, 1)))
    return ins


def tile_bevel(doc, ins, top):
    # light on the two upper edges, shade on the two lower ones
    hi = rounded_edge(ins, [3, 0, 1])
    lo = rounded_edge(ins, [1, 2, 3])
    doc.add(P(hi, stroke=light(top, 0.6), sw=4, op=0.7))
    doc.add(P(lo, stroke=dark(top, 0.25), sw=4, op=0.5))


def rounded_edge(poly_pts, idx):
    a = [poly_pts[i] for i in idx]
    p0 = lerp(a[0], a[1], 0.12)
    p2 = lerp(a[2], a[1], 0.12)
    c0 = lerp(a[1], a[0], 0.09)
    c1 = lerp(a[1], a[2], 0.09)
    return "M%s %s L%s %s Q%s %s %s %s L%s %s" % (
        fmt(p0[0]), fmt(p0[1]), fmt(c0[0]), fmt(c0[1]), fmt(a[1][0]), fmt(a[1][1]),
        fmt(c1[0]), fmt(c1[1]), fmt(p2[0]), fmt(p2[1]))


def in_diamond(x, y, a, b):
    return abs(x) / a + abs(y) / b <= 1


def tile_deco(doc, kind, top, rnd):
    a, b = TA * 0.72, TB * 0.72

    def spots(n):
        res = []
        tries = 0
        while len(res) < n and tries < 500:
            tries += 1
            x, y = rnd.uniform(-a, a), rnd.uniform(-b, b)
            if in_diamond(x, y, a, b) and all(math.hypot(x - p, (y - q) * 1.7) > 34 for p, q in res):
                res.append((x, y))
        return res
    d = dark(top, 0.22)
    lt = light(top, 0.45)
    if kind == "grass":
        for x, y in spots(6):
            doc.add(P("M%s %s q-3 -10 -8 -13 M%s %s q0 -11 2 -16 M%s %s q3 -9 9 -11" % (
                fmt(x - 2), fmt(y), fmt(x), fmt(y), fmt(x + 2), fmt(y)),
                stroke=dark(top, 0.2), sw=3))
        for x, y in spots(3):
            doc.add(E(x, y, 7, 4, fill=lt, op=0.55))
    elif kind == "dirt":
        for x, y in spots(7):
            doc.add(E(x, y, rnd.uniform(4, 7), rnd.uniform(2.5, 4), fill=d, op=0.45))
    elif kind == "stone":
        for x, y in spots(5):
            w = rnd.uniform(12, 20)
            doc.add(P(smooth(ellipse_pts(x, y, w, w * 0.5, 0, 7)), fill=d, op=0.35))
            doc.add(E(x - w * 0.2, y - w * 0.15, w * 0.45, w * 0.18, fill=lt, op=0.35))
    elif kind == "wave":
        for x, y in spots(4):
            doc.add(P("M%s %s q7 -6 14 0 q7 6 14 0" % (fmt(x - 14), fmt(y)), stroke=lt, sw=3.5, op=0.7))
    elif kind == "ice":
        for x, y in spots(3):
            doc.add(line([(x - 16, y + 6), (x + 12, y - 9)], stroke="#ffffff", sw=4, op=0.6))
            doc.add(line([(x - 4, y + 9), (x + 8, y + 2)], stroke="#ffffff", sw=3, op=0.45))
    elif kind == "leaf":
        for x, y in spots(5):
            rot = rnd.uniform(0, 360)
            doc.add(E(x, y, 8, 4, rot, fill=d, op=0.4))
    elif kind == "dot":
        for x, y in spots(7):
            doc.add(E(x, y, 5, 3, fill=lt, op=0.5))
    elif kind == "snow":
        for x, y in spots(6):
            doc.add(E(x, y, 6, 3.5, fill="#ffffff", op=0.9))
            doc.add(E(x + 1, y + 1.5, 6, 3, fill="#c8d4e4", op=0.35))
    elif kind == "sand":
        for x, y in spots(8):
            doc.add(E(x, y, 3, 2, fill=d, op=0.45))


def make_grounds():
    for name, (top, side, deco) in GROUNDS.items():
        doc = Doc(TILE_W, TILE_H)
        body = Doc(TILE_W, TILE_H)   # draw in local space, then shift
        body.n = 0
        if name == "Green":
            ins = tile_base(body, top, "#a9743f", "#8f5e31", grass_lip=dark(top, 0.08))
        else:
            ins = tile_base(body, top, side, dark(side, 0.12))
        tile_deco(body, deco, top, random.Random(name))
        tile_bevel(body, ins, top)
        doc.defs = body.defs
        doc.add(G(body.els, "translate(%d %d)" % (TILE_CX, TILE_CY)))
        save("_Grounds/" + name, doc, "ground tile %s; centred on the cell position" % name)
    # the goal tile: a cream and deep gold chequer inside a dark line, which
    # tells it from every ground by its pattern, in greys too
    doc = Doc(TILE_W, TILE_H)
    body = Doc(TILE_W, TILE_H)
    top = "#e29a1c"
    ins = tile_base(body, top, "#c47a1c", "#a8631a")
    n = 4
    s = 0.89
    for i in range(n):
        for j in range(n):
            if (i + j) % 2:
                continue
            u0, u1 = -0.5 * s + s * i / n, -0.5 * s + s * (i + 1) / n
            v0, v1 = -0.5 * s + s * j / n, -0.5 * s + s * (j + 1) / n
            q = [(x * TA / HA, y * TB / HB) for x, y in
                 (iso(u0, v0), iso(u1, v0), iso(u1, v1), iso(u0, v1))]
            body.add(P(rounded(q, 4), fill="#fff4d2"))
    tile_bevel(body, ins, top)
    body.add(P(rounded(diamond(TA * 0.89, TB * 0.89), 12), stroke=OUT, sw=4))
    doc.defs = body.defs
    doc.add(G(body.els, "translate(%d %d)" % (TILE_CX, TILE_CY)))
    save("_Grounds/Finish", doc, "goal tile (checker); centred on the cell position")



# --------------------------------------------------------------------------
# pieces: shared canvas
# --------------------------------------------------------------------------

# Every piece shares one canvas.  The game draws an image centred on its
# object and keeps a piece 30 units below its cell's position, so the cell
# centre (where feet stand) sits 30 px above the middle of the canvas.
PW, PH = 256, 480
PX, PY = 128, 210
FIG = 0.85            # characters and zombies are drawn at this size


# Every board piece and character is drawn inside a light halo around its dark outline, as
# a sticker: on a dark ground the halo stands out from it, on a light one the
# outline does, so a piece reads on every ground by its shape and not only by
# its colour. The halo is the piece's own shape, its strokes widened.
HALO = "#fff8e8"
HALO_W = 7            # added to every stroke's width (3.5 px each side)
SVG_TAG = re.compile(r"<(/?)(\w+)([^>]*?)(/?)>")


def halo(svg):
    """The piece's silhouette in the halo colour, widened by HALO_W: every
    solid fill and stroke turned light; what is faint (shadows, glints) left out."""
    out, skip = [], 0

    def opacity(attrs, name):
        m = re.search(r' %s="([\d.]+)"' % name, attrs)
        return float(m.group(1)) if m else 1.0

    for close, tag, attrs, self_closing in SVG_TAG.findall(svg):
        if tag == "g":
            if close:
                if skip:
                    skip -= 1
                else:
                    out.append("</g>")
            elif skip or opacity(attrs, "opacity") < 0.6:
                skip += 1
            else:
                out.append("<g%s>" % re.sub(r' opacity="[\d.]+"', "", attrs))
            continue
        if skip or close or tag in ("defs", "stop", "linearGradient", "radialGradient"):
            continue
        if opacity(attrs, "opacity") < 0.6:
            continue
        fill = re.search(r' fill="([^"]*)"', attrs)
        # A gradient is a soft fill (a glow, a shaded inside): only its stroke is solid.
        filled = (fill and fill.group(1) != "none" and not fill.group(1).startswith("url(")
                  and opacity(attrs, "fill-opacity") >= 0.6)
        stroke = re.search(r' stroke="([^"]*)"', attrs)
        if not filled and not stroke:
            continue
        a = re.sub(r' (fill|stroke|stroke-width|stroke-dasharray|opacity|fill-opacity|stroke-linejoin|stroke-linecap)="[^"]*"',
                   "", attrs)
        width = float(re.search(r' stroke-width="([\d.]+)"', attrs).group(1)) if stroke else 0
        a += ' fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            HALO if filled else "none", HALO, fmt(width + HALO_W))
        out.append("<%s%s/>" % (tag, a))
    return "".join(out)


def piece(name, els, doc, desc, folder="_Sprites/"):
    # The characters as they stand on the board too; not their locked icons.
    if folder == "_Sprites/" or (folder == "_Skins/" and not name.endswith("_3")):
        body = G(els)
        doc.add(G([halo(body), body], "translate(%d %d)" % (PX, PY)))
    else:
        doc.add(G(els, "translate(%d %d)" % (PX, PY)))
    save(folder + name, doc, desc)


# --------------------------------------------------------------------------
# characters (24 skins and the zombies share one chibi body)
# --------------------------------------------------------------------------

CSW = 4.5                 # outline of characters
HX, HY, HR = 4, -130, 50  # head centre and radius (foot point at 0, 0)
EYE = "#2b1b2e"
PINK = "#ff8fa3"


class Char:
    """Builds one character in one view: 'f' front (turned to the lower right)
    or 'b' back (walking away to the upper right)."""

    LAYERS = ("shadow", "behind", "feet", "body", "bodydeco", "arms", "behindhead",
              "head", "face", "hair", "hat", "front")

    def __init__(self, doc, view):
        self.doc = doc
        self.v = view
        self.L = {k: [] for k in self.LAYERS}
        self.L["shadow"].append(shadow(44, 15))
        self.headshape = "round"

    @property
    def f(self):
        return self.v == "f"

    def add(self, layer, *els):
        self.L[layer].extend(els)

    def elements(self):
        out = []
        for k in self.LAYERS:
            out.extend(self.L[k])
        return out

    # ---- body parts -------------------------------------------------------
    def feet(self, col, shape="shoe"):
        if self.f:
            spots = [(-16, -6), (16, -3)]
            dx = 5
        else:
            spots = [(-14, -8), (18, -6)]
            dx = 2
        for x, y in spots:
            if shape == "shoe":
                self.add("feet", E(x + dx, y, 16, 9.5, fill=col, stroke=OUT, sw=CSW))
                self.add("feet", E(x + dx - 3, y - 4, 6, 2.5, fill=light(col, 0.35), op=0.7))
            else:  # bird feet
                self.add("feet", P("M%s %s l-10 4 M%s %s l2 8 M%s %s l12 3" % (
                    fmt(x), fmt(y - 4), fmt(x), fmt(y - 4), fmt(x), fmt(y - 4)),
                    stroke=OUT, sw=9))
                self.add("feet", P("M%s %s l-10 4 M%s %s l2 8 M%s %s l12 3" % (
                    fmt(x), fmt(y - 4), fmt(x), fmt(y - 4), fmt(x), fmt(y - 4)),
                    stroke=col, sw=4.5))

    def body(self, col, shape="normal", shade=True):
        if shape == "normal":
            d = "M-26 -88 Q4 -100 34 -88 L38 -18 Q38 -6 26 -6 L-20 -6 Q-32 -6 -32 -18 Z"
        elif shape == "round":
            d = smooth([(4, -96), (36, -80), (42, -40), (30, -8), (4, -4), (-22, -8),
                        (-34, -40), (-28, -80)])
        elif shape == "robe":
            d = "M-24 -90 Q4 -102 32 -90 L46 -12 Q46 -2 32 -2 L-24 -2 Q-38 -2 -38 -12 Z"
        else:  # box
            d = "M-30 -88 L38 -88 Q44 -88 44 -82 L44 -14 Q44 -6 36 -6 L-28 -6 Q-36 -6 -36 -14 L-36 -82 Q-36 -88 -30 -88 Z"
        self.add("body", P(d, fill=col, stroke=OUT, sw=CSW))
        if shade:
            # soft shade on the far side gives the body some roundness
            self.add("body", P("M-26 -84 Q-31 -40 -26 -10 L-18 -10 Q-22 -40 -18 -86 Z",
                               fill=dark(col, 0.35), op=0.25))

    def pants(self, col, top=-44):
        xl = -26 - 6 * (top + 88) / 82
        xr = 34 + 4 * (top + 88) / 82
        d = "M%s %s L%s %s L38 -18 Q38 -6 26 -6 L-20 -6 Q-32 -6 -32 -18 Z" % (
            fmt(xl), fmt(top), fmt(xr), fmt(top))
        self.add("bodydeco", P(d, fill=col, stroke=OUT, sw=CSW))
        self.add("bodydeco", line([(6 if self.f else 4, top + 14), (6 if self.f else 4, -8)],
                                  stroke=dark(col, 0.3), sw=3, op=0.6))

    def overalls(self, col, button="#ffd24a"):
        self.pants(col, -46)
        if self.f:
            self.add("bodydeco", P(rounded([(-10, -76), (26, -76), (28, -44), (-12, -44)], 5),
                                   fill=col, stroke=OUT, sw=CSW))
            self.add("bodydeco", line([(-9, -74), (-20, -90)], stroke=col, sw=8),
                     line([(25, -74), (30, -91)], stroke=col, sw=8))
            self.add("bodydeco", C(-7, -70, 4, fill=button, stroke=OUT, sw=2.5),
                     C(23, -70, 4, fill=button, stroke=OUT, sw=2.5))
            self.add("bodydeco", R(2, -66, 12, 9, 2, fill=dark(col, 0.2), op=0.7))
        else:
            self.add("bodydeco", line([(-20, -90), (16, -48)], stroke=OUT, sw=12),
                     line([(30, -90), (-8, -48)], stroke=OUT, sw=12),
                     line([(-20, -90), (16, -48)], stroke=col, sw=7),
                     line([(30, -90), (-8, -48)], stroke=col, sw=7))
            self.add("bodydeco", R(-8, -38, 16, 14, 3, fill=dark(col, 0.15), stroke=OUT, sw=2.5))

    def belly(self, col):
        if self.f:
            self.add("bodydeco", E(10, -46, 19, 26, fill=col))
        else:
            pass

    def buttons(self, col, n=2):
        if self.f:
            for i in range(n):
                self.add("bodydeco", C(12, -76 + i * 18, 3.6, fill=col, stroke=OUT, sw=2))

    def arms(self, sleeve, hand, pose="down", hand_shape="round"):
        if pose == "down":
            if self.f:
                sets = [((-24, -80), (-38, -46), "arms"), ((32, -80), (44, -48), "arms")]
            else:
                sets = [((-24, -80), (-36, -48), "arms"), ((32, -80), (42, -50), "arms")]
        elif pose == "wings":
            sets = []
            for sx in (-1, 1):
                x0 = -26 if sx < 0 else 34
                d = "M%s -82 Q%s -66 %s -40 Q%s -42 %s -62 Z" % (
                    fmt(x0), fmt(x0 + sx * 22), fmt(x0 + sx * 10), fmt(x0 + sx * 2), fmt(x0))
                self.add("arms", P(d, fill=sleeve, stroke=OUT, sw=CSW))
            return
        else:  # reaching forward (zombie)
            if self.f:
                self.add("behind", *self._arm((-14, -80), (46, -88), sleeve, hand))
                sets = [((30, -78), (70, -70), "arms")]
            else:
                self.add("behind", *self._arm((-12, -82), (40, -104), sleeve, hand))
                sets = [((30, -82), (66, -96), "arms")]
        for a, b, layer in sets:
            self.add(layer, *self._arm(a, b, sleeve, hand))

    def _arm(self, a, b, sleeve, hand):
        return [line([a, b], stroke=OUT, sw=20), line([a, b], stroke=sleeve, sw=11),
                C(b[0], b[1], 10, fill=hand, stroke=OUT, sw=CSW)]

    def head(self, col, shape="round"):
        self.headshape = shape
        if shape == "round":
            self.add("head", C(HX, HY, HR, fill=col, stroke=OUT, sw=CSW))
        elif shape == "wide":
            self.add("head", E(HX, HY + 6, 58, 44, fill=col, stroke=OUT, sw=CSW))
        elif shape == "box":
            self.add("head", R(HX - 48, HY - 44, 96, 86, 18, fill=col, stroke=OUT, sw=CSW))
        # a light on the upper left of every head
        if shape != "box":
            self.add("head", E(HX - 20, HY - 26, 16, 9, -30, fill="#ffffff", op=0.25))

    # ---- faces (front view only) -----------------------------------------
    def eyes(self, kind="dot", dx=0, dy=0, col=EYE, spread=26):
        if not self.f:
            return
        e1 = (HX + 2 + dx, HY - 4 + dy)
        e2 = (HX + 2 + spread + dx, HY - 2 + dy)
        if kind == "dot":
            for (x, y), rx in ((e1, 6.5), (e2, 6)):
                self.add("face", E(x, y, rx, 9, fill=col), C(x - 1.8, y - 3.5, 2.6, fill="#ffffff"))
        elif kind == "big":
            for (x, y), rx in ((e1, 10), (e2, 9)):
                self.add("face", E(x, y, rx, 12, fill="#ffffff", stroke=OUT, sw=3))
                self.add("face", E(x + 2, y + 1, rx * 0.55, 7, fill=col),
                         C(x, y - 2, 2.4, fill="#ffffff"))
        elif kind == "happy":
            for (x, y) in (e1, e2):
                self.add("face", P("M%s %s q6 -8 12 0" % (fmt(x - 6), fmt(y + 2)), stroke=col, sw=4))
        elif kind == "led":
            for (x, y) in (e1, e2):
                self.add("face", R(x - 7, y - 7, 14, 14, 4, fill="#5ff2ff", stroke=OUT, sw=2.5),
                         R(x - 4, y - 4, 5, 5, 1, fill="#ffffff"))
        elif kind == "zombie":
            self.add("face", C(e1[0] - 2, e1[1], 11, fill="#fffbe8", stroke=OUT, sw=3),
                     C(e1[0], e1[1] + 1, 4.5, fill=col),
                     C(e2[0] + 2, e2[1] + 2, 7, fill="#fffbe8", stroke=OUT, sw=3),
                     C(e2[0] + 3, e2[1] + 3, 3, fill=col))

    def cheeks(self, col=PINK, op=0.55, dy=0):
        if self.f:
            self.add("face", E(HX - 12, HY + 14 + dy, 9, 5.5, fill=col, op=op),
                     E(HX + 40, HY + 15 + dy, 6, 5, fill=col, op=op))

    def mouth(self, kind="smile", dx=0, dy=0):
        if not self.f:
            return
        x, y = HX + 16 + dx, HY + 18 + dy
        if kind == "smile":
            self.add("face", P("M%s %s q7 7 14 0" % (fmt(x - 7), fmt(y)), stroke=OUT, sw=3.5))
        elif kind == "open":
            self.add("face", P("M%s %s q8 13 16 0 Z" % (fmt(x - 8), fmt(y - 1)),
                               fill="#a3213f", stroke=OUT, sw=3),
                     E(x, y + 5, 4, 2.5, fill="#ff8da1"))
        elif kind == "zombie":
            self.add("face", P("M%s %s q11 10 22 -2 l-2 6 q-9 6 -18 0 Z" % (fmt(x - 11), fmt(y)),
                               fill="#4a1630", stroke=OUT, sw=3),
                     R(x - 5, y + 1, 4.5, 4.5, 1, fill="#fffbe8"), R(x + 2, y + 1, 4.5, 4, 1, fill="#fffbe8"))
        elif kind == "stitch":
            self.add("face", P("M%s %s q13 9 26 0" % (fmt(x - 13), fmt(y)), stroke=OUT, sw=3))
            for i in range(5):
                xx = x - 11 + i * 5.5
                self.add("face", line([(xx, y - 2 + abs(i - 2) * 0.6), (xx + 1, y + 7 - abs(i - 2) * 1.4)],
                                      stroke=OUT, sw=2))

    def nose(self):
        if self.f:
            self.add("face", P("M%s %s q5 2 2 7" % (fmt(HX + 38), fmt(HY + 2)), stroke=dark("#f1b98a", 0.4), sw=3))

    def human_ear(self, skin):
        x = HX - 48 if self.f else HX + 48
        self.add("behindhead", E(x, HY + 4, 10, 13, fill=skin, stroke=OUT, sw=CSW))
        self.add("behindhead", P("M%s %s q%s 4 0 10" % (fmt(x), fmt(HY - 2), "-5" if self.f else "5"),
                                 stroke=dark(skin, 0.3), sw=2.5))

    # ---- hair ---------------------------------------------------------------
    def hair(self, col, style="tuft"):
        c = (HX, HY)
        if style in ("tuft", "pigtails", "long", "messy"):
            if self.f:
                top = ellipse_pts(c[0], c[1], HR + 3, HR + 3, 0, 14, math.radians(190), math.radians(350))
                fringe = [(c[0] + 44, c[1] - 16), (c[0] + 26, c[1] - 26), (c[0] + 20, c[1] - 14),
                          (c[0] + 4, c[1] - 28), (c[0] - 16, c[1] - 20), (c[0] - 30, c[1] - 22),
                          (c[0] - 46, c[1] - 6)]
                d = smooth(top + fringe)
            else:
                top = ellipse_pts(c[0], c[1], HR + 3, HR + 3, 0, 18, math.radians(160), math.radians(380))
                nape = [(c[0] + 42, c[1] + 26), (c[0] + 22, c[1] + 34), (c[0] + 4, c[1] + 40),
                        (c[0] - 16, c[1] + 35), (c[0] - 36, c[1] + 30)]
                d = smooth(top + nape)
            if style == "long":
                back = "M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                    fmt(c[0] - 50), fmt(c[1] - 10), fmt(c[0] - 62), fmt(c[1] + 50), fmt(c[0] - 40),
                    fmt(c[1] + 66), fmt(c[0] + 48), fmt(c[1] + 66), fmt(c[0] + 64), fmt(c[1] + 40),
                    fmt(c[0] + 50), fmt(c[1] - 10))
                self.add("behindhead", P(back, fill=col, stroke=OUT, sw=CSW))
            if style == "pigtails":
                for sx in (-1, 1):
                    x = c[0] + sx * 54
                    self.add("behindhead", E(x, c[1] + 26, 15, 22, -sx * 18, fill=col, stroke=OUT, sw=CSW))
                    self.add("behindhead", C(c[0] + sx * 47, c[1] + 6, 8, fill="#59c06a", stroke=OUT, sw=3))
            self.add("hair", P(d, fill=col, stroke=OUT, sw=CSW))
            if style == "messy":
                for a in (220, 250, 290, 320):
                    x = c[0] + (HR + 2) * math.cos(math.radians(a))
                    y = c[1] + (HR + 2) * math.sin(math.radians(a))
                    self.add("hair", P("M%s %s l%s %s l%s %s Z" % (
                        fmt(x - 8), fmt(y + 4), fmt(8 + 6 * math.cos(math.radians(a))),
                        fmt(-12), fmt(8), fmt(10)), fill=col, stroke=OUT, sw=3))
            self.add("hair", E(c[0] - 14, c[1] - 38, 12, 5, -20, fill="#ffffff", op=0.25))

    # ---- hats ---------------------------------------------------------------
    def hat(self, kind, col, col2=None):
        c = (HX, HY)
        f = self.f
        lay = "hat"
        if kind == "straw":
            self.add(lay, E(c[0] + 2, c[1] - 30, 80, 22, -4, fill=col, stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 36), fmt(c[1] - 32), fmt(c[0] - 38), fmt(c[1] - 78), fmt(c[0] + 2),
                fmt(c[1] - 78), fmt(c[0] + 42), fmt(c[1] - 78), fmt(c[0] + 40), fmt(c[1] - 36)),
                fill=light(col, 0.1), stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 36), fmt(c[1] - 34), fmt(c[0] + 2), fmt(c[1] - 44), fmt(c[0] + 40),
                fmt(c[1] - 38), fmt(c[0] + 41), fmt(c[1] - 48), fmt(c[0] + 2), fmt(c[1] - 56),
                fmt(c[0] - 37), fmt(c[1] - 46)), fill=col2 or "#e8473f", stroke=OUT, sw=3))
            for i in range(4):
                x = c[0] - 24 + i * 16
                self.add(lay, line([(x, c[1] - 62), (x + 6, c[1] - 72)], stroke=dark(col, 0.25), sw=2.5))
        elif kind == "cap":
            self.add(lay, P("M%s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 50), fmt(c[1] - 14), fmt(c[0] + 2), fmt(c[1] - 90), fmt(c[0] + 52),
                fmt(c[1] - 14)), fill=col, stroke=OUT, sw=CSW))
            if f:
                self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                    fmt(c[0] + 14), fmt(c[1] - 22), fmt(c[0] + 60), fmt(c[1] - 34), fmt(c[0] + 82),
                    fmt(c[1] - 12), fmt(c[0] + 60), fmt(c[1] - 4), fmt(c[0] + 30), fmt(c[1] - 12)),
                    fill=dark(col, 0.15), stroke=OUT, sw=CSW))
                self.add(lay, C(c[0] + 8, c[1] - 44, 9, fill=col2 or "#ffffff", stroke=OUT, sw=2.5))
            else:
                self.add(lay, P("M%s %s Q%s %s %s %s" % (fmt(c[0] - 12), fmt(c[1] - 18), fmt(c[0]),
                                                         fmt(c[1] - 30), fmt(c[0] + 12), fmt(c[1] - 18)),
                                fill=dark(col, 0.4), stroke=OUT, sw=3))
                self.add(lay, P("M%s %s Q%s %s %s %s" % (
                    fmt(c[0] + 40), fmt(c[1] - 34), fmt(c[0] + 64), fmt(c[1] - 44), fmt(c[0] + 70),
                    fmt(c[1] - 30)), fill=dark(col, 0.15), stroke=OUT, sw=CSW))
            self.add(lay, C(c[0] + 2, c[1] - 54, 4, fill=dark(col, 0.3)))
        elif kind == "cowboy":
            self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 84), fmt(c[1] - 50), fmt(c[0] - 70), fmt(c[1] - 22), fmt(c[0] - 30),
                fmt(c[1] - 22), fmt(c[0] + 4), fmt(c[1] - 16), fmt(c[0] + 40), fmt(c[1] - 22),
                fmt(c[0] + 78), fmt(c[1] - 20), fmt(c[0] + 90), fmt(c[1] - 52), fmt(c[0] + 4),
                fmt(c[1] - 26), fmt(c[0] - 84), fmt(c[1] - 50)), fill=col, stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 36), fmt(c[1] - 30), fmt(c[0] - 32), fmt(c[1] - 78), fmt(c[0] - 14),
                fmt(c[1] - 90), fmt(c[0] + 4), fmt(c[1] - 78), fmt(c[0] + 22), fmt(c[1] - 90),
                fmt(c[0] + 40), fmt(c[1] - 78), fmt(c[0] + 44), fmt(c[1] - 30), fmt(c[0] + 4),
                fmt(c[1] - 24), fmt(c[0] - 36), fmt(c[1] - 30)), fill=light(col, 0.08), stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 35), fmt(c[1] - 36), fmt(c[0] + 4), fmt(c[1] - 30), fmt(c[0] + 43),
                fmt(c[1] - 36), fmt(c[0] + 42), fmt(c[1] - 48), fmt(c[0] + 4), fmt(c[1] - 42),
                fmt(c[0] - 34), fmt(c[1] - 48)), fill=col2 or "#3a2a2a"))
        elif kind == "beanie":
            self.add(lay, P("M%s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 52), fmt(c[1] - 10), fmt(c[0] + 2), fmt(c[1] - 100), fmt(c[0] + 56),
                fmt(c[1] - 10)), fill=col, stroke=OUT, sw=CSW))
            self.add(lay, P(rounded([(c[0] - 55, c[1] - 24), (c[0] + 59, c[1] - 24),
                                     (c[0] + 59, c[1] - 6), (c[0] - 55, c[1] - 6)], 8),
                            fill=col2 or dark(col, 0.2), stroke=OUT, sw=CSW))
            self.add(lay, C(c[0] + 2, c[1] - 64, 13, fill=col2 or "#ffffff", stroke=OUT, sw=CSW))
        elif kind == "chef":
            self.add(lay, R(c[0] - 36, c[1] - 62, 76, 30, 6, fill="#ffffff", stroke=OUT, sw=CSW))
            for x, y, r in ((c[0] - 24, c[1] - 76, 22), (c[0] + 28, c[1] - 76, 22), (c[0] + 2, c[1] - 86, 24)):
                self.add(lay, C(x, y, r, fill="#ffffff", stroke=OUT, sw=CSW))
            self.add(lay, R(c[0] - 33, c[1] - 70, 70, 24, 4, fill="#ffffff"))
            self.add(lay, line([(c[0] - 10, c[1] - 66), (c[0] - 10, c[1] - 40)], stroke="#d9dde8", sw=3),
                     line([(c[0] + 14, c[1] - 66), (c[0] + 14, c[1] - 40)], stroke="#d9dde8", sw=3))
        elif kind == "witch":
            self.add(lay, E(c[0] + 2, c[1] - 32, 80, 20, -4, fill=col, stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 38), fmt(c[1] - 34), fmt(c[0] - 20), fmt(c[1] - 78), fmt(c[0] + 10),
                fmt(c[1] - 104), fmt(c[0] + 36), fmt(c[1] - 110), fmt(c[0] + 60), fmt(c[1] - 94),
                fmt(c[0] + 40), fmt(c[1] - 80), fmt(c[0] + 44), fmt(c[1] - 36)),
                fill=light(col, 0.06), stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 38), fmt(c[1] - 36), fmt(c[0] + 4), fmt(c[1] - 28), fmt(c[0] + 44),
                fmt(c[1] - 38), fmt(c[0] + 42), fmt(c[1] - 52), fmt(c[0] + 4), fmt(c[1] - 44),
                fmt(c[0] - 34), fmt(c[1] - 50)), fill=col2 or "#ffb02e", stroke=OUT, sw=3))
            self.add(lay, R(c[0] - 4, c[1] - 50, 14, 13, 2, fill="none", stroke="#ffe066", sw=3))
        elif kind == "crown":
            p = [(c[0] - 30, c[1] - 40), (c[0] - 34, c[1] - 74), (c[0] - 16, c[1] - 56), (c[0] + 2, c[1] - 84),
                 (c[0] + 20, c[1] - 56), (c[0] + 38, c[1] - 74), (c[0] + 34, c[1] - 40)]
            self.add(lay, poly(p, fill=col, stroke=OUT, sw=CSW))
            self.add(lay, C(c[0] + 2, c[1] - 50, 5, fill=col2 or "#e8473f", stroke=OUT, sw=2))
            for x, y in ((c[0] - 34, c[1] - 76), (c[0] + 2, c[1] - 86), (c[0] + 38, c[1] - 76)):
                self.add(lay, C(x, y, 4, fill="#ffffff", stroke=OUT, sw=2))
        elif kind == "tricorn":
            self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 70), fmt(c[1] - 38), fmt(c[0] - 40), fmt(c[1] - 88), fmt(c[0] + 2),
                fmt(c[1] - 88), fmt(c[0] + 44), fmt(c[1] - 88), fmt(c[0] + 76), fmt(c[1] - 38),
                fmt(c[0] + 40), fmt(c[1] - 54), fmt(c[0] + 2), fmt(c[1] - 26), fmt(c[0] - 36),
                fmt(c[1] - 54), fmt(c[0] - 70), fmt(c[1] - 38)), fill=col, stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s" % (fmt(c[0] - 58), fmt(c[1] - 44), fmt(c[0] + 2),
                                                     fmt(c[1] - 76), fmt(c[0] + 64), fmt(c[1] - 44)),
                            stroke=col2 or "#ffd24a", sw=4))
            if f:
                self.add(lay, C(c[0] + 2, c[1] - 62, 8, fill="#ffffff", stroke=OUT, sw=2.5))
        elif kind == "viking":
            for sx in (-1, 1):
                bx = c[0] + sx * 44
                self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                    fmt(bx), fmt(c[1] - 30), fmt(bx + sx * 36), fmt(c[1] - 40), fmt(bx + sx * 30),
                    fmt(c[1] - 86), fmt(bx + sx * 16), fmt(c[1] - 54), fmt(bx - sx * 4),
                    fmt(c[1] - 50)), fill="#fff2cf", stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 50), fmt(c[1] - 16), fmt(c[0] + 2), fmt(c[1] - 96), fmt(c[0] + 54),
                fmt(c[1] - 16)), fill=col, stroke=OUT, sw=CSW))
            self.add(lay, P(rounded([(c[0] - 53, c[1] - 28), (c[0] + 57, c[1] - 28),
                                     (c[0] + 57, c[1] - 12), (c[0] - 53, c[1] - 12)], 6),
                            fill=col2 or "#c9a14a", stroke=OUT, sw=CSW))
            for i in range(5):
                self.add(lay, C(c[0] - 38 + i * 20, c[1] - 20, 2.5, fill=OUT))
        elif kind == "sailor":
            self.add(lay, E(c[0] + 2, c[1] - 44, 40, 12, -4, fill="#ffffff", stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s Z" % (fmt(c[0] - 30), fmt(c[1] - 46), fmt(c[0] + 2),
                                                       fmt(c[1] - 86), fmt(c[0] + 34), fmt(c[1] - 48)),
                            fill="#ffffff", stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s" % (fmt(c[0] - 36), fmt(c[1] - 44), fmt(c[0] + 2),
                                                     fmt(c[1] - 34), fmt(c[0] + 40), fmt(c[1] - 46)),
                            stroke=col, sw=7))
        elif kind == "patched":
            self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 80), fmt(c[1] - 26), fmt(c[0] + 4), fmt(c[1] - 52), fmt(c[0] + 86),
                fmt(c[1] - 30), fmt(c[0] + 4), fmt(c[1] - 18), fmt(c[0] - 80), fmt(c[1] - 26)),
                fill=col, stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 34), fmt(c[1] - 36), fmt(c[0] - 28), fmt(c[1] - 92), fmt(c[0] + 16),
                fmt(c[1] - 86), fmt(c[0] + 50), fmt(c[1] - 70), fmt(c[0] + 40), fmt(c[1] - 36)),
                fill=light(col, 0.08), stroke=OUT, sw=CSW))
            self.add(lay, R(c[0] - 14, c[1] - 72, 20, 18, 2, fill=col2 or "#d9534f", stroke=OUT, sw=2.5))
            self.add(lay, P("M%s %s l6 6 M%s %s l-6 6" % (fmt(c[0] - 12), fmt(c[1] - 70),
                                                         fmt(c[0] + 4), fmt(c[1] - 70)), stroke=OUT, sw=2))
        elif kind == "bandana":
            self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 52), fmt(c[1] - 8), fmt(c[0] - 48), fmt(c[1] - 62), fmt(c[0] + 4),
                fmt(c[1] - 58), fmt(c[0] + 56), fmt(c[1] - 58), fmt(c[0] + 54), fmt(c[1] - 8)),
                fill=col, stroke=OUT, sw=CSW))
            for x, y in ((c[0] - 22, c[1] - 34), (c[0] + 10, c[1] - 44), (c[0] + 34, c[1] - 28), (c[0] - 4, c[1] - 22)):
                self.add(lay, C(x, y, 3.5, fill="#ffffff", op=0.9))
            kx = c[0] - 52 if f else c[0] + 54
            sx = -1 if f else 1
            self.add(lay, P("M%s %s l%s -10 l2 18 Z M%s %s l%s 8 l%s 10 Z" % (
                fmt(kx), fmt(c[1] - 14), fmt(sx * 20), fmt(kx), fmt(c[1] - 12), fmt(sx * 18),
                fmt(-sx * 4)), fill=col, stroke=OUT, sw=3))

    # ---- whole-head coverings ------------------------------------------------
    def knight_helmet(self, col, plume):
        c = (HX, HY)
        self.add("hat", P("M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            fmt(c[0] - 52), fmt(c[1] + 34), fmt(c[0] - 60), fmt(c[1] - 56), fmt(c[0] + 4),
            fmt(c[1] - 58), fmt(c[0] + 66), fmt(c[1] - 56), fmt(c[0] + 58), fmt(c[1] + 34),
            fmt(c[0] + 30), fmt(c[1] + 48), fmt(c[0] + 4), fmt(c[1] + 54), fmt(c[0] - 30),
            fmt(c[1] + 48)), fill=col, stroke=OUT, sw=CSW))
        self.add("hat", E(c[0] - 22, c[1] - 28, 14, 8, -30, fill="#ffffff", op=0.4))
        if self.f:
            self.add("hat", P(rounded([(c[0] - 8, c[1] - 8), (c[0] + 56, c[1] - 10),
                                       (c[0] + 56, c[1] + 2), (c[0] - 8, c[1] + 4)], 4), fill=OUT))
            self.add("hat", line([(c[0] + 30, c[1] + 10), (c[0] + 30, c[1] + 40)], stroke=dark(col, 0.3), sw=3))
            for i in range(3):
                self.add("hat", C(c[0] + 18 + i * 12, c[1] + 24, 2.5, fill=dark(col, 0.4)))
        else:
            self.add("hat", line([(c[0] + 4, c[1] - 54), (c[0] + 4, c[1] + 50)], stroke=dark(col, 0.25), sw=4))
        self.add("hat", P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            fmt(c[0] - 2), fmt(c[1] - 52), fmt(c[0] - 30), fmt(c[1] - 102), fmt(c[0] + 30),
            fmt(c[1] - 94), fmt(c[0] + 10), fmt(c[1] - 76), fmt(c[0] + 12), fmt(c[1] - 52)),
            fill=plume, stroke=OUT, sw=CSW))

    def astro_helmet(self):
        c = (HX, HY)
        if self.f:
            self.add("hat", C(c[0], c[1], HR + 12, fill=self.doc.rad(
                [(0, "#bfefff", 0.35), (0.8, "#7cc8f0", 0.45), (1, "#5aa0d8", 0.7)], 0.4, 0.35, 0.7),
                stroke=OUT, sw=CSW))
            self.add("hat", P("M%s %s Q%s %s %s %s" % (fmt(c[0] - 40), fmt(c[1] - 18), fmt(c[0] - 34),
                                                       fmt(c[1] - 48), fmt(c[0] - 6), fmt(c[1] - 54)),
                              stroke="#ffffff", sw=7, op=0.8))
            self.add("hat", C(c[0] + 36, c[1] - 36, 5, fill="#ffffff", op=0.8))
        else:
            self.add("hat", C(c[0], c[1], HR + 12, fill="#f4f6fb", stroke=OUT, sw=CSW))
            self.add("hat", E(c[0] - 20, c[1] - 26, 16, 9, -30, fill="#ffffff", op=0.7))
            self.add("hat", R(c[0] - 22, c[1] + 18, 48, 20, 6, fill="#d9dee9", stroke=OUT, sw=3))
        self.add("hat", P(rounded([(c[0] - 48, c[1] + 44), (c[0] + 52, c[1] + 44),
                                   (c[0] + 48, c[1] + 62), (c[0] - 44, c[1] + 62)], 8),
                          fill="#ff9a3c", stroke=OUT, sw=CSW))

    def hood(self, col, band):
        c = (HX, HY)
        if self.f:
            self.add("hair", P("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 10), fmt(c[1] - 18), fmt(c[0] + 22), fmt(c[1] - 24), fmt(c[0] + 50),
                fmt(c[1] - 14), fmt(c[0] + 50), fmt(c[1] + 10), fmt(c[0] + 22), fmt(c[1] + 14),
                fmt(c[0] - 10), fmt(c[1] + 8)), fill="#ffd9b5", stroke=OUT, sw=3))
            self.add("hair", line([(c[0] - 46, c[1] - 24), (c[0] + 50, c[1] - 30)], stroke=OUT, sw=12),
                     line([(c[0] - 46, c[1] - 24), (c[0] + 50, c[1] - 30)], stroke=band, sw=7))
            tails = (c[0] - 50, c[1] - 24)
            self.add("behindhead", P("M%s %s q-24 -4 -30 12 q14 -4 26 -4 Z M%s %s q-22 10 -20 26 q8 -12 22 -18 Z" % (
                fmt(tails[0]), fmt(tails[1]), fmt(tails[0]), fmt(tails[1] + 2)), fill=band, stroke=OUT, sw=3))
        else:
            self.add("hair", line([(c[0] - 50, c[1] - 26), (c[0] + 52, c[1] - 22)], stroke=OUT, sw=12),
                     line([(c[0] - 50, c[1] - 26), (c[0] + 52, c[1] - 22)], stroke=band, sw=7))
            self.add("hair", P("M%s %s q-6 22 -24 30 q18 -2 28 -18 Z M%s %s q8 22 2 40 q12 -14 6 -38 Z" % (
                fmt(c[0] - 4), fmt(c[1] - 24), fmt(c[0] + 2), fmt(c[1] - 24)), fill=band, stroke=OUT, sw=3))
            self.add("hair", C(c[0], c[1] - 24, 7, fill=band, stroke=OUT, sw=3))

    # ---- animal parts ------------------------------------------------------
    def ears(self, kind, col, inner=None):
        c = (HX, HY)
        inner = inner or PINK
        if kind == "round":
            for a in (225, 318):
                x = c[0] + 44 * math.cos(math.radians(a))
                y = c[1] + 44 * math.sin(math.radians(a))
                self.add("behindhead", C(x, y, 17, fill=col, stroke=OUT, sw=CSW))
                self.add("behindhead", C(x, y + 1, 8, fill=inner))
        elif kind == "pointy":
            for a, sx in ((228, -1), (312, 1)):
                x = c[0] + 38 * math.cos(math.radians(a))
                y = c[1] + 38 * math.sin(math.radians(a))
                p = [(x - 20, y + 10), (x + sx * 8, y - 36), (x + 22, y + 8)]
                self.add("behindhead", P(rounded(p, 5), fill=col, stroke=OUT, sw=CSW))
                pi = [(x - 10, y + 6), (x + sx * 6, y - 22), (x + 12, y + 6)]
                self.add("behindhead", P(rounded(pi, 3), fill=inner))
        elif kind == "long":
            for x, rot in ((c[0] - 20, -12), (c[0] + 24, 14)):
                self.add("behindhead", E(x, c[1] - 70, 15, 42, rot, fill=col, stroke=OUT, sw=CSW))
                self.add("behindhead", E(x, c[1] - 66, 7, 30, rot, fill=inner))
        elif kind == "floppy":
            for sx in (-1, 1):
                x = c[0] + sx * 46
                self.add("hair", P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                    fmt(x - sx * 8), fmt(c[1] - 34), fmt(x + sx * 22), fmt(c[1] - 30), fmt(x + sx * 16),
                    fmt(c[1] + 20), fmt(x - sx * 2), fmt(c[1] + 22), fmt(x - sx * 12), fmt(c[1] - 16)),
                    fill=col, stroke=OUT, sw=CSW))
        elif kind == "pig":
            for a, sx in ((232, -1), (308, 1)):
                x = c[0] + 42 * math.cos(math.radians(a))
                y = c[1] + 42 * math.sin(math.radians(a))
                p = [(x - 16, y + 8), (x + sx * 14, y - 22), (x + 16, y + 8)]
                self.add("behindhead", P(rounded(p, 5), fill=col, stroke=OUT, sw=CSW))
                self.add("behindhead", P(rounded([(x - 8, y + 4), (x + sx * 8, y - 10), (x + 8, y + 4)], 2), fill=inner))
        elif kind == "side":   # cow and sheep: sticking out sideways
            for sx in (-1, 1):
                x = c[0] + sx * 52
                self.add("behindhead", E(x, c[1] - 16, 18, 9, sx * 20, fill=col, stroke=OUT, sw=CSW))
                self.add("behindhead", E(x, c[1] - 16, 9, 4, sx * 20, fill=inner))

    def horns(self, col="#fff2cf", kind="small"):
        c = (HX, HY)
        for sx in (-1, 1):
            x = c[0] + sx * 26
            if kind == "small":
                self.add("behindhead", P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                    fmt(x - 8), fmt(c[1] - 40), fmt(x + sx * 4), fmt(c[1] - 70), fmt(x + sx * 18),
                    fmt(c[1] - 66), fmt(x + sx * 6), fmt(c[1] - 56), fmt(x + 8), fmt(c[1] - 42)),
                    fill=col, stroke=OUT, sw=CSW))

    def snout(self, kind, col=None, col2=None):
        if not self.f:
            if kind in ("beak", "bill"):
                # the tip of a beak shows past the head even from behind
                x, y = HX + 50, HY + 4
                self.add("behindhead", P("M%s %s l18 -4 l-14 12 Z" % (fmt(x - 6), fmt(y)),
                                         fill=col or "#ffb21e", stroke=OUT, sw=3.5))
            return
        x, y = HX + 26, HY + 14
        if kind == "pig":
            self.add("face", E(x + 8, y, 18, 13, fill=col, stroke=OUT, sw=CSW),
                     E(x + 3, y, 3, 4.5, fill=dark(col, 0.5)), E(x + 14, y, 3, 4.5, fill=dark(col, 0.5)))
        elif kind == "cow":
            self.add("face", E(x + 4, y + 8, 30, 17, fill=col, stroke=OUT, sw=CSW),
                     E(x - 6, y + 6, 4, 5, fill=dark(col, 0.45)), E(x + 16, y + 6, 4, 5, fill=dark(col, 0.45)))
        elif kind == "muzzle":   # bear, dog, sheep-like
            self.add("face", E(x + 6, y + 6, 20, 15, fill=col, stroke=OUT, sw=3.5),
                     E(x + 12, y - 1, 8, 6, fill=EYE), C(x + 10, y - 3, 2, fill="#ffffff"))
            self.add("face", P("M%s %s q5 6 10 0" % (fmt(x + 3), fmt(y + 10)), stroke=OUT, sw=3))
        elif kind == "fox":
            self.add("face", P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(x - 26), fmt(y - 6), fmt(x + 10), fmt(y - 18), fmt(x + 34), fmt(y - 2),
                fmt(x + 8), fmt(y + 26), fmt(x - 26), fmt(y - 6)), fill=col, stroke=OUT, sw=3.5))
            self.add("face", E(x + 30, y - 3, 7, 5.5, fill=EYE))
        elif kind == "beak":
            self.add("face", P("M%s %s l24 4 l-22 10 Z" % (fmt(x + 10), fmt(y - 8)), fill=col or "#ffb21e",
                               stroke=OUT, sw=3.5))
            self.add("face", P("M%s %s q-4 16 6 18 q6 -8 0 -16 Z" % (fmt(x + 14), fmt(y + 4)),
                               fill=col2 or "#ef4b4b", stroke=OUT, sw=3))
        elif kind == "bill":
            self.add("face", P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(x + 4), fmt(y - 8), fmt(x + 46), fmt(y - 10), fmt(x + 42), fmt(y + 4),
                fmt(x + 30), fmt(y + 14), fmt(x + 4), fmt(y + 6)), fill=col or "#ff9a1e", stroke=OUT, sw=3.5))
            self.add("face", P("M%s %s q14 2 34 0" % (fmt(x + 6), fmt(y - 1)), stroke=dark(col or "#ff9a1e", 0.35), sw=2.5))
        elif kind == "cat":
            self.add("face", P("M%s %s l8 0 l-4 5 Z" % (fmt(x + 8), fmt(y - 2)), fill=PINK, stroke=OUT, sw=2.5))
            self.add("face", P("M%s %s q-4 6 -9 4 M%s %s q4 6 9 4" % (fmt(x + 12), fmt(y + 4),
                                                                      fmt(x + 12), fmt(y + 4)), stroke=OUT, sw=2.5))
            for dy in (-3, 5):
                self.add("face", line([(x + 28, y + dy), (x + 46, y + dy - 3)], stroke=OUT, sw=2),
                         line([(x - 16, y + dy), (x - 34, y + dy - 3)], stroke=OUT, sw=2))
        elif kind == "bunny":
            self.add("face", E(x + 10, y - 1, 5, 4, fill=PINK, stroke=OUT, sw=2))
            self.add("face", P("M%s %s q-5 6 -10 3 M%s %s q5 6 10 3" % (fmt(x + 10), fmt(y + 3),
                                                                        fmt(x + 10), fmt(y + 3)), stroke=OUT, sw=2.5))
            self.add("face", R(x + 5, y + 7, 10, 9, 2, fill="#ffffff", stroke=OUT, sw=2))
        elif kind == "frog":
            self.add("face", P("M%s %s Q%s %s %s %s" % (fmt(x - 30), fmt(y + 4), fmt(x + 6), fmt(y + 26),
                                                        fmt(x + 40), fmt(y)), stroke=OUT, sw=4))

    def tail(self, kind, col, col2=None):
        # front view: tail peeks out behind on the left; back view: on the back
        if self.f:
            lay, x, y = "behind", -34, -30
            sx = -1
        else:
            lay, x, y = "front", -6, -30
            sx = -1
        if kind == "curly":
            self.add(lay, P("M%s %s q%s -4 %s -14 q-2 -10 -10 -4 q-4 8 6 10" % (
                fmt(x), fmt(y), fmt(sx * 14), fmt(sx * 14)), stroke=OUT, sw=9),
                P("M%s %s q%s -4 %s -14 q-2 -10 -10 -4 q-4 8 6 10" % (
                    fmt(x), fmt(y), fmt(sx * 14), fmt(sx * 14)), stroke=col, sw=4.5))
        elif kind == "bushy":
            d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(x + 6), fmt(y + 10), fmt(x - 40), fmt(y + 10), fmt(x - 44), fmt(y - 40),
                fmt(x - 30), fmt(y - 66), fmt(x - 14), fmt(y - 56), fmt(x - 14), fmt(y - 10), fmt(x + 6), fmt(y - 6))
            self.add(lay, P(d, fill=col, stroke=OUT, sw=CSW))
            self.add(lay, P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(x - 38), fmt(y - 44), fmt(x - 34), fmt(y - 68), fmt(x - 18), fmt(y - 58),
                fmt(x - 20), fmt(y - 46), fmt(x - 38), fmt(y - 44)), fill=col2 or "#ffffff", stroke=OUT, sw=3))
        elif kind == "thin":
            d = "M%s %s Q%s %s %s %s" % (fmt(x + 4), fmt(y + 12), fmt(x - 40), fmt(y + 10), fmt(x - 34), fmt(y - 36))
            self.add(lay, P(d, stroke=OUT, sw=15), P(d, stroke=col, sw=7))
        elif kind == "pom":
            self.add(lay, C(x + 2, y + 6, 14, fill=col, stroke=OUT, sw=CSW))
        elif kind == "feathers":
            for i, a in enumerate((-40, -15, 10)):
                d = "M%s %s q%s %s %s %s q%s 8 %s 14 Z" % (
                    fmt(x + 8), fmt(y), fmt(-30 * math.cos(math.radians(a))), fmt(-30 + i * 4),
                    fmt(-34), fmt(-10 - i * 8), fmt(8), fmt(20))
                self.add(lay, P(d, fill=col if i != 1 else (col2 or col), stroke=OUT, sw=3.5))

    def spots(self, col, where=((-12, -60, 12, 9), (24, -30, 9, 7), (HX - 24, HY - 22, 13, 9), (HX + 34, HY - 30, 8, 6))):
        for x, y, rx, ry in where:
            lay = "bodydeco" if y > -90 else "face"
            if not self.f and lay == "face":
                lay = "hair"
            self.add(lay, E(x if self.f else -x + 8, y, rx, ry, 15, fill=col))

    def collar(self, col, bell=None):
        self.add("bodydeco", P("M-24 -86 Q4 -74 34 -86 L34 -78 Q4 -66 -24 -78 Z", fill=col, stroke=OUT, sw=3.5))
        if bell and self.f:
            self.add("bodydeco", P("M6 -76 q-10 2 -10 16 l20 0 q0 -14 -10 -16 Z", fill=bell, stroke=OUT, sw=3),
                     C(6, -58, 3, fill=OUT))

    def scarf(self, col, stripe=None):
        self.add("bodydeco", P("M-28 -90 Q4 -74 38 -90 L38 -78 Q4 -62 -28 -78 Z", fill=col, stroke=OUT, sw=3.5))
        if self.f:
            self.add("bodydeco", P("M-12 -78 l-6 30 l14 0 l2 -28 Z", fill=col, stroke=OUT, sw=3.5))
            if stripe:
                self.add("bodydeco", line([(-16, -62), (-2, -62)], stroke=stripe, sw=4))
        else:
            self.add("bodydeco", P("M20 -80 l8 28 l12 -4 l-6 -26 Z", fill=col, stroke=OUT, sw=3.5))

    def bowtie(self, col):
        if self.f:
            self.add("bodydeco", P("M10 -86 l-14 -8 l0 16 Z M10 -86 l14 -8 l0 16 Z", fill=col, stroke=OUT, sw=3),
                     C(10, -86, 4.5, fill=dark(col, 0.2), stroke=OUT, sw=2.5))

    def beard(self, col, kind="full"):
        c = (HX, HY)
        if not self.f:
            if kind == "full":
                self.add("behindhead", P("M%s %s q10 30 -6 48 q18 -6 22 -40 Z" % (fmt(c[0] + 44), fmt(c[1] + 10)),
                                         fill=col, stroke=OUT, sw=CSW))
            return
        if kind == "full":
            d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(c[0] - 36), fmt(c[1] + 8), fmt(c[0] - 30), fmt(c[1] + 66), fmt(c[0] + 14),
                fmt(c[1] + 70), fmt(c[0] + 56), fmt(c[1] + 60), fmt(c[0] + 52), fmt(c[1] + 6),
                fmt(c[0] + 10), fmt(c[1] + 30), fmt(c[0] - 36), fmt(c[1] + 8))
            self.add("front", P(d, fill=col, stroke=OUT, sw=CSW))
            self.add("front", P("M%s %s q10 -8 22 0" % (fmt(c[0] + 8), fmt(c[1] + 22)), stroke=OUT, sw=3.5))
        elif kind == "moustache":
            x, y = c[0] + 20, c[1] + 13
            self.add("front", P("M%s %s q-10 -10 -24 2 q10 6 24 2 q10 6 24 -4 q-12 -10 -24 0 Z" % (
                fmt(x), fmt(y)), fill=col, stroke=OUT, sw=3))

    def patch(self):
        if self.f:
            x, y = HX + 30, HY - 4
            self.add("front", line([(HX - 44, HY - 26), (HX + 48, HY + 2)], stroke=OUT, sw=3.5))
            self.add("front", E(x, y, 11, 10, fill=OUT))

    def glasses(self, col="#2b2b3a"):
        if self.f:
            self.add("front", R(HX - 12, HY - 14, 26, 18, 6, fill=col, stroke=OUT, sw=2.5),
                     R(HX + 20, HY - 12, 22, 17, 6, fill=col, stroke=OUT, sw=2.5),
                     line([(HX + 14, HY - 6), (HX + 20, HY - 6)], stroke=OUT, sw=3),
                     line([(HX - 12, HY - 8), (HX - 46, HY - 14)], stroke=OUT, sw=3))


# ---- the roster ---------------------------------------------------------------

SKIN = ["#ffdcbc", "#f3bd8e", "#d39566", "#9a6442"]


def human(c, skin, shirt, shoes="#8a5a3a", pants=None, overalls=None, body="normal"):
    c.feet(shoes)
    c.body(shirt, body)
    if overalls:
        c.overalls(overalls)
    elif pants:
        c.pants(pants)
    c.arms(shirt, skin)
    c.human_ear(skin)
    c.head(skin)


def face(c, eyes="dot", mouth="smile", cheeks=True):
    c.eyes(eyes)
    if cheeks:
        c.cheeks()
    c.mouth(mouth)


def animal(c, fur, belly=None, feet=None, arms=None, body="round"):
    c.feet(feet or dark(fur, 0.25))
    c.body(fur, body)
    if belly:
        c.belly(belly)
    c.arms(arms or fur, arms or fur)
    c.head(fur)


def ch_farmer(c):
    human(c, SKIN[0], "#e8473f", overalls="#3f7fd8")
    face(c)
    c.hair("#8a4f24")
    c.hat("straw", "#f6c453", "#e8473f")


def ch_farmgirl(c):
    human(c, SKIN[1], "#ff8fb8", overalls="#4cae4f", shoes="#a0522d")
    face(c)
    c.hair("#e06a1e", "pigtails")
    c.hat("bandana", "#e8473f")


def ch_chicken(c):
    c.feet("#ffa41e", "bird")
    c.body("#ffffff", "round")
    c.arms("#f3f3f8", "#f3f3f8", "wings")
    c.tail("feathers", "#ffffff", "#f0f0f5")
    c.head("#ffffff")
    for x, y, r in ((HX - 10, HY - 50, 11), (HX + 4, HY - 56, 13), (HX + 18, HY - 50, 11)):
        c.add("behindhead", C(x, y, r, fill="#ef3b3b", stroke=OUT, sw=CSW))
    c.eyes()
    c.cheeks()
    c.snout("beak", "#ffb21e", "#ef3b3b")


def ch_pig(c):
    animal(c, "#ffafc2", feet="#d97a92")
    c.overalls("#5a8fe0")
    c.tail("curly", "#ff9cb4")
    c.ears("pig", "#ffafc2", "#ff7f9f")
    c.eyes(dx=-6)
    c.cheeks("#ff6f91", 0.5)
    c.snout("pig", "#ff8fab")


def ch_cow(c):
    animal(c, "#ffffff", feet="#5a4a4a")
    c.spots("#3b3340")
    c.collar("#e8473f", "#ffd24a")
    c.horns()
    c.ears("side", "#ffffff", PINK)
    c.eyes(dy=-6)
    c.snout("cow", "#ffb8c8")


def ch_sheep(c):
    c.feet("#4a4050")
    c.body("#fbf8f0", "round")
    for x, y in ((-28, -70), (-34, -40), (-24, -14), (4, -8), (32, -14), (40, -42), (34, -72), (4, -92)):
        c.add("bodydeco", C(x, y, 15, fill="#fbf8f0", stroke=OUT, sw=CSW))
    c.add("bodydeco", E(4, -48, 34, 40, fill="#fbf8f0"))
    c.arms("#5a5062", "#5a5062")
    c.ears("side", "#5a5062", "#8d7f95")
    for a in range(0, 360, 40):
        x = HX + 44 * math.cos(math.radians(a))
        y = HY + 40 * math.sin(math.radians(a))
        c.add("behindhead", C(x, y, 18, fill="#fbf8f0", stroke=OUT, sw=CSW))
    if c.f:
        c.add("head", E(HX + 10, HY + 8, 36, 40, fill="#5a5062", stroke=OUT, sw=CSW))
        c.add("head", C(HX - 6, HY - 36, 16, fill="#fbf8f0", stroke=OUT, sw=CSW),
              C(HX + 18, HY - 38, 17, fill="#fbf8f0", stroke=OUT, sw=CSW))
    else:
        c.add("head", C(HX, HY, HR, fill="#fbf8f0", stroke=OUT, sw=CSW))
        for x, y in ((HX - 20, HY - 14), (HX + 18, HY - 20), (HX, HY + 16)):
            c.add("head", C(x, y, 14, fill="#fbf8f0", stroke=light(OUT, 0.6), sw=2.5))
    if c.f:
        c.add("face", E(HX + 6, HY, 7.5, 10, fill="#ffffff"), E(HX + 30, HY + 2, 7, 9.5, fill="#ffffff"),
              E(HX + 7, HY + 1, 4.5, 6.5, fill=EYE), E(HX + 31, HY + 3, 4.2, 6, fill=EYE))
        c.add("face", P("M%s %s q6 6 12 0" % (fmt(HX + 12), fmt(HY + 26)), stroke="#ffffff", sw=3))


def ch_duck(c):
    c.feet("#ff9a1e", "bird")
    c.body("#ffd93b", "round")
    c.belly("#fff1a1")
    c.arms("#ffcd1e", "#ffcd1e", "wings")
    c.tail("feathers", "#ffd93b")
    c.head("#ffd93b")
    c.eyes()
    c.cheeks()
    c.snout("bill", "#ff9a1e")
    c.hat("sailor", "#3f7fd8")


def ch_cowboy(c):
    human(c, SKIN[2], "#ffd24a", shoes="#6b3f22", pants="#3d6fb8")
    if c.f:
        c.add("bodydeco", P("M-26 -88 L-6 -88 L-2 -40 L-28 -40 Z", fill="#8a5530", stroke=OUT, sw=3.5),
              P("M24 -88 L34 -88 L37 -40 L20 -40 Z", fill="#8a5530", stroke=OUT, sw=3.5))
    else:
        c.add("bodydeco", P("M-26 -88 Q4 -98 34 -88 L37 -42 L-29 -42 Z", fill="#8a5530", stroke=OUT, sw=3.5))
    c.scarf("#e8473f")
    face(c)
    c.beard("#3a2418", "moustache")
    c.hair("#3a2418")
    c.hat("cowboy", "#a8693a", "#4a2a1a")


def ch_fox(c):
    animal(c, "#ff8a3c", belly="#fff3e6", feet="#5a3a2e", arms="#5a3a2e")
    c.tail("bushy", "#ff8a3c", "#fff3e6")
    c.scarf("#3fae6a")
    c.ears("pointy", "#ff8a3c", "#5a3a2e")
    c.snout("fox", "#fff3e6")
    c.eyes(dx=-4, dy=-4)


def ch_frog(c):
    c.feet("#3f9e46")
    c.add("behind", P("M-30 -88 Q-60 -40 -44 -4 L52 -4 Q60 -40 40 -88 Z", fill="#d93b4a", stroke=OUT, sw=CSW))
    c.body("#7fd65a", "round")
    c.belly("#dff5a8")
    c.arms("#7fd65a", "#7fd65a")
    c.head("#7fd65a", "wide")
    for x in (HX - 22, HX + 26):
        c.add("head", C(x, HY - 34, 18, fill="#7fd65a", stroke=OUT, sw=CSW))
    if c.f:
        for x in (HX - 18, HX + 28):
            c.add("face", C(x, HY - 36, 11, fill="#ffffff", stroke=OUT, sw=2.5), C(x + 3, HY - 35, 6, fill=EYE),
                  C(x + 1, HY - 38, 2, fill="#ffffff"))
        c.cheeks("#ff7f9f", 0.5, 8)
        c.snout("frog")
    c.hat("crown", "#ffcc2e", "#3f7fd8")
    c.L["hat"] = [G(c.L["hat"], "translate(0 -8)")]


def ch_bear(c):
    animal(c, "#a8683e", belly="#e8c49a", feet="#6b3f22")
    c.bowtie("#e8473f")
    c.ears("round", "#a8683e", "#e8c49a")
    c.eyes(dx=-6, dy=-6)
    c.snout("muzzle", "#e8c49a")


def ch_bunny(c):
    animal(c, "#eef0f6", belly="#ffffff", feet="#c8cbd8")
    c.overalls("#5a8fe0")
    c.tail("pom", "#ffffff")
    c.ears("long", "#eef0f6", "#ffb3c6")
    c.eyes(dx=-4)
    c.cheeks()
    c.snout("bunny")


def ch_scarecrow(c):
    burlap = "#e3c48e"
    c.feet("#6b4a2a")
    c.body("#5c9ad6", "normal")
    c.add("bodydeco", R(-20, -70, 18, 16, 2, fill="#e8473f", stroke=OUT, sw=2.5),
          R(16, -40, 16, 14, 2, fill="#ffd24a", stroke=OUT, sw=2.5))
    c.pants("#8a6a4a", -30)
    # straw, each strand over a dark line so it keeps an outline on every ground
    for x in (-40, 46):
        straw = "M%s -46 l-6 10 M%s -46 l2 12 M%s -46 l8 9" % (fmt(x), fmt(x), fmt(x))
        c.add("arms", P(straw, stroke=OUT, sw=8), P(straw, stroke="#d9a93a", sw=4))
    c.arms("#5c9ad6", burlap)
    c.head(burlap)
    for a in (200, 215, 325, 340):
        x = HX + 50 * math.cos(math.radians(a))
        y = HY + 44 * math.sin(math.radians(a)) + 18
        straw = "M%s %s l%s 16 M%s %s l%s 10" % (fmt(x), fmt(y), fmt(14 * math.cos(math.radians(a))), fmt(x), fmt(y),
                                                  fmt(18 * math.cos(math.radians(a))))
        c.add("behindhead", P(straw, stroke=OUT, sw=9), P(straw, stroke="#d9a93a", sw=5))
    c.eyes("dot")
    c.mouth("stitch")
    if c.f:
        c.add("face", E(HX + 30, HY + 6, 6, 5, fill="#ff8a3c", stroke=OUT, sw=2))
    c.hat("patched", "#8a6a4a", "#e8473f")


def ch_chef(c):
    human(c, SKIN[0], "#ffffff", shoes="#3a3a4a", pants="#3a3a4a")
    c.buttons("#c8cbd8", 3)
    c.scarf("#e8473f")
    face(c)
    c.beard("#5a3a22", "moustache")
    c.hair("#5a3a22")
    c.hat("chef", "#ffffff")


def ch_knight(c):
    c.feet("#7c8494")
    c.body("#c3cad6", "normal")
    c.add("bodydeco", P("M-10 -78 L26 -78 L24 -40 Q8 -26 -8 -40 Z" if c.f else "M-20 -80 L30 -80 L28 -30 L-22 -30 Z",
                        fill="#e8473f", stroke=OUT, sw=3.5))
    if c.f:
        c.add("bodydeco", P("M8 -72 l0 30 M-2 -60 l20 0", stroke="#ffd24a", sw=5))
    c.arms("#aab2c0", "#8f98a8")
    c.head("#c3cad6")
    c.knight_helmet("#c9d0dc", "#e8473f")


def ch_witch(c):
    human(c, SKIN[0], "#8e5bd4", shoes="#3a2a4a", body="robe")
    c.add("bodydeco", P("M-24 -60 L38 -60 L39 -52 L-25 -52 Z", fill="#ffb02e", stroke=OUT, sw=3))
    face(c)
    c.hair("#3a2a4a", "long")
    c.hat("witch", "#6a3fb0", "#ffb02e")


def ch_astronaut(c):
    human(c, SKIN[1], "#f4f6fb", shoes="#9aa3b5", pants="#f4f6fb")
    if c.f:
        c.add("bodydeco", R(0, -74, 26, 18, 4, fill="#5a8fe0", stroke=OUT, sw=3),
              C(6, -65, 3, fill="#ff6060"), C(14, -65, 3, fill="#ffd24a"), C(22, -65, 3, fill="#5fe07a"))
    else:
        c.add("behind", R(-30, -96, 66, 62, 12, fill="#d9dee9", stroke=OUT, sw=CSW))
    c.add("bodydeco", R(-30, -30, 66, 8, 3, fill="#ff9a3c", stroke=OUT, sw=3))
    face(c)
    c.hair("#5a3a22")
    c.astro_helmet()


def ch_ninja(c):
    c.feet("#2a2b40")
    c.body("#34365a", "normal")
    c.add("bodydeco", R(-30, -48, 70, 10, 3, fill="#e8473f", stroke=OUT, sw=3))
    c.arms("#34365a", "#34365a")
    c.head("#34365a")
    c.hood("#34365a", "#e8473f")
    if c.f:
        c.add("front", E(HX + 12, HY - 4, 6, 7, fill=EYE), E(HX + 36, HY - 5, 5, 6.5, fill=EYE),
              C(HX + 10, HY - 7, 2, fill="#ffffff"), C(HX + 34, HY - 8, 2, fill="#ffffff"),
              P("M%s %s l14 6 M%s %s l12 -4" % (fmt(HX + 4), fmt(HY - 16), fmt(HX + 30), fmt(HY - 12)), stroke=OUT, sw=3.5))


def ch_pirate(c):
    human(c, SKIN[1], "#ffffff", shoes="#3a2418", pants="#3a3a5a")
    for i in range(4):
        y = -84 + i * 12
        c.add("bodydeco", line([(-27 - (y + 88) * 0.07, y), (34 + (y + 88) * 0.05, y)], stroke="#e8473f", sw=5))
    c.add("bodydeco", R(-30, -40, 70, 9, 3, fill="#8a5530", stroke=OUT, sw=3), R(2, -42, 12, 13, 2, fill="#ffd24a", stroke=OUT, sw=2.5))
    face(c, cheeks=True)
    c.patch()
    c.beard("#3a2418", "full")
    c.hair("#2e2a3a")
    c.hat("tricorn", "#2e2a3a", "#ffd24a")


def ch_robot(c):
    c.feet("#6a7488")
    c.body("#9fb3c8", "box")
    if c.f:
        c.add("bodydeco", R(-6, -72, 34, 26, 5, fill="#5a6a80", stroke=OUT, sw=3),
              C(4, -60, 4, fill="#ff6060"), C(18, -60, 4, fill="#5fe07a"))
    else:
        c.add("bodydeco", R(-20, -76, 48, 40, 6, fill="#8ba0b6", stroke=OUT, sw=3))
        for i in range(3):
            c.add("bodydeco", line([(-12, -66 + i * 10), (20, -66 + i * 10)], stroke=OUT, sw=3))
    c.arms("#7f93aa", "#5a6a80")
    c.add("behindhead", line([(HX + 2, HY - 40), (HX + 2, HY - 72)], stroke=OUT, sw=4),
          C(HX + 2, HY - 76, 9, fill="#ff6060", stroke=OUT, sw=3))
    c.head("#b9c9da", "box")
    for sx in (-1, 1):
        c.add("behindhead", R(HX + sx * 50 - 8, HY - 12, 16, 26, 4, fill="#7f93aa", stroke=OUT, sw=3))
    if c.f:
        c.add("face", R(HX - 16, HY - 22, 68, 34, 10, fill="#2a3448", stroke=OUT, sw=3))
        c.add("face", R(HX - 6, HY - 14, 14, 16, 4, fill="#5ff2ff"), R(HX + 22, HY - 14, 13, 16, 4, fill="#5ff2ff"))
        c.add("face", R(HX + 4, HY + 20, 28, 6, 3, fill="#2a3448"))
    else:
        c.add("face", C(HX - 18, HY - 16, 4, fill="#7f93aa"), C(HX + 22, HY - 16, 4, fill="#7f93aa"),
              C(HX - 18, HY + 20, 4, fill="#7f93aa"), C(HX + 22, HY + 20, 4, fill="#7f93aa"))


def ch_cat(c):
    animal(c, "#b8bfcf", belly="#eef0f6", feet="#8a90a0")
    c.tail("thin", "#9aa2b4")
    c.collar("#3f7fd8", "#ffd24a")
    c.ears("pointy", "#b8bfcf", "#ffb3c6")
    for a in (250, 270, 290):
        x = HX + 48 * math.cos(math.radians(a))
        y = HY + 46 * math.sin(math.radians(a))
        c.add("hair", P("M%s %s l%s 14" % (fmt(x), fmt(y + 2), fmt((a - 270) * 0.1)), stroke="#7f8698", sw=5))
    c.eyes(dx=-6, dy=-4)
    c.snout("cat")


def ch_dog(c):
    animal(c, "#f2d7ae", belly="#ffffff", feet="#a8683e")
    c.tail("thin", "#a8683e")
    c.collar("#e8473f", "#ffd24a")
    if c.f:
        c.add("face", E(HX + 28, HY - 6, 14, 13, 10, fill="#a8683e"))
    else:
        c.add("hair", E(HX - 10, HY - 20, 20, 16, 10, fill="#a8683e"))
    c.ears("floppy", "#a8683e")
    c.eyes(dx=-4, dy=-4)
    c.snout("muzzle", "#ffffff")
    if c.f:
        c.add("face", P("M%s %s q0 12 7 12 q7 0 7 -12 Z" % (fmt(HX + 32), fmt(HY + 30)), fill="#ff7f9f", stroke=OUT, sw=2.5))


def ch_viking(c):
    human(c, SKIN[0], "#3f7fd8", shoes="#6b3f22", pants="#8a5530")
    c.add("bodydeco", P("M-28 -92 Q4 -80 38 -92 L36 -76 Q4 -64 -28 -76 Z", fill="#c9a06a", stroke=OUT, sw=3.5))
    c.add("bodydeco", R(-30, -42, 70, 9, 3, fill="#5a3a22", stroke=OUT, sw=3))
    c.eyes(dy=-4)
    c.cheeks()
    c.beard("#ff8a2e", "full")
    c.hair("#ff8a2e")
    c.hat("viking", "#b9c3d0", "#c9a14a")


def ch_panda(c):
    c.feet("#2e2a3a")
    c.body("#ffffff", "round")
    c.arms("#2e2a3a", "#2e2a3a")
    c.ears("round", "#2e2a3a", "#4a4458")
    c.head("#ffffff")
    if c.f:
        c.add("face", E(HX + 2, HY - 2, 13, 15, -20, fill="#2e2a3a"), E(HX + 30, HY, 11, 14, 20, fill="#2e2a3a"))
        c.add("face", C(HX + 4, HY - 3, 5, fill="#ffffff"), C(HX + 30, HY - 1, 4.5, fill="#ffffff"),
              C(HX + 5, HY - 2, 2.6, fill=EYE), C(HX + 31, HY, 2.4, fill=EYE))
        c.add("face", E(HX + 18, HY + 14, 7, 5, fill=EYE))
        c.mouth("smile", 2, 6)
    c.cheeks()
    c.add("bodydeco", P("M-24 -84 Q4 -72 34 -84 L34 -76 Q4 -62 -24 -76 Z", fill="#5fc06a", stroke=OUT, sw=3))


ROSTER = [
    ("farmer", ch_farmer), ("farm girl", ch_farmgirl), ("chicken", ch_chicken), ("pig", ch_pig),
    ("cow", ch_cow), ("sheep", ch_sheep), ("duck", ch_duck), ("cowboy", ch_cowboy),
    ("fox", ch_fox), ("frog prince", ch_frog), ("bear", ch_bear), ("bunny", ch_bunny),
    ("scarecrow", ch_scarecrow), ("chef", ch_chef), ("knight", ch_knight), ("witch", ch_witch),
    ("astronaut", ch_astronaut), ("ninja", ch_ninja), ("pirate", ch_pirate), ("robot", ch_robot),
    ("cat", ch_cat), ("dog", ch_dog), ("viking", ch_viking), ("panda", ch_panda),
]

SIL = "#3b3f5e"


def silhouette(svg_text):
    """Dark, detail-free version of a picture: every paint becomes one colour."""
    t = re.sub(r'(fill|stroke|stop-color)="#[0-9a-fA-F]{6}"', lambda m: '%s="%s"' % (m.group(1), SIL), svg_text)
    t = re.sub(r'fill="url\(#g\d+\)"', 'fill="%s"' % SIL, t)
    t = re.sub(r' opacity="0\.[0-4]\d"', ' opacity="0"', t)
    return t


def padlock(cx, cy, s=1.0):
    w, h = 58 * s, 48 * s
    return [P("M%s %s v-14 a%s %s 0 0 1 %s 0 v14" % (fmt(cx - 17 * s), fmt(cy - h / 2 + 4), fmt(17 * s),
                                                     fmt(17 * s), fmt(34 * s)), stroke=OUT, sw=17 * s),
            P("M%s %s v-14 a%s %s 0 0 1 %s 0 v14" % (fmt(cx - 17 * s), fmt(cy - h / 2 + 4), fmt(17 * s),
                                                     fmt(17 * s), fmt(34 * s)), stroke="#c9ced8", sw=8 * s),
            R(cx - w / 2, cy - h / 2, w, h, 10 * s, fill="#ffc93c", stroke=OUT, sw=5 * s),
            R(cx - w / 2 + 6 * s, cy - h / 2 + 5 * s, w - 12 * s, 10 * s, 4 * s, fill="#ffe28a"),
            C(cx, cy + 2 * s, 7 * s, fill=OUT), R(cx - 3 * s, cy + 2 * s, 6 * s, 13 * s, 2 * s, fill=OUT)]


def make_characters():
    for n, (title, fn) in enumerate(ROSTER, 1):
        for view, suffix, what in (("f", 1, "front"), ("b", 2, "back")):
            doc = Doc(PW, PH)
            c = Char(doc, view)
            fn(c)
            piece("Char_%d_%d" % (n, suffix), [G(c.elements(), "scale(%s)" % FIG)], doc,
                  "character %d (%s), %s; feet at the cell centre" % (n, title, what),
                  folder="_Skins/")
        # locked icon: the front picture as a dark silhouette with a padlock
        doc = Doc(PW, PH)
        c = Char(doc, "f")
        fn(c)
        els = [silhouette(G(c.elements(), "scale(%s)" % FIG))]
        doc.defs = []
        piece("Char_%d_3" % n, els + [G(padlock(0, -72, 1.15))], doc,
              "character %d (%s), locked icon (silhouette and padlock), same canvas as the front" % (n, title),
              folder="_Skins/")


# --------------------------------------------------------------------------
# board pieces
# --------------------------------------------------------------------------

WOOD = "#d38d4c"


def ch_zombie(c):
    skin = "#a6dca0"
    c.feet("#5a4a58")
    c.body("#8a63d2", "normal")
    # torn shirt hem
    c.add("bodydeco", P("M-31 -34 l8 8 l8 -8 l8 9 l8 -9 l8 8 l8 -8 l8 9 l7 -7 L38 -18 Q38 -6 26 -6 L-20 -6 Q-32 -6 -32 -18 Z",
                        fill="#6d5a4a", stroke=OUT, sw=CSW))
    if c.f:
        c.add("bodydeco", R(14, -74, 14, 12, 2, fill="#e8c47a", stroke=OUT, sw=2.5))
    else:
        c.add("bodydeco", R(-16, -70, 16, 14, 2, fill="#e8c47a", stroke=OUT, sw=2.5))
    c.arms("#8a63d2", skin, "forward")
    c.human_ear(skin)
    c.head(skin)
    c.eyes("zombie")
    c.mouth("zombie")
    if c.f:
        c.add("face", P("M%s %s l26 -6" % (fmt(HX - 30), fmt(HY - 30)), stroke=OUT, sw=3))
        for i in range(4):
            x = HX - 26 + i * 7
            c.add("face", line([(x, HY - 36 + i * -1.5), (x + 1, HY - 24 + i * -1.5)], stroke=OUT, sw=2.5))
    c.hair("#3b4a3a", "messy")
    if not c.f:
        c.add("hat", P("M%s %s l20 -4 M%s %s l2 12 M%s %s l2 12" % (fmt(HX - 18), fmt(HY + 4), fmt(HX - 12),
                                                                  fmt(HY - 2), fmt(HX - 2), fmt(HY - 4)),
                       stroke=OUT, sw=3))


def make_zombies():
    for name, view, what in (("ZombieDown", "f", "facing the viewer (lower right; mirrored: lower left)"),
                             ("ZombieUp", "b", "seen from behind (upper right; mirrored: upper left)")):
        doc = Doc(PW, PH)
        c = Char(doc, view)
        ch_zombie(c)
        piece(name, [G(c.elements(), "scale(%s)" % FIG)], doc, "zombie, " + what)


def make_fences():
    wood, wl, wd = WOOD, light(WOOD, 0.25), dark(WOOD, 0.3)
    sides = {
        "FenseTop": ((-0.47, -0.44), (0.47, -0.44), "upper-right edge"),
        "FenseRight": ((0.44, -0.47), (0.44, 0.47), "lower-right edge"),
        "FenseBottom": ((-0.47, 0.44), (0.47, 0.44), "lower-left edge"),
        "FenseLeft": ((-0.44, -0.47), (-0.44, 0.47), "upper-left edge"),
    }
    for name, (a, b, where) in sides.items():
        doc = Doc(PW, PH)
        p0, p1 = iso(*a), iso(*b)
        if p0[0] > p1[0]:
            p0, p1 = p1, p0
        els = [line([p0, p1], stroke="#1b0d24", sw=16, op=0.16)]
        posts = [lerp(p0, p1, t) for t in (0.04, 0.5, 0.96)]
        for x, y in posts:
            els.append(poly([(x - 8, y + 3), (x - 8, y - 54), (x, y - 64), (x + 8, y - 54), (x + 8, y + 3)],
                            fill=wood, stroke=OUT, sw=4.5))
            els.append(line([(x - 3, y - 4), (x - 3, y - 52)], stroke=wl, sw=3, op=0.8))
        for h0, h1 in ((16, 28), (36, 48)):
            q = [(p0[0] - 4, p0[1] - h1), (p1[0] + 4, p1[1] - h1), (p1[0] + 4, p1[1] - h0), (p0[0] - 4, p0[1] - h0)]
            els.append(poly(q, fill=wl, stroke=OUT, sw=4.5))
            els.append(line([lerp(q[3], q[2], 0.02), lerp(q[3], q[2], 0.98)], stroke=wd, sw=2.5, op=0.6))
            for x, y in posts:
                hh = (h0 + h1) / 2
                els.append(C(x, y - hh, 2.2, fill=dark(wood, 0.5)))
        piece(name, els, doc, "wooden fence on the cell's %s" % where)


def log_piece(doc):
    r = 30.0
    bark, barkd = "#a0643a", "#70432a"
    u0, u1 = -0.40, 0.40
    a = iso(u0, 0)
    b = iso(u1, 0)
    lift = r * ZS
    a = (a[0], a[1] - lift)
    b = (b[0], b[1] - lift)
    ea = iso_ellipse(a[0], a[1], r, "u")
    eb = iso_ellipse(b[0], b[1], r, "u")
    outline = hull(ellipse_pts(*ea, n=48) + ellipse_pts(*eb, n=48))
    els = [E(0, 4, 78, 24, math.degrees(math.atan2(HB, HA)), fill="#1b0d24", op=0.18)]
    els.append(poly(outline, fill=doc.lin([(0, light(bark, 0.15)), (0.6, bark), (1, barkd)], 0, 0, 0.3, 1),
                    stroke=OUT, sw=SW))
    # bark grooves along the log
    for off in (-0.55, -0.1, 0.35):
        p = (a[0] + off * r * 0.4, a[1] + off * r * 0.9)
        q = (b[0] + off * r * 0.4, b[1] + off * r * 0.9)
        els.append(line([lerp(p, q, 0.08), lerp(p, q, 0.55)], stroke=barkd, sw=3.5, op=0.7))
        els.append(line([lerp(p, q, 0.62), lerp(p, q, 0.8)], stroke=barkd, sw=3.5, op=0.7))
    # a twig with a leaf
    tp = lerp(a, b, 0.35)
    els.append(line([(tp[0], tp[1] - r * 0.7), (tp[0] - 4, tp[1] - r * 0.7 - 22)], stroke=OUT, sw=9))
    els.append(line([(tp[0], tp[1] - r * 0.7), (tp[0] - 4, tp[1] - r * 0.7 - 22)], stroke=bark, sw=4.5))
    els.append(E(tp[0] + 8, tp[1] - r * 0.7 - 26, 12, 6, -30, fill="#6cc24a", stroke=OUT, sw=3))
    # the cut end faces the viewer
    cx, cy, rx, ry, ang = eb
    els.append(E(cx, cy, rx, ry, ang, fill="#f0cf94", stroke=OUT, sw=SW))
    for k in (0.68, 0.38):
        els.append(E(cx, cy, rx * k, ry * k, ang, fill="none", stroke="#c89552", sw=3))
    els.append(C(cx, cy, 3, fill="#c89552"))
    return els


def make_logs():
    doc = Doc(PW, PH)
    piece("LogHorizontal", log_piece(doc), doc,
          "log lying along the Left-Right axis (upper left to lower right)")
    doc = Doc(PW, PH)
    piece("LogVertical", [G(log_piece(doc), "scale(-1 1)")], doc,
          "log lying along the Up-Down axis (upper right to lower left)")


# ---- crate (block), holes ------------------------------------------------------

CRATE = 0.31      # half extent of the block in cell fractions
CRATE_H = 84


def face_pt(face, s, hh, h0, h1):
    """Point on a vertical box face given by its top edge (face[0]->face[1])."""
    top = lerp(face[0], face[1], s)
    return (top[0], top[1] + (h1 - hh))


def crate(doc, top_h, wood=WOOD, height=CRATE_H, dust=0):
    """The block, sunk so that its top is top_h px above the ground."""
    base = top_h - height
    h0 = max(0.0, base)
    s = CRATE
    wl, wd, wdd = light(wood, 0.25), dark(wood, 0.12), dark(wood, 0.3)
    els = []
    if top_h > 1:
        body, tp, lf, rf, out = iso_box(doc, -s, s, -s, s, h0, top_h, wl, wood, wd)
        els += body
        # boards on the side faces: a frame and a brace, cut at the ground
        for face, col in ((lf, wdd), (rf, dark(wood, 0.38))):
            e0, e1 = face[0], face[1]   # top edge, left to right on screen
            for hh in (top_h - 8, base + 8):
                if hh > h0 + 1:
                    els.append(line([face_pt((e0, e1), 0.03, hh, h0, top_h), face_pt((e0, e1), 0.97, hh, h0, top_h)],
                                    stroke=col, sw=4))
            for sx in (0.07, 0.93):
                lo = max(h0, base + 4)
                if top_h - 4 > lo:
                    els.append(line([face_pt((e0, e1), sx, top_h - 4, h0, top_h), face_pt((e0, e1), sx, lo, h0, top_h)],
                                    stroke=col, sw=4))
            # brace from bottom-left to top-right, clipped at ground level
            a_s, a_h = 0.1, base + 10
            b_s, b_h = 0.9, top_h - 10
            if b_h > h0:
                if a_h < h0:
                    t = (h0 - a_h) / (b_h - a_h)
                    a_s, a_h = a_s + (b_s - a_s) * t, h0
                els.append(line([face_pt((e0, e1), a_s, a_h, h0, top_h), face_pt((e0, e1), b_s, b_h, h0, top_h)],
                                stroke=col, sw=5))
        els.append(out)
    # top planks
    tq = [iso(-s, -s, top_h), iso(s, -s, top_h), iso(s, s, top_h), iso(-s, s, top_h)]
    els.append(poly(tq, fill=wl, stroke=OUT, sw=SW))
    for t in (1 / 3, 2 / 3):
        els.append(line([quad_pt(tq, 0.04, t), quad_pt(tq, 0.96, t)], stroke=wd, sw=3.5))
    ins = [quad_pt(tq, 0.08, 0.08), quad_pt(tq, 0.92, 0.08), quad_pt(tq, 0.92, 0.92), quad_pt(tq, 0.08, 0.92)]
    els.append(line([ins[3], ins[0], ins[1]], stroke="#ffffff", sw=3, op=0.45))
    for q in ((0.14, 0.16), (0.86, 0.16), (0.14, 0.84), (0.86, 0.84)):
        els.append(C(*quad_pt(tq, *q), r=2.4, fill=dark(wood, 0.5)))
    if dust:
        rnd = random.Random(int(dust * 10))
        for i in range(7):
            ang = math.radians(i * 360 / 7 + 20)
            x = math.cos(ang) * (HA * 0.46 + 8 * dust)
            y = math.sin(ang) * (HB * 0.46 + 5 * dust) - 6
            r = 12 + rnd.uniform(0, 6) * dust
            els.append(C(x, y, r, fill="#fff6e6", stroke=light(OUT, 0.5), sw=3, op=0.9 - 0.3 * dust))
    return els


def hole_piece(doc):
    s = 0.37
    rim = [iso(-0.44, -0.44), iso(0.44, -0.44), iso(0.44, 0.44), iso(-0.44, 0.44)]
    op = [iso(-s, -s), iso(s, -s), iso(s, s), iso(-s, s)]
    els = [P(rounded(rim, 26), fill="#9a6a3e"), P(rounded(rim, 26), fill="none", stroke="#c69664", sw=4, op=0.6),
           P(rounded(rim, 26), fill="none", stroke=OUT, sw=SW)]
    els.append(P(rounded(op, 18), fill=doc.rad([(0, "#120a10"), (0.7, "#24141c"), (1, "#3a2418")], 0.5, 0.6, 0.6),
                 stroke=OUT, sw=SW))
    # the far inner walls
    T, Rt, L = op[0], op[1], op[3]
    wall = [lerp(L, T, 0.06), lerp(T, L, 0.04), lerp(T, Rt, 0.04), lerp(Rt, T, 0.06), (T[0] + 6, T[1] + 40),
            (T[0] - 6, T[1] + 40)]
    els.append(P(smooth(wall), fill="#5a3822"))
    els.append(P(smooth([lerp(L, T, 0.06), lerp(T, L, 0.04), (T[0] - 6, T[1] + 40)]), fill="#4a2c1a"))
    els.append(P(rounded(op, 18), fill="none", stroke=OUT, sw=SW))
    rnd = random.Random(7)
    for i in range(6):
        t = rnd.uniform(0, 1)
        edge = i % 4
        p = lerp(rim[edge], rim[(edge + 1) % 4], 0.2 + 0.6 * t)
        els.append(E(p[0], p[1], 9, 5.5, fill="#b07c4a", stroke=OUT, sw=2.5))
    return els


def make_holes_and_block():
    doc = Doc(PW, PH)
    piece("Hole", hole_piece(doc), doc, "open hole (deadly); a flat ground decal")
    doc = Doc(PW, PH)
    piece("Block", [shadow(84, 36, 0, 8, 0.2)] + crate(doc, CRATE_H), doc,
          "the pushable block: a wooden crate")
    doc = Doc(PW, PH)
    piece("CloseHole", crate(doc, 0), doc,
          "filled hole: the crate's lid flush with the ground (shown with the Block template over the Hole)")
    frames = [(84, 0), (66, 0), (46, 0), (26, 0.6), (10, 1.0), (0, 0)]
    for i, (h, dust) in enumerate(frames, 1):
        doc = Doc(PW, PH)
        els = ([shadow(84, 36, 0, 8, 0.2)] if i == 1 else []) + crate(doc, h, dust=dust)
        piece("BlockSettle_%d" % i, els, doc,
              "block sinking into a hole, frame %d of %d (last frame = CloseHole)" % (i, len(frames)))


# ---- pumpkins --------------------------------------------------------------------

def vine_patch(seed=3):
    els = []
    for x, y, rx, ry, rot in ((-52, 8, 26, 12, -10), (50, 4, 24, 12, 15), (-8, 30, 24, 11, 5), (14, -26, 22, 10, 10)):
        els.append(E(x, y, rx, ry, rot, fill="#5fb548", stroke=OUT, sw=3.5))
        els.append(line([(x - rx * 0.6, y), (x + rx * 0.6, y - 2)], stroke="#3f8a34", sw=2.5))
    # the vines drawn over a dark line, so they keep an outline on every ground
    for d, w in (("M-70 -6 q30 -20 60 -4 q30 16 64 -6", 4), ("M70 -14 q10 -6 6 -14 q-6 -4 -8 2", 3)):
        els.append(P(d, stroke=OUT, sw=w + 5))
        els.append(P(d, stroke="#3f8a34", sw=w))
    return els


def pumpkin(scale, green_t=0.0):
    """Big pumpkin standing on the cell centre; green_t > 0 makes it unripe."""
    o1, o2 = mix("#ff9a2e", "#8ccf4a", green_t), mix("#e9701c", "#5aa63a", green_t)
    ribs = [(-30, 36, 38), (30, 36, 38), (-13, 30, 43), (15, 30, 43), (1, 26, 45)]
    els = []
    for i, (x, rx, ry) in enumerate(ribs):
        col = o2 if i < 2 else (mix(o1, o2, 0.4) if i < 4 else o1)
        els.append(E(x, -44, rx, ry, fill=col, stroke=OUT, sw=SW))
    els.append(E(-8, -66, 9, 16, 20, fill="#ffffff", op=0.28))
    els.append(P("M-4 -86 q-2 -16 6 -26 l10 4 q-8 8 -6 22 Z", fill="#6b8a2e", stroke=OUT, sw=4.5))
    els.append(P("M6 -90 q26 -22 44 -6 q-22 -2 -40 12 Z", fill="#5fb548", stroke=OUT, sw=4))
    return [G(els, "scale(%s)" % fmt(scale) if scale != 1 else None)]


def make_pumpkins():
    doc = Doc(PW, PH)
    sprout = [E(0, -10, 14, 12, fill="#8ccf4a", stroke=OUT, sw=4), E(-4, -14, 4, 3, fill="#ffffff", op=0.5),
              P("M0 -20 q-2 -10 4 -14", stroke=OUT, sw=4)]
    piece("Pumkin", vine_patch() + sprout, doc, "open pumpkin patch (passable): leaves and a small sprout")
    frames = [(0.35, 0.8), (0.55, 0.5), (0.8, 0.2), (1.12, 0.0), (0.95, 0.0), (1.0, 0.0)]
    for i, (sc, g) in enumerate(frames, 1):
        doc = Doc(PW, PH)
        els = vine_patch() + [shadow(64 * sc, 24 * sc, 0, 0, 0.22)] + pumpkin(sc, g)
        piece("PumkinClose_%d" % i, els, doc,
              "pumpkin growing shut, frame %d of %d (last frame = ClosePumkin)" % (i, len(frames)))
    doc = Doc(PW, PH)
    piece("ClosePumkin", vine_patch() + [shadow(64, 24, 0, 0, 0.22)] + pumpkin(1.0), doc,
          "closed pumpkin (blocks the way): a big ripe pumpkin")


# ---- spikes ---------------------------------------------------------------------

SPIKE_GRID = [(-0.2, -0.2), (0, -0.2), (0.2, -0.2), (-0.2, 0), (0, 0), (0.2, 0), (-0.2, 0.2), (0, 0.2), (0.2, 0.2)]


def spike_plate(doc):
    q = [iso(-0.37, -0.37), iso(0.37, -0.37), iso(0.37, 0.37), iso(-0.37, 0.37)]
    els = [P(rounded([(x, y + 8) for x, y in q], 16), fill="#5d6576", stroke=OUT, sw=SW),
           P(rounded(q, 16), fill=doc.lin([(0, "#c9d0dc"), (1, "#8e98aa")]), stroke=OUT, sw=SW)]
    for (u, v) in ((-0.3, -0.3), (0.3, -0.3), (0.3, 0.3), (-0.3, 0.3)):
        els.append(C(*iso(u, v), r=3.5, fill="#6d7688"))
    for (u, v) in SPIKE_GRID:
        x, y = iso(u, v)
        els.append(E(x, y, 12, 7, fill="#3a3448", stroke="#6d7688", sw=2))
    return els


def spikes(doc, height):
    els = []
    if height <= 0:
        for (u, v) in SPIKE_GRID:
            x, y = iso(u, v)
            els.append(P("M%s %s l4 -6 l4 6 Z" % (fmt(x - 4), fmt(y + 1)), fill="#d8dde6", stroke=OUT, sw=2))
        return els
    for (u, v) in sorted(SPIKE_GRID, key=lambda p: iso(*p)[1]):
        x, y = iso(u, v)
        w = 10
        els.append(P("M%s %s L%s %s L%s %s Q%s %s %s %s Z" % (
            fmt(x - w), fmt(y), fmt(x), fmt(y - height), fmt(x + w), fmt(y), fmt(x), fmt(y + 5),
            fmt(x - w), fmt(y)), fill="#eef1f6", stroke=OUT, sw=4))
        els.append(P("M%s %s L%s %s L%s %s Z" % (fmt(x), fmt(y - height + 3), fmt(x + w - 2), fmt(y),
                                                  fmt(x + 1), fmt(y + 3)), fill="#9aa3b5"))
        els.append(line([(x - 3, y - 6), (x - 1, y - height * 0.7)], stroke="#ffffff", sw=2.5, op=0.9))
    return els


def make_spikes():
    doc = Doc(PW, PH)
    piece("Spikes", spike_plate(doc) + spikes(doc, 0), doc, "open spikes (safe): a plate with the spikes down")
    frames = [10, 24, 40, 56, 44, 48]
    for i, h in enumerate(frames, 1):
        doc = Doc(PW, PH)
        piece("SpikesClose_%d" % i, spike_plate(doc) + spikes(doc, h), doc,
              "spikes shooting up, frame %d of %d (last frame = CloseSpikes)" % (i, len(frames)))
    doc = Doc(PW, PH)
    piece("CloseSpikes", spike_plate(doc) + spikes(doc, 48), doc, "closed spikes (deadly): spikes up")


# ---- snakes -------------------------------------------------------------------

SNAKE, SNAKE_D, SNAKE_B = "#9b5de5", "#7340b8", "#ffd166"


def coil(cx, cy, rx, ry):
    d = "M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0" % (
        fmt(cx - rx), fmt(cy), fmt(rx), fmt(ry), fmt(2 * rx), fmt(rx), fmt(ry), fmt(-2 * rx))
    return [P(d, stroke=OUT, sw=31), P(d, stroke=SNAKE, sw=21),
            P("M%s %s a%s %s 0 0 1 %s 0" % (fmt(cx - rx + 2), fmt(cy - 4), fmt(rx - 2), fmt(ry - 2), fmt(2 * rx - 4)),
              stroke=light(SNAKE, 0.35), sw=6, op=0.6)]


def snake_piece(view):
    els = [shadow(66, 28, 0, 0, 0.22)]
    els += coil(0, -14, 50, 26)
    for x, y in ((-40, -4), (-12, 8), (22, 6), (46, -6)):
        els.append(E(x, y, 5, 3.5, fill=SNAKE_B))
    els += coil(2, -36, 34, 17)
    if view == "f":
        neck = "M20 -28 C40 -40 20 -70 36 -92"
        hx, hy, rot = 46, -104, 18
    else:
        neck = "M-6 -42 C-20 -70 10 -84 30 -104"
        hx, hy, rot = 42, -112, -28
    els += [P(neck, stroke=OUT, sw=29), P(neck, stroke=SNAKE, sw=19)]
    els.append(P(neck, stroke=SNAKE_B, sw=6, op=0.8) if view == "f" else "")
    if view == "f":
        # open mouth at the lower right with fangs and a forked tongue
        els.append(P("M%s %s q24 12 14 26 l-12 -6 z" % (fmt(hx + 18), fmt(hy + 2)), fill="#ff4d6d", stroke=OUT, sw=3))
        els.append(E(hx, hy, 32, 23, rot, fill=SNAKE, stroke=OUT, sw=SW))
        els.append(P("M%s %s q12 10 20 -2 q-6 16 -26 10 Z" % (fmt(hx + 6), fmt(hy + 10)), fill="#5a1232", stroke=OUT, sw=3.5))
        els.append(P("M%s %s l3 9 l3 -8 Z M%s %s l3 8 l3 -8 Z" % (fmt(hx + 10), fmt(hy + 13), fmt(hx + 20), fmt(hy + 12)),
                     fill="#ffffff", stroke=OUT, sw=1.8))
        tongue = "M%s %s q14 6 22 2 m-22 -2 q12 -2 20 -8" % (fmt(hx + 24), fmt(hy + 14))
        els.append(P(tongue, stroke=OUT, sw=8))
        els.append(P(tongue, stroke="#ff4d6d", sw=4))
        for ex, ey, r in ((hx - 10, hy - 12, 10), (hx + 12, hy - 10, 9)):
            els.append(C(ex, ey, r, fill="#ffffff", stroke=OUT, sw=3))
            els.append(E(ex + 2, ey + 1, 3.2, 6.5, fill=EYE))
        els.append(P("M%s %s l16 5 M%s %s l14 -4" % (fmt(hx - 20), fmt(hy - 24), fmt(hx + 4), fmt(hy - 20)),
                     stroke=OUT, sw=4))
        for x, y in ((hx - 16, hy + 4), (hx - 4, hy - 2)):
            els.append(C(x, y, 3, fill=SNAKE_D))
    else:
        tongue = "M%s %s q12 -12 24 -10 m-24 10 q14 0 22 6" % (fmt(hx + 24), fmt(hy - 14))
        els.append(P(tongue, stroke=OUT, sw=8))
        els.append(P(tongue, stroke="#ff4d6d", sw=4))
        els.append(E(hx, hy, 32, 22, rot, fill=SNAKE, stroke=OUT, sw=SW))
        for ex, ey in ((hx - 12, hy - 10), (hx + 12, hy - 22)):
            els.append(C(ex, ey, 7, fill=SNAKE, stroke=OUT, sw=3))
            els.append(C(ex + 2, ey - 2, 3, fill="#ffffff", op=0.8))
        for x, y in ((hx - 14, hy + 6), (hx, hy - 2), (hx + 12, hy - 8)):
            els.append(E(x, y, 5, 3.5, rot, fill=SNAKE_D))
    return els


def death_mark(doc):
    q = [iso(-0.42, -0.42), iso(0.42, -0.42), iso(0.42, 0.42), iso(-0.42, 0.42)]
    # a solid dark rim under the dashed red one: the square reads on every ground
    inner = [iso(-0.37, -0.37), iso(0.37, -0.37), iso(0.37, 0.37), iso(-0.37, 0.37)]
    els = [P(rounded(q, 22), fill=doc.rad([(0, "#ff3b5c", 0.15), (1, "#ff3b5c", 0.55)]), stroke=OUT, sw=SW + 2),
           P(rounded(inner, 18), fill="none", stroke="#ff6b84", sw=4, dash="14 10")]
    # chevrons pointing at the snake's side (towards -u: upper left)
    for u in (-0.02, 0.18):
        ch = [iso(u + 0.1, -0.14), iso(u - 0.08, 0), iso(u + 0.1, 0.14)]
        els.append(line(ch, stroke="#9c1238", sw=17))
        els.append(line(ch, stroke="#ffffff", sw=8))
    return els


def make_snakes():
    doc = Doc(PW, PH)
    piece("SnakeDown", snake_piece("f"), doc,
          "snake facing the viewer, mouth to the lower right (its death point is the Right neighbour; mirrored: lower left, Down neighbour)")
    doc = Doc(PW, PH)
    piece("SnakeUp", snake_piece("b"), doc,
          "snake looking away, head to the upper right (death point = Up neighbour; mirrored: upper left, Left neighbour)")
    doc = Doc(PW, PH)
    piece("SnakeDeathUp", death_mark(doc), doc,
          "snake death point, snake on the Left side (arrows to the upper left); mirrored: Top side (upper right)")
    doc = Doc(PW, PH)
    piece("SnakeDeathDown", [G(death_mark(doc), "scale(-1 -1)")], doc,
          "snake death point, snake on the Right side (arrows to the lower right); mirrored: Down side (lower left)")


# ---- chickens -------------------------------------------------------------------

def chicken_head(x, y, s=1.0, flip=False):
    sx = -1 if flip else 1
    els = []
    for dx, dy, r in ((-6, -16, 6), (1, -19, 7), (8, -16, 6)):
        els.append(C(x + sx * dx * s, y + dy * s, r * s, fill="#ef3b3b", stroke=OUT, sw=3))
    els.append(C(x, y, 16 * s, fill="#ffffff", stroke=OUT, sw=3.5))
    els.append(P("M%s %s l%s %s l%s %s Z" % (fmt(x + sx * 12 * s), fmt(y - 2 * s), fmt(sx * 14 * s), fmt(3 * s),
                                             fmt(-sx * 13 * s), fmt(7 * s)), fill="#ffb21e", stroke=OUT, sw=3))
    els.append(E(x + sx * 5 * s, y - 4 * s, 2.8 * s, 3.8 * s, fill=EYE))
    els.append(E(x + sx * 16 * s, y + 10 * s, 3.5 * s, 5 * s, fill="#ef3b3b", stroke=OUT, sw=2))
    return els


def make_chickens():
    doc = Doc(PW, PH)
    s = 0.34
    h = 74
    wood = "#e8b067"
    glow = E(0, 0, 116, 66, fill=doc.rad([(0, "#fff3a0", 0.9), (0.7, "#ffd84a", 0.45), (1, "#ffd84a", 0)]))
    body, tp, lf, rf, out = iso_box(doc, -s, s, -s, s, 0, h, "#3a2030", wood, dark(wood, 0.14))
    els = [glow, shadow(84, 36, 0, 8, 0.22)] + body
    # slats with dark gaps on both visible sides
    for face, col in ((lf, wood), (rf, dark(wood, 0.14))):
        e = (face[0], face[1])
        for g in (22, 46):
            els.append(line([face_pt(e, 0.03, g, 0, h), face_pt(e, 0.97, g, 0, h)], stroke="#3a2030", sw=7))
        for sx in (0.08, 0.92):
            els.append(line([face_pt(e, sx, h - 2, 0, h), face_pt(e, sx, 3, 0, h)], stroke=dark(col, 0.3), sw=9))
    els.append(out)
    # the open top: the chickens poke their heads out
    els.append(poly(tp, fill="#3a2030", stroke=OUT, sw=SW))
    els += chicken_head(-22, tp[0][1] + 38, 1.05, flip=True)
    els += chicken_head(26, tp[0][1] + 44, 1.1)
    els += chicken_head(2, tp[0][1] + 58, 1.15)
    # the light rim stops short of the side corners, which keep their outline
    rim = [lerp(tp[3], tp[2], 0.06), tp[2], lerp(tp[1], tp[2], 0.06)]
    els.append(line(rim, stroke=light(wood, 0.3), sw=9))
    els.append(line(rim, stroke=OUT, sw=3, op=0.5))
    # a red ribbon bow on the front corner
    fx, fy = tp[2][0], tp[2][1] + 30
    ribbon = [(fx, tp[2][1] + 2), (fx, tp[2][1] + h - 4)]
    els.append(line(ribbon, stroke=OUT, sw=14))
    els.append(line(ribbon, stroke="#e8473f", sw=9))
    els.append(P("M%s %s l-18 -12 l0 22 Z M%s %s l18 -12 l0 22 Z" % (fmt(fx), fmt(fy - 20), fmt(fx), fmt(fy - 20)),
                 fill="#ff5a5a", stroke=OUT, sw=3))
    els.append(C(fx, fy - 20, 5, fill="#e8473f", stroke=OUT, sw=2.5))
    piece("ChickensBox", els, doc, "the goal once open: a crate full of chickens")

    # released chickens: three happy birds and hearts
    doc = Doc(PW, PH)
    els = []
    for x, y, sc, flip in ((-58, -16, 0.5, True), (56, -10, 0.5, False), (0, 26, 0.56, False)):
        c = Char(doc, "f")
        ch_chicken(c)
        els.append(G(c.elements(), "translate(%s %s) scale(%s %s)" % (fmt(x), fmt(y), fmt(-sc if flip else sc), fmt(sc))))
    for x, y, r in ((-30, -130, 12), (34, -150, 10), (70, -104, 8)):
        els.append(heart(x, y, r, "#ff5a7a"))
    piece("ChickensOut", els, doc, "the freed chickens, shown when the level is complete")


def heart(x, y, r, col, stroke=OUT, sw=3):
    d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        fmt(x), fmt(y + r * 0.9), fmt(x - r * 1.6), fmt(y - r * 0.1), fmt(x - r * 0.8), fmt(y - r * 1.3),
        fmt(x), fmt(y - r * 0.5), fmt(x + r * 0.8), fmt(y - r * 1.3), fmt(x + r * 1.6), fmt(y - r * 0.1),
        fmt(x), fmt(y + r * 0.9))
    return P(d, fill=col, stroke=stroke, sw=sw)


def make_board_pieces():
    make_zombies()
    make_fences()
    make_logs()
    make_holes_and_block()
    make_pumpkins()
    make_spikes()
    make_snakes()
    make_chickens()


# --------------------------------------------------------------------------
# interface
# --------------------------------------------------------------------------

UI_COLORS = {
    "Green": "#5cc94a", "Blue": "#3fa0ef", "Orange": "#ff9f1c", "Red": "#f2545b",
    "Purple": "#9b5de5", "Yellow": "#ffd23f", "Grey": "#a8b0bd",
}
UOUT = "#3a2438"
# Faces of the wide (labelled) buttons that differ from the round ones.
WIDE_FACES = {"Blue": "#62b6f5", "Red": "#ff8a8f", "Purple": "#c3a0f0"}


def button_face(doc, x, y, w, h, col, r):
    """A chunky button: dark lip below, glossy face, white rim."""
    lip = 10
    els = [R(x, y + lip, w, h - lip, r, fill=dark(col, 0.35), stroke=UOUT, sw=5),
           R(x, y, w, h - lip, r, fill=doc.lin([(0, light(col, 0.18)), (1, dark(col, 0.05))]), stroke=UOUT, sw=5),
           R(x + 8, y + 7, w - 16, (h - lip) * 0.42, r * 0.7, fill="#ffffff", op=0.22),
           R(x + 5, y + 4, w - 10, h - lip - 8, r * 0.85, fill="none", stroke="#ffffff", sw=3, op=0.35)]
    return els


def make_buttons():
    for name, col in UI_COLORS.items():
        doc = Doc(168, 176)
        doc.add(button_face(doc, 4, 4, 160, 168, col, 80))
        save("_Sprites/ButtonRound" + name, doc, "round button background (%s); icon area is the upper 160 px" % name.lower())
        # Wide buttons carry a dark label: their faces stay light enough for it.
        doc = Doc(528, 176)
        doc.add(button_face(doc, 4, 4, 520, 168, WIDE_FACES.get(name, col), 52))
        save("_Sprites/ButtonWide" + name, doc, "wide button background (%s) for labelled buttons" % name.lower())
    doc = Doc(112, 120)
    doc.add(button_face(doc, 4, 4, 104, 112, "#ffffff", 52))
    save("_Sprites/ButtonSmallWhite", doc, "small round white button (paging arrows, close)")


# ---- glyphs (in a 100 x 100 box) ------------------------------------------------

def g_undo(c, d):
    return [P("M34 40 L60 40 A19 19 0 0 1 60 78 L40 78", stroke=c, sw=14),
            poly([(14, 40), (38, 20), (38, 60)], fill=c, stroke=c, sw=4)]


def g_replay(c, d):
    cx, cy, r = 50, 52, 27
    arc = [(cx + r * math.cos(math.radians(t)), cy + r * math.sin(math.radians(t))) for t in range(230, -46, -15)]
    p0 = arc[-1]
    tip = (p0[0] + 3, p0[1] - 24)
    return [P(pts(arc, close=False), stroke=c, sw=14),
            poly([(p0[0] - 17, p0[1] - 4), tip, (p0[0] + 15, p0[1] + 8)], fill=c, stroke=c, sw=4)]


def g_hint(c, d):
    return [C(50, 40, 27, fill=c),
            P("M35 56 L65 56 L62 72 L38 72 Z", fill=c),
            R(37, 74, 26, 8, 4, fill=c), R(41, 84, 18, 7, 3.5, fill=c),
            P("M42 44 q8 -14 16 0", stroke=d, sw=4, op=0.5),
            line([(50, 44), (50, 62)], stroke=d, sw=4, op=0.5),
            E(40, 30, 6, 9, -30, fill="#ffffff", op=0.6)]


def g_levels(c, d):
    els = []
    for i in range(3):
        for j in range(3):
            els.append(R(16 + i * 25, 16 + j * 25, 20, 20, 5, fill=c))
    return els


def g_characters(c, d):
    return [C(50, 34, 18, fill=c), P("M20 84 Q20 56 50 56 Q80 56 80 84 Z", fill=c)]


def g_settings(c, d):
    pts_ = []
    for k in range(8):
        a = k * 45
        for ang, r in ((a - 19, 31), (a - 11, 42), (a + 11, 42), (a + 19, 31)):
            pts_.append((50 + r * math.cos(math.radians(ang)), 50 + r * math.sin(math.radians(ang))))
    return [P(rounded(pts_, 3), fill=c), C(50, 50, 14, fill=d, op=0.55)]


def g_solution(c, d):
    els = [line([(24, 88), (24, 14)], stroke=c, sw=9)]
    flag = [(26, 16), (82, 20), (70, 38), (82, 56), (26, 52)]
    els.append(P(rounded(flag, 4), fill=c))
    for i in range(2):
        for j in range(2):
            x0, y0 = 30 + i * 20 + j * 0, 20 + j * 16
            if (i + j) % 2 == 0:
                els.append(R(x0, y0, 18, 14, 2, fill=d, op=0.5))
    return els


def g_skip(c, d):
    return [P(rounded([(14, 24), (48, 50), (14, 76)], 6), fill=c),
            P(rounded([(44, 24), (78, 50), (44, 76)], 6), fill=c), R(78, 24, 11, 52, 4, fill=c)]


def g_play(c, d):
    return [P(rounded([(28, 18), (82, 50), (28, 82)], 10), fill=c)]


def g_later(c, d):
    return [C(50, 52, 36, fill=c), line([(50, 52), (50, 30)], stroke=d, sw=7, op=0.6),
            line([(50, 52), (66, 60)], stroke=d, sw=7, op=0.6), C(50, 52, 5, fill=d, op=0.6),
            R(40, 6, 20, 10, 4, fill=c)]


def g_claim(c, d):
    return [R(18, 46, 64, 40, 6, fill=c), R(12, 32, 76, 18, 6, fill=c),
            R(45, 32, 10, 54, 0, fill=d, op=0.45),
            P("M50 32 C38 8 18 18 30 30 Z M50 32 C62 8 82 18 70 30 Z", fill=c, stroke=c, sw=3)]


def g_close(c, d):
    return [line([(26, 26), (74, 74)], stroke=c, sw=16), line([(74, 26), (26, 74)], stroke=c, sw=16)]


def g_rate(c, d):
    return [P(rounded(star_pts(50, 53, 44, 20), 4), fill=c)]


def g_feedback(c, d):
    return [R(12, 24, 76, 54, 9, fill=c), line([(16, 30), (50, 56), (84, 30)], stroke=d, sw=5, op=0.5)]


def g_language(c, d):
    return [C(50, 50, 38, fill=c), E(50, 50, 16, 38, fill="none", stroke=d, sw=4.5, op=0.5),
            line([(12, 50), (88, 50)], stroke=d, sw=4.5, op=0.5),
            P("M20 30 Q50 38 80 30 M20 70 Q50 62 80 70", stroke=d, sw=4.5, op=0.5),
            line([(50, 12), (50, 88)], stroke=d, sw=4.5, op=0.5)]


def g_music(c, d):
    return [P("M36 72 L36 24 L80 14 L80 62", stroke=c, sw=10, lc="round"),
            R(36, 22, 44, 12, 2, fill=c), E(28, 74, 13, 10, -20, fill=c), E(72, 64, 13, 10, -20, fill=c)]


def g_sound(c, d):
    return [P(rounded([(12, 38), (30, 38), (52, 18), (52, 82), (30, 62), (12, 62)], 4), fill=c),
            P("M62 36 Q72 50 62 64", stroke=c, sw=8), P("M72 24 Q90 50 72 76", stroke=c, sw=8)]


def g_vibration(c, d):
    return [R(32, 14, 36, 72, 8, fill=c), R(38, 22, 24, 50, 3, fill=d, op=0.4), C(50, 79, 3, fill=d, op=0.5),
            P("M22 34 l-8 8 l8 8 l-8 8 l8 8", stroke=c, sw=6), P("M78 34 l8 8 l-8 8 l8 8 l-8 8", stroke=c, sw=6)]


def g_arrow_left(c, d):
    return [line([(62, 18), (30, 50), (62, 82)], stroke=c, sw=17)]


def g_arrow_right(c, d):
    return [line([(38, 18), (70, 50), (38, 82)], stroke=c, sw=17)]


def g_check(c, d):
    return [line([(20, 52), (42, 74), (82, 28)], stroke=c, sw=16)]


def g_lock(c, d):
    return [P("M32 46 L32 34 A18 18 0 0 1 68 34 L68 46", stroke=c, sw=11), R(20, 44, 60, 44, 10, fill=c),
            C(50, 62, 6, fill=d, op=0.55), R(47, 62, 6, 14, 3, fill=d, op=0.55)]


def g_home(c, d):
    return [P(rounded([(50, 14), (88, 48), (78, 48), (78, 86), (22, 86), (22, 48), (12, 48)], 4), fill=c),
            R(42, 60, 16, 26, 3, fill=d, op=0.45)]


def g_trophy(c, d):
    return [P("M26 16 L74 16 L72 44 Q70 64 50 66 Q30 64 28 44 Z", fill=c),
            P("M28 24 Q10 24 14 38 Q18 50 32 50", stroke=c, sw=7), P("M72 24 Q90 24 86 38 Q82 50 68 50", stroke=c, sw=7),
            R(44, 64, 12, 12, 0, fill=c), R(30, 76, 40, 12, 4, fill=c),
            P(rounded(star_pts(50, 38, 12, 5.5), 1), fill=d, op=0.45)]


def g_skull_free(c, d):   # the challenge mark: crossed swords
    return [line([(20, 80), (72, 22)], stroke=c, sw=9), line([(80, 80), (28, 22)], stroke=c, sw=9),
            line([(14, 66), (34, 86)], stroke=c, sw=9), line([(86, 66), (66, 86)], stroke=c, sw=9),
            poly([(72, 22), (82, 12), (78, 26)], fill=c, stroke=c, sw=5), poly([(28, 22), (18, 12), (22, 26)], fill=c, stroke=c, sw=5)]


def g_pause(c, d):
    return [R(26, 18, 18, 64, 6, fill=c), R(56, 18, 18, 64, 6, fill=c)]


def g_video(c, d):
    return [R(10, 26, 58, 48, 10, fill=c), P(rounded([(66, 44), (90, 30), (90, 70), (66, 56)], 4), fill=c)]


def g_tap(c, d):   # a fingertip pressing, the ring of the press around it
    return [C(50, 34, 26, fill="none", stroke=c, sw=6, op=0.65), C(50, 34, 11, fill=c),
            R(39, 34, 22, 54, 11, fill=c)]


def g_motion(c, d):   # a ball rushing, speed lines behind it
    return [C(66, 50, 20, fill=c), line([(10, 32), (36, 32)], stroke=c, sw=8),
            line([(4, 50), (36, 50)], stroke=c, sw=8), line([(10, 68), (36, 68)], stroke=c, sw=8)]


def g_text(c, d):   # a large letter A beside a small one
    return [line([(10, 86), (36, 16), (62, 86)], stroke=c, sw=11), line([(20, 62), (52, 62)], stroke=c, sw=9),
            line([(64, 86), (77, 52), (90, 86)], stroke=c, sw=7), line([(69, 74), (85, 74)], stroke=c, sw=6)]


def g_share(c, d):   # three joined dots
    return [line([(28, 50), (72, 24)], stroke=c, sw=8), line([(28, 50), (72, 76)], stroke=c, sw=8),
            C(28, 50, 14, fill=c), C(72, 24, 14, fill=c), C(72, 76, 14, fill=c)]


def g_calendar(c, d):   # a page of a calendar with one day marked
    return [R(14, 20, 72, 68, 10, fill=c), R(14, 20, 72, 18, 8, fill=d, op=0.45),
            R(28, 10, 10, 20, 5, fill=c), R(62, 10, 10, 20, 5, fill=c), R(40, 52, 20, 20, 4, fill=d, op=0.55)]


ICONS = [
    ("Undo", g_undo, "undo the last move"), ("Replay", g_replay, "replay the board from its start"),
    ("Hint", g_hint, "hints (light bulb)"), ("Levels", g_levels, "level selection"),
    ("Characters", g_characters, "character selection"), ("Settings", g_settings, "settings (gear)"),
    ("Solution", g_solution, "full solution (goal flag)"), ("Skip", g_skip, "skip the level"),
    ("Play", g_play, "play / start challenge"), ("Later", g_later, "later (clock)"),
    ("Claim", g_claim, "claim a reward (gift)"), ("Close", g_close, "close a window"),
    ("Rate", g_rate, "rate the game (star)"), ("Feedback", g_feedback, "feedback mail (envelope)"),
    ("Language", g_language, "interface language (globe)"), ("Music", g_music, "music"),
    ("Sound", g_sound, "sound effects"), ("Vibration", g_vibration, "vibration"),
    ("ArrowLeft", g_arrow_left, "previous page"), ("ArrowRight", g_arrow_right, "next page"),
    ("Check", g_check, "confirm / done"), ("Lock", g_lock, "locked"), ("Home", g_home, "home"),
    ("Trophy", g_trophy, "trophy (final screen, completed challenge)"),
    ("Challenge", g_skull_free, "challenge (crossed swords)"), ("Pause", g_pause, "pause"),
    ("Video", g_video, "video reward"), ("Share", g_share, "share a result and its link"),
    ("Calendar", g_calendar, "today's board"),
]
# Drawn only dark: they stand on the light rows of the settings.
DARK_ICONS = [
    ("Tap", g_tap, "tap to move (a fingertip)"),
    ("Motion", g_motion, "motion on the screen (a ball with speed lines)"),
    ("TextSize", g_text, "text size (a large and a small letter)"),
]


def icon_doc(fn, col="#ffffff", detail="#1e1024", slash=False, size=112):
    doc = Doc(size, size)
    k = size / 112.0
    o = 6 * k

    def glyph(c, d):
        return G(fn(c, d), "translate(%s %s) scale(%s)" % (fmt(o), fmt(o), fmt(k)))
    doc.add(G([glyph("#1e1024", "#1e1024")], "translate(0 %s)" % fmt(5 * k), op=0.25))
    doc.add(glyph(col, detail))
    if slash:
        doc.add(line([(20 * k, 20 * k), (92 * k, 92 * k)], stroke="#ffffff", sw=20 * k),
                line([(20 * k, 20 * k), (92 * k, 92 * k)], stroke="#e8473f", sw=10 * k))
    return doc


def make_icons():
    for name, fn, desc in ICONS:
        save("_Sprites/Icon" + name, icon_doc(fn), desc = "icon: %s; white glyph for coloured buttons" % desc)
    for name, fn, desc in ICONS + DARK_ICONS:
        save("_Sprites/Icon" + name + "Dark", icon_doc(fn, col=UOUT, detail="#ffffff"),
             "icon: %s; dark glyph for light backgrounds" % desc)
    for name, fn in (("Music", g_music), ("Sound", g_sound), ("Vibration", g_vibration), ("Tap", g_tap)):
        save("_Sprites/Icon%sOff" % name, icon_doc(fn, slash=True), "icon: %s switched off (struck through)" % name.lower())


# ---- toggles, panels, banners ------------------------------------------------------

def make_toggles():
    for on in (True, False):
        doc = Doc(184, 104)
        col = "#5cc94a" if on else "#b6bcc8"
        doc.add(R(6, 10, 172, 84, 42, fill=dark(col, 0.3), stroke=UOUT, sw=5))
        doc.add(R(6, 6, 172, 82, 41, fill=doc.lin([(0, dark(col, 0.15)), (1, col)]), stroke=UOUT, sw=5))
        kx = 134 if on else 50
        doc.add(C(kx, 50, 34, fill=dark("#ffffff", 0.12), stroke=UOUT, sw=5))
        doc.add(C(kx, 46, 33, fill="#ffffff", stroke=UOUT, sw=5))
        doc.add(E(kx - 8, 34, 14, 8, fill="#ffffff", op=0.9))
        if on:
            doc.add(line([(40, 48), (52, 60), (72, 36)], stroke="#ffffff", sw=9))
        else:
            doc.add(line([(124, 38), (146, 60)], stroke="#ffffff", sw=8), line([(146, 38), (124, 60)], stroke="#ffffff", sw=8))
        save("_Sprites/Toggle" + ("On" if on else "Off"), doc, "settings toggle, switched %s" % ("on" if on else "off"))


def wood_frame(doc, w, h, inner="#fff6df"):
    frame = "#c47d43"
    els = [R(6, 14, w - 12, h - 20, 46, fill=dark(frame, 0.35), stroke=UOUT, sw=6),
           R(6, 6, w - 12, h - 20, 46, fill=doc.lin([(0, light(frame, 0.15)), (1, frame)]), stroke=UOUT, sw=6)]
    # plank seams on the frame
    for y in range(60, h - 60, 110):
        els.append(line([(12, y), (34, y)], stroke=dark(frame, 0.3), sw=4))
        els.append(line([(w - 34, y + 40), (w - 12, y + 40)], stroke=dark(frame, 0.3), sw=4))
    els.append(R(34, 34, w - 68, h - 76, 28, fill=inner, stroke=UOUT, sw=5))
    els.append(R(44, 44, w - 88, 26, 13, fill="#ffffff", op=0.45))
    for x, y in ((22, 22), (w - 22, 22), (22, h - 36), (w - 22, h - 36)):
        els.append(C(x, y, 6, fill=dark(frame, 0.45)))
        els.append(C(x - 1.5, y - 1.5, 2, fill="#ffffff", op=0.5))
    return els


def make_panels():
    for name, (w, h), desc in (("Panel", (960, 1280), "large window background (levels, characters, settings)"),
                               ("PanelSmall", (900, 760), "small window background (hints, failed, challenge, unlock)")):
        doc = Doc(w, h)
        doc.add(wood_frame(doc, w, h))
        save("_Sprites/" + name, doc, desc + "; cream inner area inset 34 px")
    # title ribbon
    doc = Doc(820, 200)
    red = "#b8322c"  # deep enough for a white title
    doc.add(P("M70 60 L10 60 L44 110 L10 160 L120 160 Z", fill=dark(red, 0.3), stroke=UOUT, sw=5))
    doc.add(P("M750 60 L810 60 L776 110 L810 160 L700 160 Z", fill=dark(red, 0.3), stroke=UOUT, sw=5))
    doc.add(P("M90 150 L120 176 L120 150 Z M730 150 L700 176 L700 150 Z", fill=dark(red, 0.5), stroke=UOUT, sw=4))
    doc.add(P("M90 30 Q410 0 730 30 L730 150 Q410 124 90 150 Z",
              fill=doc.lin([(0, light(red, 0.15)), (1, dark(red, 0.08))]), stroke=UOUT, sw=6))
    doc.add(P("M110 44 Q410 18 710 44", stroke="#ffffff", sw=5, op=0.35))
    save("_Sprites/Ribbon", doc, "title ribbon for window headers; text area x 120..700, y 40..140")
    # text bar (hint text, tutorial header, level title)
    doc = Doc(1000, 160)
    doc.add(R(6, 14, 988, 140, 60, fill="#000000", op=0.15))
    doc.add(R(6, 6, 988, 140, 60, fill="#fff9ea", stroke=UOUT, sw=5))
    doc.add(R(20, 16, 960, 36, 18, fill="#ffffff", op=0.6))
    save("_Sprites/HeaderBar", doc, "rounded cream bar behind the hint text and the tutorial header")
    doc = Doc(520, 130)
    doc.add(R(5, 12, 510, 112, 56, fill=dark("#5e35a0", 0.3), stroke=UOUT, sw=5))
    doc.add(R(5, 5, 510, 110, 55, fill=doc.lin([(0, "#7d4cc4"), (1, "#5e35a0")]), stroke=UOUT, sw=5))
    doc.add(R(20, 12, 480, 22, 11, fill="#ffffff", op=0.18))
    save("_Sprites/TitlePlate", doc, "plate behind the level title (\"Level 12\")")
    doc = Doc(64, 64)
    doc.add(R(0, 0, 64, 64, 0, fill="#1b0d24", op=0.6))
    save("_Sprites/Dim", doc, "stretchable dark veil drawn behind open windows")
    doc = Doc(16, 16)
    doc.add(R(0, 0, 16, 16, 0, fill="#ffffff"))
    save("_Sprites/White", doc, "plain white square, stretch and tint for bars and fades")
    doc = Doc(48, 28)
    doc.add(E(24, 14, 20, 11, fill="#ffcf3f", stroke=UOUT, sw=3))
    save("_Sprites/TrailDot", doc, "a dot of the trail a hint's moves leave on the ground")


# ---- level and character buttons ------------------------------------------------------

def make_level_buttons():
    for name, col, locked in (("LevelButtonOpen", "#5cc94a", False), ("LevelButtonCurrent", "#ffa62b", False),
                              ("LevelButtonLocked", "#b6bcc8", True)):
        doc = Doc(184, 192)
        doc.add(R(6, 18, 172, 168, 34, fill=dark(col, 0.35), stroke=UOUT, sw=5))
        doc.add(R(6, 6, 172, 166, 34, fill=doc.lin([(0, light(col, 0.2)), (1, col)]), stroke=UOUT, sw=5))
        doc.add(R(18, 14, 148, 60, 26, fill="#ffffff", op=0.22))
        doc.add(R(14, 12, 156, 152, 28, fill="none", stroke="#ffffff", sw=3, op=0.35))
        if locked:
            doc.add(G(g_lock("#7d8596", "#ffffff"), "translate(112 108) scale(0.55)"))
        else:
            # a little grass tuft so the tile reads as a field square
            doc.add(P("M24 156 q-2 -10 -8 -14 M30 156 q0 -12 3 -18 M36 156 q3 -9 9 -11", stroke=dark(col, 0.25), sw=4))
        save("_Sprites/" + name, doc, "level button icon, %s level; the number is drawn on its centre" %
             ("locked" if locked else "current" if name.endswith("Current") else "open"))
    doc = Doc(84, 84)
    doc.add(P(rounded(star_pts(42, 45, 38, 17), 4), fill=dark("#ffc93c", 0.3), stroke=UOUT, sw=5))
    doc.add(P(rounded(star_pts(42, 42, 38, 17), 4), fill=doc.lin([(0, "#ffe27a"), (1, "#ffb21e")]), stroke=UOUT, sw=5))
    doc.add(E(34, 30, 8, 5, -30, fill="#ffffff", op=0.7))
    save("_Sprites/CompletedMark", doc, "completed mark on a level button (gold star, top-right corner)")
    doc = Doc(84, 84)
    doc.add(C(42, 45, 36, fill=dark("#3fb8e8", 0.3), stroke=UOUT, sw=5))
    doc.add(C(42, 42, 36, fill=doc.lin([(0, "#7fd8ff"), (1, "#2f9fd8")]), stroke=UOUT, sw=5))
    doc.add(E(31, 27, 9, 5, -30, fill="#ffffff", op=0.6))
    doc.add(P("M34 62 L34 20", stroke="#ffffff", sw=6))
    doc.add(P("M36 20 L58 28 L36 37 Z", fill="#ff5a4f", stroke=UOUT, sw=3, lj="round"))
    doc.add(E(42, 63, 14, 4, fill="#ffffff", op=0.8))
    save("_Sprites/ParMark", doc, "won-in-par mark on a level button and the win banner (a flag on a blue badge)")
    # The next move's arrow, pointing up the board (to the upper right, along a tile's diagonal); the game
    # mirrors it for the other three directions.
    doc = Doc(200, 130)
    ang = math.atan2(72.7, 125.6)
    ux, uy = math.cos(ang), -math.sin(ang)
    nx, ny = -uy, ux
    tail, tip, neck = (28, 112), (178, 24), 58
    bx, by = tip[0] - ux * neck, tip[1] - uy * neck
    arrow = [(tail[0] + nx * 15, tail[1] + ny * 15), (bx + nx * 15, by + ny * 15), (bx + nx * 40, by + ny * 40), tip,
             (bx - nx * 40, by - ny * 40), (bx - nx * 15, by - ny * 15), (tail[0] - nx * 15, tail[1] - ny * 15)]
    doc.add(poly([(x + 2, y + 5) for x, y in arrow], fill="#3a2438", op=0.3))
    doc.add(poly(arrow, fill=doc.lin([(0, "#ffe27a"), (1, "#ffb21e")]), stroke=UOUT, sw=5))
    save("_Sprites/MoveArrow", doc, "the next move from here, an arrow from the character up the board (mirrored for the others)")

    bgs = ["#7cc8f5", "#ff9ec2", "#8fdc7a", "#ffd66b", "#b99af0", "#ffab6b", "#6fdccf", "#ff8a8a"]
    for i, col in enumerate(bgs, 1):
        doc = Doc(248, 288)
        doc.add(R(6, 16, 236, 266, 36, fill=dark(col, 0.35), stroke=UOUT, sw=5))
        doc.add(R(6, 6, 236, 264, 36, fill=doc.rad([(0, light(col, 0.55)), (0.65, col), (1, dark(col, 0.12))],
                                                        0.5, 0.38, 0.7), stroke=UOUT, sw=5))
        doc.add(E(124, 214, 78, 22, fill=dark(col, 0.2), op=0.5))
        doc.add(R(16, 14, 216, 70, 28, fill="#ffffff", op=0.2))
        doc.add(R(14, 12, 220, 250, 30, fill="none", stroke="#ffffff", sw=3, op=0.4))
        save("_Sprites/SkinBg_%d" % i, doc, "character button background %d of 8 (by position on the page)" % i)
    doc = Doc(96, 96)
    doc.add(C(48, 52, 40, fill=dark("#5cc94a", 0.35), stroke=UOUT, sw=5))
    doc.add(C(48, 47, 40, fill=doc.lin([(0, "#7fe06a"), (1, "#48b23a")]), stroke=UOUT, sw=5))
    doc.add(line([(28, 48), (43, 63), (69, 34)], stroke="#ffffff", sw=11))
    save("_Sprites/SelectedMark", doc, "selected mark of the chosen character (green tick badge)")
    doc = Doc(216, 76)
    doc.add(R(3, 3, 210, 70, 26, fill="#3a2438", stroke="#ffffff", sw=3))
    save("_Sprites/CardLabel", doc, "dark pill behind the white status line of a character button")
    doc = Doc(248, 288)
    doc.add(R(8, 8, 232, 262, 34, fill="none", stroke="#ffd23f", sw=12))
    doc.add(R(8, 8, 232, 262, 34, fill="none", stroke=UOUT, sw=3))
    doc.add(R(16, 16, 216, 246, 28, fill="none", stroke="#ffffff", sw=3, op=0.7))
    save("_Sprites/SelectedFrame", doc, "golden frame laid over the chosen character's button (optional with Selected)")


# ---- tutorial hand --------------------------------------------------------------

def make_hand():
    doc = Doc(200, 240)
    glove, shade = "#ffffff", "#dde2ee"
    els = []
    els.append(P(rounded([(62, 196), (148, 196), (152, 236), (58, 236)], 10), fill="#4fa3f0", stroke=UOUT, sw=6))
    els.append(line([(64, 212), (148, 212)], stroke="#ffffff", sw=4, op=0.6))
    # thumb behind the palm on the left
    els.append(P("M66 150 Q34 118 24 138 Q22 160 62 188 Z", fill=glove, stroke=UOUT, sw=6))
    # index finger pointing up
    els.append(P("M70 128 L70 34 Q70 10 92 10 Q114 10 114 34 L114 128 Z", fill=glove, stroke=UOUT, sw=6))
    els.append(P(smooth([(62, 130), (78, 108), (118, 104), (158, 112), (170, 140), (160, 180), (132, 202),
                         (84, 202), (60, 180)]), fill=glove, stroke=UOUT, sw=6))
    # folded fingers: three knuckles across the top of the palm
    for x, y in ((124, 114), (146, 120), (164, 134)):
        els.append(C(x, y, 15, fill=glove, stroke=UOUT, sw=5))
    els.append(P("M110 128 Q136 140 166 150", stroke=shade, sw=5))
    els.append(P("M80 30 Q86 18 98 18", stroke=shade, sw=5))
    els.append(P("M92 44 L92 104", stroke=shade, sw=4))
    els.append(P("M88 180 Q110 190 136 180", stroke=shade, sw=5))
    doc.add(els)
    save("_Sprites/TutorialHand", doc, "tutorial pointing hand; the fingertip is at (92,12), 80 px above the centre")
    doc = Doc(120, 120)
    doc.add(C(60, 60, 50, fill="#ffffff", op=0.25), C(60, 60, 34, fill="#ffffff", op=0.45), C(60, 60, 18, fill="#ffffff", op=0.8))
    save("_Sprites/TouchRing", doc, "soft white ring under the tutorial hand's fingertip")


# ---- particles ------------------------------------------------------------------

def make_particles():
    doc = Doc(64, 64)
    doc.add(C(32, 32, 30, fill=doc.rad([(0, "#ffffff", 1), (0.4, "#ffffff", 0.8), (1, "#ffffff", 0)])))
    save("_Sprites/Particle", doc, "particle: soft white dot (tint with the effect's colour)")
    doc = Doc(64, 64)
    doc.add(P(rounded(star_pts(32, 33, 30, 13), 3), fill="#ffffff"))
    save("_Sprites/ParticleStar", doc, "particle: white star (tintable)")
    doc = Doc(64, 64)
    doc.add(P(rounded(star_pts(32, 33, 30, 13), 3), fill="#ffd23f", stroke=UOUT, sw=3))
    doc.add(E(26, 22, 5, 3, -30, fill="#ffffff", op=0.8))
    save("_Sprites/ParticleStarGold", doc, "particle: gold star (level complete)")
    doc = Doc(96, 96)
    for x, y, r in ((34, 56, 24), (60, 54, 22), (48, 36, 24)):
        doc.add(C(x, y, r, fill="#ffffff", op=0.85))
    save("_Sprites/ParticleSmoke", doc, "particle: white puff (tint green for zombies, purple for snakes)")
    doc = Doc(96, 96)
    for x, y, r in ((34, 56, 24), (60, 54, 22), (48, 36, 24)):
        doc.add(C(x, y, r, fill="#9be07f", stroke=dark("#9be07f", 0.4), sw=3, op=0.9))
    save("_Sprites/ParticleSmokeGreen", doc, "particle: green zombie puff")
    doc = Doc(64, 64)
    doc.add(P("M14 54 Q10 24 44 8 Q54 30 22 52 Z", fill="#ffffff", stroke="#c8ccd8", sw=2.5))
    doc.add(line([(12, 58), (40, 16)], stroke="#c8ccd8", sw=2.5))
    save("_Sprites/ParticleFeather", doc, "particle: white feather (chickens freed)")
    doc = Doc(64, 64)
    doc.add(heart(32, 30, 20, "#ffffff", stroke=None))
    save("_Sprites/ParticleHeart", doc, "particle: white heart (tintable)")
    doc = Doc(64, 64)
    doc.add(heart(32, 30, 20, "#ff5a7a", stroke=UOUT, sw=3))
    save("_Sprites/ParticleHeartPink", doc, "particle: pink heart")
    doc = Doc(32, 20)
    doc.add(R(1, 1, 30, 18, 3, fill="#ffffff"))
    save("_Sprites/ParticleConfetti", doc, "particle: white confetti strip (tint)")
    doc = Doc(48, 48)
    doc.add(E(24, 24, 20, 10, -35, fill="#6cc24a", stroke=UOUT, sw=2.5), line([(10, 34), (36, 16)], stroke="#3f8a34", sw=2))
    save("_Sprites/ParticleLeaf", doc, "particle: green leaf (pumpkin growing)")
    doc = Doc(64, 64)
    doc.add(P("M32 2 L38 26 L62 32 L38 38 L32 62 L26 38 L2 32 L26 26 Z", fill="#ffffff"))
    save("_Sprites/ParticleSpark", doc, "particle: four-point sparkle (tintable)")


# ---- decorative pictures for the windows ----------------------------------------------

def make_window_art():
    doc = Doc(900, 900)
    rays = doc.rad([(0, "#fff3b0", 0.85), (0.7, "#fff3b0", 0.35), (1, "#fff3b0", 0)], 450, 450, 445, user=True)
    for k in range(16):
        a = math.radians(k * 22.5)
        b = math.radians(k * 22.5 + 11)
        doc.add(P("M450 450 L%s %s L%s %s Z" % (fmt(450 + 445 * math.cos(a)), fmt(450 + 445 * math.sin(a)),
                                                fmt(450 + 445 * math.cos(b)), fmt(450 + 445 * math.sin(b))),
                  fill=rays))
    doc.add(C(450, 450, 300, fill=doc.rad([(0, "#fff7c8", 0.9), (1, "#fff7c8", 0)])))
    save("_Sprites/Sunburst", doc, "light rays behind an unlocked character or the trophy")

    doc = Doc(360, 380)
    gold, goldd = "#ffcc33", "#e79a12"
    doc.add(P("M120 70 Q40 70 48 130 Q56 190 130 196", stroke=UOUT, sw=26), P("M120 70 Q40 70 48 130 Q56 190 130 196", stroke=gold, sw=14))
    doc.add(P("M240 70 Q320 70 312 130 Q304 190 230 196", stroke=UOUT, sw=26), P("M240 70 Q320 70 312 130 Q304 190 230 196", stroke=gold, sw=14))
    doc.add(R(106, 300, 148, 56, 12, fill="#8a5530", stroke=UOUT, sw=6))
    doc.add(R(128, 310, 104, 24, 6, fill="#ffd66b", stroke=UOUT, sw=3))
    doc.add(P("M160 230 L200 230 L210 300 L150 300 Z", fill=goldd, stroke=UOUT, sw=6))
    doc.add(P("M90 40 L270 40 L262 150 Q252 240 180 244 Q108 240 98 150 Z",
              fill=doc.lin([(0, "#ffe27a"), (0.6, gold), (1, goldd)], 0, 0, 1, 0.3), stroke=UOUT, sw=6))
    doc.add(E(180, 40, 90, 16, fill=goldd, stroke=UOUT, sw=6))
    doc.add(P("M122 70 Q118 160 150 210", stroke="#ffffff", sw=10, op=0.5))
    doc.add(P(rounded(star_pts(190, 130, 44, 20), 4), fill="#ffffff", stroke=UOUT, sw=4, op=0.95))
    save("_Sprites/Trophy", doc, "golden trophy for the final screen")

    for name, mood in (("ChickHappy", "happy"), ("ChickSad", "sad")):
        doc = Doc(320, 320)
        els = [E(160, 300, 96, 16, fill="#1b0d24", op=0.18)]
        for x in (124, 196):
            els.append(P("M%s 270 l-14 24 M%s 270 l0 26 M%s 270 l14 24" % (fmt(x), fmt(x), fmt(x)), stroke=UOUT, sw=12))
            els.append(P("M%s 270 l-14 24 M%s 270 l0 26 M%s 270 l14 24" % (fmt(x), fmt(x), fmt(x)), stroke="#ffa41e", sw=6))
        for x, y, r in ((132, 56, 20), (160, 44, 24), (188, 56, 20)):
            els.append(C(x, y, r, fill="#ef3b3b", stroke=UOUT, sw=6))
        els.append(E(160, 170, 110, 112, fill="#ffffff", stroke=UOUT, sw=7))
        if mood == "happy":
            wings = "M54 170 Q6 110 40 96 Q70 120 66 176 Z M266 170 Q314 110 280 96 Q250 120 254 176 Z"
        else:
            wings = "M56 150 Q20 210 48 236 Q74 214 70 156 Z M264 150 Q300 210 272 236 Q246 214 250 156 Z"
        els.append(P(wings, fill="#f3f3f8", stroke=UOUT, sw=6))
        els.append(E(118, 190, 18, 11, fill=PINK, op=0.6))
        els.append(E(202, 190, 18, 11, fill=PINK, op=0.6))
        if mood == "happy":
            els.append(P("M108 146 q16 -20 32 0 M180 146 q16 -20 32 0", stroke=EYE, sw=8))
            els.append(P("M140 168 L180 168 L160 196 Z", fill="#ffb21e", stroke=UOUT, sw=5))
            els.append(P("M148 200 q12 14 24 0", stroke=UOUT, sw=5))
        else:
            for x in (124, 196):
                els += [E(x, 146, 12, 16, fill=EYE), C(x - 4, 140, 4.5, fill="#ffffff")]
            els.append(P("M102 128 l32 -12 M218 128 l-32 -12", stroke=UOUT, sw=6))
            els.append(P("M140 170 L180 170 L160 194 Z", fill="#ffb21e", stroke=UOUT, sw=5))
            els.append(P("M212 160 q10 22 0 30 q-10 -8 0 -30 Z", fill="#7cc8f5", stroke=UOUT, sw=3))
        doc.add(els)
        save("_Sprites/" + name, doc, "hen mascot, %s (final and failed screens)" % mood)


# ---- the whole-screen background ----------------------------------------------------
#
# The background is a few pictures rather than one: a sky strip stretched over
# the whole screen, the sun, clouds, and the hills and field along the bottom. Rasterising
# a whole-screen picture with many layers is the slowest thing of a start-up;
# the parts cover far fewer pixels, and the sky's gradient is the same
# stretched from a strip. Their places on the 1080 x 1920 canvas are in
# CLOUDS, HILLS_TOP and FIELD_TOP below and in scene/Screens.cpp (BuildBackground).

SKY_STOPS = [(0, "#6cc0f3"), (0.55, "#a9e1fb"), (0.8, "#d6f4ff"), (1, "#e6f9ff")]
# cloud centres on the canvas (x, y from the top), scale and opacity
CLOUDS = ((170, 330, 1.0, 0.95), (760, 520, 0.8, 0.8), (120, 900, 0.7, 0.55), (960, 1060, 0.9, 0.6),
          (430, 150, 0.6, 0.7), (600, 1300, 0.6, 0.45))
CLOUD_W, CLOUD_H = 220, 144     # the cloud's own picture; its centre is the cloud's centre
HILLS_TOP = 1380                # the hills picture covers the canvas from here to the bottom
FIELD_TOP = 1600                # and the field picture from here


def make_background():
    W, H = 1080, 1920
    doc = Doc(16, 480)
    doc.add(R(0, 0, 16, 480, 0, fill=doc.lin(SKY_STOPS)))
    save("_Sprites/Sky", doc, "sky gradient strip, stretched over the whole 1080x1920 screen")

    doc = Doc(460, 460)
    doc.add(C(230, 230, 230, fill=doc.rad([(0, "#fff6c4", 0.9), (0.5, "#fff6c4", 0.35), (1, "#fff6c4", 0)])))
    doc.add(C(230, 230, 74, fill="#ffe88a"))
    doc.add(C(230, 230, 58, fill="#fff3b8"))
    save("_Sprites/Sun", doc, "the sun with its glow; centre at canvas (900, 210)")

    doc = Doc(CLOUD_W, CLOUD_H)
    for dx, dy, r in ((-60, 10, 38), (-20, -16, 50), (30, -6, 44), (72, 14, 32), (0, 20, 40)):
        doc.add(C(CLOUD_W / 2 + dx, CLOUD_H / 2 + dy, r, fill="#ffffff"))
    save("_Sprites/Cloud", doc, "one cloud; drawn scaled and faded at the places in CLOUDS")

    # the farm in two pictures, so that they rasterise side by side: the
    # hills with the barn, and the field in front (fence, grass, flowers).
    # A wide screen shows the hills again on both sides, mirrored: those
    # copies have no barn, so the farm keeps a single one.
    far = [(0, 1560), (140, 1490), (320, 1520), (520, 1460), (720, 1510), (900, 1470), (1080, 1520)]
    near = [(0, 1640), (200, 1600), (420, 1650), (640, 1610), (860, 1660), (1080, 1620)]
    # a red barn and a silo on the far hills
    barn = []
    bx, by = 760, 1470
    barn.append(R(bx + 128, by - 78, 44, 96, 20, fill="#d8dde8", stroke=UOUT, sw=4))
    barn.append(E(bx + 150, by - 78, 22, 10, fill="#b9c0cf", stroke=UOUT, sw=4))
    barn.append(poly([(bx, by - 50), (bx + 60, by - 96), (bx + 120, by - 50), (bx + 120, by + 20), (bx, by + 20)],
                     fill="#e35a4f", stroke=UOUT, sw=4))
    barn.append(poly([(bx - 8, by - 46), (bx + 60, by - 104), (bx + 128, by - 46)], fill="none", stroke="#ffffff",
                     sw=8))
    barn.append(R(bx + 40, by - 20, 40, 40, 3, fill="#ffffff", stroke=UOUT, sw=4))
    barn.append(line([(bx + 40, by - 20), (bx + 80, by + 20)], stroke="#e35a4f", sw=5))
    barn.append(line([(bx + 80, by - 20), (bx + 40, by + 20)], stroke="#e35a4f", sw=5))
    for name, extra, desc in (("Hills", barn, "far and near hills with the barn and silo"),
                              ("HillsPlain", [], "the same hills without the barn, for the copies beside them")):
        doc = Doc(W, H - HILLS_TOP)
        hills = [P(smooth(far, close=False) + " L1080 1920 L0 1920 Z", fill="#b6e58c")] + extra
        hills.append(P(smooth(near, close=False) + " L1080 1920 L0 1920 Z",
                       fill=doc.lin([(0, "#86cf4a"), (1, "#5fb03a")])))
        doc.add(G(hills, tr="translate(0 %d)" % -HILLS_TOP))
        save("_Sprites/" + name, doc, desc + " (canvas y %d-1920)" % HILLS_TOP)

    field = []
    # fence along the field
    for x in range(-20, 1100, 90):
        y = 1690 + 8 * math.sin(x / 140.0)
        field.append(R(x - 9, y - 70, 18, 84, 4, fill="#d38d4c", stroke=UOUT, sw=4))
    for h in (48, 22):
        pts_ = [(x, 1690 + 8 * math.sin(x / 140.0) - h) for x in range(-20, 1101, 30)]
        field.append(P(pts(pts_, close=False), stroke=UOUT, sw=18))
        field.append(P(pts(pts_, close=False), stroke="#e6a468", sw=10))
    rnd = random.Random(11)
    for i in range(26):
        x, y = rnd.uniform(20, 1060), rnd.uniform(1740, 1900)
        field.append(P("M%s %s q-3 -12 -10 -16 M%s %s q0 -14 3 -20 M%s %s q4 -11 11 -13" % (
            fmt(x - 3), fmt(y), fmt(x), fmt(y), fmt(x + 3), fmt(y)), stroke="#3f8a34", sw=4))
    for i in range(12):
        x, y = rnd.uniform(30, 1050), rnd.uniform(1750, 1890)
        col = rnd.choice(["#ffffff", "#ffd23f", "#ff8fb8"])
        for k in range(5):
            a = math.radians(k * 72)
            field.append(C(x + 8 * math.cos(a), y + 8 * math.sin(a), 6, fill=col))
        field.append(C(x, y, 5, fill="#ffb21e"))
    doc = Doc(W, H - FIELD_TOP)
    doc.add(G(field, tr="translate(0 %d)" % -FIELD_TOP))
    save("_Sprites/Field", doc, "the fence, grass and flowers in front of the hills (canvas y %d-1920)" % FIELD_TOP)


def make_interface():
    make_buttons()
    make_icons()
    make_toggles()
    make_panels()
    make_level_buttons()
    make_hand()
    make_particles()
    make_window_art()
    make_background()


MANIFEST_HEAD = """\
# Slide Coop pictures. Generated by tools/make_art.py - edit the script, not the SVGs.
# One line per resource: name (path under data/ without .svg), size in canvas units of the
# 1080x1920 reference screen (board sprites: at board scale 1, multiply by the level's Scale),
# and what it shows.
#
# DRAWING: every picture is made to be drawn centred on its object at the size listed.
#
# BOARD GEOMETRY: with the default offsets (3, 3) one column step moves a tile by (+124, -72.7)
#   and one row step by (-125.6, -72.7). A cell's top face is therefore a diamond of
#   half-diagonals 125 x 73 (about 250 x 146, aspect 1.72:1). Tiles are drawn a hair larger
#   (127 x 74.5) so neighbours overlap slightly and never show a seam; each lower tile, built
#   later, covers the edge and the side faces of the tiles above it, so only the board's outer
#   lower edges show the 30 px thick side. Use offsets 3, 3; larger offsets open gaps.
#
# GROUND TILES (_Grounds/*, 256x216): the centre of the top face is the image centre, so a tile
#   object placed at the cell position needs no offset.
#
# ANCHOR OF BOARD PIECES (every 256x480 sprite: _Skins/Char_*, zombies, fences, logs, hole,
#   block, pumpkins, spikes, snakes, death points, chickens): one shared canvas. The cell centre
#   (where feet stand, the middle of the piece's footprint) is the point (128, 210) of the SVG,
#   30 px above the canvas centre. So a piece whose object sits at the cell position minus
#   (0, 30) - the offset the movement rules use for the character and the block - stands exactly
#   on its cell: give every piece template the local position (0, -30) under its tile and an
#   Image of size 256x480 on the piece object itself. The anchor is horizontally centred, so a
#   mirror (scale x -1) keeps the piece on its cell. Pictures that swap on one Image (front and
#   back, open and closed, every frame of a clip) share this canvas.
#
# FACING: front pictures (Char_n_1, ZombieDown, SnakeDown) face the lower right (direction
#   Right); back pictures (Char_n_2, ZombieUp, SnakeUp) face the upper right (direction Up);
#   mirrored they face lower left (Down) and upper left (Left).
#   Snake and death point pairs: SnakeDown at scale 1 bites towards its Right neighbour, whose
#   death point is SnakeDeathUp at scale 1 (snake on its Left side); SnakeDown mirrored bites
#   Down: SnakeDeathUp mirrored (TopSnake). SnakeUp bites Up: SnakeDeathDown mirrored
#   (DownSnake); SnakeUp mirrored bites Left: SnakeDeathDown at scale 1 (RightSnake).
#   LogHorizontal lies along Left-Right (upper left to lower right), LogVertical along Up-Down.
#
# CHARACTERS AS ICONS: in Char_n_1/2/3 the figure fills about x 58..209, y 3..222 of the
#   256x480 canvas (its middle is about 128 px above the canvas centre); an icon showing
#   the picture centred on a button should move it down by 128 x (icon scale).
#
# FRAME CLIPS (6 frames each, made for 12 frames per second; the last frame equals the closed
#   picture, so the object can keep it): PumkinClose_1..6 (ends as ClosePumkin),
#   SpikesClose_1..6 (ends as CloseSpikes), BlockSettle_1..6 (ends as CloseHole).
#
# PARTICLES: Particle, ParticleStar, ParticleSmoke, ParticleHeart, ParticleConfetti and
#   ParticleSpark are white, to be tinted with the effect's colour; the others are coloured.
# ICONS: Icon* are 112x112, white glyph with a soft shadow for coloured buttons; Icon*Dark are
#   the same glyphs in the outline colour for light backgrounds. Round buttons are 168x176
#   (face 160 + lip): put the icon about 7 px above the button centre.
"""


def _natural(entry):
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", entry[0])]


def write_manifest():
    path = os.path.join(DATA, "_Sprites", "manifest.txt")
    lines = [MANIFEST_HEAD]
    for folder in ("_Grounds/", "_Skins/", "_Sprites/"):
        lines.append("\n[%s]" % folder.rstrip("/"))
        for name, w, h, desc in sorted((m for m in MANIFEST if m[0].startswith(folder)), key=_natural):
            lines.append("%-28s %4dx%-4d %s" % (name, w, h, desc))
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")


def make_all():
    make_grounds()
    make_characters()
    make_board_pieces()
    make_interface()
    write_manifest()


def check():
    """Makes everything in a temporary folder and compares it with data/."""
    global DATA
    committed = DATA
    problems = []
    with tempfile.TemporaryDirectory() as made:
        DATA = made
        make_all()
        for path in WRITTEN + [os.path.join(made, "_Sprites", "manifest.txt")]:
            rel = os.path.relpath(path, made)
            there = os.path.join(committed, rel)
            if not os.path.exists(there):
                problems.append("missing from data/: " + rel)
            elif not filecmp.cmp(path, there, shallow=False):
                problems.append("differs from what make_art.py makes: data/" + rel)
        for folder in ("_Grounds", "_Skins", "_Sprites"):
            for name in sorted(os.listdir(os.path.join(committed, folder))):
                if name.endswith(".svg") and not os.path.exists(os.path.join(made, folder, name)):
                    problems.append("not made by make_art.py: data/%s/%s" % (folder, name))
    for line in problems:
        print(line, file=sys.stderr)
    if problems:
        print("run python3 tools/make_art.py and commit what it writes", file=sys.stderr)
        return 1
    print("the art in data/ is what make_art.py makes (%d pictures)" % len(WRITTEN))
    return 0


def main():
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:]:
        print("usage: tools/make_art.py [--check]", file=sys.stderr)
        sys.exit(2)
    make_all()
    total = sum(os.path.getsize(p) for p in WRITTEN)
    print("wrote %d pictures, %.0f KB" % (len(WRITTEN), total / 1024.0))


if __name__ == "__main__":
    main()
