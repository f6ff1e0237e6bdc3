"""The bosses, 40 to 70 art pixels tall, each with an idle loop and a long death. Face left."""

import math

from lib import (Img, Sprite, capsule, disc, draw, ellipse, line, poly, polar, rect, rows, ring4)
from common import death, puff, sparks


def half_ellipse(cx, cy, rx, ry, cut):
    return {(x, y) for (x, y) in ellipse(cx, cy, rx, ry) if y < cut}


def boss_death(name, base, ox, oy, heap=None, note="", dust=("N", "N", "M", "L")):
    """A boss goes with a longer show: flash, shudder, two rounds of dust, then what is left."""
    spr = death(name, base, ox, oy, heap=heap, note=note, dust=dust, speed=0.15)
    # an extra shudder frame after the flash: the body shaken and flashing red
    shake = base.transformed(dx=-2, px=ox, py=oy)
    shake.recolour({k: "a" for k in "MNLVUWHIGfeDd"})
    shake.outline("A")
    spr.frames.insert(1, shake)
    return spr


# ------------------------------------------------------------------ boss mushkin
def boss_mushroom(phase, w=44, h=44):
    img = Img(w, h)
    ox, oy = w / 2, h
    s = [0, 1, 0, -1][phase]
    # feet
    for fx in (ox - 7, ox + 6):
        draw(img, ellipse(fx, oy - 2.5, 4.2, 2.5), "leather", mode="round")
    # stem
    sw = 9 + s * 0.6
    top = oy - 20 + s * 1.5
    draw(img, poly([(ox - sw, oy - 4), (ox + sw, oy - 4), (ox + sw - 1, top), (ox - sw + 1, top)]) |
         ellipse(ox, oy - 5, sw, 3), "cream", mode="round")
    # angry face, looking left
    ey = int(oy - 14 + s)
    for ex in (int(ox) - 7, int(ox) - 1):
        rows(img, ex, ey, """
AAAA
.NNA
.NAA
..A.
""")
    img.set(int(ox) - 8, ey - 1, "A")
    img.set(int(ox) + 3, ey - 1, "A")
    rows(img, int(ox) - 6, ey + 5, """
AAAAAA
ANANAA
.AAAA.
""")
    # cheeks
    img.set(int(ox) + 4, ey + 3, "b")
    img.set(int(ox) - 9, ey + 3, "b")
    # cap
    cr = 19 + s
    cry = 13 - s
    ccy = oy - 21 + s * 2
    cap = half_ellipse(ox, ccy, cr, cry, int(ccy) + 3)
    draw(img, cap, ("b", "a", "Z", "Z"), mode="round")
    for i, (x, y, r) in enumerate(((-10, -5, 2.6), (-1, -9, 2.2), (8, -4, 3.0), (-4, 0, 1.6),
                                   (13, 1, 1.6), (-15, 0, 1.4), (3, -2, 1.4))):
        img.only_over(disc(ox + x, ccy + y, r), "N")
        img.only_over({(int(ox + x + r * 0.5), int(ccy + y + r * 0.5))}, "M")
    for x in range(w):
        img.only_over({(x, int(ccy) + 2)}, "Z")
    # a little gold crown on top
    cy = int(ccy - cry) - 1
    rows(img, int(ox) - 4, cy - 4, """
X..X..X
XY.XY.X
XXXXXXX
TXaXXaT
""")
    img.outline("A")
    return img


def boss_mushroom_sprites():
    w, h = 44, 44
    spr = Sprite("spr_boss_mushroom", w, h, w // 2, h, bbox=(6, 8, 38, 44), speed=0.1,
                 note="crowned giant mushkin, 4-frame stomp")
    for ph in range(4):
        spr.add(boss_mushroom(ph, w, h))

    def heap(img):
        cap = half_ellipse(22, h - 1, 15, 5, h)
        draw(img, cap, ("b", "a", "Z", "Z"), mode="round")
        img.only_over(disc(16, h - 4, 1.6) | disc(26, h - 3, 1.8), "N")
        rows(img, 30, h - 9, """
X..X
XXXX
""")
        img.outline("A")
    return [spr, boss_death("spr_boss_mushroom_death", spr.frames[0], w // 2, h, heap=heap,
                            note="flattens into a huge cap; the crown rolls off")]


# ------------------------------------------------------------------ boss spworm
def spworm(phase, w=50, h=58):
    img = Img(w, h)
    ox, oy = w / 2, h
    sway = [0, 1.5, 0, -1.5][phase]
    gape = [1, 2, 3, 2][phase]
    # spine of the worm: rising from the mound at the right, curving up and leaning left
    pts = []
    for i in range(9):
        t = i / 8
        x = ox + 8 - 12 * t + math.sin(t * 3.0 + 0.5) * 4 + sway * t
        y = oy - 3 - t * 40
        pts.append((x, y, 7.5 - t * 1.5))
    # segments, back to front
    segs = []
    for i, (x, y, r) in enumerate(pts):
        segs.append((x, y, r))
    for i, (x, y, r) in enumerate(segs[:-1]):
        m = disc(x, y, r)
        draw(img, m, ("c", "b", "a", "Z"), mode="round")
        # a dark band between segments
        img.only_over(line(x - r, y + r * 0.5, x + r, y + r * 0.4), "Z")
        # back spikes on the right
        sx, sy = x + r - 0.5, y - 1
        draw(img, poly([(sx - 1, sy - 2), (sx + 4, sy - 1), (sx - 1, sy + 2)]), ("M", "L", "K", "J"),
             mode="round")
    # belly plates on the left side
    for (x, y, r) in segs[:-1]:
        img.only_over(ellipse(x - r * 0.55, y, r * 0.35, r * 0.55), "U")
    # head
    hx, hy, hr = segs[-1]
    hx -= 2
    draw(img, ellipse(hx, hy, 8.5, 7.5), ("c", "b", "a", "Z"), mode="round")
    # round maw facing left with teeth
    mx, my = hx - 5, hy + 1
    maw = ellipse(mx, my, 3.0 + gape * 0.3, 2.5 + gape * 0.8)
    img.fill(ring4(maw), "Z")
    img.fill(maw, "A")
    for (x, y) in ring4(maw):
        if (x + y) % 2 == 0 and img.get(x, y) == "Z":
            img.set(x, y, "N")
    img.fill(ellipse(mx + 0.5, my + 0.5, 1.2, gape * 0.5 + 0.5), "Z")
    # eyes: three small ones on top
    for (dx, dy) in ((-2, -5), (1, -6), (4, -5)):
        img.set(int(hx + dx), int(hy + dy), "Y")
        img.set(int(hx + dx) + 1, int(hy + dy), "A")
    # dirt mound at the base
    draw(img, half_ellipse(ox + 8, oy, 15, 5, oy), ("T", "S", "S", "A"), mode="round")
    for (x, y) in ((ox, oy - 3), (ox + 12, oy - 2), (ox + 5, oy - 4), (ox + 17, oy - 3)):
        img.set(int(x), int(y), "U")
    img.outline("A")
    return img


def spworm_sprites():
    w, h = 50, 58
    spr = Sprite("spr_boss_spworm", w, h, w // 2, h, bbox=(8, 6, 42, 58), speed=0.1,
                 note="giant spiked worm rising from a mound, 4-frame sway")
    for ph in range(4):
        spr.add(spworm(ph, w, h))

    def heap(img):
        draw(img, half_ellipse(33, h, 15, 5, h), ("T", "S", "S", "A"), mode="round")
        img.outline("A")
    return [spr, boss_death("spr_spworm_death", spr.frames[0], w // 2, h, heap=heap,
                            note="collapses in dust; the empty mound stays", dust=("U", "U", "T", "S"))]


# ------------------------------------------------------------------ boss eyemon
def eyemon(phase, w=48, h=48):
    img = Img(w, h)
    ox, oy = w / 2, h
    bob = [0, -1, -2, -1][phase]
    cy = oy - 24 + bob
    # tentacles hanging below, waving
    for i in range(5):
        x0 = ox - 9 + i * 4.5
        wav = math.sin(phase * math.pi / 2 + i) * 2.5
        pts = [(x0, cy + 8), (x0 + wav, cy + 15), (x0 - wav * 0.6, cy + 21)]
        m = capsule(pts[0][0], pts[0][1], pts[1][0], pts[1][1], 1.8) | \
            capsule(pts[1][0], pts[1][1], pts[2][0], pts[2][1], 1.2)
        draw(img, m, ("d", "C", "B", "B") if i % 2 else ("D", "d", "C", "B"), mode="edge")
    # wings, bat-like, flapping
    up = [-4, -1, 3, -1][phase]
    for side in (1, -1):
        mat = ("d", "C", "B", "B") if side > 0 else ("D", "d", "C", "B")
        sx = ox + side * 10
        pts = [(sx, cy - 6), (sx + side * 10, cy - 12 + up), (sx + side * 14, cy - 2 + up),
               (sx + side * 10, cy + 2 + up * 0.5), (sx + side * 7, cy - 1), (sx + side * 4, cy + 4), (sx, cy + 3)]
        draw(img, poly(pts), mat, mode="round")
        img.only_over(line(sx, cy - 5, sx + side * 10, cy - 11 + up), "D" if side < 0 else "d")
    # the fleshy body
    draw(img, disc(ox, cy, 13.5), ("D", "d", "C", "B"), mode="round")
    # the great eye, looking left
    draw(img, ellipse(ox - 1, cy, 10, 9), ("N", "N", "M", "L"), mode="round", outline="Z")
    lid = [0, 0, 0, 3][phase]  # a blink on the last frame
    img.only_over(ellipse(ox - 1, cy - 1, 1.0, 0.5), "N")
    img.fill(disc(ox - 5, cy + 0.5, 5.0), "a")
    img.fill(disc(ox - 5, cy + 0.5, 3.8), "Z")
    img.fill(ellipse(ox - 5.5, cy + 0.5, 1.3, 3.2), "A")
    img.set(int(ox) - 8, int(cy) - 3, "N")
    img.set(int(ox) - 7, int(cy) - 3, "N")
    img.set(int(ox) - 8, int(cy) - 2, "N")
    # veins
    img.only_over(line(ox + 5, cy - 4, ox + 8, cy - 5), "b")
    img.only_over(line(ox + 5, cy + 4, ox + 8, cy + 6), "b")
    if lid:
        for y in range(int(cy) - 10, int(cy) + 2):
            for x in range(int(ox) - 12, int(ox) + 10):
                if img.get(x, y) in ("N", "M", "L", "a", "Z", "A") and (x - ox + 1) ** 2 / 100 + (y - cy) ** 2 / 81 <= 1:
                    img.set(x, y, "d")
        img.only_over(line(ox - 11, cy + 1, ox + 9, cy + 1), "A")
    # horns
    for side in (-1, 1):
        draw(img, poly([(ox + side * 6, cy - 11), (ox + side * 11, cy - 19), (ox + side * 10, cy - 10)]),
             ("M", "L", "K", "J"), mode="round")
    img.outline("A")
    return img


def eyemon_sprites():
    w, h = 48, 48
    spr = Sprite("spr_boss_eyemon", w, h, w // 2, h, bbox=(8, 8, 40, 44), speed=0.12,
                 note="winged eye monster, 4-frame hover with a blink")
    for ph in range(4):
        spr.add(eyemon(ph, w, h))
    return [spr, boss_death("spr_boss_eyemon_death", spr.frames[0], w // 2, h,
                            note="the eye bursts in a purple cloud, nothing left",
                            dust=("D", "D", "d", "C"))]


# ------------------------------------------------------------------ boss boneheads
def skull(img, cx, cy, r, jaw, eye="a"):
    draw(img, ellipse(cx, cy, r + 0.6, r), ("N", "M", "L", "K"), mode="round")
    draw(img, ellipse(cx - 0.5, cy + r + jaw * 0.7, r * 0.75, r * 0.4), ("N", "M", "L", "K"), mode="round")
    x, y = int(cx), int(cy)
    for (dx, dy) in ((-4, 0), (-3, 0), (-4, 1), (-3, 1), (0, 0), (1, 0), (0, 1), (1, 1)):
        img.set(x + dx, y + dy, "A")
    img.set(x - 3, y + 1, eye)
    img.set(x + 1, y + 1, eye)
    img.set(x - 1, y + 3, "K")
    for k in range(-3, 2, 2):
        img.set(x + k, int(cy + r + jaw * 0.7) - 1, "K")


def boneheads(phase, w=48, h=56):
    img = Img(w, h)
    ox, oy = w / 2, h
    bob = [0, 0, 1, 1][phase]
    jaw = [0, 1, 1, 0][phase]
    bone = ("N", "M", "L", "K")
    bone_b = ("M", "L", "K", "J")
    # legs
    for dx, mat in ((4, bone_b), (-4, bone)):
        draw(img, capsule(ox + dx * 0.6, oy - 18 + bob, ox + dx, oy - 9, 1.6) |
             capsule(ox + dx, oy - 9, ox + dx, oy - 2, 1.5), mat, mode="edge")
        draw(img, ellipse(ox + dx - 2, oy - 1.5, 3.6, 1.6), mat, mode="round")
    # big rib cage and a tattered loincloth
    draw(img, ellipse(ox, oy - 19 + bob, 6, 3), bone, mode="round")
    draw(img, poly([(ox - 5, oy - 19 + bob), (ox + 5, oy - 19 + bob), (ox + 4, oy - 12 + bob),
                    (ox + 1, oy - 14 + bob), (ox - 2, oy - 11 + bob), (ox - 5, oy - 13 + bob)]),
         ("C", "B", "B", "A"), mode="round")
    draw(img, capsule(ox, oy - 21 + bob, ox, oy - 34 + bob, 1.2), bone, mode="edge")
    for k in range(4):
        y = oy - 33 + bob + k * 3
        draw(img, ellipse(ox, y, 8 - k * 0.8, 1.2), bone, mode="edge")
    # back arm
    draw(img, capsule(ox + 8, oy - 35 + bob, ox + 12, oy - 26 + bob, 1.4) |
         capsule(ox + 12, oy - 26 + bob, ox + 10, oy - 18 + bob, 1.3), bone_b, mode="edge")
    # shoulder plate and three skulls: the middle one the largest
    draw(img, ellipse(ox, oy - 36 + bob, 11, 3.2), ("L", "K", "J", "A"), mode="round")
    for (sx, sy) in ((-8, -34), (8, -35)):
        draw(img, poly([(ox + sx - 2, oy + sy + bob), (ox + sx, oy + sy - 5 + bob), (ox + sx + 2, oy + sy + bob)]),
             ("M", "L", "K", "J"), mode="round")
    skull(img, ox + 8, oy - 41 + bob, 3.6, 1 - jaw, "b")
    skull(img, ox - 8, oy - 41 + bob, 3.6, jaw, "b")
    skull(img, ox - 0.5, oy - 46 + bob, 4.6, jaw, "Y")
    # front arm with a femur club
    fs = (ox - 8, oy - 35 + bob)
    el = (ox - 12, oy - 27 + bob)
    hd = (ox - 14, oy - 20 + bob)
    draw(img, capsule(fs[0], fs[1], el[0], el[1], 1.4) | capsule(el[0], el[1], hd[0], hd[1], 1.3), bone,
         mode="edge")
    tx, ty = polar(hd[0], hd[1], 14, 250 - jaw * 8)
    draw(img, capsule(hd[0], hd[1] + 2, tx, ty, 1.6) | disc(tx, ty, 3.0) | disc(tx + 2, ty + 1, 2.4), bone,
         mode="round")
    img.outline("A")
    return img


def boneheads_sprites():
    w, h = 48, 56
    spr = Sprite("spr_boss_boneheads", w, h, w // 2, h, bbox=(8, 8, 40, 56), speed=0.1,
                 note="three-skulled bone giant with a femur club, 4-frame rattle")
    for ph in range(4):
        spr.add(boneheads(ph, w, h))

    def heap(img):
        bone = ("N", "M", "L", "K")
        for (a, b) in (((10, h - 2), (22, h - 4)), ((18, h - 1), (32, h - 2)), ((28, h - 4), (38, h - 1)),
                       ((14, h - 5), (20, h - 1))):
            draw(img, capsule(a[0], a[1], b[0], b[1], 1.2), bone, mode="edge")
        skull(img, 14, h - 6, 2.6, 0, "A")
        skull(img, 26, h - 8, 3.2, 0, "A")
        skull(img, 36, h - 5, 2.6, 0, "A")
        img.outline("A")
    return [spr, boss_death("spr_boss_boneheads_death", spr.frames[0], w // 2, h, heap=heap,
                            note="falls apart into a heap of bones and three skulls")]


# ------------------------------------------------------------------ dark apprentice
def apprentice(phase, w=36, h=46):
    img = Img(w, h)
    ox, oy = w / 2, h
    bob = [0, -1, -2, -1][phase]
    cy = oy - 18 + bob
    robe = ("D", "d", "C", "B")
    # robe ends in wisps (floating, no feet)
    t = phase % 2
    pts = [(ox - 5, cy - 12), (ox + 5, cy - 12), (ox + 8, cy + 4), (ox + 9 + t, cy + 13),
           (ox + 5, cy + 10), (ox + 2, cy + 15 - t), (ox - 1, cy + 11), (ox - 4, cy + 14 + t),
           (ox - 6, cy + 9), (ox - 9, cy + 11), (ox - 8, cy + 2)]
    draw(img, poly(pts), robe, mode="round")
    # gold hem and belt
    img.only_over(line(ox - 6, cy - 2, ox + 7, cy - 2), "X")
    img.only_over(line(ox - 1, cy - 2, ox + 1, cy + 8), "C")
    # hood, deep and pointed back
    draw(img, poly([(ox - 6, cy - 12), (ox - 5, cy - 20), (ox + 1, cy - 24), (ox + 7, cy - 23),
                    (ox + 5, cy - 19), (ox + 6, cy - 12)]), robe, mode="round")
    img.fill(ellipse(ox - 2.5, cy - 16, 3.0, 3.5), "A")
    img.set(int(ox) - 4, int(cy) - 17, "c")
    img.set(int(ox) - 2, int(cy) - 17, "c")
    img.set(int(ox) - 4, int(cy) - 16, "a")
    img.set(int(ox) - 2, int(cy) - 16, "a")
    # staff held forward with a glowing orb
    sx = ox - 10
    draw(img, capsule(sx, cy - 16, sx + 1, cy + 12, 0.9), "wood", mode="edge")
    glow = [2.6, 3.0, 3.3, 3.0][phase]
    draw(img, disc(sx, cy - 19, glow), ("N", "D", "d", "C"), mode="round")
    img.set(int(sx) - 1, int(cy) - 20, "N")
    for k in range(3):
        a = phase * 30 + k * 120
        x, y = polar(sx, cy - 19, glow + 3, a)
        img.set(int(x), int(y), "D" if k else "N")
    # arm to the staff
    draw(img, capsule(ox - 3, cy - 9, sx + 1, cy - 6, 1.6), robe, mode="edge")
    draw(img, disc(sx + 0.5, cy - 6, 1.2), "skin", mode="round")
    # sparkles under it
    img.set(int(ox) - 3 + phase, oy - 2, "D")
    img.set(int(ox) + 4 - phase, oy - 3, "N")
    img.outline("A")
    return img


def apprentice_sprites():
    w, h = 36, 46
    spr = Sprite("spr_enemy_darkapprentice", w, h, w // 2, h, bbox=(6, 8, 30, 44), speed=0.12,
                 note="hooded floating mage with an orb staff, 4-frame hover")
    for ph in range(4):
        spr.add(apprentice(ph, w, h))

    def heap(img):
        draw(img, ellipse(18, h - 1.5, 8, 1.8), ("D", "d", "C", "B"), mode="round")
        draw(img, capsule(6, h - 2, 16, h - 3, 0.8), "wood", mode="edge")
        img.outline("A")
    return [spr, boss_death("spr_dead_darkapprentice", spr.frames[0], w // 2, h, heap=heap,
                            note="vanishes in violet smoke; robe and staff fall",
                            dust=("D", "D", "d", "C"))]


# ------------------------------------------------------------------ tokisaki
def tokisaki(phase, w=44, h=52):
    img = Img(w, h)
    ox, oy = w / 2, h
    bob = [0, 0, 1, 1][phase]
    hair = ("C", "B", "A", "A")
    dress = ("b", "a", "Z", "Z")
    # the great clock behind her
    ccx, ccy = ox + 4, oy - 30 + bob
    draw(img, disc(ccx, ccy, 12), ("Y", "X", "T", "S"), mode="round")
    img.fill(disc(ccx, ccy, 9.5), "N")
    img.fill(disc(ccx, ccy, 8.5), "R")
    for k in range(12):
        x, y = polar(ccx, ccy, 7.5, k * 30)
        img.set(int(x), int(y), "A" if k % 3 == 0 else "P")
    hand = phase * 90 - 90
    for (ln, a) in ((6, hand), (4, hand * 0.25 + 120)):
        img.fill(line(ccx, ccy, *polar(ccx, ccy, ln, a)), "A")
    img.set(int(ccx), int(ccy), "X")
    # twin tails of black hair, swinging behind
    sw = [0, 1, 0, -1][phase]
    for dx in (-1, 1):
        draw(img, capsule(ox + dx * 3 + 2, oy - 40 + bob, ox + dx * 5 + 5 + sw, oy - 22 + bob, 2.0) |
             capsule(ox + dx * 5 + 5 + sw, oy - 22 + bob, ox + dx * 4 + 7 + sw, oy - 14 + bob, 1.4),
             hair, mode="edge")
    # legs in black stockings and red shoes
    for dx, mat in ((2, ("K", "J", "A", "A")), (-2, ("L", "K", "J", "A"))):
        draw(img, capsule(ox + dx, oy - 14, ox + dx, oy - 3, 1.3), mat, mode="edge")
        draw(img, ellipse(ox + dx - 1, oy - 1.5, 2.2, 1.4), ("b", "a", "Z", "Z"), mode="round")
    # layered dress
    draw(img, poly([(ox - 4, oy - 28 + bob), (ox + 4, oy - 28 + bob), (ox + 9, oy - 13 + bob),
                    (ox - 9, oy - 13 + bob)]), dress, mode="round")
    for x in range(int(ox) - 9, int(ox) + 10):
        if x % 2 == 0:
            img.only_over({(x, oy - 13 + bob)}, "J")
    img.only_over(line(ox - 8, oy - 15 + bob, ox + 8, oy - 15 + bob), "J")
    # bodice
    draw(img, poly([(ox - 3.5, oy - 33 + bob), (ox + 3.5, oy - 33 + bob), (ox + 3, oy - 26 + bob),
                    (ox - 3, oy - 26 + bob)]), ("K", "J", "A", "A"), mode="round")
    img.only_over(line(ox - 3, oy - 27 + bob, ox + 3, oy - 27 + bob), "a")
    # head: pale face looking left, bangs, one golden clock eye
    hx, hy = ox - 0.5, oy - 38 + bob
    draw(img, ellipse(hx, hy, 4.2, 4.6), "skin", mode="round")
    draw(img, half_ellipse(hx + 0.5, hy - 1, 5.0, 4.6, int(hy) - 1), hair, mode="round", outline=None)
    draw(img, poly([(hx + 1, hy - 2), (hx + 5, hy - 3), (hx + 5, hy + 4), (hx + 2.5, hy + 1)]), hair,
         mode="round", outline=None)
    img.set(int(hx) - 3, int(hy), "a")
    img.set(int(hx), int(hy), "Y")
    img.set(int(hx) - 3, int(hy) - 1, "A")
    img.set(int(hx), int(hy) - 1, "A")
    img.set(int(hx) - 2, int(hy) + 3, "Z")
    # ribbons on the tails
    img.set(int(hx) - 2, int(hy) - 5, "a")
    img.set(int(hx) + 6, int(hy) - 4, "a")
    # arm and long sabre, held low and forward
    sx, sy = ox - 2, oy - 31 + bob
    hd = (ox - 7, oy - 24 + bob)
    draw(img, capsule(sx, sy, hd[0], hd[1], 1.2), ("K", "J", "A", "A"), mode="edge")
    tx, ty = polar(hd[0], hd[1], 16, 160 + [0, 3, 6, 3][phase])
    draw(img, capsule(hd[0] - 0.5, hd[1], tx, ty, 0.8), ("N", "R", "Q", "P"), mode="edge")
    draw(img, disc(hd[0], hd[1], 1.4), ("Y", "X", "T", "T"), mode="round")
    img.outline("A")
    return img


def tokisaki_sprites():
    w, h = 44, 52
    spr = Sprite("spr_boss_tokisaki", w, h, w // 2, h, bbox=(10, 10, 34, 52), speed=0.1,
                 note="twin-tailed duelist before a great clock, 4-frame idle, clock hand turns")
    for ph in range(4):
        spr.add(tokisaki(ph, w, h))

    def heap(img):
        # the broken clock face on the ground
        draw(img, ellipse(22, h - 2.5, 9, 2.6), ("Y", "X", "T", "S"), mode="round")
        img.fill(ellipse(22, h - 2.5, 6, 1.5), "R")
        img.fill(line(18, h - 2, 24, h - 3), "A")
        draw(img, capsule(30, h - 1, 40, h - 2, 0.7), ("N", "R", "Q", "P"), mode="edge")
        img.outline("A")
    return [spr, boss_death("spr_boss_tokisaki_death", spr.frames[0], w // 2, h, heap=heap,
                            note="shatters into ice dust; the broken clock and sabre stay",
                            dust=("N", "R", "Q", "P"))]


# ------------------------------------------------------------------ the dark one
def darkone(phase, w=64, h=72):
    img = Img(w, h)
    ox, oy = w / 2, h
    bob = [0, 0, 1, 1][phase]
    arm = ("K", "J", "A", "A")
    plate = ("d", "C", "B", "A")
    # wings behind
    up = [0, -1, 0, 1][phase]
    for side, mat in ((1, ("C", "B", "B", "A")), (-1, ("d", "C", "B", "A"))):
        sx = ox + side * 6 + 4
        pts = [(sx, oy - 50 + bob), (sx + side * 14, oy - 66 + up), (sx + side * 24, oy - 58 + up),
               (sx + side * 26, oy - 38 + up), (sx + side * 20, oy - 42), (sx + side * 16, oy - 34),
               (sx + side * 11, oy - 38), (sx + side * 6, oy - 30), (sx, oy - 38)]
        draw(img, poly(pts), mat, mode="round")
        for k in (14, 24):
            img.only_over(line(sx, oy - 50 + bob, sx + side * k, oy - 62 + up + (k - 14) * 0.4), "A")
    # cape
    draw(img, poly([(ox - 6, oy - 50 + bob), (ox + 10, oy - 50 + bob), (ox + 16, oy - 4), (ox + 8, oy - 1),
                    (ox + 2, oy - 5), (ox - 4, oy - 2)]), ("a", "Z", "Z", "A"), mode="round")
    # legs: greaves
    for dx, mat in ((5, arm), (-4, plate)):
        draw(img, capsule(ox + dx, oy - 24, ox + dx - 1, oy - 5, 2.6), mat, mode="edge")
        draw(img, ellipse(ox + dx - 3, oy - 2.5, 4.4, 2.4), arm, mode="round")
    # body: a massive breastplate
    draw(img, poly([(ox - 11, oy - 48 + bob), (ox + 11, oy - 48 + bob), (ox + 9, oy - 30 + bob),
                    (ox + 6, oy - 22 + bob), (ox - 7, oy - 22 + bob), (ox - 10, oy - 30 + bob)]), plate, mode="round")
    # glowing rune on the chest
    rows(img, int(ox) - 3, oy - 40 + bob, """
..b..
.bcb.
bcYcb
.bcb.
..b..
""")
    img.only_over(line(ox - 9, oy - 27 + bob, ox + 8, oy - 27 + bob), "X")
    # pauldrons with spikes
    for side in (-1, 1):
        px = ox + side * 11
        draw(img, ellipse(px, oy - 47 + bob, 6, 4.5), plate, mode="round")
        draw(img, poly([(px - 2, oy - 50 + bob), (px + side * 3, oy - 58 + bob), (px + 2, oy - 50 + bob)]),
             ("M", "L", "K", "J"), mode="round")
    # horned helm with burning eyes
    hx, hy = ox - 1, oy - 55 + bob
    draw(img, ellipse(hx, hy, 6.5, 7), plate, mode="round")
    for side in (-1, 1):
        m = capsule(hx + side * 5, hy - 4, hx + side * 10, hy - 9, 1.8) | \
            capsule(hx + side * 10, hy - 9, hx + side * 9, hy - 15, 1.1)
        draw(img, m, ("N", "M", "L", "K"), mode="round")
    img.fill(rect(int(hx) - 6, int(hy) - 1, 9, 3), "A")
    glow = "Y" if phase % 2 == 0 else "c"
    for x in (int(hx) - 5, int(hx) - 1):
        img.set(x, int(hy), glow)
        img.set(x + 1, int(hy), "a")
    img.fill(line(hx - 4, hy + 3, hx - 4, hy + 5), "A")
    # the greatsword, planted before him (facing left)
    gx = ox - 16
    draw(img, capsule(gx, oy - 42 + bob, gx, oy - 3, 1.8), ("M", "L", "K", "J"), mode="edge")
    img.only_over(line(gx - 1, oy - 40 + bob, gx - 1, oy - 6), "N")
    draw(img, capsule(gx - 5, oy - 42 + bob, gx + 5, oy - 42 + bob, 1.2), ("Y", "X", "T", "S"), mode="edge")
    draw(img, capsule(gx, oy - 48 + bob, gx, oy - 43 + bob, 1.1), "leather", mode="edge")
    draw(img, disc(gx, oy - 49 + bob, 1.5), ("b", "a", "Z", "Z"), mode="round")
    # gauntlets on the pommel
    draw(img, capsule(ox - 8, oy - 44 + bob, gx + 2, oy - 44 + bob, 2.6), plate, mode="edge")
    draw(img, disc(gx + 1, oy - 45 + bob, 2.4), arm, mode="round")
    img.outline("A")
    return img


def darkone_sprites():
    w, h = 64, 72
    spr = Sprite("spr_darkone", w, h, w // 2, h, bbox=(12, 10, 52, 72), speed=0.08,
                 note="horned dark lord with wings and greatsword, 4-frame idle")
    for ph in range(4):
        spr.add(darkone(ph, w, h))

    def heap(img):
        draw(img, ellipse(32, h - 2, 14, 2.4), ("a", "Z", "Z", "A"), mode="round")
        draw(img, capsule(18, h - 4, 46, h - 2, 1.6), ("M", "L", "K", "J"), mode="edge")
        draw(img, ellipse(40, h - 5, 5, 3.5), ("d", "C", "B", "A"), mode="round")
        img.outline("A")
    return [spr, boss_death("spr_darkone_death", spr.frames[0], w // 2, h, heap=heap,
                            note="burns away in a black-red cloud; cape, sword and helm remain",
                            dust=("b", "a", "Z", "B"))]


def build():
    out = []
    out += boss_mushroom_sprites()
    out += spworm_sprites()
    out += eyemon_sprites()
    out += boneheads_sprites()
    out += apprentice_sprites()
    out += tokisaki_sprites()
    out += darkone_sprites()
    return out
