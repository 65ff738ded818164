#!/usr/bin/env python3
"""Draws the default face pictures of the character (the ones shown before the player captures a face).

    tools/make-faces.py [OUT_DIR]     (default: assets/Resources/Sprites/Faces)

Writes Neutral.png, Open_Mouth.png and Angry.png: 256x256, RGBA, opaque, a cartoon face on skin that fills
the square. The character's head shows the disc inscribed in the square, so every feature stays inside it;
the mouth sits 30 % up from the bottom, where the character's mouth is. Standard library only (with spritekit.py
beside this file); the output is committed, so builds never run this.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritekit import bezier as curve, write_png  # noqa: E402

SIZE = 256

SKIN = (0.99, 0.80, 0.66)
SKIN_EDGE = (0.91, 0.64, 0.52)
INK = (0.22, 0.12, 0.10)
WHITE = (1.0, 1.0, 1.0)
IRIS = (0.33, 0.20, 0.12)
LID = (0.93, 0.70, 0.57)
BLUSH = (1.0, 0.52, 0.52)
MOUTH = (0.42, 0.07, 0.10)
TONGUE = (0.98, 0.45, 0.52)


# Shapes are signed distances in picture units (0..1, y up): negative inside.
def ellipse(cx, cy, rx, ry):
    def d(x, y):
        px, py = (x - cx) / rx, (y - cy) / ry
        return (math.hypot(px, py) - 1.0) * min(rx, ry)
    return d


def stroke(points, width):
    segs = list(zip(points, points[1:]))

    def d(x, y):
        best = 1e9
        for (ax, ay), (bx, by) in segs:
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(x - ax - t * vx, y - ay - t * vy))
        return best - width / 2
    return d


def box(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def above(x0, y0, x1, y1):
    """The side of the line from (x0, y0) to (x1, y1) that lies to its left (above, for a rising line)."""
    nx, ny = -(y1 - y0), x1 - x0
    length = math.hypot(nx, ny)

    def d(x, y):
        return -((x - x0) * nx + (y - y0) * ny) / length
    return d


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def outline(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


def coverage(dist, pixel):
    return max(0.0, min(1.0, 0.5 - dist / pixel))


def render(layers):
    pixel = 1.0 / SIZE
    rows = []
    for row in range(SIZE):
        y = 1.0 - (row + 0.5) / SIZE  # the file's top row is the picture's top
        line = bytearray()
        for col in range(SIZE):
            x = (col + 0.5) / SIZE
            # Skin, darkening toward the rim of the disc that the head shows.
            r = math.hypot(x - 0.5, y - 0.5) / 0.5
            t = max(0.0, min(1.0, (r - 0.72) / 0.28)) ** 1.5
            c = [SKIN[i] + (SKIN_EDGE[i] - SKIN[i]) * t for i in range(3)]
            for colour, shape, alpha in layers:
                a = coverage(shape(x, y), pixel) * alpha
                if a > 0:
                    c = [c[i] + (colour[i] - c[i]) * a for i in range(3)]
            line += bytes(int(max(0.0, min(1.0, v)) * 255 + 0.5) for v in c) + b"\xff"
        rows.append(bytes(line))
    return rows


def mirrored(points):
    return [(1.0 - x, y) for x, y in points]


def eyes(layers, look_y=0.0, iris=0.05, lid=None, lower_lid=None, open_y=0.1):
    """Both eyes; `lid(side)` gives a shape that the upper lid covers (side -1: picture left)."""
    for side, cx in ((-1, 0.335), (1, 0.665)):
        white = ellipse(cx, 0.575, 0.082, open_y)
        layers.append((WHITE, white, 1.0))
        layers.append((IRIS, intersect(ellipse(cx - side * 0.012, 0.565 + look_y, iris, iris * 1.1), white), 1.0))
        layers.append((INK, intersect(ellipse(cx - side * 0.012, 0.565 + look_y, iris * 0.55, iris * 0.6), white), 1.0))
        layers.append((WHITE, ellipse(cx - side * 0.012 - 0.018, 0.59 + look_y, 0.014, 0.016), 1.0))
        if lid:
            layers.append((LID, intersect(lid(side, cx), white), 1.0))
            layers.append((INK, intersect(outline(lid(side, cx), 0.016), ellipse(cx, 0.575, 0.09, open_y + 0.008)), 1.0))
        if lower_lid:
            layers.append((LID, intersect(lower_lid(side, cx), white), 1.0))
        layers.append((INK, outline(white, 0.014), 1.0))


def common(layers):
    for cx in (0.24, 0.76):
        layers.append((BLUSH, ellipse(cx, 0.37, 0.075, 0.045), 0.45))
    # A small round nose with a glint.
    layers.append((SKIN_EDGE, ellipse(0.5, 0.445, 0.04, 0.032), 1.0))
    layers.append((WHITE, ellipse(0.488, 0.456, 0.012, 0.009), 0.6))


def neutral():
    layers = []
    common(layers)
    # Heavy lids that slope down toward the nose: grumpy, unimpressed.
    eyes(layers, look_y=-0.01, lid=lambda side, cx: above(cx + side * 0.09, 0.625, cx - side * 0.09, 0.59)
         if side < 0 else above(cx - side * 0.09, 0.59, cx + side * 0.09, 0.625))
    brow = curve((0.2, 0.735), (0.32, 0.745), (0.44, 0.69))
    layers.append((INK, stroke(brow, 0.04), 1.0))
    layers.append((INK, stroke(mirrored(brow), 0.04), 1.0))
    # A flat mouth that droops at the corners.
    mouth = curve((0.37, 0.285), (0.5, 0.315), (0.63, 0.285))
    layers.append((MOUTH, stroke(mouth, 0.03), 1.0))
    return layers


def open_mouth():
    layers = []
    common(layers)
    eyes(layers, look_y=0.005, iris=0.052, open_y=0.11)
    brow = curve((0.21, 0.75), (0.31, 0.815), (0.43, 0.78))
    layers.append((INK, stroke(brow, 0.035), 1.0))
    layers.append((INK, stroke(mirrored(brow), 0.035), 1.0))
    # A big round "aaah", waiting for food: teeth on top, the tongue below.
    mouth = ellipse(0.5, 0.285, 0.112, 0.118)
    layers.append((MOUTH, mouth, 1.0))
    layers.append((WHITE, intersect(box(0.36, 0.36, 0.64, 0.44, 0.02), mouth), 1.0))
    layers.append((TONGUE, intersect(ellipse(0.5, 0.19, 0.085, 0.06), mouth), 1.0))
    layers.append((INK, outline(mouth, 0.022), 1.0))
    return layers


def angry():
    layers = []
    common(layers)
    # Narrowed eyes under steep brows that meet above the nose.
    eyes(layers, iris=0.045, open_y=0.085,
         lid=lambda side, cx: above(cx + side * 0.1, 0.6, cx - side * 0.1, 0.54)
         if side < 0 else above(cx - side * 0.1, 0.54, cx + side * 0.1, 0.6),
         lower_lid=lambda side, cx: (lambda x, y: -(0.525 - y)))
    brow = [(0.19, 0.77), (0.46, 0.655)]
    layers.append((INK, stroke(brow, 0.05), 1.0))
    layers.append((INK, stroke(mirrored(brow), 0.05), 1.0))
    layers.append((INK, stroke([(0.475, 0.72), (0.475, 0.68)], 0.012), 0.7))
    layers.append((INK, stroke([(0.525, 0.72), (0.525, 0.68)], 0.012), 0.7))
    # Gritted teeth in a wide, tight mouth.
    teeth = box(0.33, 0.23, 0.67, 0.355, 0.045)
    layers.append((WHITE, teeth, 1.0))
    zigzag = [(0.33 + i * 0.034, 0.292 + (0.022 if i % 2 else -0.022)) for i in range(11)]
    layers.append((INK, intersect(stroke(zigzag, 0.014), teeth), 1.0))
    layers.append((INK, outline(teeth, 0.022), 1.0))
    return layers


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Resources",
                                                             "Sprites", "Faces")
    os.makedirs(out, exist_ok=True)
    for name, layers in (("Neutral", neutral()), ("Open_Mouth", open_mouth()), ("Angry", angry())):
        write_png(os.path.join(out, name + ".png"), SIZE, SIZE, render(layers))
        print("wrote", os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
