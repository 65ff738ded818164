#!/usr/bin/env python3
"""Draws the pictures of the result and pause panels: the level stars and the sound and music switches.

    tools/make-ui-sprites.py [OUT_ROOT]     (default: assets/Resources/Sprites)

Every file is RGBA with straight alpha, transparent outside its shape, in the game's cartoon style (bold plum
outline, light rim on top, soft shade and shadow below). Pixel positions below are counted from the picture's
LOWER LEFT corner, y up.

UI/
    StarOn.png      256x256  earned star: gold, lit from the top left. Five points, the top one straight up; star
                             centre (128, 122), tip radius 100 and notch radius 50 before an 8 px rounding, plum
                             outline 10 px more; the outline's box is x 15..241, y 23..240 (centre ~(128, 132)).
    StarOff.png     256x256  the same star unearned: the same outline, shadow and box, a flat grey-lavender fill.
                             Lay StarOn and StarOff at the same place and scale, so a row of three reads "2 of 3".
    SwitchOn.png    256x128  pill switch, on: green track, knob on the right, white check mark on the left.
    SwitchOff.png   256x128  pill switch, off: grey track, knob on the left, white cross on the right.
                             Both: track x 16..240, y 26..110 (centre (128, 68), end radius 42), outline to
                             x 8..248, y 18..118; knob radius 30 (36 with outline) at (198, 68) on, (58, 68) off;
                             the mark centred at (94, 68) on, (162, 68) off. Flip between the two pictures when the
                             value changes; nothing in them is text, so one pair serves every setting row.

Standard library only (spritekit.py beside this file). The output is committed, so builds never run this. The
pictures are drawn in parallel processes; the output is the same on every run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritekit import (draw_all, WHITE, Canvas, check_mark, circle, cross_mark, glint, lighter, offset, pill, star,  # noqa: E402
                       sticker)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

GOLD = (1.0, 0.78, 0.20)
MUTED = (0.63, 0.60, 0.71)
GREEN = (0.38, 0.80, 0.26)
GREY = (0.62, 0.60, 0.68)

# --- stars ---------------------------------------------------------------------------------------------------

STAR = (128, 122, 100)


def star_shape():
    cx, cy, r = STAR
    return offset(star(cx, cy, r, 0.5), 8)


def star_on():
    c = Canvas(256, 256)
    sticker(c, star_shape(), GOLD, line=10, drop=7, rim=12, top=lighter(GOLD, 0.2), bottom=(0.98, 0.60, 0.10))
    glint(c, 98, 168, 18, 9, degrees=40)
    return c


def star_off():
    c = Canvas(256, 256)
    sticker(c, star_shape(), MUTED, line=10, drop=7, flat=True)
    return c


# --- switches ------------------------------------------------------------------------------------------------

TRACK = (16, 26, 240, 110)
KNOB_ON, KNOB_OFF, KNOB_R = (198, 68), (58, 68), 30


def switch(on):
    c = Canvas(256, 128)
    sticker(c, pill(*TRACK), GREEN if on else GREY, line=8, drop=6, rim=8)
    kx, ky = KNOB_ON if on else KNOB_OFF
    mx = 94 if on else 162
    mark = check_mark(mx, ky, 54, 14) if on else cross_mark(mx, ky, 40, 14)
    sticker(c, mark, WHITE, line=5, drop=3, gloss=False)
    sticker(c, circle(kx, ky, KNOB_R), WHITE, line=6, drop=5, rim=6, top=WHITE, bottom=(0.90, 0.88, 0.94))
    glint(c, kx - 11, ky + 13, 8, 4)
    return c


PICTURES = {
    "UI/StarOn": star_on,
    "UI/StarOff": star_off,
    "UI/SwitchOn": lambda: switch(True),
    "UI/SwitchOff": lambda: switch(False),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "Resources", "Sprites")
    draw_all(PICTURES, out)


if __name__ == "__main__":
    main()
