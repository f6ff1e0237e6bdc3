"""Enemy attack objects: the melee slash and the three homing projectiles. Origin at the centre."""

import math

from lib import Img, Sprite, capsule, disc, draw, ellipse, line, polar, ring4


def slash_frame(k, w=28, h=28):
    """A white-blue crescent cutting down across the Knight; k = 0..3 grows then fades."""
    img = Img(w, h)
    cx, cy = w / 2 + 5, h / 2
    spans = [(215, 255), (150, 262), (112, 255), (112, 190)]
    a0, a1 = spans[k]
    r_out = 11.5
    thick = [3.0, 5.0, 4.5, 3.0][k]
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            a = math.degrees(math.atan2(dy, dx)) % 360
            if a < 90:
                a += 360
            if not (a0 <= a <= a1):
                continue
            t = (a - a0) / max(1, a1 - a0)  # 0 at the tail, 1 at the leading edge
            th = thick * (0.35 + 0.65 * math.sin(t * math.pi) ** 0.7)
            if r_out - th <= d <= r_out:
                edge = d > r_out - 1.2
                img.set(x, y, "N" if edge else ("R" if d > r_out - th * 0.6 else "Q"))
    if k == 3:
        img.dissolve(0.45, 1)
    # a glint at the leading tip
    tx, ty = polar(cx, cy, r_out - 1, a0)
    if k < 3:
        img.set(int(tx), int(ty), "N")
        img.set(int(tx) + 1, int(ty), "N")
        img.set(int(tx), int(ty) - 1, "N")
    return img


def orb(core, mid, rim, trail, phase, w=14, h=14, r=3.6, drip=False):
    """A glowing ball with a short tail streaming to the right (they fly leftwards at the Knight)."""
    img = Img(w, h)
    cx, cy = w / 2 - 1.5, h / 2
    wob = [0, 0.4, 0, -0.4][phase]
    # tail
    for i in range(4):
        x, y = cx + 2.5 + i * 1.6, cy + math.sin(phase * 1.6 + i) * 0.9
        rr = r * (0.7 - i * 0.15)
        if rr > 0.4:
            img.fill(disc(x, y, rr), trail if i else mid)
    img.fill(disc(cx, cy, r + wob), rim)
    img.fill(disc(cx - 0.3, cy - 0.3, r * 0.7 + wob), mid)
    img.fill(disc(cx - 0.8, cy - 0.8, r * 0.35), core)
    img.set(int(cx) - 2, int(cy) - 2, "N")
    if drip:
        img.set(int(cx), int(cy + r + 1 + phase % 2), mid)
    img.outline("A")
    return img


def build():
    out = []
    s = Sprite("spr_enemy_slash", 28, 28, 14, 14, bbox=(4, 4, 24, 24), speed=0.25,
               note="melee hit: white-blue crescent, 4 frames, plays once")
    for k in range(4):
        s.add(slash_frame(k))
    out.append(s)
    f = Sprite("spr_fireball", 14, 14, 6, 7, bbox=(2, 3, 10, 11), speed=0.3,
               note="plain homing shot and the burning mark, 4-frame flicker")
    for ph in range(4):
        img = orb("Y", "c", "b", "a" if ph % 2 else "b", ph)
        out_spark = [(1, 2), (2, 11), (12, 3), (11, 10)][ph]
        img.set(*out_spark, "c")
        f.add(img)
    out.append(f)
    sl = Sprite("spr_projectile_slow", 14, 14, 6, 7, bbox=(2, 3, 10, 11), speed=0.25,
                note="slowing shot: icy shard ball, 4 frames")
    for ph in range(4):
        img = orb("N", "R", "Q", "R" if ph % 2 else "Q", ph)
        # frost spikes
        for a in (0, 90, 180, 270):
            x, y = polar(4.5, 7, 4.6, a + ph * 22)
            img.set(int(x), int(y), "N")
        sl.add(img)
    out.append(sl)
    po = Sprite("spr_projectile_poison", 14, 14, 6, 7, bbox=(2, 3, 10, 11), speed=0.25,
                note="poisoning shot: dripping green glob, 4 frames")
    for ph in range(4):
        po.add(orb("I", "H", "G", "F" if ph % 2 else "G", ph, drip=True))
    out.append(po)
    return out
