#!/usr/bin/env python3
"""Writes the board, background and interface sprites of Roost as SVG (assets/Sprites/).

Everything is plain shapes and linear gradients, which every SVG rasteriser the game may use
draws alike. Branches are drawn for the left column (growing from the left screen edge toward
the centre); the board mirrors them on the right. The branch layout (sprite centre and the four
bird slots, in world units at 100 px per unit) goes to Sprites/Branches/layout.json.

Run from the repository root: python3 tools/art/sprites.py
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Sprites")
INK = "#2b2233"


def svg(w, h, body, defs="", border=None):
    # border: nine-slice insets (left, bottom, right, top) in pixels, read by the game's loader.
    d = f"<defs>{defs}</defs>" if defs else ""
    b = f' data-border="{border[0]} {border[1]} {border[2]} {border[3]}"' if border else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"{b}>{d}{body}</svg>\n')


def write(path, text):
    full = os.path.join(ROOT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def vgrad(gid, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    # Percentages: some rasterisers read bare numbers here as user units.
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="0%" y2="100%">{s}</linearGradient>'


# ---------------------------------------------------------------- branches
# Sprite 480 x 170 px. Branch-local x runs from -0.3 (beyond the screen edge) to 4.5; the limb's
# flat top, where birds stand, is at y = +0.10. The sprite centre is at branch-local (2.1, 0.0).
BW, BH = 480, 170
TOP = 75          # px row of the limb top (= +0.10 units: the centre row is 85)
SLOTS = [0.95, 1.83, 2.71, 3.59]
SLOT_Y = 0.10

STYLES = {
    "Oak":    {"bark": "#7a5236", "dark": "#4e321f", "light": "#a0714c"},
    "Birch":  {"bark": "#efe9dc", "dark": "#3a3430", "light": "#ffffff"},
    "Cherry": {"bark": "#6e3b3a", "dark": "#43201f", "light": "#955553"},
}


def limb(st):
    # Flat top from x=0 to the tip; the underside tapers from 36 px thick to 12 px.
    tip = 440
    path = (f'M0 {TOP} L{tip-20} {TOP} C{tip-6} {TOP} {tip} {TOP+4} {tip} {TOP+8} '
            f'C{tip} {TOP+12} {tip-8} {TOP+14} {tip-20} {TOP+14} '
            f'C300 {TOP+20} 160 {TOP+28} 0 {TOP+38} Z')
    return (f'<path d="{path}" fill="{st["bark"]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M4 {TOP+4} L{tip-24} {TOP+4}" stroke="{st["light"]}" stroke-width="3" stroke-linecap="round" stroke-opacity="0.7"/>')


def twig(x, y, dx, dy, st, width=6):
    return (f'<path d="M{x} {y} Q{x+dx*0.4} {y+dy*0.7} {x+dx} {y+dy}" fill="none" stroke="{INK}" '
            f'stroke-width="{width+3}" stroke-linecap="round"/>'
            f'<path d="M{x} {y} Q{x+dx*0.4} {y+dy*0.7} {x+dx} {y+dy}" fill="none" stroke="{st["bark"]}" '
            f'stroke-width="{width}" stroke-linecap="round"/>')


def oak_leaf(x, y, angle, s=1.0, col="#5aa83c"):
    return (f'<g transform="translate({x} {y}) rotate({angle}) scale({s})">'
            f'<path d="M0 0 C4 -4 8 -2 10 -6 C13 -3 16 -5 19 -8 C21 -4 25 -4 28 -6 C28 0 26 3 28 6 '
            f'C24 6 21 5 19 8 C16 5 13 4 10 6 C8 3 4 3 0 0 Z" fill="{col}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
            f'<path d="M1 0 L26 0" stroke="#2f6b22" stroke-width="1.5"/></g>')


def small_leaf(x, y, angle, s=1.0, col="#9ccc3c"):
    return (f'<g transform="translate({x} {y}) rotate({angle}) scale({s})">'
            f'<path d="M0 0 C6 -7 14 -7 20 0 C14 7 6 7 0 0 Z" fill="{col}" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M1 0 L18 0" stroke="#5c8a1e" stroke-width="1.2"/></g>')


def blossom(x, y, s=1.0, col="#ffb7cf"):
    petals = "".join(
        f'<ellipse cx="{math.cos(math.radians(a))*6:.1f}" cy="{math.sin(math.radians(a))*6:.1f}" rx="5.5" ry="4.2" '
        f'transform="rotate({a} {math.cos(math.radians(a))*6:.1f} {math.sin(math.radians(a))*6:.1f})" fill="{col}" stroke="{INK}" stroke-width="1.6"/>'
        for a in range(-90, 270, 72))
    return (f'<g transform="translate({x} {y}) scale({s})">{petals}'
            f'<circle cx="0" cy="0" r="3.2" fill="#ffe070" stroke="{INK}" stroke-width="1.2"/></g>')


def acorn(x, y):
    return (f'<g transform="translate({x} {y})"><ellipse cx="0" cy="6" rx="6" ry="8" fill="#c9883a" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M-8 1 C-8 -6 8 -6 8 1 Z" fill="#6b4423" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M0 -4 L1 -8" stroke="{INK}" stroke-width="2"/></g>')


def catkin(x, y):
    return (f'<g transform="translate({x} {y})"><path d="M0 0 C-3 8 -3 18 0 24 C3 18 3 8 0 0 Z" fill="#c9b458" '
            f'stroke="{INK}" stroke-width="1.6"/><path d="M-2 7 L2 7 M-2.5 13 L2.5 13 M-2 19 L2 19" stroke="#8a7a30" stroke-width="1.2"/></g>')


def bark_marks(style, st, rnd):
    out = ""
    if style == "Birch":
        for x in range(20, 400, 34):
            w = rnd.randint(8, 18)
            yy = TOP + rnd.randint(8, 16)
            out += f'<path d="M{x} {yy} L{x+w} {yy+rnd.randint(-1, 1)}" stroke="{st["dark"]}" stroke-width="{rnd.choice([3, 4])}" stroke-linecap="round"/>'
    elif style == "Cherry":
        for x in range(14, 400, 22):
            yy = TOP + rnd.randint(10, 22 if x < 250 else 12)
            out += f'<path d="M{x} {yy} L{x+9} {yy}" stroke="{st["light"]}" stroke-width="2" stroke-linecap="round"/>'
    else:
        for x in range(10, 400, 28):
            yy = TOP + rnd.randint(9, 20 if x < 250 else 11)
            out += f'<path d="M{x} {yy} C{x+8} {yy+3} {x+14} {yy-2} {x+22} {yy+1}" fill="none" stroke="{st["dark"]}" stroke-width="2" stroke-linecap="round"/>'
    return out


def branch(style, variant):
    st = STYLES[style]
    rnd = random.Random(hash((style, variant)) & 0xffff if False else variant * 31 + len(style))
    behind, front = "", ""
    # Twigs hang below the limb and rise only past the last slot, so birds stand clear.
    twigs = {1: [(120, TOP + 30, 30, 30), (300, TOP + 20, 40, 26), (410, TOP + 6, 30, -36)],
             2: [(70, TOP + 32, 44, 28), (230, TOP + 24, -30, 30), (420, TOP + 8, 20, 30), (400, TOP + 2, 36, -38)],
             3: [(180, TOP + 28, 48, 28), (350, TOP + 16, 20, 30), (425, TOP + 4, 24, -40)]}[variant]
    for x, y, dx, dy in twigs:
        behind += twig(x, y, dx, dy, st, 5)
    leaves = ""
    for x, y, dx, dy in twigs:
        ex, ey = x + dx, y + dy
        if style == "Oak":
            leaves += oak_leaf(ex - 2, ey, rnd.randint(20, 70) if dy > 0 else rnd.randint(-80, -40), 1.0)
            leaves += oak_leaf(ex, ey, rnd.randint(100, 160) if dy > 0 else rnd.randint(-140, -100), 0.9, "#4d9634")
            if variant == 2 and dy > 0:
                leaves += acorn(ex - 8, ey + 2)
        elif style == "Birch":
            for a in (30, 75, 120) if dy > 0 else (-40, -90, -135):
                leaves += small_leaf(ex, ey, a + rnd.randint(-10, 10), 0.9, rnd.choice(["#a8d04a", "#8fc13a", "#c2dc5a"]))
            if variant != 1 and dy > 0:
                leaves += catkin(ex - 4, ey)
        else:
            leaves += blossom(ex, ey, 1.1, rnd.choice(["#ffb7cf", "#ffc9da", "#ff9fc0"]))
            leaves += blossom(ex - 12, ey - (6 if dy > 0 else -8), 0.8, "#ffd6e4")
            leaves += small_leaf(ex + 4, ey + 6, 60 if dy > 0 else -60, 0.7, "#7cb84a")
    # A knot on the limb side and, for cherries, blossoms tucked under the limb.
    knots = ""
    kx = {1: 200, 2: 140, 3: 270}[variant]
    knots += f'<ellipse cx="{kx}" cy="{TOP+16}" rx="7" ry="4" fill="{st["dark"]}" fill-opacity="0.8"/>'
    if style == "Cherry":
        for x in ({1: (60, 260), 2: (160, 330), 3: (100, 220)}[variant]):
            knots += blossom(x, TOP + 30 - x * 0.03, 0.8, "#ffc9da")
    body = behind + limb(st) + bark_marks(style, st, rnd) + knots + leaves
    write(f"Branches/{style}{variant}", svg(BW, BH, body))
    return body


# ---------------------------------------------------------------- board pieces

def board_pieces():
    # The keyboard focus around a branch: drawn near the size it is shown (4.6 x 1.1 units), so its
    # line is even all round; a dark edge keeps it readable on sky and on grass.
    write("Board/FocusRing", svg(460, 110,
        '<rect x="6" y="6" width="448" height="98" rx="44" fill="#fff3a0" fill-opacity="0.14" stroke="#2b2233" stroke-width="10"/>'
        '<rect x="6" y="6" width="448" height="98" rx="44" fill="none" stroke="#ffd23f" stroke-width="6"/>'))
    write("Board/IconOk", svg(96, 96,
        f'<circle cx="48" cy="48" r="42" fill="#3cb95a" stroke="#ffffff" stroke-width="6"/>'
        f'<path d="M28 50 L42 64 L69 34" fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'))
    write("Board/IconWrong", svg(96, 96,
        f'<circle cx="48" cy="48" r="42" fill="#e2453c" stroke="#ffffff" stroke-width="6"/>'
        f'<path d="M32 32 L64 64 M64 32 L32 64" stroke="#ffffff" stroke-width="11" stroke-linecap="round"/>'))
    # Shuffle overlay: a dim veil with a dashed frame and arrows in the corners; the middle stays
    # clear so the birds read through it.
    arrows = ""
    for (cx, cy, rot) in [(90, 260, 0), (990, 260, 90), (990, 1660, 180), (90, 1660, 270)]:
        arrows += (f'<g transform="translate({cx} {cy}) rotate({rot})">'
                   f'<path d="M-30 10 C-30 -20 0 -34 24 -18" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" stroke-opacity="0.8"/>'
                   f'<path d="M14 -34 L34 -14 L8 -6 Z" fill="#ffffff" fill-opacity="0.8"/></g>')
    write("Board/ShuffleOverlay", svg(1080, 1920,
        '<rect x="0" y="0" width="1080" height="1920" fill="#142850" fill-opacity="0.38"/>'
        '<rect x="30" y="200" width="1020" height="1520" rx="40" fill="none" stroke="#ffe36b" stroke-width="8" '
        'stroke-dasharray="40 26" stroke-opacity="0.85"/>' + arrows))
    write("Board/Curtain", svg(1080, 1920, '<rect x="0" y="0" width="1080" height="1920" fill="#ffffff"/>'))


# ---------------------------------------------------------------- backgrounds
# 1080 x 1920. The scene keeps its interest in the middle band (x 108..972, y 240..1680) so it
# survives a crop to 9:20 or to 3:4; the ground starts high enough to show in both.

def cloud(x, y, s, col="#ffffff", op=0.9):
    return (f'<g transform="translate({x} {y}) scale({s})" fill="{col}" fill-opacity="{op}">'
            '<ellipse cx="0" cy="0" rx="70" ry="34"/><ellipse cx="-50" cy="10" rx="46" ry="26"/>'
            '<ellipse cx="52" cy="8" rx="50" ry="28"/><ellipse cx="10" cy="-24" rx="44" ry="34"/></g>')


def hill(y0, amp, col, seed, step=90, w=1080, h=1920):
    rnd = random.Random(seed)
    pts = [(x, y0 + rnd.uniform(-amp, amp)) for x in range(-90, w + 91, step)]
    d = f"M-100 {h} L{pts[0][0]} {pts[0][1]:.0f} "
    for (x0, y0_), (x1, y1) in zip(pts, pts[1:]):
        d += f"Q{x0 + step/2:.0f} {min(y0_, y1) - amp*0.6:.0f} {x1} {y1:.0f} "
    d += f"L{w + 100} {h} Z"
    return f'<path d="{d}" fill="{col}"/>'


def pine(x, y, s, col):
    return (f'<g transform="translate({x} {y}) scale({s})" fill="{col}">'
            '<path d="M0 -160 L46 -60 L24 -60 L62 20 L-62 20 L-24 -60 L-46 -60 Z"/>'
            '<rect x="-9" y="20" width="18" height="26"/></g>')


def flowers(y, seed, cols, w=1080, depth=440, count=90):
    rnd = random.Random(seed)
    out = ""
    for _ in range(count):
        x = rnd.uniform(0, w)
        yy = y + rnd.uniform(0, depth)
        c = rnd.choice(cols)
        out += f'<circle cx="{x:.0f}" cy="{yy:.0f}" r="{rnd.uniform(4, 8):.1f}" fill="{c}"/>'
    return out


def backgrounds():
    meadow = (vgrad("sky", [(0, "#7cc6f2"), (0.62, "#cdeefa"), (1, "#fff6da")]) +
              vgrad("grass", [(0, "#8fd16a"), (1, "#4f9e3c")]))
    body = ('<rect x="0" y="0" width="1080" height="1920" fill="url(#sky)"/>'
            '<circle cx="760" cy="420" r="150" fill="#ffffff" fill-opacity="0.35"/>'
            '<circle cx="760" cy="420" r="105" fill="#ffe27a"/>'
            + cloud(300, 330, 1.2) + cloud(640, 700, 0.9) + cloud(180, 980, 0.7, op=0.7) + cloud(880, 1080, 0.8, op=0.7)
            + hill(1200, 40, "#b7e29b", 1) + hill(1320, 50, "#9bd27a", 2)
            + '<rect x="0" y="1400" width="1080" height="520" fill="url(#grass)"/>'
            + hill(1410, 26, "#7cc15a", 3, 120)
            + flowers(1460, 4, ["#ffffff", "#ffd84a", "#ff8fb0", "#b48cff"]))
    write("Backgrounds/Meadow", svg(1080, 1920, body, meadow))

    dusk = (vgrad("sky", [(0, "#2c2a6b"), (0.45, "#8a4f9e"), (0.75, "#f08a6a"), (1, "#ffcf8a")]))
    rnd = random.Random(7)
    stars = "".join(f'<circle cx="{rnd.uniform(20, 1060):.0f}" cy="{rnd.uniform(20, 800):.0f}" r="{rnd.uniform(1.5, 3.8):.1f}" '
                    f'fill="#fff7d6" fill-opacity="{rnd.uniform(0.5, 1):.2f}"/>' for _ in range(90))
    body = ('<rect x="0" y="0" width="1080" height="1920" fill="url(#sky)"/>' + stars
            + '<circle cx="330" cy="480" r="92" fill="#fff2c4"/><circle cx="368" cy="452" r="82" fill="#4a3a84" fill-opacity="0.0"/>'
            + '<circle cx="300" cy="460" r="14" fill="#eadca8"/><circle cx="350" cy="520" r="10" fill="#eadca8"/>'
            + cloud(720, 760, 1.0, "#f7b3a0", 0.5) + cloud(260, 1000, 0.8, "#f7b3a0", 0.4)
            + hill(1180, 50, "#6a3f78", 11) + hill(1300, 40, "#4e2e62", 12)
            + "".join(pine(x, 1380 + (x % 3) * 14, 0.8 + (x % 5) * 0.06, "#3a2350") for x in range(40, 1100, 130))
            + '<rect x="0" y="1420" width="1080" height="500" fill="#2e1c40"/>' + hill(1430, 22, "#3a2350", 13, 120))
    rnd = random.Random(17)
    for _ in range(26):
        x, y = rnd.uniform(40, 1040), rnd.uniform(1300, 1860)
        body += (f'<circle cx="{x:.0f}" cy="{y:.0f}" r="14" fill="#fff59a" fill-opacity="0.18"/>'
                 f'<circle cx="{x:.0f}" cy="{y:.0f}" r="4.5" fill="#fff59a"/>')
    for _ in range(40):
        x, y = rnd.uniform(0, 1080), rnd.uniform(1480, 1900)
        body += (f'<path d="M{x-12:.0f} {y:.0f} L{x-4:.0f} {y-26:.0f} L{x:.0f} {y-6:.0f} L{x+6:.0f} {y-30:.0f} '
                 f'L{x+12:.0f} {y:.0f} Z" fill="#24152f"/>')
    write("Backgrounds/Dusk", svg(1080, 1920, body, dusk))

    snow = vgrad("sky", [(0, "#9cc4e8"), (0.6, "#dcebf7"), (1, "#f5f9fc")])
    rnd = random.Random(9)
    flakes = "".join(f'<circle cx="{rnd.uniform(0, 1080):.0f}" cy="{rnd.uniform(0, 1900):.0f}" r="{rnd.uniform(3, 8):.1f}" '
                     f'fill="#ffffff" fill-opacity="{rnd.uniform(0.5, 0.95):.2f}"/>' for _ in range(140))
    body = ('<rect x="0" y="0" width="1080" height="1920" fill="url(#sky)"/>'
            + '<circle cx="720" cy="380" r="90" fill="#ffffff" fill-opacity="0.6"/>'
            + cloud(280, 420, 1.1, "#ffffff", 0.8) + cloud(800, 820, 0.9, "#ffffff", 0.7)
            + hill(1160, 45, "#e3eef7", 21)
            + "".join(pine(x, 1300 + (x % 4) * 10, 0.9 + (x % 3) * 0.1, "#5f8a9e") for x in range(60, 1100, 150))
            + hill(1320, 35, "#f4f8fb", 22)
            + '<rect x="0" y="1420" width="1080" height="500" fill="#ffffff"/>' + hill(1420, 20, "#eaf2f8", 23, 120)
            + "".join(f'<path d="M{x - rx} {y} A{rx} {ry * 1.6:.0f} 0 0 1 {x + rx} {y} Z" fill="#dbe8f3"/>'
                      f'<path d="M{x - rx + 6} {y - 4} A{rx - 14} {ry * 1.4:.0f} 0 0 1 {x + rx - 22} {y - 4} Z" fill="#ffffff"/>'
                      for x, y, rx, ry in [(160, 1560, 150, 34), (620, 1650, 190, 40), (960, 1540, 140, 30),
                                           (340, 1790, 210, 44), (860, 1840, 180, 38)])
            + "".join(f'<ellipse cx="{420 + i * 46}" cy="{1700 - i * 14 + (i % 2) * 10}" rx="7" ry="4" fill="#c9d9e8"/>' for i in range(9))
            + flakes)
    write("Backgrounds/Snow", svg(1080, 1920, body, snow))


# The same three scenes at 1920 x 1080, for windows at least as wide as they are tall. The
# horizon stands at about 60 % of the height, so a crop to 21:9 or wider keeps sky and hills.
# The sun, moon and clouds keep to rows 120..250 and 470..630: the header's strip of sky lies
# above or between them at 16:9, 21:9 and 1400 x 500 (the picture resting on the view's bottom).

def backgrounds_wide():
    W, H = 1920, 1080
    meadow = (vgrad("sky", [(0, "#7cc6f2"), (0.62, "#cdeefa"), (1, "#fff6da")]) +
              vgrad("grass", [(0, "#8fd16a"), (1, "#4f9e3c")]))
    body = (f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>'
            '<circle cx="1420" cy="185" r="64" fill="#ffffff" fill-opacity="0.35"/>'
            '<circle cx="1420" cy="185" r="46" fill="#ffe27a"/>'
            + cloud(560, 200, 0.8) + cloud(1000, 520, 0.8) + cloud(1640, 560, 0.7, op=0.7) + cloud(300, 590, 0.6, op=0.7)
            + hill(650, 36, "#b7e29b", 1, w=W, h=H) + hill(730, 40, "#9bd27a", 2, w=W, h=H)
            + f'<rect x="0" y="800" width="{W}" height="280" fill="url(#grass)"/>'
            + hill(806, 20, "#7cc15a", 3, 120, w=W, h=H)
            + flowers(840, 4, ["#ffffff", "#ffd84a", "#ff8fb0", "#b48cff"], w=W, depth=230, count=120))
    write("Backgrounds/MeadowWide", svg(W, H, body, meadow))

    dusk = (vgrad("sky", [(0, "#2c2a6b"), (0.45, "#8a4f9e"), (0.75, "#f08a6a"), (1, "#ffcf8a")]))
    rnd = random.Random(7)
    stars = "".join(f'<circle cx="{rnd.uniform(20, W - 20):.0f}" cy="{rnd.uniform(20, 560):.0f}" r="{rnd.uniform(1.5, 3.8):.1f}" '
                    f'fill="#fff7d6" fill-opacity="{rnd.uniform(0.5, 1):.2f}"/>' for _ in range(140))
    body = (f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>' + stars
            + '<circle cx="520" cy="185" r="58" fill="#fff2c4"/>'
            + '<circle cx="500" cy="172" r="9" fill="#eadca8"/><circle cx="532" cy="210" r="7" fill="#eadca8"/>'
            + cloud(1260, 520, 0.9, "#f7b3a0", 0.5) + cloud(360, 580, 0.7, "#f7b3a0", 0.4)
            + hill(650, 40, "#6a3f78", 11, w=W, h=H) + hill(730, 34, "#4e2e62", 12, w=W, h=H)
            + "".join(pine(x, 780 + (x % 3) * 10, 0.6 + (x % 5) * 0.05, "#3a2350") for x in range(40, W + 60, 130))
            + f'<rect x="0" y="810" width="{W}" height="270" fill="#2e1c40"/>' + hill(816, 18, "#3a2350", 13, 120, w=W, h=H))
    rnd = random.Random(17)
    for _ in range(40):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(740, 1050)
        body += (f'<circle cx="{x:.0f}" cy="{y:.0f}" r="12" fill="#fff59a" fill-opacity="0.18"/>'
                 f'<circle cx="{x:.0f}" cy="{y:.0f}" r="4" fill="#fff59a"/>')
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(850, 1070)
        body += (f'<path d="M{x-10:.0f} {y:.0f} L{x-3:.0f} {y-22:.0f} L{x:.0f} {y-5:.0f} L{x+5:.0f} {y-25:.0f} '
                 f'L{x+10:.0f} {y:.0f} Z" fill="#24152f"/>')
    write("Backgrounds/DuskWide", svg(W, H, body, dusk))

    snow = vgrad("sky", [(0, "#9cc4e8"), (0.6, "#dcebf7"), (1, "#f5f9fc")])
    rnd = random.Random(9)
    flakes = "".join(f'<circle cx="{rnd.uniform(0, W):.0f}" cy="{rnd.uniform(0, H - 20):.0f}" r="{rnd.uniform(3, 7):.1f}" '
                     f'fill="#ffffff" fill-opacity="{rnd.uniform(0.5, 0.95):.2f}"/>' for _ in range(200))
    body = (f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>'
            + '<circle cx="1380" cy="185" r="56" fill="#ffffff" fill-opacity="0.6"/>'
            + cloud(520, 195, 0.85, "#ffffff", 0.8) + cloud(1500, 540, 0.8, "#ffffff", 0.7) + cloud(260, 580, 0.6, "#ffffff", 0.6)
            + hill(640, 40, "#e3eef7", 21, w=W, h=H)
            + "".join(pine(x, 740 + (x % 4) * 8, 0.7 + (x % 3) * 0.08, "#5f8a9e") for x in range(60, W + 60, 150))
            + hill(760, 30, "#f4f8fb", 22, w=W, h=H)
            + f'<rect x="0" y="810" width="{W}" height="270" fill="#ffffff"/>' + hill(810, 18, "#eaf2f8", 23, 120, w=W, h=H)
            + "".join(f'<path d="M{x - rx} {y} A{rx} {ry * 1.6:.0f} 0 0 1 {x + rx} {y} Z" fill="#dbe8f3"/>'
                      f'<path d="M{x - rx + 6} {y - 4} A{rx - 14} {ry * 1.4:.0f} 0 0 1 {x + rx - 22} {y - 4} Z" fill="#ffffff"/>'
                      for x, y, rx, ry in [(220, 900, 150, 30), (760, 960, 190, 34), (1280, 890, 140, 28),
                                           (1700, 990, 200, 36), (480, 1050, 180, 32)])
            + flakes)
    write("Backgrounds/SnowWide", svg(W, H, body, snow))


# ---------------------------------------------------------------- interface

BUTTONS = {"Green": ("#5cc44a", "#2f8a2a"), "Blue": ("#3a9af0", "#1c5fb0"), "Orange": ("#ffa62b", "#c86a00"),
           "Red": ("#f0584a", "#a8281f"), "Purple": ("#9a5ae0", "#5e2aa0"), "Grey": ("#b4bcc2", "#7a848c")}


def button(w, h, top, base, r=None):
    r = r if r is not None else h * 0.32
    return (f'<rect x="3" y="10" width="{w-6}" height="{h-13}" rx="{r}" fill="{base}" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="3" y="3" width="{w-6}" height="{h-14}" rx="{r}" fill="{top}" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="{r*0.6:.0f}" y="9" width="{w-r*1.2:.0f}" height="{(h-14)*0.28:.0f}" rx="{(h-14)*0.14:.0f}" fill="#ffffff" fill-opacity="0.35"/>')


def icon(name, body, size=128):
    write(f"UI/{name}", svg(size, size, body))


W = "#ffffff"
STROKE = f'stroke="{INK}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'


def arrow_arc(cx, cy, r, a0, a1, col, width=14):
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    d = f"M{x0:.1f} {y0:.1f} A{r} {r} 0 {large} 1 {x1:.1f} {y1:.1f}"
    # Arrow head at the end, pointing along the arc.
    t = math.radians(a1 + 90)
    hx, hy = math.cos(t), math.sin(t)
    nx, ny = -hy, hx
    head = (f'M{x1 + hx*16:.1f} {y1 + hy*16:.1f} L{x1 - hx*4 + nx*16:.1f} {y1 - hy*4 + ny*16:.1f} '
            f'L{x1 - hx*4 - nx*16:.1f} {y1 - hy*4 - ny*16:.1f} Z')
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width+8}" stroke-linecap="round"/>'
            f'<path d="{head}" fill="{INK}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{width}" stroke-linecap="round"/>'
            f'<path d="{head}" fill="{col}"/>')


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r*math.cos(a):.1f},{cy + r*math.sin(a):.1f}")
    return " ".join(pts)


def gear(cx, cy, r, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4))
        rr = r if (i % 4) in (0, 1) else r * 0.78
        pts.append(f"{cx + rr*math.cos(a):.1f},{cy + rr*math.sin(a):.1f}")
    return " ".join(pts)


def letters_ad(x, y, s, col):
    # "AD" drawn as strokes (no fonts in sprites).
    return (f'<g transform="translate({x} {y}) scale({s})" fill="none" stroke="{col}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round">'
            '<path d="M0 40 L14 0 L28 40 M6 26 L22 26"/><path d="M38 0 L38 40 L48 40 C64 40 70 30 70 20 C70 10 64 0 48 0 Z"/></g>')


def interface():
    for name, (top, base) in BUTTONS.items():
        write(f"UI/Button{name}", svg(360, 130, button(360, 130, top, base), border=(48, 48, 48, 48)))
        write(f"UI/ButtonRound{name}", svg(150, 156, button(150, 156, top, base, r=70)))
        write(f"UI/ButtonSquare{name}", svg(170, 176, button(170, 176, top, base, r=38), border=(44, 50, 44, 44)))
    write("UI/Panel", svg(900, 1100,
        f'<rect x="6" y="18" width="888" height="1076" rx="56" fill="#d9b98c" stroke="{INK}" stroke-width="5"/>'
        f'<rect x="6" y="6" width="888" height="1074" rx="56" fill="#fff4de" stroke="{INK}" stroke-width="5"/>'
        '<rect x="40" y="150" width="820" height="890" rx="36" fill="#f6e4c2"/>', border=(80, 80, 80, 190)))
    write("UI/PanelSmall", svg(800, 560,
        f'<rect x="6" y="16" width="788" height="538" rx="48" fill="#d9b98c" stroke="{INK}" stroke-width="5"/>'
        f'<rect x="6" y="6" width="788" height="536" rx="48" fill="#fff4de" stroke="{INK}" stroke-width="5"/>', border=(60, 66, 60, 60)))
    write("UI/Ribbon", svg(760, 170,
        f'<path d="M6 50 L90 50 L90 150 L50 120 L6 150 Z M754 50 L670 50 L670 150 L710 120 L754 150 Z" fill="#c0392b" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
        f'<rect x="60" y="10" width="640" height="120" rx="22" fill="#ef5a4a" stroke="{INK}" stroke-width="5"/>'
        '<rect x="84" y="22" width="592" height="26" rx="13" fill="#ffffff" fill-opacity="0.3"/>', border=(110, 60, 110, 60)))
    write("UI/PanelTop", svg(1080, 200,
        '<rect x="0" y="0" width="1080" height="200" fill="#1d2f4a" fill-opacity="0.35"/>'
        '<rect x="0" y="192" width="1080" height="8" fill="#ffffff" fill-opacity="0.25"/>'))
    write("UI/LabelBox", svg(300, 90,
        # Opaque, so slice seams never show through a stretched box.
        f'<rect x="4" y="4" width="292" height="82" rx="38" fill="#3d4f68" stroke="#c9d3de" stroke-width="4"/>', border=(45, 42, 45, 42)))
    # The shuffle-mode hint: drawn at its shown size, so its rim is as thick at the ends as along the sides.
    write("UI/ShufflePill", svg(860, 160,
        '<rect x="4" y="4" width="852" height="152" rx="70" fill="#3d4f68" stroke="#c9d3de" stroke-width="5"/>'))
    write("UI/CountBadge", svg(60, 60, f'<circle cx="30" cy="30" r="26" fill="#f0584a" stroke="#ffffff" stroke-width="5"/>'))
    write("UI/AdBadge", svg(90, 64,
        f'<rect x="3" y="3" width="84" height="58" rx="16" fill="#ffcc33" stroke="{INK}" stroke-width="4"/>'
        + letters_ad(16, 12, 0.85, INK)))
    write("UI/AdVideo", svg(90, 64,
        f'<rect x="3" y="3" width="84" height="58" rx="14" fill="#ffcc33" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M36 18 L60 32 L36 46 Z" fill="{INK}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'))
    write("UI/ToggleOn", svg(160, 84,
        f'<rect x="3" y="3" width="154" height="78" rx="39" fill="#5cc44a" stroke="{INK}" stroke-width="4"/>'
        f'<circle cx="118" cy="42" r="30" fill="#ffffff" stroke="{INK}" stroke-width="4"/>'))
    write("UI/ToggleOff", svg(160, 84,
        f'<rect x="3" y="3" width="154" height="78" rx="39" fill="#b4bcc2" stroke="{INK}" stroke-width="4"/>'
        f'<circle cx="42" cy="42" r="30" fill="#ffffff" stroke="{INK}" stroke-width="4"/>'))
    write("UI/SliderBack", svg(600, 44, f'<rect x="3" y="3" width="594" height="38" rx="19" fill="#6b5a48" stroke="{INK}" stroke-width="4"/>', border=(22, 20, 22, 20)))
    write("UI/SliderFill", svg(600, 44, f'<rect x="3" y="3" width="594" height="38" rx="19" fill="#5cc44a"/>'
                                        '<rect x="16" y="9" width="568" height="10" rx="5" fill="#ffffff" fill-opacity="0.35"/>', border=(22, 20, 22, 20)))
    write("UI/SliderHandle", svg(76, 76, f'<circle cx="38" cy="38" r="33" fill="#ffffff" stroke="{INK}" stroke-width="5"/>'
                                         '<circle cx="38" cy="38" r="12" fill="#5cc44a"/>'))
    write("UI/InputField", svg(640, 110, f'<rect x="3" y="3" width="634" height="104" rx="24" fill="#ffffff" stroke="{INK}" stroke-width="4"/>', border=(30, 30, 30, 30)))
    write("UI/Shade", svg(64, 64, '<rect x="0" y="0" width="64" height="64" fill="#000000" fill-opacity="0.6"/>'))
    write("UI/White", svg(16, 16, '<rect x="0" y="0" width="16" height="16" fill="#ffffff"/>'))

    # Icons, 128 x 128, white with a dark outline so they read on any button colour.
    icon("IconUndo", arrow_arc(64, 70, 34, 200, 20, W) .replace("", "") if False else
         f'<path d="M98 88 C98 56 72 42 46 48" fill="none" stroke="{INK}" stroke-width="24" stroke-linecap="round"/>'
         f'<path d="M98 88 C98 56 72 42 46 48" fill="none" stroke="{W}" stroke-width="14" stroke-linecap="round"/>'
         f'<path d="M52 24 L18 52 L56 72 Z" fill="{W}" {STROKE}/>')
    icon("IconShuffle", arrow_arc(64, 64, 36, 200, 330, W) + arrow_arc(64, 64, 36, 20, 150, W))
    icon("IconReplay", arrow_arc(64, 66, 36, -60, 230, W))
    icon("IconBranch",
         f'<path d="M10 84 L92 84 C102 84 104 94 92 96 L10 104 Z" fill="#a0714c" {STROKE}/>'
         f'<path d="M40 84 C44 70 52 66 60 62" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'
         f'<path d="M40 84 C44 70 52 66 60 62" fill="none" stroke="#a0714c" stroke-width="5" stroke-linecap="round"/>'
         f'<circle cx="94" cy="36" r="26" fill="#5cc44a" {STROKE}/>'
         f'<path d="M94 22 L94 50 M80 36 L108 36" stroke="{W}" stroke-width="9" stroke-linecap="round"/>')
    icon("IconPause", f'<rect x="30" y="22" width="24" height="84" rx="8" fill="{W}" {STROKE}/>'
                      f'<rect x="74" y="22" width="24" height="84" rx="8" fill="{W}" {STROKE}/>')
    icon("IconPlay", f'<path d="M38 20 L104 64 L38 108 Z" fill="{W}" {STROKE}/>')
    icon("IconShop",
         f'<path d="M22 46 L106 46 L98 112 L30 112 Z" fill="{W}" {STROKE}/>'
         f'<path d="M44 50 L44 36 C44 14 84 14 84 36 L84 50" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
         f'<path d="M44 50 L44 36 C44 14 84 14 84 36 L84 50" fill="none" stroke="{W}" stroke-width="6" stroke-linecap="round"/>'
         f'<circle cx="64" cy="80" r="10" fill="#ffcc33" stroke="{INK}" stroke-width="4"/>')
    icon("IconSettings", f'<polygon points="{gear(64, 64, 52)}" fill="{W}" {STROKE}/>'
                         f'<circle cx="64" cy="64" r="17" fill="#8fa3ad" {STROKE}/>')
    icon("IconHome", f'<path d="M16 62 L64 20 L112 62 L98 62 L98 108 L30 108 L30 62 Z" fill="{W}" {STROKE}/>'
                     f'<rect x="54" y="74" width="20" height="34" fill="#8fa3ad" {STROKE}/>')
    icon("IconClose", f'<path d="M32 32 L96 96 M96 32 L32 96" stroke="{INK}" stroke-width="26" stroke-linecap="round"/>'
                      f'<path d="M32 32 L96 96 M96 32 L32 96" stroke="{W}" stroke-width="15" stroke-linecap="round"/>')
    icon("IconCheck", f'<path d="M24 66 L52 94 L104 36" fill="none" stroke="{INK}" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>'
                      f'<path d="M24 66 L52 94 L104 36" fill="none" stroke="{W}" stroke-width="15" stroke-linecap="round" stroke-linejoin="round"/>')
    icon("IconLock", f'<path d="M40 58 L40 42 C40 14 88 14 88 42 L88 58" fill="none" stroke="{INK}" stroke-width="16"/>'
                     f'<path d="M40 58 L40 42 C40 14 88 14 88 42 L88 58" fill="none" stroke="#d0d6da" stroke-width="8"/>'
                     f'<rect x="26" y="56" width="76" height="58" rx="12" fill="#ffcc33" {STROKE}/>'
                     f'<circle cx="64" cy="80" r="8" fill="{INK}"/><rect x="60" y="82" width="8" height="18" fill="{INK}"/>')
    speaker = f'<path d="M18 50 L40 50 L66 26 L66 102 L40 78 L18 78 Z" fill="{W}" {STROKE}/>'
    icon("IconSound", speaker + f'<path d="M80 44 C92 54 92 74 80 84 M92 32 C112 50 112 78 92 96" fill="none" stroke="{W}" stroke-width="8" stroke-linecap="round"/>')
    icon("IconSoundOff", speaker + f'<path d="M80 46 L112 82 M112 46 L80 82" stroke="#f0584a" stroke-width="10" stroke-linecap="round"/>')
    note = (f'<path d="M48 92 L48 30 L104 20 L104 82" fill="none" stroke="{INK}" stroke-width="16" stroke-linejoin="round"/>'
            f'<path d="M48 92 L48 30 L104 20 L104 82" fill="none" stroke="{W}" stroke-width="7" stroke-linejoin="round"/>'
            f'<ellipse cx="36" cy="94" rx="16" ry="12" fill="{W}" {STROKE}/><ellipse cx="92" cy="84" rx="16" ry="12" fill="{W}" {STROKE}/>')
    icon("IconMusic", note)
    icon("IconMusicOff", note + f'<path d="M18 18 L110 110" stroke="#f0584a" stroke-width="11" stroke-linecap="round"/>')
    icon("IconVibrate", f'<rect x="40" y="16" width="48" height="96" rx="10" fill="{W}" {STROKE}/>'
                        f'<path d="M24 44 L16 54 L24 64 L16 74 L24 84 M104 44 L112 54 L104 64 L112 74 L104 84" fill="none" stroke="{W}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    icon("IconChallenge", f'<path d="M72 8 L30 72 L60 72 L50 120 L98 50 L68 50 Z" fill="#ffcc33" {STROKE}/>')
    icon("IconTrophy", f'<path d="M34 18 L94 18 L90 58 C86 76 42 76 38 58 Z" fill="#ffcc33" {STROKE}/>'
                       f'<path d="M34 28 C10 28 14 58 38 58 M94 28 C118 28 114 58 90 58" fill="none" stroke="{INK}" stroke-width="6"/>'
                       f'<rect x="56" y="72" width="16" height="22" fill="#e0a800" {STROKE}/><rect x="36" y="94" width="56" height="18" rx="5" fill="#a0714c" {STROKE}/>')
    icon("IconNoInternet", f'<path d="M14 50 C42 22 86 22 114 50 M30 68 C50 50 78 50 98 68 M46 86 C56 78 72 78 82 86" fill="none" stroke="{W}" stroke-width="10" stroke-linecap="round"/>'
                           f'<circle cx="64" cy="102" r="8" fill="{W}"/><path d="M22 22 L106 106" stroke="#f0584a" stroke-width="11" stroke-linecap="round"/>')
    icon("IconShield", f'<path d="M64 12 L106 28 C106 70 90 98 64 116 C38 98 22 70 22 28 Z" fill="#3a9af0" {STROKE}/>'
                       f'<path d="M44 62 L58 76 L86 46" fill="none" stroke="{W}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>')
    icon("IconHeart", f'<path d="M64 110 C20 80 10 56 16 38 C24 14 56 14 64 38 C72 14 104 14 112 38 C118 56 108 80 64 110 Z" fill="#f0584a" {STROKE}/>')
    icon("IconGem", f'<path d="M24 48 L44 22 L84 22 L104 48 L64 108 Z" fill="#36c6e8" {STROKE}/>'
                    f'<path d="M24 48 L104 48 M44 22 L54 48 L64 108 L74 48 L84 22" fill="none" stroke="#1c8bb0" stroke-width="4" stroke-linejoin="round"/>'
                    '<path d="M46 30 L40 44" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')
    icon("Coin", f'<circle cx="64" cy="68" r="50" fill="#d99a00" {STROKE}/><circle cx="64" cy="62" r="50" fill="#ffcc33" {STROKE}/>'
                 f'<circle cx="64" cy="62" r="36" fill="none" stroke="#e0a800" stroke-width="6"/>'
                 f'<polygon points="{star_points(64, 62, 22, 10)}" fill="#fff1a6" stroke="#c88a00" stroke-width="3" stroke-linejoin="round"/>')
    icon("Star", f'<polygon points="{star_points(64, 68, 58, 26)}" fill="#ffcc33" {STROKE}/>'
                 f'<polygon points="{star_points(64, 68, 34, 15)}" fill="#ffe27a"/>')
    icon("StarEmpty", f'<polygon points="{star_points(64, 68, 58, 26)}" fill="#6b5a48" fill-opacity="0.5" {STROKE}/>')
    icon("Hand",
         f'<path d="M52 118 C38 104 26 92 20 78 C16 68 26 62 34 70 L44 80 L44 22 C44 10 60 10 60 22 L60 58 '
         f'C60 50 76 50 76 60 C76 52 92 52 92 64 C92 56 108 58 108 70 L108 92 C108 104 100 112 96 118 Z" '
         f'fill="#ffe0c2" {STROKE}/>'
         f'<path d="M60 58 L60 72 M76 60 L76 74 M92 64 L92 76" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>', 128)
    icon("Confetti", '<rect x="52" y="40" width="24" height="48" rx="4" fill="#ffffff"/>', 128)
    write("UI/GemBox", svg(300, 96,
        f'<rect x="30" y="14" width="266" height="70" rx="35" fill="#1d2f4a" fill-opacity="0.6" stroke="#ffffff" stroke-width="4" stroke-opacity="0.7"/>'
        f'<g transform="translate(0 0) scale(0.75)"><path d="M24 48 L44 22 L84 22 L104 48 L64 108 Z" fill="#36c6e8" {STROKE}/>'
        f'<path d="M24 48 L104 48" stroke="#1c8bb0" stroke-width="4"/></g>'))
    write("UI/Glow", svg(256, 256, "".join(
        f'<circle cx="128" cy="128" r="{r}" fill="#fff3a0" fill-opacity="{o}"/>' for r, o in [(128, 0.12), (100, 0.15), (72, 0.2), (44, 0.3)])))
    rays = "".join(f'<path d="M256 256 L{256 + 300*math.cos(math.radians(a)):.0f} {256 + 300*math.sin(math.radians(a)):.0f} '
                   f'L{256 + 300*math.cos(math.radians(a+12)):.0f} {256 + 300*math.sin(math.radians(a+12)):.0f} Z" fill="#fff3a0" fill-opacity="0.35"/>'
                   for a in range(0, 360, 30))
    write("UI/Rays", svg(512, 512, rays))


def shop_icons(branch_bodies):
    # Tiles for the shop: a branch style, a background, a bird skin.
    tile = lambda inner: svg(200, 200, '<rect x="4" y="4" width="192" height="192" rx="30" fill="#cfe9f5" stroke="#2b2233" stroke-width="5"/>' + inner)
    for style in STYLES:
        write(f"UI/Shop/Branch{style}", tile(f'<g transform="translate(9 68) scale(0.38)">{branch_bodies[style]}</g>'))
    for name, (sky, ground, extra) in {"Meadow": ("#9fd8f5", "#6bbf4e", '<circle cx="140" cy="60" r="22" fill="#ffe27a"/>'),
                                       "Dusk": ("#8a4f9e", "#3a2350", '<circle cx="60" cy="60" r="18" fill="#fff2c4"/>'),
                                       "Snow": ("#cfe2f3", "#ffffff", '<circle cx="60" cy="50" r="6" fill="#ffffff"/><circle cx="140" cy="80" r="5" fill="#ffffff"/>')}.items():
        write(f"UI/Shop/Background{name}", svg(200, 200,
            f'<rect x="4" y="4" width="192" height="192" rx="30" fill="{sky}"/>{extra}'
            f'<path d="M4 130 Q60 100 110 128 Q150 110 196 124 L196 166 Q196 196 166 196 L34 196 Q4 196 4 166 Z" fill="{ground}"/>'
            '<rect x="4" y="4" width="192" height="192" rx="30" fill="none" stroke="#2b2233" stroke-width="5"/>'))
    bird = ('<ellipse cx="100" cy="120" rx="58" ry="50" fill="#e8443a" stroke="#2b2233" stroke-width="5"/>'
            '<ellipse cx="116" cy="140" rx="36" ry="26" fill="#ffd9d4"/>'
            '<circle cx="124" cy="104" r="13" fill="#ffffff" stroke="#2b2233" stroke-width="3"/><circle cx="127" cy="105" r="7" fill="#2b2233"/>'
            '<path d="M150 110 L176 120 L150 130 Z" fill="#ffb020" stroke="#2b2233" stroke-width="3" stroke-linejoin="round"/>'
            # The red bird's own marks, as on the board: the white heart on its breast, wing and tail.
            '<path d="M44 112 L18 100 L24 122 Z" fill="#c7352c" stroke="#2b2233" stroke-width="4" stroke-linejoin="round"/>'
            '<path d="M62 112 C70 96 92 98 98 116 C92 134 72 138 62 112 Z" fill="#c7352c" stroke="#2b2233" stroke-width="3.5"/>'
            '<path d="M118 162 C100 150 100 136 109 135 C114 134 118 139 118 142 C118 139 122 134 127 135 C136 136 136 150 118 162 Z" fill="#ffffff" stroke="#a82820" stroke-width="2.5"/>')
    hats = {"Default": '<path d="M78 74 L84 48 L94 66 L102 40 L110 66 L120 50 L122 76 Z" fill="#e8443a" stroke="#2b2233" stroke-width="4" stroke-linejoin="round"/>',
            "Party": '<path d="M96 20 L120 74 L74 74 Z" fill="#7b4dff" stroke="#2b2233" stroke-width="4" stroke-linejoin="round"/><circle cx="96" cy="20" r="8" fill="#ff4f8b" stroke="#2b2233" stroke-width="3"/>'
                     '<path d="M86 50 L106 50" stroke="#ffd54a" stroke-width="5" stroke-linecap="round"/>',
            "Winter": '<path d="M66 80 C66 50 80 40 98 40 C116 40 130 50 130 80 Z" fill="#e53950" stroke="#2b2233" stroke-width="4"/>'
                      '<rect x="62" y="74" width="72" height="14" rx="7" fill="#ffffff" stroke="#2b2233" stroke-width="4"/><circle cx="98" cy="38" r="10" fill="#ffffff" stroke="#2b2233" stroke-width="4"/>'}
    for name, hat in hats.items():
        scarf = ('<path d="M52 142 C80 156 124 156 152 138 L152 152 C124 170 80 170 52 156 Z" fill="#2e9e6a" stroke="#2b2233" stroke-width="4"/>'
                 if name == "Winter" else "")
        write(f"UI/Shop/BirdSkin{name}", tile(bird + scarf + hat))


def layout():
    doc = {
        "comment": ("Branch sprites are 480 x 170 px (4.8 x 1.7 units), drawn for the left column. Place the "
                    "sprite's centre at branch-local spriteCentre; the branch origin is the column's x. "
                    "slots are the four bird anchors (bottom of the stack first), on the limb's flat top. "
                    "Written by tools/art/sprites.py."),
        "spriteSize": [BW / 100, BH / 100],
        "spriteCentre": [2.1, 0.0],
        "slots": [[x, SLOT_Y] for x in SLOTS],
        "hintIcon": [2.1, 0.62],
        "tapArea": {"centre": [2.1, 0.3], "size": [4.6, 1.0]},
    }
    with open(os.path.join(ROOT, "Branches", "layout.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    bodies = {}
    for style in STYLES:
        for v in (1, 2, 3):
            b = branch(style, v)
            if v == 1:
                bodies[style] = b
    board_pieces()
    backgrounds()
    backgrounds_wide()
    interface()
    shop_icons(bodies)
    layout()


if __name__ == "__main__":
    main()
