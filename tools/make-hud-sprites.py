#!/usr/bin/env python3
"""Draws the pictures of the in-play HUD: the ability icons, the grumpel meter's dial and needle, and the badges.

    tools/make-hud-sprites.py [OUT_ROOT]     (default: assets/Resources/Sprites)

Every file is RGBA with straight alpha, transparent outside its shape, in the game's cartoon style (bold plum
outline, light rim on top, soft shade and shadow below). Pixel positions below are counted from the picture's
LOWER LEFT corner, y up.

Abilities/ (256x256 each; a round badge, centre (128, 132), radius 104 plus a 10 px outline; the stem of the file
is the ability key, "Power" is the idle icon):
    Power.png                lightning bolt on violet
    StreakMultiplier.png     flame on pink (no number: the HUD writes the running multiplier over it)
    VaccumInhaler.png        whirlwind on teal
    BarometerReduction.png   small gauge with an arrow curving back, on orange
    FreezMove.png            snowflake on icy blue
    BullsEye.png             target with an arrow, on yellow
    FeedTheAnimal.png        paw print on green

HUD/
    MeterDial.png      512x320  fan-shaped gauge. Hub (needle centre) at (256, 64). Ring from radius 160 to 230
                                (outline to 239). The arc spans 157 degrees symmetric about straight up: empty
                                at 78.5 degrees left of vertical, full at 78.5 degrees right; the needle turns
                                clockwise from empty to full. Zones from GameData.json's GrumpelMeterCalculatorRules
                                (fractions of the span = percent / 100); below Red's From the ring is dark red.
                                Grumpy face below the empty end, happy face below the full end.
    MeterNeedle.png    256x256  hub cap at the centre (128, 128); the needle points at the EMPTY end (math angle
                                168.5 degrees), its tip 115 px from the hub (outline to 121), cap radius 22 (28
                                with outline). Show it at 1.6x the dial's scale (410 px square when the dial is
                                shown 512 px wide) with its centre on the dial's hub: the tip then sits at radius 184
                                of the dial, inside the ring, and the cap (radius 45 in dial pixels) inside the hub disc
                                (radius 46, outline to 55).
                                Both write their hub (and the needle its scale on the dial) beside them, in
                                MeterDial.json and MeterNeedle.json, which the game reads.
    Pause.png          160x160  round pause button, centre (80, 83).
    AbilityButton.png  256x256  round base, centre (128, 128): a gold frame ring (gold from radius 92 to 110,
                                plum lines 86..92 and 110..116) around a plain light plate of radius 86; show the
                                ability icon on it at about 0.7 of the button's size.
    AbilityRing.png    256x256  bright magenta ring exactly over AbilityButton's frame (radius 86 to 110, outline 80
                                to 116), centred at (128, 128), for the radial "time left" fill: it stands out from
                                the gold frame and from the lawn behind the button.
    ScoreBadge.png     512x160  light yellow pill (centre line y = 82) for DARK text (use the plum outline colour
                                (0.30, 0.13, 0.30)); star medallion in x < 134; write the text right of x = 140.
    TargetBadge.png    512x160  the same pill in light blue for DARK text, flag medallion in x < 134.
    DockPanel.png      256x512  cream rounded panel, x 16..240, y 20..496, corner radius 44 (outline 8 more).
    CountBubble.png    96x96    red round bubble, centre (48, 50), radius 36, for WHITE text.

Standard library only (spritekit.py beside this file). The output is committed, so builds never run this. The
pictures are drawn in parallel processes; the output is the same on every run.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritekit import (draw_all, PLUM, WHITE, CREAM, Canvas, angry_mark, arc, arrow_head, bolt, box, circle, darker, ellipse, flag, flame,
                       glint, intersect, lighter, offset, outline, paw, pill, polar, polygon, radial, rotate, sector,
                       point, shadow, snowflake, star, sticker, stroke, subtract, union, vertical)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
GAME_DATA = os.path.join(ROOT, "assets", "Resources", "Data", "GameData.json")

GOLD = (1.0, 0.78, 0.20)
YELLOW = (1.0, 0.86, 0.22)
ORANGE = (1.0, 0.58, 0.14)
RED = (0.93, 0.24, 0.26)
ICE = (0.86, 0.96, 1.0)

# --- ability icons -------------------------------------------------------------------------------------------

ICON = 256
BADGE = (128, 132, 104)


def badge(colour):
    c = Canvas(ICON, ICON)
    cx, cy, r = BADGE
    sticker(c, circle(cx, cy, r), colour, line=10, drop=7, rim=12)
    return c


def power():
    c = badge((0.55, 0.36, 0.92))
    glint(c, 78, 196, 20, 11)
    sticker(c, offset(bolt(130, 130, 148), 6), YELLOW, line=9, drop=4)
    return c


def streak_multiplier():
    c = badge((0.93, 0.27, 0.55))
    glint(c, 78, 196, 20, 11)
    body = flame(128, 140, 170)
    sticker(c, body, ORANGE, line=8, drop=4, top=(1.0, 0.45, 0.12), bottom=(1.0, 0.72, 0.2))
    c.paint(flame(128, 112, 92), YELLOW)
    return c


def vaccum_inhaler():
    c = badge((0.14, 0.70, 0.70))
    glint(c, 78, 196, 20, 11)
    # Bands bent like a smile read as spinning air; each sits a little off the last, so the funnel sways.
    bands = []
    for i, (half, dx) in enumerate(((64, 0), (52, 10), (40, 2), (29, 12), (18, 5))):
        y, bend = 172 - i * 27, 420
        t = math.degrees(half / bend)
        bands.append(arc(128 + dx, y + bend, bend, 270 - t, 270 + t, 22))
    sticker(c, union(*bands), ICE, line=7, drop=4, rim=5)
    # Food caught in the wind: an apple and a crumb.
    sticker(c, circle(64, 110, 13), RED, line=6, drop=3, rim=4)
    c.paint(rotate(ellipse(70, 127, 7, 4), 30, 70, 127), (0.36, 0.80, 0.28))
    sticker(c, circle(194, 122, 10), YELLOW, line=6, drop=3, rim=4)
    return c


def barometer_reduction():
    c = badge((1.0, 0.55, 0.14))
    glint(c, 78, 196, 20, 11)
    hx, hy = 128, 96
    dial = union(sector(hx, hy, 62, 0, 180), box(hx - 62, hy - 14, hx + 62, hy + 1, 12))
    sticker(c, dial, CREAM, line=7, drop=4, rim=5)
    for a0, a1, col in ((120, 172, RED), (62, 118, YELLOW), (8, 60, (0.36, 0.80, 0.28))):
        c.paint(intersect(arc(hx, hy, 44, a0 + 6, a1 - 6, 14)), col)
    c.paint(stroke([(hx, hy), polar(hx, hy, 42, 90)], 9), PLUM)
    c.paint(circle(hx, hy, 9), PLUM)
    # The arrow swings up from the red end: the mood jumps back to half.
    back = union(arc(hx, hy + 8, 86, 60, 168, 18), arrow_head(polar(hx, hy + 8, 86, 34), -56, 34, 44))
    sticker(c, back, WHITE, line=7, drop=4, rim=5)
    return c


def freez_move():
    c = badge((0.30, 0.66, 0.98))
    glint(c, 78, 196, 20, 11)
    sticker(c, snowflake(128, 132, 70, 17), ICE, line=7, drop=4, rim=5)
    c.paint(circle(128, 132, 10), (0.55, 0.82, 1.0))
    return c


def bulls_eye():
    c = badge((1.0, 0.76, 0.16))
    glint(c, 78, 196, 20, 11)
    tx, ty = 120, 124
    sticker(c, circle(tx, ty, 70), RED, line=8, drop=4, rim=7)
    c.paint(circle(tx, ty, 50), WHITE)
    c.paint(circle(tx, ty, 30), RED)
    c.paint(outline(circle(tx, ty, 50), 5), darker(RED, 0.2), 0.5)
    shaft = stroke([(tx + 4, ty + 4), (198, 202)], 12)
    feathers = union(polygon([(182, 186), (212, 190), (222, 214), (196, 208)]),
                     polygon([(182, 186), (186, 214), (198, 222), (196, 208)]))
    sticker(c, union(shaft, feathers), (0.45, 0.30, 0.85), line=6, drop=3, rim=4)
    c.paint(circle(tx + 2, ty + 2, 9), PLUM)
    return c


def feed_the_animal():
    c = badge((0.45, 0.78, 0.24))
    glint(c, 78, 196, 20, 11)
    sticker(c, paw(128, 126, 148), (0.58, 0.36, 0.22), line=7, drop=4, rim=6)
    return c


# --- meter ---------------------------------------------------------------------------------------------------

HUB = (256, 64)
# The needle is shown at this many times the dial's scale, its hub on the dial's.
NEEDLE_ON_DIAL = 1.6
R_OUT, R_IN = 230, 160
SPAN = 157.0
LOST = (0.55, 0.10, 0.16)


def meter_angle(fraction):
    """Math angle (degrees) of a point of the arc, 0 at the empty end, 1 at the full end."""
    return 90 + SPAN / 2 - SPAN * fraction


def meter_zones():
    with open(GAME_DATA, encoding="utf-8") as f:
        rules = {r["Key"]: r for r in json.load(f)["GrumpelMeterCalculatorRules"]}
    colours = {"Red": (0.96, 0.30, 0.26), "Yellow": (1.0, 0.80, 0.16), "Green": (0.38, 0.80, 0.26)}
    # Below the red zone's start the level is lost.
    zones = [(0.0, rules["Red"]["From"] / 100, LOST)]
    for key in ("Red", "Yellow", "Green"):
        zones.append((rules[key]["From"] / 100, rules[key]["To"] / 100, colours[key]))
    return [(max(0.0, a), min(1.0, b), col) for a, b, col in zones if b > a]


def face(c, cx, cy, r, colour, happy):
    sticker(c, circle(cx, cy, r), colour, line=6, drop=4, rim=5)
    s = r / 36
    for side in (-1, 1):
        c.paint(ellipse(cx + side * 12 * s, cy + 6 * s, 4.5 * s, 6 * s), PLUM)
        if not happy:
            c.paint(stroke([(cx + side * 21 * s, cy + 19 * s), (cx + side * 6 * s, cy + 13 * s)], 5.5 * s), PLUM)
    if happy:
        c.paint(arc(cx, cy - 2 * s, 17 * s, 205, 335, 6 * s), PLUM)
    else:
        c.paint(arc(cx, cy - 26 * s, 15 * s, 50, 130, 6 * s), PLUM)


def meter_dial():
    c = Canvas(512, 320)
    hx, hy = HUB
    c.geometry = {"Hub": point(hx, hy)}
    lo, hi = meter_angle(1), meter_angle(0)
    fan = union(sector(hx, hy, R_OUT, lo, hi), circle(hx, hy, 46))
    outer = offset(fan, 9)
    shadow(c, outer, 6)
    c.paint(outer, PLUM)
    c.paint(fan, radial(hx, hy, 40, WHITE, R_IN, CREAM))
    ring = subtract(sector(hx, hy, R_OUT, lo, hi), circle(hx, hy, R_IN))
    for f0, f1, col in meter_zones():
        zone = intersect(ring, sector(hx, hy, R_OUT + 2, meter_angle(f1), meter_angle(f0)))
        c.paint(zone, radial(hx, hy, R_IN, darker(col, 0.1), R_OUT, lighter(col, 0.15)))
    # A light band along the outer edge and a shade along the inner one give the ring some body.
    c.paint(intersect(ring, subtract(circle(hx, hy, R_OUT - 8), circle(hx, hy, R_OUT - 22))), WHITE, 0.35)
    c.paint(intersect(ring, subtract(circle(hx, hy, R_IN + 12), circle(hx, hy, R_IN))), darker(PLUM, 0.2), 0.2)
    c.paint(intersect(outline(circle(hx, hy, R_IN), 7), sector(hx, hy, R_OUT, lo, hi)), PLUM)
    # Minor ticks every tenth on the plate, bold ones across the ring at the zone borders.
    for i in range(1, 10):
        a = meter_angle(i / 10)
        c.paint(stroke([polar(hx, hy, 138, a), polar(hx, hy, 150, a)], 5), PLUM, 0.6)
    for f0, _, _ in meter_zones()[1:]:
        a = meter_angle(f0)
        c.paint(stroke([polar(hx, hy, R_IN - 20, a), polar(hx, hy, R_OUT, a)], 8), PLUM)
    for f0, f1, col in meter_zones():
        if col == LOST:
            mx, my = polar(hx, hy, (R_IN + R_OUT) / 2 + 2, meter_angle((f0 + f1) / 2))
            c.paint(angry_mark(mx, my, 40, 7), (1.0, 0.50, 0.46))
    c.paint(circle(hx, hy, 46), radial(hx, hy, 0, CREAM, 46, darker(CREAM, 0.12)))
    face(c, 64, 50, 36, (0.98, 0.42, 0.30), happy=False)
    face(c, 448, 50, 36, (0.45, 0.84, 0.30), happy=True)
    return c


def meter_needle():
    c = Canvas(256, 256)
    cx, cy = 128, 128
    c.geometry = {"Hub": point(cx, cy), "DialScale": NEEDLE_ON_DIAL}
    a = meter_angle(0)
    ux, uy = math.cos(math.radians(a)), math.sin(math.radians(a))
    nx, ny = -uy, ux
    tip = (cx + ux * 112, cy + uy * 112)
    body = offset(polygon([(cx - ux * 20 + nx * 6, cy - uy * 20 + ny * 6), (cx + nx * 9, cy + ny * 9), tip,
                           (cx - nx * 9, cy - ny * 9), (cx - ux * 20 - nx * 6, cy - uy * 20 - ny * 6)]), 3)
    # No cast shadow or top light: the needle turns, so its look must not depend on which way it points.
    blue = (0.36, 0.30, 0.80)
    c.paint(offset(body, 6), PLUM)
    c.paint(body, blue)
    c.paint(stroke([(cx, cy), (cx + ux * 98, cy + uy * 98)], 4), lighter(blue, 0.45))
    cap = circle(cx, cy, 22)
    c.paint(offset(cap, 6), PLUM)
    c.paint(cap, radial(cx, cy, 0, lighter(GOLD, 0.35), 22, darker(GOLD, 0.12)))
    c.paint(circle(cx, cy, 7), PLUM, 0.8)
    return c


# --- badges and buttons --------------------------------------------------------------------------------------

def pause():
    c = Canvas(160, 160)
    sticker(c, circle(80, 83, 64), (0.26, 0.62, 0.98), line=8, drop=5, rim=9)
    glint(c, 48, 124, 13, 7)
    for x in (62, 98):
        sticker(c, box(x - 11, 52, x + 11, 114, 8), WHITE, line=6, drop=3, rim=4, gloss=False)
    return c


def ability_button():
    c = Canvas(256, 256)
    frame = circle(128, 128, 110)
    outer = offset(frame, 6)
    shadow(c, outer, 5)
    c.paint(outer, PLUM)
    c.paint(frame, vertical(18, darker(GOLD, 0.18), 238, lighter(GOLD, 0.3)))
    c.paint(subtract(outline(circle(128, 128, 98), 24), circle(128, 137, 110)), darker(GOLD, 0.25), 0.45)
    plate = circle(128, 128, 86)
    c.paint(offset(plate, 6), PLUM)
    c.paint(plate, radial(128, 140, 10, WHITE, 86, (0.90, 0.86, 0.96)))
    glint(c, 60, 200, 14, 7, alpha=0.7)
    return c


def ability_ring():
    c = Canvas(256, 256)
    band = outline(circle(128, 128, 98), 24)
    c.paint(offset(band, 6), PLUM)
    magenta = (1.0, 0.22, 0.62)
    c.paint(band, vertical(18, darker(magenta, 0.15), 238, lighter(magenta, 0.3)))
    c.paint(intersect(band, subtract(circle(128, 128, 108), circle(128, 128, 101))), WHITE, 0.45)
    return c


def score_pill(body, mark_colour):
    c = Canvas(512, 160)
    sticker(c, pill(24, 30, 496, 134), body, line=8, drop=6, rim=10)
    sticker(c, circle(72, 82, 54), mark_colour, line=7, drop=4, rim=8)
    glint(c, 50, 116, 11, 6)
    return c


def score_badge():
    c = score_pill((1.0, 0.93, 0.66), ORANGE)
    sticker(c, offset(star(72, 80, 38, 0.5), 3), YELLOW, line=6, drop=3, rim=5)
    return c


def target_badge():
    c = score_pill((0.80, 0.92, 1.0), (0.30, 0.58, 0.96))
    pole, cloth = flag(58, 44, 76)
    sticker(c, pole, WHITE, line=5, drop=3, rim=3, gloss=False)
    sticker(c, cloth, RED, line=6, drop=3, rim=5)
    return c


def dock_panel():
    c = Canvas(256, 512)
    sticker(c, box(16, 20, 240, 496, 44), (1.0, 0.95, 0.86), line=8, drop=6, rim=12)
    return c


def count_bubble():
    c = Canvas(96, 96)
    sticker(c, circle(48, 50, 36), RED, line=6, drop=4, rim=6)
    glint(c, 33, 69, 7, 4)
    return c


PICTURES = {
    "Abilities/Power": power,
    "Abilities/StreakMultiplier": streak_multiplier,
    "Abilities/VaccumInhaler": vaccum_inhaler,
    "Abilities/BarometerReduction": barometer_reduction,
    "Abilities/FreezMove": freez_move,
    "Abilities/BullsEye": bulls_eye,
    "Abilities/FeedTheAnimal": feed_the_animal,
    "HUD/MeterDial": meter_dial,
    "HUD/MeterNeedle": meter_needle,
    "HUD/Pause": pause,
    "HUD/AbilityButton": ability_button,
    "HUD/AbilityRing": ability_ring,
    "HUD/ScoreBadge": score_badge,
    "HUD/TargetBadge": target_badge,
    "HUD/DockPanel": dock_panel,
    "HUD/CountBubble": count_bubble,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "Resources", "Sprites")
    draw_all(PICTURES, out)


if __name__ == "__main__":
    main()
