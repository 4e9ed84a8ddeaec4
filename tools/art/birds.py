#!/usr/bin/env python3
"""Writes the bird skeletons (assets/Birds/Bird{k}.json) and their SVG parts (assets/Birds/Parts/).

Every colour has its own chest marking, crest and tail, so no two birds differ by hue alone.
Birds face right (+x) in the setup pose: a fresh bird sits on a left branch looking inward.
Units: 100 px per world unit; the root bone is at the feet, on the perch.

Run from the repository root: python3 tools/art/birds.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Birds")
PARTS = os.path.join(ROOT, "Parts")
OUTLINE = "#2b2233"

# id, name, body, shade, belly, marking ink, marking, crest, tail
COLOURS = [
    (0, "Red",    "#e8443a", "#a82820", "#ffd9d4", "#ffffff", "heart",   "spikes",  "fan"),
    (1, "Orange", "#fb8f1c", "#c45a00", "#ffe6c4", "#9a4300", "stripes", "curl",    "long"),
    (2, "Yellow", "#ffd93b", "#d9a600", "#fff8d0", "#8a5a00", "dots",    "tuft",    "round"),
    (3, "Green",  "#46b04a", "#1f6b24", "#d4f0d0", "#17541b", "chevron", "leaf",    "fork"),
    (4, "Teal",   "#1cb5c4", "#0a6670", "#c8f3f6", "#064a52", "diamond", "plume",   "square"),
    (5, "Blue",   "#2f7fe0", "#123f8f", "#cfe2ff", "#ffffff", "star",    "mohawk",  "double"),
    (6, "Purple", "#9146b8", "#4c1a6e", "#ead2f5", "#ffe066", "moon",    "crown",   "curly"),
    (7, "Pink",   "#f57aa8", "#b5336a", "#ffe4ef", "#b5336a", "waves",   "bow",     "heart"),
    (8, "Brown",  "#7d5a48", "#3e281e", "#e6d8cc", "#5a3c2c", "scales",  "tufts",   "barred"),
    (9, "Grey",   "#8c9ba6", "#3c4a54", "#f1f4f6", "#3c4a54", "bib",     "antenna", "streamer"),
]
SKINS = ["default", "party", "winter"]


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def write(path, text):
    full = os.path.join(PARTS, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
    return "Birds/Parts/" + path


# ---------------------------------------------------------------- per-colour parts

def body_svg(c):
    _, _, fill, shade, belly, *_ = c
    # 84 x 74: a plump round bird, belly towards the front (right); flat shading that every
    # SVG rasteriser draws alike.
    body = (f'<ellipse cx="42" cy="37" rx="39" ry="34" fill="{fill}"/>'
            f'<path d="M6 44 C10 62 30 71 46 70 C30 66 16 58 12 40 Z" fill="{shade}" fill-opacity="0.45"/>'
            f'<ellipse cx="52" cy="50" rx="25" ry="19" fill="{belly}"/>'
            f'<ellipse cx="30" cy="15" rx="13" ry="6" fill="#ffffff" fill-opacity="0.35"/>'
            f'<ellipse cx="42" cy="37" rx="39" ry="34" fill="none" stroke="{OUTLINE}" stroke-width="3"/>')
    return svg(84, 74, body)


def marking_svg(c):
    ink, kind = c[5], c[6]
    w, h = 40, 30
    s = ""
    if kind == "heart":
        s = f'<path d="M20 27 C6 18 6 6 14 5 C18 4 20 8 20 10 C20 8 22 4 26 5 C34 6 34 18 20 27 Z" fill="{ink}" stroke="#a82820" stroke-width="1.5"/>'
    elif kind == "stripes":
        s = "".join(f'<rect x="{6+i*2}" y="{5+i*8}" width="{28-i*4}" height="4" rx="2" fill="{ink}"/>' for i in range(3))
    elif kind == "dots":
        pts = [(10, 8), (22, 6), (32, 11), (15, 18), (27, 20), (20, 27)]
        s = "".join(f'<circle cx="{x}" cy="{y}" r="3.2" fill="{ink}"/>' for x, y in pts)
    elif kind == "chevron":
        s = (f'<path d="M6 6 L20 18 L34 6" fill="none" stroke="{ink}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="M10 17 L20 26 L30 17" fill="none" stroke="{ink}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
    elif kind == "diamond":
        s = (f'<path d="M20 2 L32 15 L20 28 L8 15 Z" fill="{ink}"/>'
             f'<path d="M20 9 L26 15 L20 21 L14 15 Z" fill="#c8f3f6"/>')
    elif kind == "star":
        pts = []
        for i in range(10):
            r = 13 if i % 2 == 0 else 5.5
            a = -math.pi / 2 + i * math.pi / 5
            pts.append(f"{20 + r * math.cos(a):.1f},{16 + r * math.sin(a):.1f}")
        s = f'<polygon points="{" ".join(pts)}" fill="{ink}" stroke="#123f8f" stroke-width="1.5" stroke-linejoin="round"/>'
    elif kind == "moon":
        s = f'<path d="M24 3 A12 12 0 1 0 24 27 A9 9 0 1 1 24 3 Z" fill="{ink}" stroke="#4c1a6e" stroke-width="1.5"/>'
    elif kind == "waves":
        s = "".join(f'<path d="M4 {8+i*10} Q10 {3+i*10} 16 {8+i*10} T28 {8+i*10} T40 {8+i*10}" fill="none" stroke="{ink}" stroke-width="3.5" stroke-linecap="round"/>' for i in range(3))
    elif kind == "scales":
        s = ""
        for row, (y, xs) in enumerate([(9, (8, 20, 32)), (18, (14, 26)), (27, (20,))]):
            for x in xs:
                s += f'<path d="M{x-6} {y-4} A6 6 0 0 0 {x+6} {y-4}" fill="none" stroke="{ink}" stroke-width="2.8" stroke-linecap="round"/>'
    elif kind == "bib":
        s = (f'<path d="M6 3 L34 3 L20 28 Z" fill="{ink}" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
             f'<path d="M13 7 L27 7 L20 20 Z" fill="#ffffff"/>')
    return svg(w, h, s)


def crest_svg(c):
    fill, shade, kind = c[2], c[3], c[7]
    w, h = 40, 30
    st = f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"'
    if kind == "spikes":
        s = f'<path d="M6 30 L8 8 L15 22 L20 2 L25 22 L32 8 L34 30 Z" fill="{fill}" {st}/>'
    elif kind == "curl":
        s = f'<path d="M16 30 C12 18 14 6 24 4 C32 3 34 12 28 15 C24 17 21 13 24 11" fill="none" stroke="{shade}" stroke-width="6" stroke-linecap="round"/>'
    elif kind == "tuft":
        s = (f'<circle cx="15" cy="20" r="8" fill="{fill}" {st}/>'
             f'<circle cx="25" cy="15" r="9" fill="{fill}" {st}/>')
    elif kind == "leaf":
        s = (f'<path d="M18 30 C8 22 10 8 26 2 C32 14 28 26 18 30 Z" fill="{shade}" {st}/>'
             f'<path d="M18 28 C20 20 23 12 26 5" fill="none" stroke="#d4f0d0" stroke-width="2"/>')
    elif kind == "plume":
        s = f'<path d="M26 30 C20 20 12 12 2 10 C10 6 22 8 30 16 C34 20 34 26 32 30 Z" fill="{shade}" {st}/>'
    elif kind == "mohawk":
        s = f'<path d="M4 30 L7 14 L12 24 L15 8 L20 22 L23 5 L28 21 L32 10 L36 30 Z" fill="{shade}" {st}/>'
    elif kind == "crown":
        s = (f'<path d="M5 30 L5 14 L12 22 L20 10 L28 22 L35 14 L35 30 Z" fill="#ffd54a" {st}/>'
             f'<circle cx="5" cy="12" r="3" fill="#ffd54a" {st}/><circle cx="20" cy="8" r="3" fill="#ffd54a" {st}/>'
             f'<circle cx="35" cy="12" r="3" fill="#ffd54a" {st}/>')
    elif kind == "bow":
        s = (f'<path d="M20 22 L6 12 L6 30 Z" fill="#ff4f8b" {st}/><path d="M20 22 L34 12 L34 30 Z" fill="#ff4f8b" {st}/>'
             f'<circle cx="20" cy="22" r="4.5" fill="#ffd0e2" {st}/>')
    elif kind == "tufts":
        s = (f'<path d="M6 30 L4 6 L16 24 Z" fill="{shade}" {st}/>'
             f'<path d="M34 30 L36 6 L24 24 Z" fill="{shade}" {st}/>')
    elif kind == "antenna":
        s = (f'<path d="M20 30 C19 22 22 14 20 8" fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>'
             f'<circle cx="20" cy="7" r="5.5" fill="{shade}" {st}/>')
    return svg(w, h, s)


def tail_svg(c):
    fill, shade, kind = c[2], c[3], c[8]
    w, h = 44, 36
    st = f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"'
    # The tail root is at the right edge (x = 44, y = 18), where it meets the body.
    if kind == "fan":
        s = (f'<path d="M44 18 L6 4 L10 12 Z" fill="{shade}" {st}/>'
             f'<path d="M44 18 L2 18 L8 26 Z" fill="{fill}" {st}/>'
             f'<path d="M44 18 L6 32 L4 22 Z" fill="{shade}" {st}/>')
    elif kind == "long":
        s = f'<path d="M44 14 L2 20 L44 24 Z" fill="{shade}" {st}/>'
    elif kind == "round":
        s = f'<path d="M44 12 C30 4 14 8 14 18 C14 28 30 32 44 24 Z" fill="{shade}" {st}/>'
    elif kind == "fork":
        s = f'<path d="M44 12 L4 4 L22 18 L4 32 L44 24 Z" fill="{shade}" {st}/>'
    elif kind == "square":
        s = (f'<path d="M44 12 L12 8 L12 28 L44 24 Z" fill="{shade}" {st}/>'
             f'<path d="M14 12 L14 24" stroke="{fill}" stroke-width="3"/>')
    elif kind == "double":
        s = (f'<path d="M44 14 L6 8 L44 19 Z" fill="{shade}" {st}/>'
             f'<path d="M44 19 L6 28 L44 24 Z" fill="{fill}" {st}/>')
    elif kind == "curly":
        s = (f'<path d="M44 18 C30 18 16 24 12 16 C9 9 18 6 22 11 C25 15 20 18 18 15" fill="none" stroke="{shade}" stroke-width="7" stroke-linecap="round"/>')
    elif kind == "heart":
        s = f'<path d="M44 18 C34 18 24 30 12 26 C2 22 6 12 12 14 C6 8 14 2 22 8 C30 14 36 18 44 18 Z" fill="{shade}" {st}/>'
    elif kind == "barred":
        s = (f'<path d="M44 12 L6 6 L4 30 L44 24 Z" fill="{fill}" {st}/>'
             + "".join(f'<path d="M{12+i*9} {7+i*0.8} L{12+i*9} {29-i*0.8}" stroke="{shade}" stroke-width="3.5"/>' for i in range(3)))
    elif kind == "streamer":
        s = (f'<path d="M44 15 C30 14 16 4 2 6" fill="none" stroke="{shade}" stroke-width="5" stroke-linecap="round"/>'
             f'<path d="M44 21 C30 22 16 32 2 30" fill="none" stroke="{shade}" stroke-width="5" stroke-linecap="round"/>')
    return svg(w, h, s)


def wing_svg(fill, shade, back=False):
    # 46 x 32; the shoulder is at the right (x = 40, y = 8); feathers sweep back (to the left).
    col = shade if back else fill
    s = (f'<path d="M40 6 C44 14 40 24 30 28 C20 31 8 30 3 26 C10 24 12 22 10 20 C16 19 18 17 16 15 '
         f'C22 14 24 11 22 9 C28 5 34 3 40 6 Z" fill="{col}" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>')
    if not back:
        s += f'<path d="M36 10 C34 16 28 20 18 22" fill="none" stroke="{shade}" stroke-width="2.5" stroke-linecap="round"/>'
    return svg(46, 32, s)


# ---------------------------------------------------------------- shared parts

def common_parts():
    p = {}
    p["eye"] = write("Common/Eye", svg(20, 20,
        f'<circle cx="10" cy="10" r="8.5" fill="#ffffff" stroke="{OUTLINE}" stroke-width="2"/>'
        f'<circle cx="12" cy="10.5" r="5" fill="{OUTLINE}"/><circle cx="13.8" cy="8.2" r="1.8" fill="#ffffff"/>'))
    p["eyeClosed"] = write("Common/EyeClosed", svg(20, 20,
        f'<path d="M3 11 Q10 16 17 11" fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>'))
    p["eyeHappy"] = write("Common/EyeHappy", svg(20, 20,
        '<path d="M3 13 Q10 3 17 13" fill="none" stroke="#ffffff" stroke-width="5.5" stroke-linecap="round"/>'
        f'<path d="M3 13 Q10 3 17 13" fill="none" stroke="{OUTLINE}" stroke-width="3.2" stroke-linecap="round"/>'))
    p["beak"] = write("Common/Beak", svg(22, 18,
        f'<path d="M2 3 L20 9 L2 15 Z" fill="#ffb020" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
        f'<path d="M2 9 L16 9" stroke="#c47a00" stroke-width="1.5"/>'))
    p["beakOpen"] = write("Common/BeakOpen", svg(22, 18,
        f'<path d="M2 2 L20 5 L2 9 Z" fill="#ffb020" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
        f'<path d="M2 10 L17 14 L2 16 Z" fill="#ffb020" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
        f'<path d="M2 9 L8 10" stroke="#c0392b" stroke-width="2"/>'))
    p["cheek"] = write("Common/Cheek", svg(16, 10, '<ellipse cx="8" cy="5" rx="7" ry="4" fill="#ff6f8a" fill-opacity="0.55"/>'))
    p["feet"] = write("Common/Feet", svg(40, 14,
        f'<path d="M10 0 L10 9 M4 12 L10 9 L16 12 M26 0 L26 9 M20 12 L26 9 L32 12" fill="none" '
        f'stroke="#e08a00" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'))
    p["feetTucked"] = write("Common/FeetTucked", svg(40, 14,
        f'<path d="M8 2 L16 6 M20 2 L28 6" fill="none" stroke="#e08a00" stroke-width="3.5" stroke-linecap="round"/>'))
    p["mask"] = write("Common/Mask", svg(36, 18,
        f'<path d="M2 8 C6 2 30 1 34 7 C34 13 28 16 18 14 C10 16 3 14 2 8 Z" fill="{OUTLINE}"/>'))
    # Party hat: a striped cone with a pom-pom.
    p["partyHat"] = write("Common/PartyHat", svg(34, 44,
        '<defs><linearGradient id="h" x1="0%" y1="0%" x2="100%" y2="0%"><stop offset="0" stop-color="#7b4dff"/>'
        '<stop offset="1" stop-color="#4a22c9"/></linearGradient></defs>'
        f'<path d="M17 6 L31 40 L3 40 Z" fill="url(#h)" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>'
        '<path d="M12 18 L22 18 M9 26 L25 26 M6 34 L28 34" stroke="#ffd54a" stroke-width="3.5" stroke-linecap="round"/>'
        f'<circle cx="17" cy="6" r="5" fill="#ff4f8b" stroke="{OUTLINE}" stroke-width="2"/>'
        f'<path d="M2 40 L32 40" stroke="{OUTLINE}" stroke-width="2.5" stroke-linecap="round"/>'))
    # Winter: a knitted bobble hat and a scarf.
    p["bobbleHat"] = write("Common/BobbleHat", svg(44, 38,
        f'<path d="M6 32 C6 14 14 8 22 8 C30 8 38 14 38 32 Z" fill="#e53950" stroke="{OUTLINE}" stroke-width="2.5"/>'
        '<path d="M14 13 L14 30 M22 9 L22 30 M30 13 L30 30" stroke="#b8243a" stroke-width="2"/>'
        f'<rect x="3" y="28" width="38" height="8" rx="4" fill="#ffffff" stroke="{OUTLINE}" stroke-width="2.5"/>'
        f'<circle cx="22" cy="7" r="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="2.5"/>'))
    p["scarf"] = write("Common/Scarf", svg(64, 40,
        f'<path d="M4 10 C20 18 44 18 60 8 L60 18 C44 28 20 28 4 20 Z" fill="#2e9e6a" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>'
        '<path d="M18 17 L18 25 M32 19 L32 27 M46 17 L46 24" stroke="#ffffff" stroke-width="3"/>'
        f'<path d="M12 20 L6 38 L16 37 L20 22 Z" fill="#2e9e6a" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>'
        '<path d="M8 33 L16 33" stroke="#ffffff" stroke-width="2.5"/>'))
    return p


# ---------------------------------------------------------------- skeleton

def u(px):
    return round(px / 100.0, 4)


def att(image, x, y, rotation=0, sx=1, sy=1):
    a = {"image": image, "x": x, "y": y}
    if rotation:
        a["rotation"] = rotation
    if sx != 1:
        a["scaleX"] = sx
    if sy != 1:
        a["scaleY"] = sy
    return a


def keys(*pairs, curve="smooth", kind="value"):
    out = []
    for p in pairs:
        if kind == "value":
            out.append({"time": p[0], "value": p[1], "curve": curve})
        else:
            out.append({"time": p[0], "x": p[1], "y": p[2], "curve": curve})
    return out


def xy(*triples, curve="smooth"):
    return keys(*triples, curve=curve, kind="xy")


def animations():
    idle = {
        "duration": 2.4,
        "bones": {
            "body": {"scale": xy((0, 1, 1), (1.2, 0.985, 1.045), (2.4, 1, 1))},
            "head": {"rotate": keys((0, 0), (0.6, 5), (1.2, 0), (1.8, -4), (2.4, 0))},
            "tail": {"rotate": keys((0, 0), (1.2, 8), (2.4, 0))},
            "wing": {"rotate": keys((0, 0), (1.2, -4), (2.4, 0))},
        },
        "slots": {"eye": {"attachment": [{"time": 0, "name": "eye"}, {"time": 1.9, "name": "eyeClosed"},
                                         {"time": 2.02, "name": "eye"}]}},
    }
    fly = {
        "duration": 0.32,
        "bones": {
            # The wings beat between raised high and level, never folded against the body, so a
            # bird in flight reads as flying.
            "wing": {"rotate": keys((0, -115), (0.16, -20), (0.32, -115))},
            "wingBack": {"rotate": keys((0, -95), (0.16, -12), (0.32, -95))},
            "body": {"translate": xy((0, 0, 0), (0.16, 0, 0.05), (0.32, 0, 0)),
                     "rotate": keys((0, -8), (0.32, -8), curve="linear")},
            "tail": {"rotate": keys((0, 12), (0.16, -6), (0.32, 12))},
            "head": {"rotate": keys((0, 6), (0.32, 6), curve="linear")},
        },
        "slots": {"feet": {"attachment": [{"time": 0, "name": "feetTucked"}]},
                  "beak": {"attachment": [{"time": 0, "name": "beak"}]}},
    }
    grounding = {
        "duration": 0.45,
        "bones": {
            "body": {"scale": xy((0, 1.14, 0.8), (0.12, 0.93, 1.1), (0.26, 1.04, 0.96), (0.45, 1, 1))},
            "wing": {"rotate": keys((0, -45), (0.2, 12), (0.45, 0))},
            "wingBack": {"rotate": keys((0, -35), (0.2, 8), (0.45, 0))},
            "tail": {"rotate": keys((0, 18), (0.2, -10), (0.45, 0))},
            "head": {"rotate": keys((0, -8), (0.2, 5), (0.45, 0))},
        },
        "slots": {"eye": {"attachment": [{"time": 0, "name": "eyeClosed"}, {"time": 0.12, "name": "eye"}]}},
    }
    touching = {
        "duration": 0.6,
        "bones": {
            "root": {"translate": xy((0, 0, 0), (0.15, 0, 0.16), (0.3, 0, 0), (0.6, 0, 0))},
            "body": {"scale": xy((0, 1, 1), (0.06, 0.94, 1.07), (0.3, 1.1, 0.9), (0.42, 1, 1), (0.6, 1, 1))},
            "wing": {"rotate": keys((0, 0), (0.1, -55), (0.2, 0), (0.3, -35), (0.42, 0), (0.6, 0))},
            "wingBack": {"rotate": keys((0, 0), (0.1, -40), (0.2, 0), (0.3, -25), (0.42, 0), (0.6, 0))},
            "head": {"rotate": keys((0, 0), (0.15, 9), (0.45, -5), (0.6, 0))},
            "tail": {"rotate": keys((0, 0), (0.15, 22), (0.3, 0), (0.6, 0))},
        },
        "slots": {"eye": {"attachment": [{"time": 0, "name": "eyeHappy"}]},
                  "beak": {"attachment": [{"time": 0, "name": "beakOpen"}]}},
    }
    return {"idle": idle, "fly": fly, "grounding": grounding, "touching": touching}


def skeleton(c, common):
    k, name = c[0], c[1]
    folder = f"Bird{k}"
    body = write(f"{folder}/Body", body_svg(c))
    marking = write(f"{folder}/Marking", marking_svg(c))
    crest = write(f"{folder}/Crest", crest_svg(c))
    tail = write(f"{folder}/Tail", tail_svg(c))
    wing = write(f"{folder}/Wing", wing_svg(c[2], c[3]))
    wing_back = write(f"{folder}/WingBack", wing_svg(c[2], c[3], back=True))

    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "x": 0, "y": 0.07},
        {"name": "tail", "parent": "body", "x": -0.3, "y": 0.3},
        {"name": "wingBack", "parent": "body", "x": 0.04, "y": 0.44},
        {"name": "wing", "parent": "body", "x": -0.02, "y": 0.4},
        {"name": "head", "parent": "body", "x": 0.12, "y": 0.46},
    ]
    slots = [
        {"name": "tail", "bone": "tail", "attachment": "tail"},
        {"name": "wingBack", "bone": "wingBack", "attachment": "wingBack"},
        {"name": "feet", "bone": "root", "attachment": "feet"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "marking", "bone": "body", "attachment": "marking"},
        {"name": "scarf", "bone": "body", "attachment": "scarf"},
        {"name": "wing", "bone": "wing", "attachment": "wing"},
        {"name": "cheek", "bone": "head", "attachment": "cheek"},
        {"name": "mask", "bone": "head", "attachment": "mask"},
        {"name": "eye", "bone": "head", "attachment": "eye"},
        {"name": "beak", "bone": "head", "attachment": "beak"},
        {"name": "crest", "bone": "head", "attachment": "crest"},
        {"name": "hat", "bone": "head", "attachment": "hat"},
    ]
    default = {
        "tail": {"tail": att(tail, -0.13, 0.0, sx=0.72, sy=0.85)},
        "wingBack": {"wingBack": att(wing_back, -0.14, -0.02, sx=0.9, sy=0.9)},
        "feet": {"feet": att(common["feet"], 0.0, 0.05), "feetTucked": att(common["feetTucked"], -0.04, 0.1)},
        "body": {"body": att(body, 0.0, 0.34)},
        "marking": {"marking": att(marking, 0.13, 0.2)},
        "wing": {"wing": att(wing, -0.17, -0.05)},
        "cheek": {"cheek": att(common["cheek"], 0.07, -0.08)},
        "eye": {"eye": att(common["eye"], 0.09, 0.03), "eyeClosed": att(common["eyeClosed"], 0.09, 0.03),
                "eyeHappy": att(common["eyeHappy"], 0.09, 0.03)},
        "beak": {"beak": att(common["beak"], 0.29, -0.04), "beakOpen": att(common["beakOpen"], 0.29, -0.04)},
        "crest": {"crest": att(crest, -0.02, 0.32, rotation=-8, sx=0.85, sy=0.85)},
    }
    if c[6] == "bib":  # the grey bird wears a bandit mask as well
        default["mask"] = {"mask": att(common["mask"], 0.08, 0.03)}
    skins = {
        "default": default,
        "party": {"hat": {"hat": att(common["partyHat"], -0.07, 0.4, rotation=14)}},
        "winter": {"hat": {"hat": att(common["bobbleHat"], -0.06, 0.33, rotation=10)},
                   "scarf": {"scarf": att(common["scarf"], 0.05, 0.36)}},
    }
    return {
        "comment": ("Roost bird, colour id %d (%s). Faces right (+x) in the setup pose: a fresh bird "
                    "sits on a left branch looking toward the screen centre; the board mirrors it on the "
                    "right. Units are world units (100 px each); the root bone sits on the perch. "
                    "Written by tools/art/birds.py." % (k, name)),
        "name": name,
        "marking": c[6], "crest": c[7], "tail": c[8],
        "bones": bones,
        "slots": slots,
        "skins": skins,
        "animations": animations(),
    }


def main():
    common = common_parts()
    for c in COLOURS:
        doc = skeleton(c, common)
        with open(os.path.join(ROOT, f"Bird{c[0]}.json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
