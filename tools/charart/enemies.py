"""The regular enemies, each with its idle/move loop and its death. All face left."""

import math

from lib import (Img, Sprite, MAT, capsule, disc, draw, ellipse, line, poly, polar, rect, rows,
                 ring4)
from common import death, puff


def half_ellipse(cx, cy, rx, ry, cut):
    return {(x, y) for (x, y) in ellipse(cx, cy, rx, ry) if y < cut}


# ------------------------------------------------------------------ mushrooms
def mushroom(cap_mat, spot, squash, poison=False, w=16, h=17):
    img = Img(w, h)
    ox, oy = w // 2, h
    s = squash  # -1 stretched .. +1 squashed
    # feet
    for fx in (ox - 3, ox + 2):
        draw(img, ellipse(fx + 0.5, oy - 1.2, 1.8, 1.2), "leather", mode="round")
    # stem with the face
    sw = 3.6 + 0.4 * s
    stem_top = oy - 8 + s
    draw(img, poly([(ox - sw, oy - 2), (ox + sw, oy - 2), (ox + sw - 0.4, stem_top),
                    (ox - sw + 0.4, stem_top)]) | ellipse(ox, oy - 2.5, sw, 1.5), "cream", mode="round")
    ey = oy - 6 + s
    for ex in (ox - 3, ox):
        img.set(ex, ey, "A")
        img.set(ex, ey + 1, "A")
        img.set(ex + 1, ey, "N")
    img.set(ox - 2, ey + 3, "A")  # tiny mouth
    img.set(ox - 1, ey + 3, "A")
    # cap
    cr = 7.2 + 0.6 * s
    cry = 5.2 - 0.6 * s
    ccy = oy - 8.5 + s * 1.2
    cap = half_ellipse(ox, ccy, cr, cry, int(ccy) + 2)
    draw(img, cap, cap_mat, mode="round")
    # spots
    sp = [(ox - 4, int(ccy) - 2), (ox + 1, int(ccy) - 4), (ox + 3, int(ccy)), (ox - 1, int(ccy))]
    for i, (x, y) in enumerate(sp):
        m = disc(x + 0.5, y + 0.5, 1.2 if i % 2 == 0 else 0.8)
        img.only_over(m, spot)
    # underside rim
    for x in range(w):
        img.only_over({(x, int(ccy) + 1)}, cap_mat[3])
    if poison:
        # a drip from the rim
        img.set(ox + 4, int(ccy) + 2, "H")
        img.set(ox + 4, int(ccy) + 3, "G")
    img.outline("A")
    return img


def mushroom_sprites(name, cap_mat, spot, poison=False):
    w, h = 16, 17
    spr = Sprite(name, w, h, w // 2, h, bbox=(2, 3, 14, 17), speed=0.12,
                 note="poison mushkin, 4-frame bounce" if poison else "mushkin, 4-frame bounce")
    for s in (0, 1, 0, -1):
        spr.add(mushroom(cap_mat, spot, s, poison, w, h))

    def heap(img):
        # a flattened cap on the ground
        m = half_ellipse(w / 2, h - 1, 6, 2.6, h)
        draw(img, m, cap_mat, mode="round")
        img.only_over({(5, h - 2), (9, h - 3)}, spot)
        img.outline("A")

    d = death(name + "_death", spr.frames[0], w // 2, h, heap=heap, note="squashed into a flat cap",
              dust=("f", "H", "G", "F") if poison else ("N", "N", "M", "L"))
    return [spr, d]


# ------------------------------------------------------------------ goblin
GOBLIN_HEAD = """
AA...............
AHAA.AAAAAA...AA.
.AHHAAIIHHHAAAGA.
..AHHIHHHHHHGGA..
...AIHHHHHHHHGA..
...AIAAHHHAAHGA..
.AAIHYAHHHYAHGA..
AIIHHHHHHHHHGGA..
AHHHHHHHHHHGGFA..
.AAHAAAAAAAGFA...
...AANAAANAFA....
....AAAAAAAA.....
"""


def goblin(t, w=22, h=26):
    img = Img(w, h)
    ox, oy = w // 2, h
    s, c = math.sin(t), math.cos(t)
    bob = -1 if abs(s) < 0.6 else 0
    hip = (ox + 0.5, oy - 7 + bob)
    # legs (running in place, facing left: forward is -x)
    for ph, mat in ((t + math.pi, ("G", "F", "E", "E")), (t, ("H", "G", "F", "E"))):
        ss, cc = math.sin(ph), math.cos(ph)
        th = 90 + 35 * ss
        sh = th - (10 + 50 * max(0.0, cc))
        kx, ky = polar(hip[0], hip[1], 3.3, th)
        ax, ay = polar(kx, ky, 3.3, sh)
        draw(img, capsule(hip[0], hip[1], kx, ky, 1.2) | capsule(kx, ky, ax, ay, 1.1), mat, mode="edge")
        draw(img, capsule(ax - 1.6, ay + 0.2, ax + 0.3, ay, 1.0), "leather", mode="edge")
    # back arm holding the spiked club raised over the shoulder
    sh_pt = (ox + 2.5, oy - 12.5 + bob)
    hx, hy = polar(sh_pt[0], sh_pt[1], 4.0, -20 + 15 * s)
    tx, ty = polar(hx, hy, 7, -75 + 8 * s)
    draw(img, capsule(hx, hy, tx, ty, 0.9), "wood", mode="edge")
    draw(img, ellipse(tx, ty, 2.2, 2.4), "wood", mode="round")
    img.set(int(tx) + 2, int(ty) - 1, "M")
    img.set(int(tx) - 1, int(ty) - 3, "M")
    img.set(int(tx) + 1, int(ty) + 2, "M")
    draw(img, capsule(sh_pt[0], sh_pt[1], hx, hy, 1.1), ("H", "G", "F", "E"), mode="edge")
    # body: leather tunic
    draw(img, ellipse(ox + 0.5, oy - 10.5 + bob, 4, 4.3), "leather", mode="round")
    img.only_over(line(ox - 3, oy - 8 + bob, ox + 4, oy - 8 + bob), "S")
    img.only_over({(ox - 1, oy - 8 + bob)}, "X")
    # head: hand-drawn, pointed ears and a long nose, three-quarters to the left
    hx, hy = int(ox) - 8, oy - 23 + bob
    ear = "A" if c > 0 else "."
    rows(img, hx, hy, GOBLIN_HEAD.replace("e", ear))
    # front arm reaching forward, clawed
    fs = (ox - 1.5, oy - 12 + bob)
    hx, hy = polar(fs[0], fs[1], 4.2, 165 + 12 * s)
    draw(img, capsule(fs[0], fs[1], hx, hy, 1.1), "goblin", mode="edge")
    draw(img, disc(hx - 0.5, hy, 1.3), "goblin", mode="round")
    img.outline("A")
    return img


def goblin_sprites():
    w, h = 22, 26
    spr = Sprite("spr_goblin_run", w, h, w // 2, h, bbox=(5, 8, 17, 26), speed=0.25,
                 note="goblin, 6-frame run in place with a club")
    for i in range(6):
        spr.add(goblin(2 * math.pi * i / 6, w, h))

    def heap(img):
        draw(img, ellipse(11, h - 2, 5, 1.8), "leather", mode="round")
        draw(img, capsule(6, h - 2, 3, h - 4, 1.0), "goblin", mode="edge")
        draw(img, capsule(15, h - 2, 18, h - 2, 1.0), "wood", mode="edge")
        img.outline("A")
    return [spr, death("spr_goblin_death", spr.frames[0], w // 2, h, heap=heap,
                       note="goblin falls, dust, leaves rags and club")]


# ------------------------------------------------------------------ bat
def bat(phase, w=22, h=16):
    img = Img(w, h)
    ox = w / 2
    cy = 8 + (1 if phase == 2 else 0) - (1 if phase == 0 else 0)
    # wing tip heights per phase: up, mid, down, mid
    tip = {0: -6.5, 1: -1, 2: 4.5, 3: -1}[phase]
    for side in (-1, 1):
        mat = ("D", "d", "C", "B") if side < 0 else ("d", "C", "B", "B")
        sx = ox + side * 1.5
        p1 = (sx + side * 4.5, cy + tip * 0.6 - 1)
        p2 = (sx + side * 9.5, cy + tip)
        pts = [(sx, cy - 1.5), p1, p2, (sx + side * 7.5, cy + 1.5 + tip * 0.3),
               (sx + side * 5.5, cy + 0.5 + tip * 0.3), (sx + side * 3.5, cy + 2.5 + tip * 0.2), (sx, cy + 2)]
        draw(img, poly(pts), mat, mode="round")
        img.only_over(line(sx, cy - 1, p2[0], p2[1]), "C" if side < 0 else "B")
    # body and head
    draw(img, ellipse(ox, cy + 1, 2.6, 3.2), ("D", "d", "C", "B"), mode="round")
    draw(img, disc(ox - 0.8, cy - 2, 2.4), ("D", "d", "C", "B"), mode="round")
    img.set(int(ox) - 3, int(cy) - 5, "C")  # ears
    img.set(int(ox), int(cy) - 5, "C")
    img.set(int(ox) - 3, int(cy) - 2, "a")
    img.set(int(ox) - 1, int(cy) - 2, "a")
    img.set(int(ox) - 2, int(cy), "N")  # fang
    img.outline("A")
    return img


def bat_sprites():
    w, h = 22, 16
    spr = Sprite("spr_bat", w, h, w // 2, h, bbox=(4, 2, 18, 14), speed=0.25, note="bat, 4-frame wing flap")
    for ph in range(4):
        spr.add(bat(ph, w, h))

    return [spr, death("spr_bat_death", spr.frames[1], w // 2, h, puff_r=5, frames=5,
                       note="bat bursts into a puff, nothing left", dust=("D", "D", "C", "B"))]


# ------------------------------------------------------------------ bee
def bee(phase, w=16, h=14):
    img = Img(w, h)
    cy = 8 + (1 if phase % 2 else 0)
    ox = w / 2
    # wings (behind), translucent ice
    wy = -3.5 if phase % 2 == 0 else -1.5
    draw(img, ellipse(ox + 1.5, cy + wy - 1, 2.4, 2.0 if phase % 2 == 0 else 1.4), ("N", "R", "R", "Q"),
         mode="round", outline="L")
    # abdomen striped, stinger right (facing left)
    body = ellipse(ox + 1.5, cy + 0.5, 4.6, 3.3)
    draw(img, body, "gold", mode="round")
    for x in (int(ox) + 1, int(ox) + 4):
        img.only_over({(x, y) for y in range(h)}, "S")
    img.set(int(ox) + 7, int(cy) + 1, "A")
    # head: dark brown with a big eye
    draw(img, disc(ox - 3.2, cy, 2.4), ("T", "S", "S", "A"), mode="round")
    img.set(int(ox) - 5, int(cy) - 1, "N")
    img.set(int(ox) - 4, int(cy) - 1, "N")
    img.set(int(ox) - 5, int(cy), "A")
    img.set(int(ox) - 5, int(cy) - 3, "A")  # feeler
    img.set(int(ox) - 6, int(cy) - 4, "A")
    # front wing
    draw(img, ellipse(ox - 0.5, cy + wy - 0.5, 2.2, 1.8 if phase % 2 == 0 else 1.2), ("N", "N", "R", "Q"),
         mode="round", outline="L")
    img.outline("A")
    return img


def bee_sprites():
    w, h = 16, 14
    spr = Sprite("spr_bee_fly", w, h, w // 2, h, bbox=(2, 3, 14, 13), speed=0.35, note="bee, 2-frame buzz")
    for ph in range(2):
        spr.add(bee(ph, w, h))
    return [spr, death("spr_bee_death", spr.frames[0], w // 2, h, puff_r=4, frames=5,
                       note="bee pops into a small puff")]


# ------------------------------------------------------------------ spider
def spider(phase, w=24, h=14):
    img = Img(w, h)
    ox, oy = w / 2, h
    bcy = oy - 6 - (1 if phase % 2 else 0)
    # legs: four per side; alternate pairs lift
    for i in range(4):
        for side, mat in ((1, ("C", "C", "C", "C")), (-1, ("d", "d", "d", "d"))):
            lift = 1.5 if (i + phase) % 2 == 0 else 0
            root = (ox - 1 + i * 1.3 + (0 if side > 0 else 0.5), bcy + 0.5)
            spread = (-6.5 + i * 4.2)
            knee = (root[0] + spread * 0.75, bcy - 3.5 - lift + (i % 2) * 0.8)
            foot = (root[0] + spread * 1.1 + (1 if side > 0 else 0), oy - 1 - lift * 0.6)
            draw(img, capsule(root[0], root[1], knee[0], knee[1], 0.7) |
                 capsule(knee[0], knee[1], foot[0], foot[1], 0.6), mat, mode="flat",
                 outline=None)
    # abdomen (behind, right) and head (left)
    draw(img, ellipse(ox + 3.5, bcy - 1.5, 5.0, 4.0), "purple", mode="round")
    rows(img, int(ox) + 2, int(bcy) - 3, """
.a.
aaa
.a.
""")
    draw(img, ellipse(ox - 3, bcy, 3.0, 2.6), "night", mode="round")
    for (x, y) in ((-5, -1), (-3, -1), (-4, -2)):
        img.set(int(ox) + x, int(bcy) + y, "b")
    img.set(int(ox) - 6, int(bcy) + 2, "N")
    img.set(int(ox) - 4, int(bcy) + 2, "N")
    img.outline("A")
    return img


def spider_sprites():
    w, h = 24, 14
    spr = Sprite("spr_spider", w, h, w // 2, h, bbox=(3, 2, 21, 14), speed=0.2, note="spider, 4-frame scuttle")
    for ph in range(4):
        spr.add(spider(ph, w, h))

    def heap(img):
        for i in range(4):
            x = 6 + i * 4
            draw(img, capsule(x, h - 1, x + 2, h - 3, 0.6), ("C", "B", "A", "A"), mode="edge")
        draw(img, ellipse(12, h - 2, 3.5, 1.6), "purple", mode="round")
        img.outline("A")
    return [spr, death("spr_spider_death", spr.frames[0], w // 2, h, heap=heap, puff_r=5,
                       note="spider curls up, legs in the air")]


# ------------------------------------------------------------------ sprouter
def sprouter(phase, w=22, h=26):
    img = Img(w, h)
    ox, oy = w / 2, h
    sway = [0, 1, 0, -1][phase]
    # leaves at the base
    draw(img, poly([(ox, oy - 2), (ox - 8, oy - 5 - sway * 0.5), (ox - 3, oy - 1)]), "leaf", mode="round")
    draw(img, poly([(ox, oy - 2), (ox + 8, oy - 6 + sway * 0.5), (ox + 3, oy - 1)]), "green", mode="round")
    draw(img, ellipse(ox, oy - 1, 5, 1.6), "leather", mode="round")  # dirt mound
    # stalk: curving up to the head
    hx, hy = ox - 2 + sway, oy - 16
    pts = [(ox + 0.5, oy - 2), (ox + 2.5, oy - 8), (hx + 3, hy + 3)]
    m = set()
    for a, b in zip(pts, pts[1:]):
        m |= capsule(a[0], a[1], b[0], b[1], 1.4)
    draw(img, m, "green", mode="edge")
    # head: a bulb with jaws opening to the left
    gape = [1.0, 2.0, 3.0, 2.0][phase]
    draw(img, ellipse(hx + 1, hy - 1.5, 5.5, 4.6), ("b", "a", "Z", "Z"), mode="round")
    for (sx, sy) in ((hx + 1, hy - 4), (hx + 3, hy - 2), (hx + 4, hy - 5)):
        img.only_over({(int(sx), int(sy))}, "c")
    # mouth: a dark wedge with teeth
    mouth = poly([(hx - 5.5, hy - 1 - gape), (hx + 1.5, hy - 0.8), (hx - 5.5, hy - 0.6 + gape)])
    img.fill(mouth, "A")
    img.fill(ring4(mouth) & {(x, y) for y in range(h) for x in range(w) if img.get(x, y) not in (None, "A")}
             & {(x, y) for (x, y) in ring4(mouth) if (x + y) % 2 == 0}, "N")
    img.only_over({(int(hx) - 3, int(hy - 0.8))}, "Z")
    # eye on top
    img.set(int(hx) + 1, int(hy) - 5, "Y")
    img.set(int(hx), int(hy) - 5, "A")
    # side leaf on the stalk
    draw(img, poly([(ox + 2.5, oy - 9), (ox + 8, oy - 13 - sway), (ox + 3.5, oy - 11)]), "leaf", mode="round")
    img.outline("A")
    return img


def sprouter_sprites():
    w, h = 22, 26
    spr = Sprite("spr_sprouter", w, h, w // 2, h, bbox=(4, 6, 18, 26), speed=0.15,
                 note="biting plant, 4-frame sway and snap")
    for ph in range(4):
        spr.add(sprouter(ph, w, h))

    def heap(img):
        draw(img, ellipse(11, h - 1, 5, 1.6), "leather", mode="round")
        draw(img, poly([(11, h - 2), (5, h - 4), (9, h - 1)]), ("G", "F", "E", "E"), mode="round")
        draw(img, poly([(11, h - 2), (17, h - 3), (13, h - 1)]), ("G", "F", "E", "E"), mode="round")
        img.outline("A")
    return [spr, death("spr_sprouter_death", spr.frames[0], w // 2, h, heap=heap,
                       note="wilts into a puff; a dirt mound and dead leaves stay",
                       dust=("I", "H", "G", "F"))]


# ------------------------------------------------------------------ bonesy (skeleton)
def skull(img, cx, cy, jaw=0, r=3.3):
    draw(img, ellipse(cx, cy, r + 0.4, r), "bone", mode="round")
    # jaw below
    draw(img, ellipse(cx - 0.5, cy + r + jaw * 0.8, r - 0.6, 1.3), "bone", mode="round")
    x, y = int(cx), int(cy)
    for (dx, dy) in ((-3, 0), (-2, 0), (-3, 1), (0, 0), (0, 1)):
        img.set(x + dx, y + dy, "A")
    img.set(x - 2, y + 1, "a")
    img.set(x + 0, y + 1, "a")
    img.set(x - 1, y + 2, "K")


def bonesy(phase, w=22, h=28):
    img = Img(w, h)
    ox, oy = w / 2, h
    bob = [0, 0, 1, 1][phase]
    jaw = [0, 1, 0, 1][phase]
    hip = (ox + 0.5, oy - 10 + bob)
    bone = ("N", "M", "L", "K")
    bone_b = ("M", "L", "K", "J")
    # legs: straight bones, feet forward (left)
    for dx, mat in ((1.5, bone_b), (-1.0, bone)):
        kx, ky = hip[0] + dx * 0.8, oy - 5
        ax, ay = hip[0] + dx, oy - 1.5
        draw(img, capsule(hip[0] + dx * 0.5, hip[1], kx, ky, 0.7) | capsule(kx, ky, ax, ay, 0.7), mat, mode="edge")
        draw(img, capsule(ax - 2, ay + 0.3, ax, ay + 0.3, 0.9), mat, mode="edge")
    # back arm with a round shield
    sh = (ox + 2, oy - 17 + bob)
    draw(img, capsule(sh[0], sh[1], sh[0] + 1.5, sh[1] + 5, 0.7), bone_b, mode="edge")
    draw(img, disc(sh[0] + 2.5, sh[1] + 5, 3.6), "wood", mode="round")
    draw(img, disc(sh[0] + 2.5, sh[1] + 5, 1.2), "iron", mode="round", outline=None)
    # pelvis, spine and ribs
    draw(img, ellipse(hip[0], hip[1], 2.6, 1.5), bone, mode="round")
    draw(img, capsule(ox + 0.5, hip[1], ox + 0.5, oy - 18 + bob, 0.7), bone, mode="edge")
    for k in range(3):
        y = oy - 17 + bob + k * 2
        draw(img, capsule(ox - 2.5 + k * 0.3, y, ox + 3 - k * 0.3, y, 0.6), bone, mode="edge")
    # skull
    skull(img, ox - 0.5, oy - 22.5 + bob, jaw)
    # front arm with a rusty sword pointing forward
    fs = (ox - 1, oy - 17 + bob)
    el = (fs[0] - 1.5, fs[1] + 3.5)
    hd = (el[0] - 2.5, el[1] + 0.5)
    draw(img, capsule(fs[0], fs[1], el[0], el[1], 0.7) | capsule(el[0], el[1], hd[0], hd[1], 0.7), bone,
         mode="edge")
    tx, ty = polar(hd[0], hd[1], 8, 215 - jaw * 6)
    draw(img, capsule(hd[0] - 0.5, hd[1] - 0.5, tx, ty, 0.8), ("M", "L", "K", "J"), mode="edge")
    draw(img, capsule(hd[0] + 0.5, hd[1] - 1.8, hd[0] - 0.8, hd[1] + 1.5, 0.6), "leather", mode="flat")
    img.outline("A")
    return img


def bonesy_sprites():
    w, h = 22, 28
    spr = Sprite("spr_bonesy", w, h, w // 2, h, bbox=(5, 4, 17, 28), speed=0.12,
                 note="skeleton with sword and shield, 4-frame rattle")
    for ph in range(4):
        spr.add(bonesy(ph, w, h))

    def heap(img):
        bone = ("N", "M", "L", "K")
        for (a, b) in (((5, h - 2), (10, h - 3)), ((9, h - 1), (15, h - 2)), ((13, h - 3), (17, h - 1))):
            draw(img, capsule(a[0], a[1], b[0], b[1], 0.7), bone, mode="edge")
        skull(img, 8, h - 4.6, 0, r=2.4)
        img.outline("A")
    return [spr, death("spr_bonesy_death", spr.frames[0], w // 2, h, heap=heap,
                       note="skeleton clatters into a pile of bones")]


# ------------------------------------------------------------------ ghoul (floating wraith)
def ghoul(phase, w=22, h=28):
    img = Img(w, h)
    ox, oy = w / 2, h
    bob = [0, -1, -2, -1][phase]
    cy = oy - 12 + bob
    # tattered robe, tail trailing right
    tails = [0, 1, 2, 1]
    t = tails[phase]
    pts = [(ox - 4.5, cy - 8), (ox + 4.5, cy - 8), (ox + 6, cy + 2), (ox + 7 + t * 0.5, cy + 9),
           (ox + 4, cy + 6), (ox + 2.5, cy + 10 - t * 0.5), (ox, cy + 6), (ox - 2.5, cy + 9 + t * 0.3),
           (ox - 4, cy + 5), (ox - 6, cy + 7), (ox - 5.5, cy)]
    draw(img, poly(pts), ("D", "C", "B", "B"), mode="round")
    # hood and face
    draw(img, ellipse(ox - 0.5, cy - 8.5, 4.8, 4.5), ("D", "C", "B", "B"), mode="round")
    img.fill(ellipse(ox - 2, cy - 8, 2.8, 3.0), "A")
    face = ellipse(ox - 2.4, cy - 7.6, 2.0, 2.3)
    for (x, y) in face:
        img.set(x, y, "e")
    img.set(int(ox) - 4, int(cy) - 8, "f")
    img.set(int(ox) - 2, int(cy) - 8, "f")
    img.set(int(ox) - 4, int(cy) - 7, "A")
    img.set(int(ox) - 2, int(cy) - 7, "A")
    img.set(int(ox) - 3, int(cy) - 5, "A")
    # clawed arm reaching left
    reach = [0, 1, 2, 1][phase]
    sx, sy = ox - 2, cy - 3
    hx, hy = ox - 7 - reach * 0.5, cy - 1 - reach * 0.5
    draw(img, capsule(sx, sy, hx, hy, 1.1), "ghoul", mode="edge")
    for k in range(3):
        img.set(int(hx) - 2, int(hy) - 1 + k, "N")
    # frost wisps
    img.set(int(ox) + 5, int(cy) - 6 + phase % 2, "R")
    img.set(int(ox) + 6, int(cy) - 9 + phase % 2, "N")
    img.outline("A")
    return img


def ghoul_sprites():
    w, h = 22, 28
    spr = Sprite("spr_ghoul", w, h, w // 2, h, bbox=(4, 4, 18, 26), speed=0.12,
                 note="hooded floating ghoul, 4-frame hover")
    for ph in range(4):
        spr.add(ghoul(ph, w, h))

    def heap(img):
        draw(img, ellipse(11, h - 1.5, 6, 1.6), ("D", "C", "B", "B"), mode="round")
        img.outline("A")
    return [spr, death("spr_ghoul_death", spr.frames[0], w // 2, h, heap=heap,
                       note="ghoul fades into frost; an empty robe stays",
                       dust=("N", "R", "Q", "P"))]


# ------------------------------------------------------------------ cave golem
def golem(phase, w=30, h=30):
    img = Img(w, h)
    ox, oy = w / 2, h
    bob = [0, 1, 1, 0][phase]
    stone = ("M", "L", "K", "J")
    stone_b = ("L", "K", "J", "A")
    # legs
    for dx, mat in ((3, stone_b), (-3, stone)):
        draw(img, rect(int(ox + dx - 2), oy - 7, 5, 6) | ellipse(ox + dx, oy - 1.5, 3.2, 1.5), mat, mode="round")
    # back arm
    draw(img, ellipse(ox + 8, oy - 13 + bob, 3.0, 5.5), stone_b, mode="round")
    # body: a boulder torso
    draw(img, ellipse(ox + 1, oy - 14 + bob, 8.5, 7.5), stone, mode="round")
    # moss on the shoulders
    for (x, y) in ((-4, -20), (-3, -21), (-2, -21), (-1, -21), (0, -21), (1, -20), (4, -21), (5, -20)):
        img.only_over({(int(ox) + x, oy + y + bob)}, "G" if x % 2 else "H")
    # cracks
    img.only_over(line(ox + 3, oy - 10 + bob, ox + 5, oy - 14 + bob), "J")
    img.only_over(line(ox - 2, oy - 9 + bob, ox, oy - 11 + bob), "K")
    # head sunk between the shoulders, glowing eyes looking left
    draw(img, ellipse(ox - 3, oy - 20 + bob, 4.2, 3.5), stone, mode="round")
    glow = "Y" if phase % 2 == 0 else "c"
    img.set(int(ox) - 6, oy - 21 + bob, glow)
    img.set(int(ox) - 5, oy - 21 + bob, "c")
    img.set(int(ox) - 3, oy - 21 + bob, glow)
    img.set(int(ox) - 2, oy - 21 + bob, "c")
    img.set(int(ox) - 5, oy - 18 + bob, "A")
    img.set(int(ox) - 4, oy - 18 + bob, "A")
    # front arm: a heavy fist hanging low
    draw(img, ellipse(ox - 7, oy - 12 + bob, 3.0, 4.5), stone, mode="round")
    draw(img, ellipse(ox - 8, oy - 6 + bob * 0.5, 3.6, 3.0), stone, mode="round")
    img.only_over({(int(ox) - 9, oy - 7), (int(ox) - 7, oy - 7)}, "J")
    img.outline("A")
    return img


def golem_sprites():
    w, h = 30, 30
    spr = Sprite("spr_golem", w, h, w // 2, h, bbox=(5, 6, 25, 30), speed=0.08,
                 note="mossy cave golem, 4-frame heave")
    for ph in range(4):
        spr.add(golem(ph, w, h))

    def heap(img):
        stone = ("M", "L", "K", "J")
        for (x, y, r) in ((9, h - 2.5, 2.8), (15, h - 3, 3.6), (21, h - 2.2, 2.4), (12, h - 5.5, 2.0)):
            draw(img, disc(x, y, r), stone, mode="round")
        img.only_over({(14, h - 6), (15, h - 6)}, "G")
        img.outline("A")
    return [spr, death("spr_golem_death", spr.frames[0], w // 2, h, heap=heap,
                       note="golem crumbles into a heap of rocks", dust=("M", "M", "L", "K"))]


# ------------------------------------------------------------------ polis (pollen shooter)
def polis(phase, w=20, h=24):
    """A bulb plant whose lavender bud opens to spit pollen."""
    img = Img(w, h)
    ox, oy = w / 2, h
    gape = [0, 1, 2, 1][phase]
    # spiky leaves and stem
    draw(img, poly([(ox, oy - 2), (ox - 8, oy - 4), (ox - 5, oy - 6), (ox - 2, oy - 1)]), "leaf", mode="round")
    draw(img, poly([(ox, oy - 2), (ox + 8, oy - 5), (ox + 5, oy - 7), (ox + 2, oy - 1)]), "green", mode="round")
    draw(img, capsule(ox + 0.5, oy - 1, ox + 1.5, oy - 9, 1.2), "green", mode="edge")
    # the bud, heavy and leaning left
    bx, by = ox + 0.5, oy - 14
    draw(img, ellipse(bx, by, 5.2, 5.6), "purple", mode="round")
    # petal seams
    img.only_over(line(bx + 1, by - 5, bx + 2, by + 4), "C")
    img.only_over(line(bx + 3, by - 3, bx + 4, by + 3), "C")
    # sepals cupping the base
    draw(img, poly([(bx - 4, by + 3), (bx + 5, by + 3), (bx + 2, by + 6.5), (bx - 1, by + 6.5)]), "green",
         mode="round")
    # the mouth on the left side, glowing with pollen
    m = ellipse(bx - 4.2, by + 0.2, 1.6 + gape * 0.4, 1.2 + gape * 0.6)
    img.fill(ring4(m), "A")
    for (x, y) in m:
        img.set(x, y, "X" if (x + y) % 2 else "Y")
    img.set(int(bx) - 1, int(by) - 3, "A")
    img.set(int(bx), int(by) - 3, "N")
    if gape == 2:
        img.set(int(bx) - 8, int(by) - 1, "Y")
        img.set(int(bx) - 9, int(by) + 1, "X")
    img.outline("A")
    return img


def polis_sprites():
    w, h = 20, 24
    spr = Sprite("spr_polis", w, h, w // 2, h, bbox=(3, 6, 16, 24), speed=0.12,
                 note="lavender bud that spits pollen, 4-frame gape")
    for ph in range(4):
        spr.add(polis(ph, w, h))

    def heap(img):
        draw(img, capsule(6, h - 1.5, 14, h - 2, 1.0), ("G", "F", "E", "E"), mode="edge")
        for (x, y) in ((5, h - 3), (12, h - 4), (15, h - 2)):
            draw(img, disc(x, y, 1.2), ("X", "T", "S", "S"), mode="round")
        img.outline("A")
    return [spr, death("spr_polis_death", spr.frames[0], w // 2, h, heap=heap,
                       note="bursts in a pollen cloud; wilted petals stay", dust=("Y", "Y", "X", "c"))]


def build():
    out = []
    out += mushroom_sprites("spr_mushroom", ("b", "a", "Z", "Z"), "N")
    out += mushroom_sprites("spr_mushroom_poison", ("D", "d", "C", "B"), "H", poison=True)
    out += goblin_sprites()
    out += bat_sprites()
    out += bee_sprites()
    out += spider_sprites()
    out += sprouter_sprites()
    out += bonesy_sprites()
    out += ghoul_sprites()
    out += golem_sprites()
    out += polis_sprites()
    return out
