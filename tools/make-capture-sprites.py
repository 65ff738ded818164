#!/usr/bin/env python3
"""Draws the pictures of the avatar capture screen: the face masks and guides of both genders, the gender
buttons and the capture, swap-camera and gallery buttons.

    tools/make-capture-sprites.py [OUT_ROOT]     (default: assets/Resources/Sprites)

Pixel positions are counted from the picture's LOWER LEFT corner, y up. Standard library only (with
spritekit.py beside this file); the output is committed, so builds never run this.

Capture/
    MaskMale.png       600x600  the cut-out: white, opaque inside the face outline, transparent outside, with
    MaskFemale.png     600x600  an anti-aliased edge. The screen shows it at this size (canvas units) centred
                                over the camera picture; only its alpha matters to the cut. The outline's box
                                is the whole square less a few pixels, so a trimmed face comes out nearly square
                                (the character's head shows a square face picture). Male: a rounded square
                                head with a broad jaw; female: a wide brow narrowing to the chin.
    GuideMale.png      600x600  the guide drawn over the camera picture, the same size and place as its mask:
    GuideFemale.png    600x600  the shade (0.18, 0.08, 0.20) at alpha 0.55 outside the outline (the screen dims
                                everything around the square with the same shade), a white line along the
                                outline with a blue (male) or pink (female) edge, tick marks for the eyes
                                (58 % up) and a smile mark for the mouth (30 % up, where the character's
                                mouth is). Its size and shade are written beside it (GuideMale.json), which
                                the screen reads.
    RoundMaleOn.png    200x200  the gender buttons' round backgrounds: chosen, in the gender's colour (blue
    RoundMaleOff.png   200x200  or pink) with the plum outline; not chosen, cream.
    RoundFemaleOn.png  200x200
    RoundFemaleOff.png 200x200
    HeadMaleOn.png     128x128  the head on a gender button: a bust with short (male) or long (female) hair;
    HeadMaleOff.png    128x128  white when chosen, plum-grey when not.
    HeadFemaleOn.png   128x128
    HeadFemaleOff.png  128x128
    Shutter.png        240x240  the capture button: a white disc in a white ring with the plum outline.
    Swap.png           160x160  swap camera: a blue round button with two turning arrows.
    Gallery.png        160x160  pick from the gallery: a green round button with a picture (hills and sun).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritekit import (PLUM, WHITE, CREAM, Canvas, arc, box, circle, circle_arrow, draw_all, ellipse,  # noqa: E402
                       glint, intersect, offset, outline, polygon, rgba, rotate, sticker, stroke, subtract,
                       union)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 600
SHADE = (0.18, 0.08, 0.20)
SHADE_ALPHA = 0.55
BLUE = (0.30, 0.62, 0.98)
PINK = (0.98, 0.45, 0.70)
GREEN = (0.36, 0.78, 0.34)
MUTED = (0.62, 0.52, 0.62)


def face(gender):
    if gender == "Male":
        return box(30, 8, 570, 592, 230)
    # A wide brow and cheeks over a narrower chin.
    return union(ellipse(300, 350, 268, 242), ellipse(300, 262, 214, 254))


def mask(gender):
    c = Canvas(SIZE, SIZE)
    c.paint(face(gender), WHITE)
    return c


def guide(gender):
    c = Canvas(SIZE, SIZE)
    c.geometry = {"Shade": rgba(SHADE, SHADE_ALPHA)}
    shape = face(gender)
    c.paint(subtract(box(-20, -20, SIZE + 20, SIZE + 20), shape), SHADE, SHADE_ALPHA)
    accent = BLUE if gender == "Male" else PINK
    c.paint(outline(shape, 16), accent)
    c.paint(outline(shape, 8), WHITE, 0.95)
    for side in (-1, 1):
        x = 300 + side * 120
        c.paint(stroke([(x - 44, 348), (x + 44, 348)], 8), WHITE, 0.8)
    c.paint(arc(300, 232, 70, 215, 325, 8), WHITE, 0.8)
    return c


def round_button(colour):
    def draw():
        c = Canvas(200, 200)
        sticker(c, circle(100, 104, 84), colour, line=8, drop=6, rim=10)
        glint(c, 62, 150, 16, 8)
        return c
    return draw


def bust(gender):
    shoulders = intersect(ellipse(64, 12, 50, 40), box(0, 0, 128, 44))
    head = ellipse(64, 70, 27, 31)
    if gender == "Male":
        hair = intersect(ellipse(64, 80, 31, 28), box(0, 84, 128, 128))
        return union(shoulders, head, hair)
    hair = union(intersect(ellipse(64, 72, 38, 42), box(0, 38, 128, 128)), box(28, 36, 100, 72, 10))
    return union(shoulders, hair, head)


def head_icon(gender, chosen):
    def draw():
        c = Canvas(128, 128)
        sticker(c, bust(gender), WHITE if chosen else MUTED, line=6, drop=3, gloss=chosen)
        return c
    return draw


def shutter():
    c = Canvas(240, 240)
    sticker(c, circle(120, 124, 104), WHITE, line=8, drop=6, rim=8)
    c.paint(outline(circle(120, 124, 82), 8), PLUM)
    sticker(c, circle(120, 124, 68), CREAM, line=0, drop=0, rim=8)
    return c


def swap():
    c = Canvas(160, 160)
    sticker(c, circle(80, 83, 64), BLUE, line=8, drop=5, rim=9)
    glint(c, 48, 124, 13, 7)
    arrows = union(circle_arrow(80, 82, 34, 12, head_at=20, gap=70),
                   rotate(circle_arrow(80, 82, 34, 12, head_at=20, gap=70), 180, 80, 82))
    sticker(c, arrows, WHITE, line=5, drop=2, gloss=False)
    return c


def gallery():
    c = Canvas(160, 160)
    sticker(c, circle(80, 83, 64), GREEN, line=8, drop=5, rim=9)
    glint(c, 48, 124, 13, 7)
    frame = box(38, 50, 122, 114, 10)
    sticker(c, frame, WHITE, line=5, drop=2, gloss=False)
    hills = intersect(union(polygon([(44, 56), (70, 92), (96, 56)]), polygon([(74, 56), (98, 82), (116, 56)])),
                      offset(frame, -6))
    c.paint(hills, GREEN)
    c.paint(circle(100, 98, 8), (1.0, 0.80, 0.20))
    return c


PICTURES = {}
for g in ("Male", "Female"):
    colour = BLUE if g == "Male" else PINK
    PICTURES["Capture/Mask" + g] = (lambda g=g: mask(g))
    PICTURES["Capture/Guide" + g] = (lambda g=g: guide(g))
    PICTURES["Capture/Round" + g + "On"] = round_button(colour)
    PICTURES["Capture/Round" + g + "Off"] = round_button(CREAM)
    PICTURES["Capture/Head" + g + "On"] = head_icon(g, True)
    PICTURES["Capture/Head" + g + "Off"] = head_icon(g, False)
PICTURES["Capture/Shutter"] = shutter
PICTURES["Capture/Swap"] = swap
PICTURES["Capture/Gallery"] = gallery


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "Resources", "Sprites")
    draw_all(PICTURES, out, workers=4)


if __name__ == "__main__":
    main()
