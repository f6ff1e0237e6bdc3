"""Pickups, item icons and chests. Pickups and chests have their origin at the bottom centre;
item icons (also drawn on the shop and item buttons) at their centre."""

import math

from lib import Img, Sprite, capsule, disc, draw, ellipse, line, poly, polar, rect, rows, ring4


def sparkle(img, x, y, big=False):
    img.set(x, y, "N")
    for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        img.set(x + dx, y + dy, "Y" if not big else "N")
    if big:
        for (dx, dy) in ((2, 0), (-2, 0), (0, 2), (0, -2)):
            img.set(x + dx, y + dy, "Y")


# ------------------------------------------------------------------ small pickups
def xp_orb():
    s = Sprite("spr_xp_orb", 10, 10, 5, 10, bbox=(1, 1, 9, 10), speed=0.2, note="experience orb, 4-frame pulse")
    for ph in range(4):
        img = Img(10, 10)
        r = [3.0, 3.4, 3.8, 3.4][ph]
        img.fill(disc(5, 5, r), "e")
        img.fill(disc(4.6, 4.6, r * 0.7), "f")
        img.fill(disc(4.2, 4.2, r * 0.3), "N")
        img.outline("E")
        s.add(img)
    return s


def gem_img(ph, w=10, h=12):
    img = Img(w, h)
    pts = [(1, 4), (3, 1), (7, 1), (9, 4), (5, 11)]
    draw(img, poly(pts), ("R", "Q", "P", "O"), mode="round")
    img.fill(line(1, 4, 9, 4), "P")
    img.set(3, 2, "N")
    img.set(4, 2, "R")
    img.fill(line(3, 5, 5, 9), "R")
    img.outline("A")
    if ph == 1:
        sparkle(img, 7, 2)
    return img


def gem():
    s = Sprite("spr_item_gem", 10, 12, 5, 12, bbox=(0, 0, 10, 12), speed=0.1, note="gem, 4 frames with a glint")
    for ph in (0, 1, 0, 0):
        s.add(gem_img(ph))
    return s


def guardian_key():
    w, h = 18, 10
    s = Sprite("spr_item_guardiankey", w, h, w // 2, h, bbox=(0, 0, w, h), speed=0.1,
               note="guardian key: gold key with a skull bow, 4 frames with a glint")
    for ph in range(4):
        img = Img(w, h)
        # shaft and bit
        draw(img, rect(7, 4, 10, 2), ("Y", "X", "T", "S"), mode="edge")
        draw(img, rect(13, 6, 2, 3) | rect(16, 6, 1, 2), ("Y", "X", "T", "S"), mode="edge")
        # skull bow
        draw(img, ellipse(4, 4, 3.8, 3.6), ("N", "M", "L", "K"), mode="round")
        draw(img, rect(2, 7, 4, 2), ("N", "M", "L", "K"), mode="round")
        img.set(2, 4, "A")
        img.set(3, 4, "A")
        img.set(5, 4, "A")
        img.set(6, 4, "A")
        img.set(4, 6, "K")
        img.set(3, 8, "K")
        img.set(5, 8, "K")
        img.outline("A")
        if ph == 1:
            sparkle(img, 12, 3)
        if ph == 2:
            img.set(15, 4, "N")
        s.add(img)
    return s


def coin():
    s = Sprite("spr_item_coin", 10, 10, 5, 10, bbox=(1, 1, 9, 10), speed=0.2, note="gold coin, 4-frame spin")
    for ph in range(4):
        img = Img(10, 10)
        rx = [3.8, 2.6, 1.0, 2.6][ph]
        draw(img, ellipse(5, 5, rx, 3.8), ("Y", "X", "T", "S"), mode="round")
        if rx > 2:
            img.fill(line(5, 3, 5, 6), "T")
            img.set(4, 3, "Y")
        img.outline("A")
        s.add(img)
    return s


# ------------------------------------------------------------------ item icons (16 x 16)
def icon(name, note, paint):
    s = Sprite(name, 16, 16, 8, 8, bbox=(0, 0, 16, 16), speed=0, note=note)
    img = Img(16, 16)
    paint(img)
    img.outline("A")
    s.add(img)
    return s


def flask(img, liquid, big=False):
    r = 5.2 if big else 4.4
    cy = 10 if big else 10.5
    draw(img, disc(8, cy, r), ("N", "M", "L", "K"), mode="round")
    img.fill({(x, y) for (x, y) in disc(8, cy, r - 1) if y >= cy - (1 if big else 0.5)}, liquid[1])
    img.fill({(x, y) for (x, y) in disc(8, cy, r - 1) if y >= cy + r - 3}, liquid[2])
    img.set(6, int(cy) - 2, "N")
    img.set(5, int(cy) - 1, "N")
    # neck and cork
    draw(img, rect(7, int(cy - r) - 2, 3, 3), ("N", "M", "L", "K"), mode="edge")
    draw(img, rect(6, int(cy - r) - 4, 5, 2), ("U", "T", "S", "S"), mode="edge")
    img.set(7, int(cy) + 1, liquid[0])


def potion(img):
    flask(img, ("b", "a", "Z"))


def megapotion(img):
    flask(img, ("D", "d", "C"), big=True)
    img.set(10, 9, "Y")
    img.set(9, 12, "Y")
    sparkle(img, 12, 4)


def focuspill(img):
    draw(img, capsule(4, 11, 12, 5, 2.6), ("N", "M", "L", "K"), mode="edge")
    img.fill({(x, y) for (x, y) in capsule(4, 11, 12, 5, 2.0) if x + (y * 1.35) > 19.5}, "P")
    img.fill({(x, y) for (x, y) in capsule(4, 11, 12, 5, 2.0) if x + (y * 1.35) > 19.5 and x + y > 22}, "O")
    img.set(5, 9, "N")
    img.set(10, 4, "Q")


def vampirefang(img):
    draw(img, poly([(4, 2), (12, 2), (11, 6), (9, 13), (8, 14), (6, 7)]), ("N", "N", "M", "L"), mode="round")
    img.fill(line(5, 3, 11, 3), "M")
    img.set(6, 4, "N")
    # a drop of blood at the tip
    img.fill(disc(10.5, 12.5, 1.4), "a")
    img.set(10, 12, "b")


def clover(img):
    for a in (225, 315, 45, 135):
        x, y = polar(8, 7, 3.2, a)
        draw(img, disc(x, y, 2.6), ("H", "G", "F", "E"), mode="round")
    img.fill(line(8, 8, 11, 14), "F")
    img.set(9, 10, "E")
    img.set(6, 4, "I")


def chicken(img):
    draw(img, ellipse(6.5, 7, 5, 4.2), ("c", "T", "S", "S"), mode="round")
    img.set(4, 5, "V")
    img.set(5, 4, "U")
    draw(img, capsule(9, 10, 13, 13, 1.0), ("N", "M", "L", "K"), mode="edge")
    draw(img, disc(13.5, 12.5, 1.3) | disc(12.5, 14, 1.2), ("N", "M", "L", "K"), mode="round")


def lure(img):
    # a horn on a cord: blown to call monsters in
    draw(img, poly([(2, 5), (5, 6), (12, 10), (14, 7), (14, 14), (12, 12), (4, 9), (2, 9)]),
         ("V", "U", "T", "S"), mode="round")
    img.fill(line(6, 6, 6, 9), "X")
    img.fill(line(10, 8, 10, 11), "X")
    img.fill(line(3, 5, 3, 2), "a")
    img.fill(line(3, 2, 8, 2), "a")


def lampoil(img):
    # an oil can with a spout and a flame tip
    draw(img, rect(3, 7, 9, 7), ("c", "X", "T", "S"), mode="round")
    draw(img, ellipse(7.5, 7, 4.5, 1.6), ("Y", "X", "T", "S"), mode="round")
    draw(img, capsule(11, 8, 14, 4, 0.8), ("M", "L", "K", "J"), mode="edge")
    img.set(14, 2, "Y")
    img.set(14, 1, "c")
    img.fill(line(5, 10, 9, 10), "S")
    img.set(6, 11, "N")


def healingsalve(img):
    # a squat jar of green salve with a cloth lid
    draw(img, rect(3, 7, 10, 7), ("M", "L", "K", "J"), mode="round")
    img.fill(rect(4, 9, 8, 3), "H")
    img.fill(rect(4, 11, 8, 1), "G")
    draw(img, ellipse(8, 6, 5.5, 2.0), ("V", "U", "T", "S"), mode="round")
    img.fill(line(3, 7, 13, 7), "a")
    img.set(5, 10, "I")


def mystery(img):
    draw(img, rect(2, 4, 12, 10), ("d", "C", "B", "A"), mode="round")
    img.fill(rect(7, 4, 2, 10), "X")
    img.fill(rect(2, 8, 12, 1), "X")
    rows(img, 5, 5, """
.NNN.
N...N
...N.
..N..
.....
..N..
""")
    draw(img, ellipse(6, 3, 2, 1.2) | ellipse(10, 3, 2, 1.2), ("Y", "X", "T", "S"), mode="round")


# ------------------------------------------------------------------ chests
def chest(w, h, wood, trim, lid=0.0, inside=None, glint=None, lock="X"):
    """A chest on the ground, lid angle 0 (shut) .. 1 (thrown open)."""
    img = Img(w, h)
    x0, x1 = 2, w - 3
    top = h - 10
    bw = x1 - x0 + 1
    # open lid, seen from the front: a back panel rising above the box
    if lid > 0:
        lh = int(round(2 + lid * 4))
        draw(img, rect(x0, top - lh, bw, lh + 1), wood, mode="round")
        img.fill(rect(x0 + 1, top - lh + 1, bw - 2, max(1, lh - 1)), wood[3])
        if inside:
            img.fill(ellipse(w / 2, top + 0.5, bw / 2 - 1, 1.6), inside[0])
            for i, c in enumerate(inside):
                img.set(int(w / 2) - 3 + i * 2, top, c)
    # box
    draw(img, rect(x0, top + 1, bw, 9), wood, mode="round")
    for x in (x0 + 2, x1 - 2):
        img.fill(rect(x, top + 1, 1, 9), trim[1])
    img.fill(rect(x0, top + 1, bw, 1), trim[0])
    img.fill(rect(x0, h - 2, bw, 1), trim[2])
    if lid <= 0:
        # shut lid: a rounded top
        draw(img, rect(x0, top - 3, bw, 4) | ellipse(w / 2, top - 2, bw / 2, 2), wood, mode="round")
        img.fill(rect(x0, top, bw, 1), trim[1])
        for x in (x0 + 2, x1 - 2):
            img.fill(rect(x, top - 3, 1, 4), trim[1])
        # lock
        lx = int(w / 2) - 1
        img.fill(rect(lx, top - 1, 3, 3), lock)
        img.set(lx + 1, top, "A")
    img.outline("A")
    if glint:
        sparkle(img, *glint)
    return img


def chest_sprite(name, note, wood, trim, glints, w=20, h=18, lock="X"):
    s = Sprite(name, w, h, w // 2, h, bbox=(2, h - 13, w - 2, h), speed=0.08, note=note)
    for g in glints:
        s.add(chest(w, h, wood, trim, glint=g, lock=lock))
    return s


def opening(name, note, wood, trim, inside, w=20, h=18, light=("N", "Y")):
    s = Sprite(name, w, h, w // 2, h, bbox=(2, h - 13, w - 2, h), speed=0.15, note=note)
    s.add(chest(w, h, wood, trim))
    s.add(chest(w, h, wood, trim).transformed(dx=-1, px=w / 2, py=h))  # a rattle
    s.add(chest(w, h, wood, trim, lid=0.3, inside=inside))
    f = chest(w, h, wood, trim, lid=0.7, inside=inside)
    s.add(f)
    f = chest(w, h, wood, trim, lid=1.0, inside=inside)
    for k in range(3):
        x = int(w / 2) - 4 + k * 4
        f.fill(line(x, h - 12, x + (k - 1) * 2, 1), light[k % 2])
    s.add(f)
    f = chest(w, h, wood, trim, lid=1.0, inside=inside)
    sparkle(f, int(w / 2) - 3, 3, big=True)
    sparkle(f, int(w / 2) + 5, 6)
    s.add(f)
    return s


WOOD = ("U", "T", "S", "A")
IRON = ("M", "L", "K", "J")
GOLD = ("Y", "X", "T", "S")
DARKWOOD = ("T", "S", "S", "A")
ROYAL = ("d", "C", "B", "A")


def leaf():
    s = Sprite("spr_healing_leaf", 10, 10, 5, 5, bbox=(1, 1, 9, 9), speed=0.15,
               note="Phoenix guardian's healing leaf, 2-frame shimmer")
    for ph in range(2):
        img = Img(10, 10)
        draw(img, poly([(1, 8), (3, 3), (8, 1), (7, 6)]), ("I", "H", "G", "F"), mode="round")
        img.fill(line(2, 7, 7, 2), "F")
        img.outline("A")
        if ph:
            img.set(4, 3, "N")
        s.add(img)
    return s


def mineshaft():
    w, h = 24, 20
    s = Sprite("spr_mineshaft", w, h, w // 2, h, bbox=(2, 4, 22, 20), speed=0,
               note="Mineshaft card's mine entrance, 3 variants (a random one is shown)")
    for v in range(3):
        img = Img(w, h)
        draw(img, ellipse(12, 18, 11, 5), ("L", "K", "J", "A"), mode="round")
        img.fill(ellipse(12, 17, 5, 6) - {(x, y) for x in range(w) for y in range(18, h)}, "A")
        for x in (6, 17):
            draw(img, rect(x, 8, 2, 10), DARKWOOD, mode="edge")
        draw(img, rect(5, 6, 15, 2), WOOD, mode="edge")
        gems = [((3, 15), "Q"), ((20, 16), "d"), ((9, 19), "Q")][: v + 1]
        for (gx, gy), c in gems:
            img.set(gx, gy, c)
            img.set(gx, gy - 1, "N")
        img.outline("A")
        s.add(img)
    return s


def build():
    out = [xp_orb(), gem(), guardian_key(), coin()]
    out.append(icon("spr_item_potion", "Potion: red flask", potion))
    out.append(icon("spr_item_megapotion", "Mega Potion: big violet flask", megapotion))
    out.append(icon("spr_item_focuspill", "Focus Pill: blue-white capsule", focuspill))
    out.append(icon("spr_item_vampirefang", "Vampire Fang: fang with a blood drop", vampirefang))
    out.append(icon("spr_item_clover", "Lucky Clover: four-leaf clover", clover))
    out.append(icon("spr_item_chicken", "Chicken: roast drumstick", chicken))
    out.append(icon("spr_item_lure", "Monster Lure: calling horn", lure))
    out.append(icon("spr_item_lampoil", "Lamp Oil: oil can with a flame", lampoil))
    out.append(icon("spr_item_healingsalve", "Healing Salve: jar of green salve", healingsalve))
    out.append(icon("spr_item_mystery", "Mystery Box: ribboned box with a ?", mystery))
    out.append(chest_sprite("spr_loot_chest", "loot chest: wooden, iron bands, 4 frames with a glint",
                            WOOD, IRON, [None, None, (15, 6), None]))
    out.append(opening("spr_loot_chest_open", "loot chest opening, 6 frames (for the opening effect)",
                       WOOD, IRON, ("X", "Y", "Q", "X")))
    out.append(chest_sprite("spr_chest_coins", "coin chest: wood with gold bands, 4 frames glint",
                            WOOD, GOLD, [None, (4, 7), None, (15, 5)], lock="Y"))
    out.append(chest_sprite("spr_rare_chest_coins", "rare coin chest: all gold, 4 frames sparkle",
                            GOLD, ("N", "Y", "T", "S"), [(4, 6), (15, 5), (10, 3), (6, 9)], w=22, h=19, lock="a"))
    out.append(chest_sprite("spr_chest_gems", "gem chest: violet with gold bands, 4 frames glint",
                            ROYAL, GOLD, [None, (5, 6), None, (15, 6)], lock="Q"))
    out.append(opening("spr_chest_endgame", "end-of-run chest: frame 0 closed, 1-5 rattle and open",
                       DARKWOOD, GOLD, ("Q", "R", "d", "Q"), w=22, h=19))
    out.append(leaf())
    out.append(mineshaft())
    return out
