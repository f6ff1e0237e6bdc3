"""Shared pieces for monsters: eyes, dust puffs, the generic death sequence."""

import math

from lib import Img, Sprite, disc, draw, ellipse, polar, capsule


def eye(img, x, y, kind="round", pupil="A", white="N", glow=None):
    """A small eye looking left; kinds: dot, round (2x2 white + pupil), glow (one hot pixel)."""
    if kind == "dot":
        img.set(x, y, pupil)
    elif kind == "glow":
        img.set(x, y, glow or "Y")
        img.set(x + 1, y, glow and "c" or "c")
    else:
        img.set(x, y, white)
        img.set(x + 1, y, white)
        img.set(x, y + 1, pupil)
        img.set(x + 1, y + 1, white)
        img.set(x, y - 1, None if img.get(x, y - 1) is None else img.get(x, y - 1))


def puff(img, cx, cy, r, stage, seed=0, mat=("N", "N", "M", "L")):
    """A dust cloud of a few round blobs; stage 0..1 spreads it out and thins it."""
    blobs = []
    n = 5
    for i in range(n):
        a = (i * 360.0 / n + seed * 37) % 360
        d = r * (0.35 + 0.55 * stage)
        bx, by = polar(cx, cy, d, a)
        br = r * (0.55 - 0.3 * stage) * (0.8 + 0.35 * ((i * 7 + seed) % 3) / 2)
        blobs.append((bx, by - r * 0.4 * stage, br))
    blobs.append((cx, cy - r * 0.3 * stage, r * (0.7 - 0.5 * stage)))
    for (bx, by, br) in blobs:
        if br >= 0.6:
            draw(img, disc(bx, by, br), mat, mode="round", outline="L" if stage < 0.6 else None)


def sparks(img, cx, cy, r, stage, keys=("Y", "N")):
    for i in range(6):
        a = i * 60 + 20
        x, y = polar(cx, cy, r * (0.4 + 0.5 * stage), a)
        img.set(int(x), int(y), keys[i % len(keys)])


def death(name, base, ox, oy, heap=None, puff_r=None, frames=6, speed=0.2, bbox=None, tint="N",
          note="", dust=("N", "N", "M", "L")):
    """The shared death: flash, squash, a dust puff swallowing the body, then the heap (or nothing).

    base is the creature's idle frame; heap a function (img) drawing what is left on the ground.
    """
    w, h = base.w, base.h
    ys = [y for y in range(h) for x in range(w) if base.px[y][x] is not None]
    top = min(ys) if ys else 0
    body_h = oy - top
    cy = oy - body_h * 0.45
    r = puff_r or max(4.0, min(w, body_h) * 0.42)
    spr = Sprite(name, w, h, ox, oy, bbox=bbox, speed=speed, note=note)
    # 0: hurt flash
    f = base.copy().silhouette(tint)
    spr.add(f)
    # 1: knocked back and squashed
    f = base.transformed(sx=1.15, sy=0.8, deg=8, px=ox, py=oy)
    f.outline("A")
    spr.add(f)
    # 2: flattening, the dust rising
    f = base.transformed(sx=1.3, sy=0.5, deg=14, px=ox, py=oy).dissolve(0.25, 1)
    f.outline("A")
    puff(f, ox, oy - body_h * 0.3, r * 0.8, 0.1, 1, dust)
    spr.add(f)
    # 3: the puff at its largest
    f = Img(w, h)
    if heap:
        heap(f)
    puff(f, ox, cy + body_h * 0.1, r, 0.35, 2, dust)
    spr.add(f)
    # 4: the puff breaking up
    f = Img(w, h)
    if heap:
        heap(f)
    puff(f, ox, cy, r, 0.75, 3, dust)
    f.dissolve(0.3, 2)
    spr.add(f)
    if frames >= 6:
        f = Img(w, h)
        if heap:
            heap(f)
        sparks(f, ox, cy - 2, r, 1.0, ("M", "L"))
        spr.add(f)
    return spr
