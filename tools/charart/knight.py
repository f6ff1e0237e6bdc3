"""The Knight: silver armour, red plume, blue cape, a longsword. Faces right."""

import math

from lib import Img, Sprite, MAT, capsule, disc, draw, ellipse, line, poly, polar, rect, rows


def blade(img, hx, hy, deg, length=11, guard=True):
    """A longsword with its grip at (hx, hy), pointing at deg."""
    tx, ty = polar(hx, hy, length, deg)
    bx, by = polar(hx, hy, 2.2, deg)
    # blade: a light edge line along a steel body
    draw(img, capsule(bx, by, tx, ty, 0.9), "steel", mode="edge")
    ex, ey = polar(bx, by, 0.6, deg - 90)
    tx2, ty2 = polar(tx, ty, 0.6, deg - 90)
    img.only_over(line(ex, ey, tx2 - (tx2 - ex) * 0.1, ty2 - (ty2 - ey) * 0.1), "N")
    if guard:
        g1 = polar(bx, by, 2.2, deg - 90)
        g2 = polar(bx, by, 2.2, deg + 90)
        draw(img, capsule(g1[0], g1[1], g2[0], g2[1], 0.75), ("Y", "X", "X", "T"), mode="edge")
        px, py = polar(hx, hy, -1.4, deg)
        draw(img, disc(px, py, 0.8), ("Y", "X", "T", "T"), mode="flat")


def leg(img, hx, hy, thigh_deg, shin_deg, mat, thigh=4.2, shin=4.2):
    kx, ky = polar(hx, hy, thigh, thigh_deg)
    ax, ay = polar(kx, ky, shin, shin_deg)
    draw(img, capsule(hx, hy, kx, ky, 1.5) | capsule(kx, ky, ax, ay, 1.3), mat, mode="edge")
    img.only_over({(int(kx + 0.5), int(ky))}, mat[0])  # knee cop glint
    draw(img, capsule(ax - 0.6, ay, ax + 1.9, ay + 0.3, 1.2), "iron", mode="edge")
    return ax, ay


def arm(img, sx, sy, up_deg, fore_deg, mat, upper=3.4, fore=3.2):
    ex, ey = polar(sx, sy, upper, up_deg)
    hx, hy = polar(ex, ey, fore, fore_deg)
    draw(img, capsule(sx, sy, ex, ey, 1.3) | capsule(ex, ey, hx, hy, 1.2), mat, mode="edge")
    draw(img, disc(hx, hy, 1.2), "iron", mode="round")  # gauntlet
    return hx, hy


def cape(img, sx, sy, wave, length=11, lift=0.0):
    """The cape hangs from the shoulders and streams behind (left)."""
    tip = -2.5 - lift * 4
    pts = [(sx + 1, sy - 1), (sx + 3, sy), (sx + 1.5, sy + length * 0.55),
           (sx + 1 + tip * 0.4, sy + length + wave * 0.3),
           (sx - 1.8 + tip, sy + length - 1 + wave), (sx - 1 + tip * 0.6, sy + length * 0.5),
           (sx - 1.2, sy + 1)]
    m = poly(pts)
    draw(img, m, "cape", mode="round")
    # a fold line
    fx, fy = sx - 0.2 + tip * 0.3, sy + length * 0.45
    img.only_over(line(sx + 0.2, sy + 2, fx, fy + 3), "O")


def plume(img, x, y, wave):
    """Red horsehair plume on the helmet crest, trailing back and down."""
    pts = [(x + 2.0, y + 1.5), (x + 1.0, y - 1.4), (x - 2.0, y - 2.2 + wave * 0.2),
           (x - 5.0, y - 0.6 + wave * 0.6), (x - 7.0, y + 3.0 + wave), (x - 5.5, y + 4.2 + wave),
           (x - 4.0, y + 2.2 + wave * 0.6), (x - 1.5, y + 1.6)]
    m = poly(pts)
    draw(img, m, ("b", "a", "Z", "Z"), mode="round")
    img.only_over(line(x - 0.5, y - 0.2, x - 3.5, y + 0.4 + wave * 0.4), "b")


HELM = """
....AAAA...
..AANNMMA..
.ANNMMMMMA.
.ANMMMMMLLA
ANMMMMMMLLA
ANMMMAAAAAA
AMMMMLJLJKA
ALMMMLLLLKA
.ALLLLLLKKA
..AAAAAAAA.
"""

BODY = """
.AJKLMLKJA.
ANMMMMMLLKA
ANMMMMMLLKA
AMMMMMLLLKA
ALMMMLLLKKA
ASTTTXTTTSA
AKLLLKLLLKA
.AKKAKKAKKA
..AA.AA.AA.
"""

LIMB_F = ("M", "L", "K", "J")
LIMB_B = ("L", "K", "J", "A")


def knight(w, h, ox, oy, p):
    """One pose. p: dict of joint angles and offsets; (ox, oy) is the feet point."""
    img = Img(w, h)
    bx = ox + p.get("bx", 0)
    by = oy + p.get("by", 0)
    hip_y = by - 9.2
    top = int(round(hip_y)) - 7   # top row of the body plate
    # back layer: cape, back arm, back leg
    cape(img, bx - 3, top + 1, p.get("cape", 0), lift=p.get("lift", 0))
    leg(img, bx - 1.2, hip_y, p["bthigh"], p["bshin"], LIMB_B)
    arm(img, bx - 2.5, top + 2, p.get("bup", 100), p.get("bfore", 80), LIMB_B)
    leg(img, bx + 0.8, hip_y, p["fthigh"], p["fshin"], LIMB_F)
    rows(img, int(bx) - 5, top, BODY)
    plume(img, bx - 0.5, top - 8.4, p.get("plume", 0))
    rows(img, int(bx) - 4, top - 9, HELM)
    # front arm with the sword
    sx, sy = bx + 2.5, top + 2.2
    ex, ey = polar(sx, sy, 3.4, p["fup"])
    hx, hy = polar(ex, ey, 3.2, p["ffore"])
    if p.get("sword_behind", False):
        blade(img, hx, hy, p["sword"], p.get("blade", 10))
        arm(img, sx, sy, p["fup"], p["ffore"], LIMB_F)
    else:
        arm(img, sx, sy, p["fup"], p["ffore"], LIMB_F)
        blade(img, hx, hy, p["sword"], p.get("blade", 10))
        draw(img, disc(hx, hy, 1.1), "iron", mode="round")
    # pauldron over the shoulder joint
    draw(img, ellipse(bx + 2.0, top + 1.6, 2.4, 1.8), LIMB_F, mode="round")
    img.outline("A")
    return img


def run_cycle(n=8):
    frames = []
    for i in range(n):
        t = 2 * math.pi * i / n
        s, c = math.sin(t), math.cos(t)
        s2, c2 = math.sin(t + math.pi), math.cos(t + math.pi)
        bend_f = 12 + 55 * max(0.0, c)
        bend_b = 12 + 55 * max(0.0, c2)
        p = {
            "fthigh": 90 - 40 * s, "fshin": 90 - 40 * s + bend_f,
            "bthigh": 90 - 40 * s2, "bshin": 90 - 40 * s2 + bend_b,
            "by": -1 if abs(s) < 0.75 else 0,
            "fup": 78 + 10 * s, "ffore": -5 + 8 * s, "sword": -52 + 6 * s, "blade": 10,
            "bup": 110 - 30 * s, "bfore": 60 - 30 * s,
            "cape": 1.5 * math.sin(t * 2), "lift": 0.6 + 0.3 * math.sin(t * 2),
            "plume": 0.8 * math.sin(t * 2 + 1),
        }
        frames.append(p)
    return frames


def idle_cycle(n=4):
    frames = []
    for i in range(n):
        t = 2 * math.pi * i / n
        b = 1 if i in (2, 3) else 0
        p = {
            "fthigh": 80, "fshin": 95, "bthigh": 100, "bshin": 98,
            "by": b,
            "fup": 80, "ffore": 15 + 3 * b, "sword": 68 - 2 * b,
            "bup": 100, "bfore": 90,
            "cape": 0.6 * math.sin(t), "lift": 0.05, "plume": 0.6 * math.sin(t) + b,
        }
        frames.append(p)
    return frames


def attack_cycle():
    base = {"fthigh": 70, "fshin": 95, "bthigh": 112, "bshin": 105, "bup": 120, "bfore": 100}
    keys = [
        # wind-up: blade raised back over the shoulder
        {"by": 0, "bx": -1, "fup": 215, "ffore": 250, "sword": 200, "cape": 0, "lift": 0.2, "plume": 0,
         "sword_behind": True, "fthigh": 78, "fshin": 92},
        {"by": -1, "bx": -1, "fup": 235, "ffore": 270, "sword": 235, "cape": 0.5, "lift": 0.3, "plume": -0.5,
         "sword_behind": True},
        # the swing: overhead, forward, down
        {"by": 0, "bx": 1, "fup": 300, "ffore": 320, "sword": 318, "cape": 1, "lift": 0.8, "plume": 1,
         "blade": 13},
        {"by": 1, "bx": 2, "fup": 355, "ffore": 5, "sword": 10, "cape": 1.5, "lift": 1.0, "plume": 1.5,
         "blade": 14, "fthigh": 62, "fshin": 92},
        {"by": 1, "bx": 2, "fup": 30, "ffore": 40, "sword": 48, "cape": 1, "lift": 0.7, "plume": 1.2,
         "blade": 13, "fthigh": 62, "fshin": 92},
        # recover
        {"by": 0, "bx": 1, "fup": 80, "ffore": 30, "sword": -30, "cape": 0.5, "lift": 0.3, "plume": 0.5},
    ]
    out = []
    for k in keys:
        p = dict(base)
        p.update(k)
        out.append(p)
    return out


def smear(img, cx, cy, r, a0, a1, width=2.5):
    """The white-blue sweep the blade leaves on the swing frames (drawn under the outline pass)."""
    steps = 40
    for i in range(steps + 1):
        a = a0 + (a1 - a0) * i / steps
        for k in range(int(width * 2) + 1):
            rr = r - k * 0.5
            x, y = polar(cx, cy, rr, a)
            if img.get(int(x), int(y)) is None:
                img.set(int(x), int(y), "R" if k < width else "Q")


def build():
    sprites = []
    W, H, OX, OY = 24, 28, 12, 28
    run = Sprite("spr_player_run", W, H, OX, OY, bbox=(7, 4, 17, 28), speed=0.25,
                 note="8-frame run cycle")
    for p in run_cycle(8):
        run.add(knight(W, H, OX, OY, p))
    sprites.append(run)
    idle = Sprite("spr_player_idle", W, H, OX, OY, bbox=(7, 4, 17, 28), speed=0.08,
                  note="4-frame breathing")
    for p in idle_cycle(4):
        idle.add(knight(W, H, OX, OY, p))
    sprites.append(idle)
    # The swing must reach an enemy standing at the stop distance (70 screen px, 35 art px past
    # his body), so the box runs far ahead of him and the blade throws a crescent wave that far.
    AW, AH, AOX, AOY = 60, 34, 14, 34
    att = Sprite("spr_player_attack", AW, AH, AOX, AOY, bbox=(9, 4, 60, 34), speed=0.3,
                 note="6-frame sword swing throwing a crescent wave; body at the run sprite's place;"
                      " bbox reaches 46 art px ahead of his feet")
    for i, p in enumerate(attack_cycle()):
        img = knight(AW, AH, AOX, AOY, p)
        arcs = {2: (235, 318, 2), 3: (300, 372, 3), 4: (345, 408, 2)}
        if i in arcs:
            a0, a1, wdt = arcs[i]
            sm = Img(AW, AH)
            smear(sm, AOX + 3 + p.get("bx", 0), AOY + p.get("by", 0) - 14.5, 18.5, a0, a1, wdt)
            sm.paste(img)
            img = sm
        waves = {3: (AOX + 20, 0.0), 4: (AOX + 29, 0.3), 5: (AOX + 36, 0.6)}
        if i in waves:
            wx, fade = waves[i]
            wave = Img(AW, AH)
            smear(wave, wx, AOY - 13, 11, 300, 420, 3.5 - fade * 2)
            if fade:
                wave.dissolve(fade, i)
            wave.paste(img)
            img = wave
        att.add(img)
    sprites.append(att)
    return sprites
