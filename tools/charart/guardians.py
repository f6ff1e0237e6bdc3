"""The guardians and what they throw. The guardians face right (they fly in from the left
towards the enemies) and hover: every one has a 4-frame bob; origin at the bottom centre."""

import math

from lib import Img, Sprite, capsule, disc, draw, ellipse, line, poly, polar, rect, rows

BOB = [0, -1, -1, 0]


def sparkle(img, x, y, c="N"):
    for dx, dy in ((0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)):
        img.set(int(x) + dx, int(y) + dy, c if (dx, dy) == (0, 0) else "R")


# ------------------------------------------------------------------ Shiva
def shiva(phase, w=32, h=42):
    img = Img(w, h)
    ox, oy = w / 2, h
    b = BOB[phase]
    wave = [0, 1, 2, 1][phase]
    # long ice-white hair streaming behind (left)
    hair = poly([(ox - 1, oy - 37 + b), (ox + 4, oy - 37 + b), (ox + 3, oy - 31 + b), (ox - 2, oy - 24 + b),
                 (ox - 7, oy - 17 + b + wave * 0.5), (ox - 11, oy - 15 + b + wave), (ox - 9, oy - 21 + b),
                 (ox - 8, oy - 28 + b), (ox - 5, oy - 34 + b)])
    draw(img, hair, ("N", "R", "Q", "P"), mode="round")
    # the gown: flaring out and fading into an icy trail below
    gown = poly([(ox - 3, oy - 25 + b), (ox + 4, oy - 25 + b), (ox + 6, oy - 14 + b), (ox + 8, oy - 6 + b),
                 (ox + 3, oy - 8 + b + wave * 0.3), (ox - 1, oy - 3 + b), (ox - 4, oy - 7 + b),
                 (ox - 7, oy - 5 + b + wave * 0.4), (ox - 5, oy - 14 + b)])
    draw(img, gown, ("R", "Q", "P", "O"), mode="round")
    img.only_over(line(ox - 1, oy - 22 + b, ox - 3, oy - 8 + b), "P")
    img.only_over(line(ox + 2, oy - 22 + b, ox + 4, oy - 10 + b), "R")
    # sash
    img.only_over(line(ox - 4, oy - 19 + b, ox + 5, oy - 19 + b), "N")
    # back arm raised, casting
    draw(img, capsule(ox - 2, oy - 24 + b, ox - 6, oy - 31 + b, 1.1), ("R", "Q", "P", "O"), mode="edge")
    # head: pale blue skin
    draw(img, ellipse(ox + 1.5, oy - 30 + b, 3.6, 4.0), ("N", "R", "Q", "P"), mode="round")
    # fringe over the brow, falling behind
    draw(img, poly([(ox - 2.5, oy - 33 + b), (ox + 1, oy - 36 + b), (ox + 5.5, oy - 34 + b),
                    (ox + 4.5, oy - 32 + b), (ox + 1, oy - 33 + b), (ox - 2, oy - 29 + b)]),
         ("N", "N", "R", "Q"), mode="round")
    img.set(int(ox) + 3, int(oy - 30 + b), "O")  # eye, looking right
    img.set(int(ox) + 4, int(oy - 28 + b), "P")
    # tiara
    img.set(int(ox), int(oy - 36 + b), "Y")
    img.set(int(ox) + 1, int(oy - 37 + b), "N")
    # front arm reaching forward with a frost orb
    hx, hy = ox + 9, oy - 22 + b
    draw(img, capsule(ox + 3, oy - 24 + b, hx, hy, 1.1), ("N", "R", "Q", "P"), mode="edge")
    img.outline("A")
    orb_r = [2.2, 2.6, 2.9, 2.6][phase]
    draw(img, disc(hx + 3, hy - 1, orb_r), ("N", "R", "Q", "P"), mode="round")
    img.set(int(hx + 2), int(hy - 2), "N")
    # frost motes around her
    for i, (dx, dy) in enumerate(((-12, -35), (11, -34), (-13, -8), (12, -8))):
        if (i + phase) % 2 == 0:
            sparkle(img, ox + dx, oy + dy + b)
    return img


# ------------------------------------------------------------------ Phoenix
def phoenix(phase, w=46, h=36):
    img = Img(w, h)
    ox, oy = w / 2 + 2, h
    b = BOB[phase]
    flap = [-1.0, -0.3, 0.6, -0.3][phase]  # wing sweep: raised, level, lowered, level
    fire = ("Y", "c", "b", "a")
    red = ("b", "a", "Z", "A")
    body_y = oy - 14 + b
    # long tail streaming behind, three plumes
    for k, (dy, mat) in enumerate(((0, red), (4, fire), (-3, fire))):
        wav = math.sin((phase + k) * 1.57) * 1.2
        tail = poly([(ox - 5, body_y - 2), (ox - 13, body_y + dy * 0.5 + wav), (ox - 21, body_y + 2 + dy + wav),
                     (ox - 25, body_y + 6 + dy + wav), (ox - 18, body_y + 2 + dy * 0.6 + wav), (ox - 6, body_y + 2)])
        draw(img, tail, mat, mode="round")
    # far wing, behind the body
    fy = body_y - 4
    draw(img, poly([(ox - 2, fy + 2), (ox + 2, fy - 8 - flap * 8), (ox + 7, fy - 14 - flap * 12),
                    (ox + 6, fy - 6 - flap * 6), (ox + 3, fy + 2)]), red, mode="round")
    # body: round breast
    draw(img, ellipse(ox, body_y, 7.5, 5), fire, mode="round")
    img.only_over(ellipse(ox + 2, body_y + 2, 4, 2.2), "Y")
    # neck and head, beak pointing right
    draw(img, capsule(ox + 4, body_y - 2, ox + 8, body_y - 8, 2.6), fire, mode="round")
    hx, hy = ox + 9, body_y - 10
    draw(img, disc(hx, hy, 3.2), fire, mode="round")
    draw(img, poly([(hx + 2, hy - 1.5), (hx + 7, hy + 0.5), (hx + 2, hy + 1.5)]), ("Y", "X", "T", "S"), mode="flat")
    # crest of flame on the head
    for dx, dy in ((-2, -5), (-4, -4), (-6, -2)):
        draw(img, capsule(hx - 1, hy - 2, hx - 1 + dx, hy - 2 + dy, 0.9), fire, mode="edge", outline=None)
    # near wing: a broad fan of flame feathers sweeping up and back
    root = (ox - 1, body_y - 3)
    tips = [(ox - 4, body_y - 14 - flap * 10), (ox - 11, body_y - 17 - flap * 9), (ox - 17, body_y - 13 - flap * 6),
            (ox - 19, body_y - 6 - flap * 2)]
    wing = poly([root, (ox + 3, body_y - 6 - flap * 4), tips[0], tips[1], tips[2], tips[3], (ox - 8, body_y + 1)])
    draw(img, wing, fire, mode="round")
    for t in tips:
        img.only_over(line(root[0], root[1], t[0], t[1]), "b")
    img.only_over(line(tips[0][0], tips[0][1], tips[1][0], tips[1][1]), "Y")
    # talons
    for dx in (-1, 2):
        img.fill(line(ox + dx, body_y + 5, ox + dx + 1, body_y + 8), "T")
    img.outline("A")
    img.set(int(hx + 1), int(hy - 1), "A")  # eye
    # embers trailing
    for i, (dx, dy) in enumerate(((-24, -8), (-20, 6), (-12, 8))):
        if (i + phase) % 2 == 0:
            img.set(int(ox + dx), int(body_y + dy), "Y")
            img.set(int(ox + dx) + 1, int(body_y + dy), "c")
    return img


# ------------------------------------------------------------------ Ifrit
def ifrit(phase, w=36, h=44):
    img = Img(w, h)
    ox, oy = w / 2, h
    b = BOB[phase]
    skin = ("b", "a", "Z", "A")
    fire = ("Y", "c", "b", "a")
    # the lower body is a column of flame
    lick = [0, 1, 0, -1][phase]
    flame = poly([(ox - 6, oy - 20 + b), (ox + 6, oy - 20 + b), (ox + 5, oy - 12 + b), (ox + 2 + lick, oy - 2),
                  (ox, oy - 7 + b), (ox - 2, oy - 1), (ox - 4 + lick, oy - 8 + b), (ox - 7, oy - 4 + b)])
    draw(img, flame, fire, mode="round")
    img.only_over(line(ox, oy - 18 + b, ox - 1, oy - 9 + b), "Y")
    # back arm
    draw(img, capsule(ox - 6, oy - 31 + b, ox - 9, oy - 23 + b, 2.0), ("a", "Z", "Z", "A"), mode="edge")
    # torso: broad chest, narrow waist
    draw(img, poly([(ox - 8, oy - 33 + b), (ox + 8, oy - 33 + b), (ox + 6, oy - 25 + b), (ox + 4, oy - 19 + b),
                    (ox - 4, oy - 19 + b), (ox - 6, oy - 25 + b)]), skin, mode="round")
    img.only_over(line(ox, oy - 31 + b, ox, oy - 22 + b), "Z")
    img.only_over(line(ox - 5, oy - 27 + b, ox + 4, oy - 27 + b), "Z")
    # gold belt
    img.only_over(line(ox - 4, oy - 20 + b, ox + 4, oy - 20 + b), "X")
    # head with horns curling back, burning hair
    hx, hy = ox + 2, oy - 37 + b
    hair = poly([(hx - 4, hy - 1), (hx - 3, hy - 6 - lick), (hx - 1, hy - 4), (hx, hy - 8 + lick), (hx + 2, hy - 4),
                 (hx + 3, hy - 6), (hx + 4, hy), (hx - 6, hy + 3 - lick)])
    draw(img, hair, fire, mode="round")
    draw(img, ellipse(hx, hy, 3.6, 3.8), skin, mode="round")
    for side in (-1, 1):
        m = capsule(hx + side * 2.5, hy - 3, hx - 3 + side * 2, hy - 6, 1.0) | capsule(hx - 3 + side * 2, hy - 6,
                                                                                  hx - 6 + side, hy - 4, 0.8)
        draw(img, m, ("N", "M", "L", "K"), mode="round")
    img.set(int(hx) + 2, int(hy), "Y")  # burning eye
    img.set(int(hx) + 1, int(hy), "A")
    img.set(int(hx) + 2, int(hy) + 2, "A")  # grim mouth
    img.set(int(hx) + 3, int(hy) + 2, "A")
    # front arm thrust forward, a fist wreathed in fire
    hx2, hy2 = ox + 13, oy - 29 + b
    draw(img, capsule(ox + 6, oy - 31 + b, ox + 10, oy - 29 + b, 2.1) | capsule(ox + 10, oy - 29 + b, hx2, hy2, 1.8),
         skin, mode="edge")
    img.only_over(line(ox + 9, oy - 31 + b, ox + 11, oy - 31 + b), "X")  # bracer
    img.outline("A")
    r = [2.6, 3.2, 3.6, 3.2][phase]
    draw(img, disc(hx2 + 2, hy2 - 1, r), fire, mode="round")
    img.set(int(hx2 + 1), int(hy2 - 2), "N")
    for i, (dx, dy) in enumerate(((-12, -38), (12, -40), (-11, -14))):
        if (i + phase) % 2 == 1:
            img.set(int(ox + dx), int(oy + dy + b), "c")
            img.set(int(ox + dx), int(oy + dy + b) - 1, "Y")
    return img


# ------------------------------------------------------------------ Titan
def titan(phase, w=38, h=46):
    img = Img(w, h)
    ox, oy = w / 2, h
    b = BOB[phase]
    rock = ("M", "L", "K", "J")
    rock_dk = ("L", "K", "J", "A")
    iron = ("N", "M", "L", "K")
    # back arm, a slab of stone
    draw(img, capsule(ox - 9, oy - 30 + b, ox - 11, oy - 16 + b, 3.0), rock_dk, mode="round")
    # legs: short and heavy, the feet never touch the ground
    for dx, mat in ((-5, rock_dk), (4, rock)):
        draw(img, capsule(ox + dx, oy - 14 + b, ox + dx + 1, oy - 5 + b, 3.0), mat, mode="round")
        draw(img, ellipse(ox + dx + 2, oy - 3.5 + b, 4.2, 2.4), rock_dk, mode="round")
    # body: a great rounded boulder with an iron band
    draw(img, ellipse(ox, oy - 24 + b, 11, 10), rock, mode="round")
    img.only_over(line(ox - 11, oy - 18 + b, ox + 11, oy - 18 + b), "K")
    img.only_over(line(ox - 11, oy - 17 + b, ox + 11, oy - 17 + b), "L")
    for rx in (-6, 0, 6):
        img.set(int(ox + rx), int(oy - 18 + b), "M")
    # moss on the shoulders
    for (mx, my, r) in ((-6, -32, 2.4), (3, -33, 2.0), (8, -30, 1.6)):
        img.only_over(disc(ox + mx, oy + my + b, r), "G")
        img.only_over({(int(ox + mx) - 1, int(oy + my + b) - 1)}, "H")
    # cracks
    img.only_over(line(ox - 3, oy - 28 + b, ox - 1, oy - 23 + b), "J")
    img.only_over(line(ox + 5, oy - 24 + b, ox + 7, oy - 21 + b), "J")
    # head sunk between the shoulders, glowing eyes looking right
    hx, hy = ox + 3, oy - 35 + b
    draw(img, ellipse(hx, hy, 5, 4), rock, mode="round")
    img.fill(rect(int(hx) - 1, int(hy) - 1, 6, 2), "A")
    glow = "Q" if phase % 2 == 0 else "R"
    img.set(int(hx), int(hy) - 1, glow)
    img.set(int(hx) + 3, int(hy) - 1, glow)
    # front arm: a huge fist forward, banded with iron
    draw(img, capsule(ox + 8, oy - 28 + b, ox + 13, oy - 20 + b, 3.0), rock, mode="round")
    draw(img, disc(ox + 14, oy - 18 + b, 3.6), rock, mode="round")
    img.only_over(line(ox + 10, oy - 24 + b, ox + 14, oy - 24 + b), "J")
    img.only_over(line(ox + 10, oy - 23 + b, ox + 14, oy - 23 + b), "M")
    img.outline("A")
    return img


# ------------------------------------------------------------------ Djinn
def djinn(phase, w=34, h=44):
    img = Img(w, h)
    ox, oy = w / 2, h
    b = BOB[phase]
    skin = ("f", "e", "E", "A")
    smoke = ("R", "Q", "P", "O")
    # the smoke tail curling down to a wisp
    sw = [0, 1, 2, 1][phase]
    tail = poly([(ox - 6, oy - 22 + b), (ox + 5, oy - 22 + b), (ox + 4, oy - 14 + b), (ox, oy - 9 + b),
                 (ox - 4 + sw, oy - 5), (ox - 7 + sw, oy - 1), (ox - 9 + sw, oy - 3), (ox - 7 + sw * 0.5, oy - 8),
                 (ox - 4, oy - 13 + b)])
    draw(img, tail, smoke, mode="round")
    img.only_over(line(ox - 1, oy - 19 + b, ox - 4 + sw * 0.5, oy - 8), "N")
    # back arm
    draw(img, capsule(ox - 6, oy - 30 + b, ox - 9, oy - 22 + b, 1.7), ("e", "E", "E", "A"), mode="edge")
    # torso with a purple vest
    draw(img, poly([(ox - 7, oy - 32 + b), (ox + 7, oy - 32 + b), (ox + 5, oy - 21 + b), (ox - 5, oy - 21 + b)]),
         skin, mode="round")
    img.only_over(poly([(ox - 7, oy - 32 + b), (ox - 2, oy - 32 + b), (ox - 3, oy - 22 + b), (ox - 6, oy - 22 + b)]),
                  "d")
    img.only_over(poly([(ox + 3, oy - 32 + b), (ox + 7, oy - 32 + b), (ox + 5, oy - 22 + b), (ox + 3, oy - 22 + b)]),
                  "d")
    img.only_over(line(ox - 5, oy - 22 + b, ox + 5, oy - 22 + b), "X")  # sash of gold
    # head with a turban and a jewel
    hx, hy = ox + 2, oy - 36 + b
    draw(img, ellipse(hx, hy, 3.4, 3.6), skin, mode="round")
    draw(img, ellipse(hx - 0.5, hy - 3.5, 4.4, 2.6), ("N", "M", "L", "K"), mode="round")
    img.set(int(hx) + 1, int(hy) - 4, "a")
    img.set(int(hx) + 1, int(hy) - 5, "b")
    img.set(int(hx) + 2, int(hy), "A")  # eye
    img.fill(line(hx, hy + 2, hx + 3, hy + 2), "E")  # a sly grin and beard
    img.set(int(hx) + 3, int(hy) + 3, "A")
    # front arm raised, offering a golden lamp
    lx, ly = ox + 11, oy - 30 + b
    draw(img, capsule(ox + 6, oy - 30 + b, ox + 9, oy - 26 + b, 1.7) | capsule(ox + 9, oy - 26 + b, lx, ly, 1.5),
         skin, mode="edge")
    img.only_over(line(ox + 8, oy - 28 + b, ox + 10, oy - 27 + b), "X")  # bracelet
    img.outline("A")
    draw(img, ellipse(lx + 2, ly - 2, 3, 1.6), ("Y", "X", "T", "S"), mode="round")
    img.fill(line(lx + 5, ly - 3, lx + 6, ly - 4), "X")
    for i, (dx, dy) in enumerate(((14, -40), (-12, -36), (10, -14))):
        if (i + phase) % 2 == 0:
            img.set(int(ox + dx), int(oy + dy + b), "Y")
    return img


# ------------------------------------------------------------------ Bahamut
def bahamut(phase, w=58, h=46):
    img = Img(w, h)
    ox, oy = w / 2, h
    b = BOB[phase]
    flap = [-7, -2, 4, -2][phase]
    scale = ("d", "C", "B", "A")
    belly = ("Y", "X", "T", "S")
    membrane = ("Q", "P", "O", "B")
    # tail sweeping back and down
    tail = [(ox - 6, oy - 18 + b), (ox - 14, oy - 14 + b), (ox - 21, oy - 12 + b), (ox - 26, oy - 15 + b)]
    for (x1, y1), (x2, y2), r in zip(tail, tail[1:], (3.2, 2.4, 1.6)):
        draw(img, capsule(x1, y1, x2, y2, r), scale, mode="round")
    draw(img, poly([(ox - 26, oy - 18 + b), (ox - 29, oy - 14 + b), (ox - 25, oy - 13 + b)]), ("c", "b", "a", "Z"),
         mode="flat")
    # far wing
    wy = oy - 26 + b
    draw(img, poly([(ox - 1, wy + 2), (ox + 4, wy - 8 + flap), (ox + 12, wy - 12 + flap * 1.3), (ox + 10, wy - 4 + flap),
                    (ox + 6, wy + 1)]), ("P", "O", "B", "A"), mode="round")
    # hind legs
    draw(img, capsule(ox - 4, oy - 14 + b, ox - 5, oy - 6 + b, 2.2), scale, mode="round")
    draw(img, capsule(ox + 4, oy - 14 + b, ox + 5, oy - 6 + b, 2.2), scale, mode="round")
    for dx in (-5, 5):
        img.fill(line(ox + dx, oy - 5 + b, ox + dx + 2, oy - 4 + b), "M")
    # body
    draw(img, ellipse(ox, oy - 18 + b, 10, 6), scale, mode="round")
    img.only_over(ellipse(ox + 1, oy - 15 + b, 8, 2.6), "X")
    img.only_over(line(ox - 6, oy - 14 + b, ox + 7, oy - 14 + b), "T")
    # neck arching up to the head, facing right
    neck = [(ox + 7, oy - 20 + b), (ox + 12, oy - 26 + b), (ox + 14, oy - 32 + b)]
    for (x1, y1), (x2, y2) in zip(neck, neck[1:]):
        draw(img, capsule(x1, y1, x2, y2, 2.8), scale, mode="round")
    img.only_over(line(ox + 9, oy - 19 + b, ox + 14, oy - 28 + b), "X")
    hx, hy = ox + 17, oy - 34 + b
    draw(img, ellipse(hx, hy, 4.6, 3.2), scale, mode="round")
    draw(img, poly([(hx + 2, hy - 2), (hx + 9, hy), (hx + 8, hy + 2), (hx + 2, hy + 2.5)]), scale, mode="round")
    for side in (0, 1):
        draw(img, capsule(hx - 2 - side * 2, hy - 2, hx - 6 - side * 2, hy - 6 + side, 0.8), ("N", "M", "L", "K"),
             mode="round")
    img.set(int(hx) + 1, int(hy) - 1, "Y")  # eye
    img.set(int(hx) + 2, int(hy) - 1, "c")
    # near wing: a great membrane with finger bones
    root = (ox - 2, oy - 24 + b)
    tips = [(ox - 10, oy - 40 + b + flap * 1.6), (ox - 20, oy - 36 + b + flap * 1.3), (ox - 24, oy - 28 + b + flap),
            (ox - 18, oy - 22 + b + flap * 0.4)]
    wing = poly([root, (ox + 2, oy - 30 + b + flap * 0.5), tips[0], tips[1], tips[2], tips[3], (ox - 6, oy - 20 + b)])
    draw(img, wing, membrane, mode="round")
    for t in tips[:3]:
        img.only_over(line(root[0], root[1], t[0], t[1]), "C")
    img.only_over(line(ox + 2, oy - 30 + b + flap * 0.5, tips[0][0], tips[0][1]), "d")
    img.outline("A")
    # ice and fire in its breath
    for i, (dx, dy, c1, c2) in enumerate(((12, -4, "R", "N"), (14, 0, "c", "Y"))):
        if (i + phase) % 2 == 0:
            img.set(int(hx + dx), int(hy + dy), c1)
            img.set(int(hx + dx) + 1, int(hy + dy), c2)
    return img


# ------------------------------------------------------------------ what they throw
def ice_wave(phase, w=14, h=14):
    """An icy crescent, flying right-and-down by default; the code does not turn it."""
    img = Img(w, h)
    cx, cy = w / 2, h / 2
    spin = phase * 22.5
    outer = disc(cx, cy, 5.4)
    inner = disc(cx - 2.2 * math.cos(math.radians(spin)), cy - 2.2 * math.sin(math.radians(spin)), 4.2)
    draw(img, outer - inner, ("N", "R", "Q", "P"), mode="round")
    for k in range(3):
        x, y = polar(cx, cy, 4.4, spin + 60 + k * 60)
        img.set(int(x), int(y), "N")
    img.outline("O")
    tx, ty = polar(cx, cy, 2, spin + 180)
    img.set(int(tx), int(ty), "R")
    return img


def ironblade(phase, w=34, h=14):
    """A greatsword laid flat, point to the right, with the wind of its cut trailing under it;
    tinted orange by the code when thrown."""
    img = Img(w, h)
    cy = 5
    # blade
    draw(img, poly([(9, cy - 2.2), (28, cy - 2.2), (33, cy), (28, cy + 2.2), (9, cy + 2.2)]),
         ("N", "M", "L", "K"), mode="edge")
    img.only_over(line(10, int(cy) - 1, 29, int(cy) - 1), "N")
    img.only_over(line(10, int(cy) + 1, 28, int(cy) + 1), "K")
    # guard, grip and pommel
    draw(img, capsule(7.5, cy - 4, 7.5, cy + 4, 1.1), ("Y", "X", "T", "S"), mode="edge")
    draw(img, capsule(2.5, cy, 6, cy, 1.0), ("U", "T", "S", "A"), mode="edge")
    draw(img, disc(1.8, cy, 1.3), ("Y", "X", "T", "S"), mode="round")
    img.outline("A")
    # the glint runs down the blade frame by frame
    gx = [12, 19, 25][phase]
    img.set(gx, int(cy) - 1, "N")
    img.set(gx + 1, int(cy) - 2, "N")
    img.set(gx - 1, int(cy), "M")
    # the cut's wind: broken streaks under the blade, shifting frame by frame
    for row, (x0, x1) in ((10, (6, 30)), (12, (2, 24))):
        for x in range(x0, x1):
            if (x + phase * 3 + row) % 7 < 4:
                img.set(x, row, "M" if row == 10 else "L")
    return img


def guardian(name, fn, w, h, note, speed=0.12):
    spr = Sprite(name, w, h, w // 2, h, bbox=(2, 2, w - 2, h), speed=speed, note=note)
    for ph in range(4):
        spr.add(fn(ph, w, h))
    return spr


def build():
    out = [
        guardian("spr_guardian_shiva", shiva, 32, 42, "Shiva: ice maiden with a frost orb, 4-frame hover"),
        guardian("spr_guardian_phoenix", phoenix, 46, 36, "Phoenix: fire bird, 4-frame wing beat", speed=0.18),
        guardian("spr_guardian_ifrit", ifrit, 36, 44, "Ifrit: horned fire demon on a column of flame, 4-frame hover"),
        guardian("spr_guardian_titan", titan, 38, 46, "Titan: mossy stone giant with iron bands, 4-frame hover",
                 speed=0.08),
        guardian("spr_guardian_djinn", djinn, 34, 44, "Djinn: genie on a smoke tail with a golden lamp, 4-frame hover"),
        guardian("spr_guardian_bahamut", bahamut, 58, 46, "Bahamut: dragon king, 4-frame wing beat", speed=0.15),
    ]
    wave = Sprite("spr_ice_wave", 14, 14, 7, 7, bbox=(2, 2, 12, 12), speed=0.3,
                  note="ice wave: spinning frost crescent, 4 frames")
    for ph in range(4):
        wave.add(ice_wave(ph))
    # origin at the top: the box the code stretches twice as tall reaches down to the ground
    blade = Sprite("spr_ironblade", 34, 14, 17, 0, bbox=(0, 0, 34, 14), speed=0.2,
                   note="Titan's iron blade laid flat, point right, its cut's wind below; frames 0-2 a running "
                        "glint (the code shows 2); origin top centre")
    for ph in range(3):
        blade.add(ironblade(ph))
    return out + [wave, blade]
