#!/usr/bin/env python3
"""Draws the pictures of the menus and result screens: buttons, the card, the title ribbon, the balance badges,
the button icons, the level tiles, the menu backdrop and the mascot.

    tools/make-menu-sprites.py [OUT_ROOT]     (default: assets/Resources/Sprites)

Every file is RGBA with straight alpha, transparent outside its shape, in the game's cartoon style (bold plum
outline (0.30, 0.13, 0.30), light rim on top, soft shade and shadow below). Pixel positions below are counted
from the picture's LOWER LEFT corner, y up. Sliced pictures give their border as (left, bottom, right, top) in
pixels: the corners inside it are drawn 1:1, the edges stretch along their side, the middle both ways, and the
stretched parts are uniform along the stretch (vertical gradients only). Each sliced picture's border is also
written beside it (Name.json: "Border" and "Size"), which the game reads.

Menu/
    ButtonGreen.png    256x160  sliced, border (72, 72, 72, 72). Candy button: body x 16..240, y 18..144, corner
    ButtonBlue.png     256x160  radius 38, plum outline 8 more (x 8..248, y 10..152); the face sits on a darker
    ButtonOrange.png   256x160  14 px lip (face from y 32 up), its top part (y >= 90) lighter, a gloss strip
    ButtonPink.png     256x160  along the top. Shadow inside the picture. For the cream word with a plum shadow,
    ButtonPlum.png     256x160  centred; an icon may sit left of the word. Green: Play, Next, Resume, Close;
    ButtonGrey.png     256x160  blue: Home, Settings; orange: Restart, Shop; pink: Scores; plum (a light violet):
                                Photo; grey: what cannot be had yet (a locked ability's price).
    Card.png           256x256  sliced, border (96, 96, 96, 96). Cream panel (1.0, 0.97, 0.88), body x 14..242,
                                y 22..242, corner radius 58, plum outline 10 more, soft inner rim, drop shadow.
    Ribbon.png         720x180  not sliced. Pink title band x 64..656, y 36..156 (outline 8 more) with folded
                                tails behind both ends; x 80..640, y 41..151 is plain for the cream title word
                                (about 80 high), centre (360, 96).
    CoinBadge.png      420x128  not sliced. Cream pill x 56..410, y 24..104 (outline 8 more), a coin (centre
    GemBadge.png       420x128  (64, 64), radius 50 plus outline) / a gem over its left end; x 140..400 is plain
                                for dark plum digits (centre line y = 64).
    Coin.png           128x128  the coin alone, centre (64, 66), radius 50 plus a 7 px outline.
    Gem.png            128x128  the gem alone, centred at (64, 66).
    Tab.png            256x160  sliced, border (72, 72, 72, 72). The candy button's shape in near-white, for a
                                shop tab: the code tints it with the tab's colour (the outline darkens, the
                                face takes the colour).
    Slot.png           256x192  sliced, border (64, 64, 64, 64). A shop offer's plate: white to pale lilac,
                                body x 12..244, y 16..180, corner radius 40, a 6 px plum outline, shadow below.
    IconPlay.png       128x128  icons: a white glyph with the plum outline and a soft shadow, no base, about
    IconSettings.png   128x128  100 px across, centred near (64, 66); shown on a button left of its word.
    IconShop.png       128x128  Play: triangle. Settings: gear. Shop: shopping bag. Trophy: cup. Camera.
    IconTrophy.png     128x128  Home: house. Restart: circular arrow. Next: double chevron. Sound: speaker
    IconCamera.png     128x128  with waves. Music: two eighth notes.
    IconHome.png       128x128
    IconRestart.png    128x128
    IconNext.png       128x128
    IconSound.png      128x128
    IconMusic.png      128x128
    Close.png          128x128  round red-pink button, centre (64, 66), radius 50 plus outline, white X.
    Back.png           160x160  round blue button, centre (80, 83), radius 64 plus outline, left arrow.
    LevelTile.png      256x288  level button: yellow rounded square, body x 16..240, y 22..272 (outline 8 more,
                                corner radius 44), a 16 px lip below. The upper part (y >= 116) is plain for the
                                plum "Level 01" caption; the three stars go in a row over y 30..110.
    LevelTileBeach.png, LevelTileKitchen.png  the same tile in sea blue and mint green, for the levels of the
                       beach and the kitchen.
    LevelLock.png      256x288  laid exactly over LevelTile: the tile's whole outline shape in dark plum at 55 %
                                alpha, a gold padlock centred at (128, 150) about 120 px tall.
    Lock.png           128x128  the padlock alone, centred at (64, 64).
    Background.png     540x960  the menus' backdrop (shown stretched over the whole screen): sky, clouds, hills
                                with flowers and bushes in the lower third; opaque, soft, low in contrast.
    Mascot.png         512x512  the character's head, grumpy, mouth wide open, an apple flying in from the right.
    MascotAngry.png    512x512  the same head, angry: brows down, red cheeks, mouth shut in a zigzag.
    MascotHappy.png    512x512  the same head, happy: closed smiling eyes, big smile.
                                The head: centre (228, 222), radius 168 plus a 10 px outline; ears and tuft above.

Coins.png            192x192  a shop picture: three coins, two behind and one in front (centre (96, 74)).
Gems.png             192x192  a shop picture: three gems, pink and violet behind, teal in front.

Standard library only (spritekit.py beside this file). The output is committed, so builds never run this. The
pictures are drawn in parallel processes; the output is the same on every run.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from spritekit import (draw_all, PLUM, WHITE, CREAM, Canvas, arc, arrow_head, box, circle, circle_arrow,  # noqa: E402
                       cross_mark, darker, eighth_notes, ellipse, gear, glint, house, intersect, lighter, mix,
                       offset, outline, padlock, pill, polar, polygon, radial, rotate, shadow, speaker, star,
                       slice_border, sticker, stroke, subtract, translate, triangle, union, vertical, bezier)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

GOLD = (1.0, 0.78, 0.20)
YELLOW = (1.0, 0.86, 0.22)
RED = (0.93, 0.24, 0.26)
LEAF = (0.36, 0.80, 0.28)
TEAL = (0.16, 0.80, 0.78)
STEEL = (0.70, 0.70, 0.78)

# Bright enough that cream words with a plum shadow read on them.
BUTTONS = {
    "Green": (0.36, 0.78, 0.22),
    "Blue": (0.20, 0.58, 0.98),
    "Orange": (1.0, 0.55, 0.12),
    "Pink": (0.97, 0.36, 0.62),
    "Plum": (0.66, 0.42, 0.92),
    "Grey": (0.60, 0.58, 0.64),
}


def blend(y, y0, y1, c0, c1):
    t = min(1.0, max(0.0, (y - y0) / ((y1 - y0) or 1.0)))
    return mix(c0, c1, t * t * (3 - 2 * t))


# --- sliced pictures -----------------------------------------------------------------------------------------

def button(colour):
    c = Canvas(256, 160)
    c.geometry = {"Border": slice_border(72, 72, 72, 72)}
    body = box(16, 18, 240, 144, 38)
    outer = offset(body, 8)
    shadow(c, outer, drop=4, soft=8)
    c.paint(outer, PLUM)
    c.paint(body, vertical(18, darker(colour, 0.38), 32, darker(colour, 0.26)))
    # The face is the body minus the lip: the part that a copy lifted by the lip's height still covers.
    face = intersect(body, translate(body, 0, 14))
    base, top = colour, lighter(colour, 0.30)

    def paint(x, y):
        # A gentle gradient below, a lighter top part from y = 114 up (clear of the word), all of it in the
        # top and bottom borders.
        return blend(y, 112, 118, mix(darker(colour, 0.06), base, min(1.0, max(0.0, (y - 32) / 56))), top)
    c.paint(face, paint)
    # A thin shade where the face meets the lip, following the face's lower edge.
    c.paint(subtract(face, translate(face, 0, 4)), darker(colour, 0.18), 0.6)
    c.paint(pill(34, 122, 222, 136), WHITE, 0.45)
    return c


def tab():
    return button((0.97, 0.96, 0.98))


def slot():
    c = Canvas(256, 192)
    c.geometry = {"Border": slice_border(64, 64, 64, 64)}
    body = box(12, 16, 244, 180, 40)
    outer = offset(body, 6)
    shadow(c, outer, drop=4, soft=6)
    c.paint(outer, PLUM)
    c.paint(body, vertical(16, (0.93, 0.89, 0.97), 180, WHITE))
    inner = offset(body, -4)
    c.paint(subtract(inner, translate(inner, 0, -7)), WHITE, 0.9)
    c.paint(subtract(body, translate(body, 0, 6)), (0.82, 0.76, 0.90), 0.7)
    return c


def card():
    c = Canvas(256, 256)
    c.geometry = {"Border": slice_border(96, 96, 96, 96)}
    body = box(14, 22, 242, 242, 58)
    outer = offset(body, 10)
    shadow(c, outer, drop=6, soft=8)
    c.paint(outer, PLUM)
    c.paint(body, vertical(22, darker(CREAM, 0.04), 242, CREAM))
    # A soft inset along the whole edge, then a light lip along the top.
    c.paint(subtract(body, offset(body, -16)), darker(CREAM, 0.14), 0.5, soft=12)
    inner = offset(body, -5)
    c.paint(subtract(inner, translate(inner, 0, -9)), WHITE, 0.8)
    c.paint(subtract(outer, body), PLUM)
    return c


# --- ribbon and badges ---------------------------------------------------------------------------------------

PINK = (0.97, 0.38, 0.60)


def ribbon():
    c = Canvas(720, 180)
    tail_col, fold_col = darker(PINK, 0.2), darker(PINK, 0.45)
    for side in (-1, 1):
        def X(x):
            return 360 + side * (x - 360)
        tail = polygon([(X(14), 20), (X(140), 20), (X(140), 104), (X(14), 104), (X(50), 62)])
        tail = offset(tail, 3)
        shadow(c, offset(tail, 8), drop=4, soft=6)
        c.paint(offset(tail, 8), PLUM)
        c.paint(tail, vertical(20, darker(tail_col, 0.1), 104, tail_col))
        # The fold where the band turns back into the tail.
        fold = polygon([(X(64), 36), (X(118), 36), (X(118), 20)] if side < 0 else
                       [(X(118), 20), (X(118), 36), (X(64), 36)])
        c.paint(offset(fold, 8), PLUM)
        c.paint(fold, fold_col)
    band = box(64, 36, 656, 156, 10)
    outer = offset(band, 8)
    shadow(c, outer, drop=5, soft=8)
    c.paint(outer, PLUM)
    c.paint(band, vertical(36, darker(PINK, 0.1), 156, lighter(PINK, 0.12)))
    c.paint(subtract(band, translate(band, 0, 5)), darker(PINK, 0.25), 0.6)
    c.paint(subtract(band, translate(band, 0, -5)), WHITE, 0.45)
    return c


def coin(c, cx, cy, r):
    sticker(c, circle(cx, cy, r), GOLD, line=7, drop=5, rim=r * 0.14, top=lighter(GOLD, 0.35),
            bottom=(0.98, 0.62, 0.10))
    c.paint(outline(circle(cx, cy, r * 0.74), r * 0.07), darker(GOLD, 0.3), 0.55)
    # An embossed star: lit on its upper left edge, shaded on its lower right.
    mark = offset(star(cx, cy - r * 0.02, r * 0.46, 0.5), r * 0.04)
    c.paint(translate(mark, -r * 0.04, r * 0.04), lighter(GOLD, 0.7))
    c.paint(translate(mark, r * 0.04, -r * 0.04), darker(GOLD, 0.35))
    c.paint(mark, vertical(cy - r * 0.5, (1.0, 0.66, 0.12), cy + r * 0.5, (1.0, 0.80, 0.26)))
    glint(c, cx - r * 0.5, cy + r * 0.5, r * 0.2, r * 0.1, degrees=40)


GEM_POINTS = [(-0.62, 0.5), (0.62, 0.5), (1.0, 0.1), (0.0, -0.95), (-1.0, 0.1)]


def gem(c, cx, cy, r, colour=TEAL):
    def P(x, y):
        return (cx + x * r, cy + y * r)
    outline_pts = [P(x, y) for x, y in GEM_POINTS]
    body = offset(polygon(outline_pts), r * 0.05)
    shadow(c, offset(body, 7), drop=5)
    c.paint(offset(body, 7), PLUM)
    c.paint(body, colour)
    # Facets: the table and crown above the girdle line (y = 0.1), the pavilion below it.
    light, lighter2, dark, darker2 = lighter(colour, 0.45), lighter(colour, 0.7), darker(colour, 0.18), darker(colour, 0.32)
    facets = [
        ([(-0.62, 0.5), (-0.28, 0.5), (-0.42, 0.1), (-1.0, 0.1)], light),
        ([(-0.28, 0.5), (0.28, 0.5), (0.42, 0.1), (-0.42, 0.1)], lighter2),
        ([(0.28, 0.5), (0.62, 0.5), (1.0, 0.1), (0.42, 0.1)], lighter(colour, 0.2)),
        ([(-1.0, 0.1), (-0.42, 0.1), (0.0, -0.95)], colour),
        ([(-0.42, 0.1), (0.42, 0.1), (0.0, -0.95)], dark),
        ([(0.42, 0.1), (1.0, 0.1), (0.0, -0.95)], darker2),
    ]
    for pts, col in facets:
        c.paint(intersect(polygon([P(x, y) for x, y in pts]), body), col)
    seam = darker(colour, 0.5)
    lines = [[P(-1.0, 0.1), P(1.0, 0.1)], [P(-0.28, 0.5), P(-0.42, 0.1), P(0.0, -0.95)],
             [P(0.28, 0.5), P(0.42, 0.1), P(0.0, -0.95)]]
    for pts in lines:
        c.paint(intersect(stroke(pts, max(2.0, r * 0.04)), body), seam, 0.55)
    glint(c, cx - r * 0.36, cy + r * 0.3, r * 0.16, r * 0.08, degrees=20, alpha=0.9)
    c.paint(star(cx + r * 0.55, cy + r * 0.62, r * 0.18, 0.3, 4), WHITE, 0.9)


def balance_badge(mark):
    c = Canvas(420, 128)
    sticker(c, pill(56, 24, 410, 104), CREAM, line=8, drop=5, rim=8, top=CREAM, bottom=darker(CREAM, 0.08))
    mark(c)
    return c


def coin_badge():
    return balance_badge(lambda c: coin(c, 64, 64, 50))


def gem_badge():
    return balance_badge(lambda c: gem(c, 66, 64, 54))


def coin_alone():
    c = Canvas(128, 128)
    coin(c, 64, 66, 50)
    return c


def gem_alone():
    c = Canvas(128, 128)
    gem(c, 64, 70, 54)
    return c


def coins_pile():
    c = Canvas(192, 192)
    coin(c, 66, 112, 44)
    coin(c, 126, 112, 44)
    coin(c, 96, 74, 56)
    return c


def gems_cluster():
    c = Canvas(192, 192)
    gem(c, 58, 116, 40, (0.96, 0.36, 0.62))
    gem(c, 134, 116, 40, (0.62, 0.42, 0.94))
    gem(c, 96, 82, 56)
    return c


# --- icons ---------------------------------------------------------------------------------------------------

def icon(*shapes, details=None):
    c = Canvas(128, 128)
    glyph = union(*shapes) if len(shapes) > 1 else shapes[0]
    sticker(c, glyph, WHITE, line=7, drop=5, rim=5, gloss=False, top=WHITE, bottom=(0.93, 0.90, 0.86))
    if details:
        details(c)
    return c


def icon_play():
    return icon(triangle(70, 66, 48, 0, 8))


def icon_settings():
    return icon(gear(64, 66, 50, 8, 0.24, 0.34))


def icon_shop():
    bag = offset(polygon([(24, 20), (104, 20), (98, 84), (30, 84)]), 6)
    handle = arc(64, 84, 22, 0, 180, 10)

    def holes(c):
        for x in (46, 82):
            c.paint(circle(x, 74, 5), PLUM)
    return icon(bag, handle, details=holes)


def icon_trophy():
    cup = union(intersect(circle(64, 86, 34), box(20, 40, 108, 86)), box(30, 84, 98, 110, 4))
    handles = union(arc(30, 86, 14, 90, 270, 9), arc(98, 86, 14, -90, 90, 9))
    stem = box(57, 34, 71, 56)
    foot = box(38, 16, 90, 34, 6)

    def mark(c):
        c.paint(star(64, 82, 13, 0.5), GOLD)
    return icon(cup, handles, stem, foot, details=mark)


def icon_camera():
    body = box(14, 24, 114, 90, 14)
    bump = box(40, 80, 80, 102, 8)

    def lens(c):
        c.paint(circle(64, 56, 24), PLUM)
        c.paint(circle(64, 56, 17), (0.42, 0.62, 0.92))
        c.paint(circle(58, 62, 5), WHITE, 0.9)
        c.paint(circle(96, 78, 5), PLUM)
    return icon(body, bump, details=lens)


def icon_home():
    def door(c):
        c.paint(box(54, 14, 74, 46, 6), PLUM)
    return icon(house(64, 62, 104), details=door)


def icon_restart():
    return icon(circle_arrow(62, 62, 36, 17, head_at=95, gap=85))


def icon_next():
    return icon(stroke([(28, 100), (60, 66), (28, 32)], 20), stroke([(66, 100), (98, 66), (66, 32)], 20))


def icon_sound():
    waves = [arc(70, 66, r, -45, 45, 10) for r in (26, 44)]
    return icon(speaker(46, 66, 80), *waves)


def icon_music():
    return icon(eighth_notes(62, 64, 96))


def close_button():
    c = Canvas(128, 128)
    sticker(c, circle(64, 66, 50), (0.96, 0.30, 0.40), line=7, drop=5, rim=8)
    glint(c, 40, 96, 10, 5)
    sticker(c, cross_mark(64, 64, 50, 15), WHITE, line=5, drop=3, gloss=False)
    return c


def back_button():
    c = Canvas(160, 160)
    sticker(c, circle(80, 83, 64), (0.20, 0.58, 0.98), line=8, drop=5, rim=9)
    glint(c, 48, 124, 13, 7)
    arrow = union(stroke([(60, 81), (110, 81)], 20), offset(arrow_head((36, 81), 180, 34, 58), 4))
    sticker(c, arrow, WHITE, line=6, drop=3, gloss=False)
    return c


# --- level tiles ---------------------------------------------------------------------------------------------

TILE = box(16, 22, 240, 272, 44)
SUNNY = (1.0, 0.82, 0.22)
# The other worlds' tiles: the beach's sea and the kitchen's floor tiles.
SEA = (0.36, 0.80, 0.95)
MINT = (0.55, 0.88, 0.70)


def level_tile(SUNNY=SUNNY):
    c = Canvas(256, 288)
    outer = offset(TILE, 8)
    shadow(c, outer, drop=6, soft=8)
    c.paint(outer, PLUM)
    c.paint(TILE, darker(SUNNY, 0.3))
    face = intersect(TILE, translate(TILE, 0, 16))
    c.paint(face, vertical(38, darker(SUNNY, 0.06), 272, lighter(SUNNY, 0.3)))
    c.paint(subtract(face, translate(face, 0, 4)), darker(SUNNY, 0.2), 0.6)
    inner = offset(face, -6)
    c.paint(subtract(inner, translate(inner, 0, -8)), WHITE, 0.6)
    # A shallow tray for the stars.
    tray = box(30, 40, 226, 112, 26)
    c.paint(tray, darker(SUNNY, 0.12), 0.5)
    c.paint(subtract(tray, translate(tray, 0, -4)), darker(SUNNY, 0.3), 0.5)
    return c


def lock_parts(c, cx, cy, size, line=7):
    shackle, body, key = padlock(cx, cy, size)
    shadow(c, offset(union(shackle, body), line), drop=5)
    c.paint(offset(shackle, line), PLUM)
    c.paint(shackle, vertical(cy, darker(STEEL, 0.2), cy + size / 2, lighter(STEEL, 0.4)))
    sticker(c, body, GOLD, line=line, drop=0, rim=size * 0.06, top=lighter(GOLD, 0.3), bottom=(0.98, 0.60, 0.10))
    c.paint(key, PLUM)


def level_lock():
    c = Canvas(256, 288)
    c.paint(offset(TILE, 8), PLUM, 0.55)
    lock_parts(c, 128, 150, 124, line=8)
    return c


def lock_alone():
    c = Canvas(128, 128)
    lock_parts(c, 64, 64, 104)
    return c


# --- backdrop ------------------------------------------------------------------------------------------------

SKY_TOP, SKY_LOW = (0.47, 0.74, 0.96), (0.86, 0.95, 0.98)


def hill(cx, cy, rx, ry):
    return ellipse(cx, cy, rx, ry)


def background():
    w, h = 540, 960
    c = Canvas(w, h)
    c.paint(box(0, 0, w, h), vertical(300, SKY_LOW, h, SKY_TOP))
    # A soft sun glow top left.
    c.paint(circle(96, 840, 120), (1.0, 0.98, 0.86), 0.35, soft=160)
    for cx, cy, s in ((110, 770, 1.0), (420, 660, 0.8), (300, 880, 0.6), (80, 520, 0.65)):
        puff = union(ellipse(cx, cy, 86 * s, 30 * s), circle(cx - 34 * s, cy + 14 * s, 34 * s),
                     circle(cx + 18 * s, cy + 24 * s, 42 * s), circle(cx + 56 * s, cy + 6 * s, 28 * s))
        c.paint(translate(puff, 0, -8 * s), (0.74, 0.86, 0.96), 0.5, soft=10)
        c.paint(puff, WHITE, 0.85, soft=4)
    far, mid, near = (0.62, 0.84, 0.52), (0.52, 0.80, 0.42), (0.46, 0.76, 0.36)
    c.paint(union(hill(120, 160, 330, 200), hill(470, 140, 280, 180)), far, 1.0, soft=3)
    c.paint(hill(420, -20, 420, 230), vertical(0, darker(mid, 0.04), 210, mid), 1.0, soft=3)
    c.paint(hill(60, -120, 380, 250), vertical(-120, darker(near, 0.05), 130, near), 1.0, soft=3)
    # Bushes on the ridges and a scatter of flowers.
    for bx, by, s in ((470, 188, 1.0), (40, 110, 0.9), (250, 300, 0.6)):
        bush = union(circle(bx - 22 * s, by, 22 * s), circle(bx, by + 10 * s, 28 * s), circle(bx + 24 * s, by, 20 * s))
        c.paint(translate(bush, 0, -4), darker(near, 0.2), 0.35, soft=6)
        c.paint(bush, vertical(by - 20 * s, darker(LEAF, 0.1), by + 36 * s, lighter(LEAF, 0.15)), 1.0, soft=2)
    petals = [(1.0, 0.96, 0.98), (1.0, 0.82, 0.88), (1.0, 0.92, 0.60), (0.96, 0.86, 1.0)]
    spots = [(60, 40), (150, 70), (230, 30), (300, 96), (380, 50), (470, 80), (520, 30), (110, 150), (200, 120),
             (340, 160), (420, 130), (30, 190), (270, 200), (500, 150), (180, 230)]
    for i, (fx, fy) in enumerate(spots):
        r = 6 + (i % 3)
        col = petals[i % len(petals)]
        for k in range(5):
            px, py = polar(fx, fy, r, 90 + k * 72)
            c.paint(circle(px, py, r * 0.62), col, 0.9)
        c.paint(circle(fx, fy, r * 0.5), (1.0, 0.80, 0.30), 0.95)
    return c


# --- mascot --------------------------------------------------------------------------------------------------

FUR, FUR_DARK = (0.969, 0.525, 0.165), (0.851, 0.380, 0.110)
EAR_INSIDE = (1.0, 0.682, 0.620)
SKIN, SKIN_EDGE = (0.99, 0.80, 0.66), (0.91, 0.64, 0.52)
MOUTH, TONGUE = (0.42, 0.07, 0.10), (0.98, 0.45, 0.52)
HX, HY, HR = 228, 222, 168


def head(c):
    """The head without a face: tuft, ears, fur and the skin disc the face sits on."""
    line = 10
    spikes = []
    for tilt in (-28, 0, 28):
        length = 1.25 if tilt == 0 else 0.95
        base = polar(HX, HY, HR * 0.86, 90 + tilt * 0.9)
        tip = polar(base[0], base[1], HR * 0.5 * length, 90 + tilt)
        side = [polar(base[0], base[1], HR * 0.16, tilt + 180), polar(base[0], base[1], HR * 0.16, tilt)]
        spikes.append(offset(polygon([side[0], tip, side[1]]), 6))
    ears = [rotate(ellipse(HX + s * HR * 0.74, HY + HR * 0.66, HR * 0.3, HR * 0.27), -s * 20, HX + s * HR * 0.74,
                   HY + HR * 0.66) for s in (-1, 1)]
    skull = circle(HX, HY, HR)
    silhouette = union(skull, *ears, *spikes)
    shadow(c, offset(silhouette, line), drop=10, soft=14)
    c.paint(offset(silhouette, line), PLUM)
    for s in spikes:
        c.paint(s, vertical(HY + HR * 0.8, FUR_DARK, HY + HR * 1.5, lighter(FUR_DARK, 0.15)))
    for s, e in zip((-1, 1), ears):
        ex, ey = HX + s * HR * 0.74, HY + HR * 0.66
        c.paint(e, FUR)
        c.paint(rotate(ellipse(ex + s * 4, ey + 4, HR * 0.17, HR * 0.15), -s * 20, ex, ey), EAR_INSIDE)
    # The plum line between the skull and the parts behind it.
    c.paint(offset(skull, 7), PLUM)
    c.paint(skull, radial(HX - 50, HY + 70, 20, lighter(FUR, 0.2), HR * 1.3, darker(FUR, 0.15)))
    c.paint(subtract(skull, translate(skull, 0, 14)), darker(FUR, 0.25), 0.5)
    c.paint(subtract(offset(skull, -5), translate(offset(skull, -5), 0, -8)), WHITE, 0.22)
    c.paint(circle(HX, HY - 8, HR * 0.8), radial(HX, HY - 8, HR * 0.55, SKIN, HR * 0.8, SKIN_EDGE))
    glint(c, HX - HR * 0.62, HY + HR * 0.5, 20, 10, degrees=45, alpha=0.5)


def F(x, y):
    """A point of the face in units of the face disc (-1..1), y up."""
    return (HX + x * HR * 0.8, HY - 8 + y * HR * 0.8)


def fs(v):
    return v * HR * 0.8


def cheeks(c, colour=(1.0, 0.52, 0.52), alpha=0.45, rx=0.2):
    for s in (-1, 1):
        c.paint(ellipse(*F(s * 0.6, -0.2), fs(rx), fs(rx * 0.6)), colour, alpha, soft=8)


def nose(c):
    c.paint(ellipse(*F(0, -0.1), fs(0.1), fs(0.08)), SKIN_EDGE)
    c.paint(ellipse(*F(-0.03, -0.07), fs(0.035), fs(0.025)), WHITE, 0.6)


def eye(c, s, open_y=0.22, lid=None, look=(0.0, 0.0)):
    ex, ey = F(s * 0.36, 0.2)
    white = ellipse(ex, ey, fs(0.17), fs(open_y))
    c.paint(offset(white, 5), PLUM)
    c.paint(white, WHITE)
    ix, iy = ex + fs(look[0]) - s * fs(0.02), ey + fs(look[1]) - fs(0.03)
    c.paint(intersect(circle(ix, iy, fs(0.1)), white), (0.33, 0.20, 0.12))
    c.paint(intersect(circle(ix, iy, fs(0.055)), white), PLUM)
    c.paint(circle(ix - fs(0.035), iy + fs(0.04), fs(0.03)), WHITE)
    if lid:
        c.paint(intersect(lid, white), (0.95, 0.70, 0.56))
        c.paint(intersect(outline(lid, 6), offset(white, 3)), PLUM)


def brow(c, s, inner, outer_pt, width=0.1, bend=0.0):
    a, b = F(s * inner[0], inner[1]), F(s * outer_pt[0], outer_pt[1])
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + fs(bend))
    c.paint(stroke(bezier(a, mid, b, 10), fs(width)), PLUM)


def apple(c, cx, cy, r):
    # Speed lines behind it: it flies in from the right.
    for dx, dy, length in ((1.2, 0.45, 0.4), (1.3, -0.1, 0.3), (1.15, -0.6, 0.4)):
        c.paint(stroke([(cx + r * dx, cy + r * dy), (cx + r * (dx + length), cy + r * (dy + 0.08))], 6), PLUM, 0.5)
    fruit = union(circle(cx - r * 0.36, cy, r * 0.72), circle(cx + r * 0.36, cy, r * 0.72), circle(cx, cy - r * 0.3, r * 0.7))
    sticker(c, fruit, RED, line=7, drop=5, rim=6)
    c.paint(offset(stroke([(cx, cy + r * 0.55), (cx + r * 0.1, cy + r * 1.0)], 5), 0), PLUM)
    leaf = rotate(ellipse(cx + r * 0.42, cy + r * 0.92, r * 0.32, r * 0.15), 25, cx + r * 0.42, cy + r * 0.92)
    c.paint(offset(leaf, 4), PLUM)
    c.paint(leaf, LEAF)
    glint(c, cx - r * 0.4, cy + r * 0.3, r * 0.18, r * 0.1, degrees=50)


def mascot():
    c = Canvas(512, 512)
    head(c)
    cheeks(c)
    nose(c)
    for s in (-1, 1):
        # Heavy lids sloping toward the nose: grumpy even while hungry.
        ex, ey = F(s * 0.36, 0.2)
        lid = rotate(box(ex - fs(0.3), ey + fs(0.1), ex + fs(0.3), ey + fs(0.6)), s * 12, ex, ey + fs(0.1))
        eye(c, s, 0.22, lid, look=(0.04 * s if s > 0 else 0.04, -0.02))
        brow(c, s, (0.14, 0.5), (0.6, 0.62), 0.1, bend=0.02)
    mouth = ellipse(*F(0, -0.5), fs(0.27), fs(0.3))
    c.paint(offset(mouth, 6), PLUM)
    c.paint(mouth, MOUTH)
    c.paint(intersect(box(*F(-0.3, -0.3), *F(0.3, -0.14), fs(0.04)), mouth), WHITE)
    c.paint(intersect(ellipse(*F(0, -0.78), fs(0.2), fs(0.14)), mouth), TONGUE)
    apple(c, 446, 168, 32)
    return c


def mascot_angry():
    c = Canvas(512, 512)
    head(c)
    cheeks(c, (0.95, 0.22, 0.22), 0.6, rx=0.24)
    nose(c)
    for s in (-1, 1):
        ex, ey = F(s * 0.36, 0.2)
        lid = rotate(box(ex - fs(0.3), ey + fs(0.04), ex + fs(0.3), ey + fs(0.6)), s * 24, ex, ey + fs(0.04))
        eye(c, s, 0.18, lid)
        brow(c, s, (0.1, 0.34), (0.62, 0.6), 0.12)
    # A tight zigzag of a mouth, pressed shut.
    zig = [F(-0.36 + i * 0.09, -0.5 + (0.06 if i % 2 else -0.06)) for i in range(9)]
    c.paint(stroke(zig, fs(0.085)), PLUM)
    from spritekit import angry_mark
    c.paint(offset(angry_mark(HX + HR * 0.62, HY + HR * 0.72, 60, 10), 4), PLUM)
    c.paint(angry_mark(HX + HR * 0.62, HY + HR * 0.72, 60, 10), (1.0, 0.30, 0.30))
    return c


def mascot_happy():
    c = Canvas(512, 512)
    head(c)
    cheeks(c, (1.0, 0.50, 0.55), 0.6)
    nose(c)
    for s in (-1, 1):
        ex, ey = F(s * 0.36, 0.16)
        c.paint(arc(ex, ey - fs(0.06), fs(0.15), 20, 160, fs(0.08)), PLUM)
        brow(c, s, (0.16, 0.5), (0.56, 0.48), 0.08, bend=0.08)
    smile = intersect(ellipse(*F(0, -0.36), fs(0.42), fs(0.4)), box(*F(-0.5, -0.9), *F(0.5, -0.36)))
    c.paint(offset(smile, 6), PLUM)
    c.paint(smile, MOUTH)
    c.paint(intersect(box(*F(-0.45, -0.5), *F(0.45, -0.36)), smile), WHITE)
    c.paint(intersect(ellipse(*F(0, -0.86), fs(0.26), fs(0.2)), smile), TONGUE)
    return c


PICTURES = {
    **{"Menu/Button" + name: (lambda col=col: button(col)) for name, col in BUTTONS.items()},
    "Menu/Card": card,
    "Menu/Tab": tab,
    "Menu/Slot": slot,
    "Coins": coins_pile,
    "Gems": gems_cluster,
    "Menu/Ribbon": ribbon,
    "Menu/CoinBadge": coin_badge,
    "Menu/GemBadge": gem_badge,
    "Menu/Coin": coin_alone,
    "Menu/Gem": gem_alone,
    "Menu/IconPlay": icon_play,
    "Menu/IconSettings": icon_settings,
    "Menu/IconShop": icon_shop,
    "Menu/IconTrophy": icon_trophy,
    "Menu/IconCamera": icon_camera,
    "Menu/IconHome": icon_home,
    "Menu/IconRestart": icon_restart,
    "Menu/IconNext": icon_next,
    "Menu/IconSound": icon_sound,
    "Menu/IconMusic": icon_music,
    "Menu/Close": close_button,
    "Menu/Back": back_button,
    "Menu/LevelTile": level_tile,
    "Menu/LevelTileBeach": lambda: level_tile(SEA),
    "Menu/LevelTileKitchen": lambda: level_tile(MINT),
    "Menu/LevelLock": level_lock,
    "Menu/Lock": lock_alone,
    "Menu/Background": background,
    "Menu/Mascot": mascot,
    "Menu/MascotAngry": mascot_angry,
    "Menu/MascotHappy": mascot_happy,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "Resources", "Sprites")
    draw_all(PICTURES, out)


if __name__ == "__main__":
    main()
