#!/usr/bin/env python3
"""The web build's home-screen icons: the Knight standing on a meadow under a night sky,
drawn from the game's own sprite and palette at whole-pixel zoom, so the art stays crisp.

    python3 tools/web_icons.py assets OUT_DIR      writes icon-192.png, icon-512.png

Standard library only; sprites parse exactly as tools/spr_preview.py reads them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import spr_preview  # noqa: E402


def icon(sprite, pal, size):
    cv = spr_preview.Canvas(size, size)
    ground = size * 3 // 4
    # the sky darkens upward in bands, as the title's night does
    bands = [pal["B"], pal["C"], pal["d"]]
    for i, rgb in enumerate(bands):
        top = ground * i // len(bands)
        cv.fill(0, top, size, ground * (i + 1) // len(bands) - top, rgb)
    cv.fill(0, ground, size, size - ground, pal["G"])
    cv.fill(0, ground, size, max(1, size // 64), pal["H"])
    frame = sprite.frames[0]
    # the Knight fills about 60% of the height (inside a maskable icon's safe circle)
    zoom = max(1, int(size * 0.6 / sprite.h))
    w, h = sprite.w * zoom, sprite.h * zoom
    x0, y0 = (size - w) // 2, ground - h + int(size * 0.04)
    for yy in range(sprite.h):
        for xx in range(sprite.w):
            c = frame[yy * sprite.w + xx]
            if c is not None:
                cv.fill(x0 + xx * zoom, y0 + yy * zoom, zoom, zoom, pal[c])
    return cv


def main():
    assets, out = sys.argv[1], sys.argv[2]
    faults = []
    pal = spr_preview.load_palette(os.path.join(assets, "palette.txt"), faults)
    path = os.path.join(assets, "sprites", "knight.spr")
    sprites = spr_preview.Parser(path, pal, faults, {}).run(open(path, encoding="utf-8").read())
    knight = next(s for s in sprites if s.name == "spr_player_idle")
    for f in faults:
        print(f, file=sys.stderr)
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        icon(knight, pal, size).png(os.path.join(out, f"icon-{size}.png"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
