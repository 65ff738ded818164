"""Drawing kit for the game's flat cartoon pictures: signed distance shapes, an anti-aliased RGBA canvas, the
house style (bold plum outline, soft drop shadow, light rim on top, shade below) and a few text-free glyphs.

Coordinates are pixels with the origin at the picture's lower left and y up, so angles are the usual
counter-clockwise ones from +x. A shape is a signed distance (negative inside) plus a bounding box; the canvas
only evaluates a shape inside its box and supersamples only the pixels its edge crosses, which keeps pure Python
fast enough. Standard library only.
"""
import json
import math
import os
import struct
import zlib
from concurrent.futures import ProcessPoolExecutor

# The outline and ink of every label and sticker of the game.
PLUM = (0.30, 0.13, 0.30)
WHITE = (1.0, 1.0, 1.0)
CREAM = (1.0, 0.97, 0.88)

SHADOW_ALPHA = 0.28
_SUB = [((i + 0.5) / 3 - 0.5, (j + 0.5) / 3 - 0.5) for j in range(3) for i in range(3)]


# --- colours -------------------------------------------------------------------------------------------------

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def lighter(c, t):
    return mix(c, WHITE, t)


def darker(c, t):
    # Shading toward plum instead of black keeps the shades warm and in the palette.
    return mix(c, mix(PLUM, (0.0, 0.0, 0.0), 0.3), t)


def vertical(y0, c0, y1, c1):
    """A paint that runs from c0 at height y0 to c1 at height y1."""
    span = (y1 - y0) or 1.0

    def paint(x, y):
        t = min(1.0, max(0.0, (y - y0) / span))
        return (c0[0] + (c1[0] - c0[0]) * t, c0[1] + (c1[1] - c0[1]) * t, c0[2] + (c1[2] - c0[2]) * t)
    return paint


def radial(cx, cy, r0, c0, r1, c1):
    """A paint that runs from c0 at distance r0 from (cx, cy) to c1 at distance r1."""
    span = (r1 - r0) or 1.0

    def paint(x, y):
        t = min(1.0, max(0.0, (math.hypot(x - cx, y - cy) - r0) / span))
        return (c0[0] + (c1[0] - c0[0]) * t, c0[1] + (c1[1] - c0[1]) * t, c0[2] + (c1[2] - c0[2]) * t)
    return paint


# --- shapes --------------------------------------------------------------------------------------------------

class Shape:
    """A signed distance `d(x, y)` (pixels, negative inside) and the box (x0, y0, x1, y1) outside which d > 0."""

    def __init__(self, d, bbox):
        self.d = d
        self.bbox = bbox


def _grow(bbox, r):
    return (bbox[0] - r, bbox[1] - r, bbox[2] + r, bbox[3] + r)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    # Scaled by the smaller radius the value never overestimates the distance, which the canvas relies on.
    k = min(rx, ry)
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k, (cx - rx, cy - ry, cx + rx, cy + ry))


def box(x0, y0, x1, y1, radius=0.0):
    """A rectangle with rounded corners."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return Shape(d, (x0, y0, x1, y1))


def pill(x0, y0, x1, y1):
    return box(x0, y0, x1, y1, min(x1 - x0, y1 - y0) / 2)


def stroke(points, width):
    """A polyline of the given width with round ends and joints."""
    segs = []
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        vx, vy = bx - ax, by - ay
        segs.append((ax, ay, vx, vy, 1.0 / ((vx * vx + vy * vy) or 1e-12)))
    half = width / 2

    def d(x, y):
        best = 1e18
        for ax, ay, vx, vy, inv in segs:
            wx, wy = x - ax, y - ay
            t = (wx * vx + wy * vy) * inv
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            dx, dy = wx - t * vx, wy - t * vy
            q = dx * dx + dy * dy
            if q < best:
                best = q
        return math.sqrt(best) - half
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(d, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))


def polygon(points):
    """A closed polygon (either winding) with sharp corners; `offset` it to round them."""
    n = len(points)
    edges = []
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[i - 1]
        ex, ey = bx - ax, by - ay
        edges.append((ax, ay, by, ex, ey, 1.0 / ((ex * ex + ey * ey) or 1e-12)))

    def d(x, y):
        best = 1e18
        inside = False
        for ax, ay, by, ex, ey, inv in edges:
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) * inv
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            dx, dy = wx - ex * t, wy - ey * t
            q = dx * dx + dy * dy
            if q < best:
                best = q
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                inside = not inside
        return -math.sqrt(best) if inside else math.sqrt(best)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)))


def arc(cx, cy, r, a0, a1, width):
    """A band of the given width along the circle of radius r from angle a0 to a1 (degrees, a0 < a1), round ends."""
    t0, t1 = math.radians(a0), math.radians(a1)
    mid, half_span = (t0 + t1) / 2, (t1 - t0) / 2
    e0 = (cx + r * math.cos(t0), cy + r * math.sin(t0))
    e1 = (cx + r * math.cos(t1), cy + r * math.sin(t1))
    half = width / 2

    def d(x, y):
        px, py = x - cx, y - cy
        off = (math.atan2(py, px) - mid + math.pi) % (2 * math.pi) - math.pi
        if abs(off) <= half_span:
            return abs(math.hypot(px, py) - r) - half
        return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - half
    return Shape(d, (cx - r - half, cy - r - half, cx + r + half, cy + r + half))


def sector(cx, cy, r, a0, a1):
    """The pie slice of radius r from angle a0 to a1 (degrees, a0 < a1, span below 360)."""
    mid = math.radians((a0 + a1) / 2)
    half = math.radians((a1 - a0) / 2)
    sc, cc = math.sin(half), math.cos(half)
    # Rotate so the slice opens around +y, then mirror: the usual pie distance.
    ux, uy = math.cos(mid - math.pi / 2), math.sin(mid - math.pi / 2)

    def d(x, y):
        px, py = x - cx, y - cy
        qx, qy = abs(px * ux + py * uy), -px * uy + py * ux
        length = math.hypot(qx, qy) - r
        t = max(0.0, min(r, qx * sc + qy * cc))
        m = math.hypot(qx - sc * t, qy - cc * t)
        return max(length, m if cc * qx - sc * qy > 0 else -m)
    return Shape(d, (cx - r, cy - r, cx + r, cy + r))


def half_plane(x0, y0, x1, y1):
    """Everything to the left of the directed line from (x0, y0) to (x1, y1); unbounded."""
    nx, ny = y1 - y0, -(x1 - x0)
    k = 1.0 / math.hypot(nx, ny)
    return Shape(lambda x, y: ((x - x0) * nx + (y - y0) * ny) * k, (-1e9, -1e9, 1e9, 1e9))


def union(*shapes):
    fs = [s.d for s in shapes]
    bb = (min(s.bbox[0] for s in shapes), min(s.bbox[1] for s in shapes),
          max(s.bbox[2] for s in shapes), max(s.bbox[3] for s in shapes))
    if len(fs) == 2:
        f, g = fs
        return Shape(lambda x, y: min(f(x, y), g(x, y)), bb)
    return Shape(lambda x, y: min(h(x, y) for h in fs), bb)


def intersect(*shapes):
    fs = [s.d for s in shapes]
    bb = (max(s.bbox[0] for s in shapes), max(s.bbox[1] for s in shapes),
          min(s.bbox[2] for s in shapes), min(s.bbox[3] for s in shapes))
    if len(fs) == 2:
        f, g = fs
        return Shape(lambda x, y: max(f(x, y), g(x, y)), bb)
    return Shape(lambda x, y: max(h(x, y) for h in fs), bb)


def subtract(a, *cuts):
    f = a.d
    gs = [c.d for c in cuts]
    return Shape(lambda x, y: max(f(x, y), -min(g(x, y) for g in gs)), a.bbox)


def offset(shape, r):
    """Grows the shape by r pixels (shrinks it for negative r); rounds convex corners."""
    f = shape.d
    return Shape(lambda x, y: f(x, y) - r, _grow(shape.bbox, max(r, 0.0)))


def outline(shape, width):
    """The band of the given width centred on the shape's edge."""
    f = shape.d
    return Shape(lambda x, y: abs(f(x, y)) - width / 2, _grow(shape.bbox, width / 2))


def translate(shape, dx, dy):
    f = shape.d
    b = shape.bbox
    return Shape(lambda x, y: f(x - dx, y - dy), (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy))


def rotate(shape, degrees, cx, cy):
    """Turns the shape counter-clockwise about (cx, cy)."""
    f = shape.d
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    x0, y0, x1, y1 = shape.bbox
    corners = [((px - cx) * c - (py - cy) * s + cx, (px - cx) * s + (py - cy) * c + cy)
               for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
    bb = (min(p[0] for p in corners), min(p[1] for p in corners),
          max(p[0] for p in corners), max(p[1] for p in corners))
    return Shape(lambda x, y: f((x - cx) * c + (y - cy) * s + cx, -(x - cx) * s + (y - cy) * c + cy), bb)


def bezier(p0, p1, p2, n=16):
    """A quadratic Bezier curve as a list of points."""
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        out.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return out


def polar(cx, cy, r, degrees):
    t = math.radians(degrees)
    return (cx + r * math.cos(t), cy + r * math.sin(t))


# --- canvas --------------------------------------------------------------------------------------------------

def _smooth(t):
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return t * t * (3 - 2 * t)


class Canvas:
    """An RGBA picture painted layer by layer with 'over' blending; written with straight alpha."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        # What the game must know of the picture beyond its pixels (see write_geometry); None for nothing.
        self.geometry = None
        n = width * height
        # Premultiplied while painting, so layering is exact.
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    def paint(self, shape, colour, alpha=1.0, soft=0.0):
        """Covers the shape with a colour tuple or a paint function (x, y) -> colour. `soft` blurs the edge over
        that many pixels (shadows, glows)."""
        w = self.width
        x0, y0, x1, y1 = shape.bbox
        margin = 1.5 + soft
        c0, c1 = max(0, int(math.floor(x0 - margin))), min(w, int(math.ceil(x1 + margin)))
        r0, r1 = max(0, int(math.floor(y0 - margin))), min(self.height, int(math.ceil(y1 + margin)))
        if c0 >= c1 or r0 >= r1:
            return
        f = shape.d
        fixed = None if callable(colour) else colour
        R, G, B, A = self.r, self.g, self.b, self.a
        edge = soft / 2 if soft else 1.0
        for yb in range(r0, r1):
            y = yb + 0.5
            base = yb * w
            for xc in range(c0, c1):
                x = xc + 0.5
                dist = f(x, y)
                if dist >= edge:
                    continue
                if dist <= -edge:
                    cov = 1.0
                elif soft:
                    cov = _smooth(0.5 - dist / soft)
                else:
                    cov = 0.0
                    for ox, oy in _SUB:
                        v = 0.5 - 3.0 * f(x + ox, y + oy)
                        cov += 0.0 if v < 0.0 else 1.0 if v > 1.0 else v
                    cov /= 9.0
                a = cov * alpha
                if a <= 0.0:
                    continue
                cr, cg, cb = fixed if fixed else colour(x, y)
                i = base + xc
                k = 1.0 - a
                R[i] = cr * a + R[i] * k
                G[i] = cg * a + G[i] * k
                B[i] = cb * a + B[i] * k
                A[i] = a + A[i] * k

    def rows(self, clear=PLUM):
        """Rows of RGBA bytes from the top. Transparent pixels carry the outline colour, so filtering at the
        edge blends toward the outline instead of toward black."""
        w, h = self.width, self.height
        cr, cg, cb = (int(v * 255 + 0.5) for v in clear)
        out = []
        for yb in range(h - 1, -1, -1):
            line = bytearray()
            for i in range(yb * w, yb * w + w):
                a = self.a[i]
                ia = int(min(1.0, a) * 255 + 0.5)
                if ia == 0:
                    line += bytes((cr, cg, cb, 0))
                    continue
                line += bytes((int(min(1.0, self.r[i] / a) * 255 + 0.5), int(min(1.0, self.g[i] / a) * 255 + 0.5),
                               int(min(1.0, self.b[i] / a) * 255 + 0.5), ia))
            out.append(bytes(line))
        return out

    def save(self, path):
        write_png(path, self.width, self.height, self.rows())


def write_png(path, width, height, rows):
    """Writes 8-bit RGBA rows (top first) as a PNG."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- house style ---------------------------------------------------------------------------------------------

def shadow(canvas, shape, drop=6.0, soft=8.0, alpha=SHADOW_ALPHA):
    """A soft plum shadow cast straight down."""
    canvas.paint(translate(shape, 0, -drop), darker(PLUM, 0.3), alpha, soft)


def sticker(canvas, shape, fill, line=8.0, drop=6.0, rim=None, gloss=True, top=None, bottom=None, flat=False):
    """The game's cartoon look for one shape: drop shadow, bold plum outline (`line` wide, outside the shape),
    a fill that is lighter on top, a light rim along the upper edge and a soft shade along the lower one.
    `flat` keeps the shadow and outline but fills with the plain colour (an unlit, unearned look)."""
    outer = offset(shape, line)
    if drop:
        shadow(canvas, outer, drop)
    canvas.paint(outer, PLUM)
    if flat:
        canvas.paint(shape, fill)
        return
    _, y0, _, y1 = shape.bbox
    canvas.paint(shape, vertical(y0, bottom or darker(fill, 0.12), y1, top or lighter(fill, 0.22)))
    size = min(shape.bbox[2] - shape.bbox[0], y1 - y0)
    rim = rim if rim is not None else max(2.0, size * 0.07)
    # Shade: the part of the shape that a copy moved up does not cover.
    canvas.paint(subtract(shape, translate(shape, 0, rim)), darker(fill, 0.22), 0.55)
    if gloss:
        inner = offset(shape, -rim * 0.45)
        canvas.paint(subtract(inner, translate(inner, 0, -rim * 0.8)), WHITE, 0.5)


def glint(canvas, cx, cy, rx, ry, degrees=35.0, alpha=0.75):
    """A small tilted shine spot."""
    canvas.paint(rotate(ellipse(cx, cy, rx, ry), degrees, cx, cy), WHITE, alpha)


# --- glyphs (text-free symbols) ------------------------------------------------------------------------------

def star(cx, cy, r, inner=0.48, points=5, degrees=90.0):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        pts.append(polar(cx, cy, rr, degrees + i * 180.0 / points))
    return polygon(pts)


def bolt(cx, cy, size):
    """A lightning bolt about `size` tall, leaning right."""
    s = size / 2
    pts = [(0.18, 1.0), (-0.52, -0.08), (-0.02, -0.08), (-0.22, -1.0), (0.55, 0.18), (0.05, 0.18), (0.35, 1.0)]
    return polygon([(cx + x * s, cy + y * s) for x, y in pts])


def flame(cx, cy, size):
    """A flame about `size` tall with its base around (cx, cy - size/2): a round belly and a curled tip."""
    s = size / 2
    left = bezier((0.0, -1.0), (-0.95, -0.95), (-0.62, 0.05), 10) + bezier((-0.62, 0.05), (-0.45, 0.45), (-0.05, 1.0), 10)[1:]
    right = bezier((-0.05, 1.0), (0.25, 0.55), (0.25, 0.3), 8) + bezier((0.25, 0.3), (0.42, 0.55), (0.5, 0.58), 6)[1:]
    right += bezier((0.5, 0.58), (1.0, -0.05), (0.62, -0.6), 8)[1:] + bezier((0.62, -0.6), (0.4, -1.0), (0.0, -1.0), 8)[1:]
    return polygon([(cx + x * s, cy + y * s) for x, y in left + right[:-1]])


def snowflake(cx, cy, r, width):
    """Six arms with a pair of twigs each."""
    parts = []
    for k in range(6):
        a = 90 + k * 60
        parts.append(stroke([(cx, cy), polar(cx, cy, r, a)], width))
        for t, twig in ((0.55, 0.32),):
            base = polar(cx, cy, r * t, a)
            parts.append(stroke([polar(base[0], base[1], r * twig, a + 45), base, polar(base[0], base[1], r * twig, a - 45)],
                                width))
    return union(*parts)


def paw(cx, cy, size):
    """A paw print: a three-lobed palm and four toe beans, about `size` across."""
    s = size / 2
    palm = union(ellipse(cx, cy - 0.26 * s, 0.46 * s, 0.32 * s), circle(cx - 0.27 * s, cy - 0.5 * s, 0.25 * s),
                 circle(cx, cy - 0.58 * s, 0.25 * s), circle(cx + 0.27 * s, cy - 0.5 * s, 0.25 * s))
    toes = [rotate(ellipse(cx + dx * s, cy + dy * s, 0.19 * s, 0.25 * s), tilt, cx + dx * s, cy + dy * s)
            for dx, dy, tilt in ((-0.7, 0.14, 30), (-0.27, 0.5, 10), (0.27, 0.5, -10), (0.7, 0.14, -30))]
    return union(palm, *toes)


def angry_mark(cx, cy, size, width):
    """The four bent veins of an angry cartoon mark, about `size` across."""
    k, r = size * 0.42, size * 0.3
    parts = []
    for qx, qy in ((1, 1), (-1, 1), (-1, -1), (1, -1)):
        toward = math.degrees(math.atan2(-qy, -qx))
        parts.append(arc(cx + qx * k, cy + qy * k, r, toward - 42, toward + 42, width))
    return union(*parts)


def arrow_head(tip, degrees, length, width):
    """A triangle pointing in the direction `degrees` with its point at `tip`."""
    bx, by = polar(tip[0], tip[1], -length, degrees)
    nx, ny = math.cos(math.radians(degrees + 90)) * width / 2, math.sin(math.radians(degrees + 90)) * width / 2
    return polygon([tip, (bx + nx, by + ny), (bx - nx, by - ny)])


def flag(x, y, size):
    """A pennant on a pole whose foot is at (x, y); the whole is `size` tall."""
    pole = stroke([(x, y), (x, y + size)], size * 0.1)
    cloth = polygon([(x, y + size * 0.98), (x + size * 0.62, y + size * 0.8), (x, y + size * 0.56)])
    return pole, offset(cloth, size * 0.03)


def check_mark(cx, cy, size, width):
    """A tick `size` wide (round ends included), centred at (cx, cy), the short arm on the left."""
    k = (size - width) / 2
    return stroke([(cx - k, cy), (cx - 0.3 * k, cy - 0.7 * k), (cx + k, cy + 0.7 * k)], width)


def cross_mark(cx, cy, size, width):
    """Two crossed strokes filling a square `size` wide centred at (cx, cy)."""
    k = (size - width) / 2
    return union(stroke([(cx - k, cy - k), (cx + k, cy + k)], width),
                 stroke([(cx - k, cy + k), (cx + k, cy - k)], width))



def triangle(cx, cy, size, degrees=0.0, rounding=0.0):
    """An equilateral triangle `size` from its centre to each corner (before rounding), one corner toward
    `degrees`; `rounding` rounds the corners without growing the triangle."""
    pts = [polar(cx, cy, size - 2 * rounding, degrees + k * 120) for k in range(3)]
    return offset(polygon(pts), rounding)


def gear(cx, cy, r, teeth=8, depth=0.22, hole=0.36):
    """A cog of outer radius r with square teeth `depth * r` deep and a round hole `hole * r` wide."""
    body = circle(cx, cy, r * (1 - depth))
    cogs = []
    for k in range(teeth):
        a = 90 + k * 360 / teeth
        w = r * math.pi / teeth * 0.95
        tooth = box(cx - w / 2, cy, cx + w / 2, cy + r, w * 0.18)
        cogs.append(rotate(tooth, a - 90, cx, cy))
    return subtract(offset(union(body, *cogs), 0.0), circle(cx, cy, r * hole))


def house(cx, cy, size):
    """A house `size` wide with a pointed roof that overhangs the walls; its foot at cy - size/2."""
    s = size / 2
    roof = offset(polygon([(cx - s, cy + 0.08 * s), (cx, cy + 0.95 * s), (cx + s, cy + 0.08 * s)]), 0.06 * s)
    walls = box(cx - 0.68 * s, cy - s, cx + 0.68 * s, cy + 0.2 * s, 0.1 * s)
    chimney = box(cx + 0.38 * s, cy + 0.3 * s, cx + 0.62 * s, cy + 0.85 * s, 0.05 * s)
    return union(roof, walls, chimney)


def circle_arrow(cx, cy, r, width, head_at=100.0, gap=80.0):
    """The usual "again" mark: an arc of radius r that runs clockwise round from the angle `head_at + 360 - gap`
    to `head_at` (degrees), where an arrow head points on into the gap."""
    body = arc(cx, cy, r, head_at, head_at + 360 - gap, width)
    way = head_at - 90
    base = polar(cx, cy, r, head_at)
    head = arrow_head(polar(base[0], base[1], width * 1.1, way), way, width * 1.9, width * 2.3)
    return union(body, offset(head, width * 0.1))


def speaker(cx, cy, size):
    """A loudspeaker facing right, `size` tall, its magnet box on the left."""
    s = size / 2
    magnet = box(cx - 0.9 * s, cy - 0.36 * s, cx - 0.3 * s, cy + 0.36 * s, 0.1 * s)
    cone = polygon([(cx - 0.42 * s, cy - 0.36 * s), (cx + 0.3 * s, cy - 0.92 * s), (cx + 0.3 * s, cy + 0.92 * s),
                    (cx - 0.42 * s, cy + 0.36 * s)])
    return union(magnet, offset(cone, 0.08 * s))


def eighth_notes(cx, cy, size):
    """Two beamed eighth notes, about `size` across."""
    s = size / 2
    heads = [rotate(ellipse(cx + dx * s, cy - 0.62 * s, 0.3 * s, 0.22 * s), 22, cx + dx * s, cy - 0.62 * s)
             for dx in (-0.52, 0.6)]
    stems = [stroke([(cx + x * s, cy - 0.6 * s), (cx + x * s, cy + y * s)], 0.16 * s)
             for x, y in ((-0.3, 0.72), (0.82, 0.9))]
    beam = offset(polygon([(cx - 0.36 * s, cy + 0.5 * s), (cx + 0.88 * s, cy + 0.68 * s),
                           (cx + 0.88 * s, cy + 0.94 * s), (cx - 0.36 * s, cy + 0.78 * s)]), 0.03 * s)
    return union(*heads, *stems, beam)


def padlock(cx, cy, size):
    """The parts of a padlock `size` tall, centred at (cx, cy): (shackle, body, keyhole)."""
    s = size / 2
    shackle = union(arc(cx, cy + 0.3 * s, 0.42 * s, 0, 180, 0.22 * s),
                    stroke([(cx - 0.42 * s, cy + 0.3 * s), (cx - 0.42 * s, cy - 0.1 * s)], 0.22 * s),
                    stroke([(cx + 0.42 * s, cy + 0.3 * s), (cx + 0.42 * s, cy - 0.1 * s)], 0.22 * s))
    body = box(cx - 0.74 * s, cy - 0.98 * s, cx + 0.74 * s, cy + 0.08 * s, 0.2 * s)
    key = union(circle(cx, cy - 0.35 * s, 0.15 * s),
                offset(polygon([(cx - 0.07 * s, cy - 0.4 * s), (cx + 0.07 * s, cy - 0.4 * s), (cx + 0.1 * s, cy - 0.72 * s),
                                (cx - 0.1 * s, cy - 0.72 * s)]), 0.02 * s))
    return shackle, body, key


def point(x, y):
    """A pixel position for a picture's geometry."""
    return {"X": x, "Y": y}


def slice_border(left, bottom, right, top):
    """A sliced picture's border in pixels: the corners inside it are drawn 1:1, the edges stretch."""
    return {"Left": left, "Bottom": bottom, "Right": right, "Top": top}


def rgba(rgb, alpha=1.0):
    """A colour for a picture's geometry, as the picture paints it."""
    return {"R": rgb[0], "G": rgb[1], "B": rgb[2], "A": alpha}


def write_geometry(path, canvas):
    """Writes the picture's geometry beside it (Name.json beside Name.png) as one JSON object, its size included,
    so that the game reads the numbers instead of copying them. Pixels from the picture's lower left corner."""
    geometry = dict(canvas.geometry, Size=point(canvas.width, canvas.height))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(geometry, indent=2, sort_keys=True) + "\n")


_PICTURES = {}


def _draw(job):
    name, out = job
    path = os.path.join(out, name + ".png")
    canvas = _PICTURES[name]()
    canvas.save(path)
    paths = [path]
    if canvas.geometry:
        paths.append(os.path.join(out, name + ".json"))
        write_geometry(paths[-1], canvas)
    return paths


def draw_all(pictures, out, workers=8):
    """Draws every picture of `pictures` (resource name such as "HUD/Pause" -> function returning a Canvas) into
    OUT/<name>.png, and its geometry, when it has any, into OUT/<name>.json; in parallel processes (forked, so
    they see `pictures`), printing each file written."""
    global _PICTURES
    _PICTURES = pictures
    for name in pictures:
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
    with ProcessPoolExecutor(max_workers=min(workers, os.cpu_count() or 1)) as pool:
        for paths in pool.map(_draw, [(name, out) for name in pictures]):
            for path in paths:
                print("wrote", os.path.normpath(path))
