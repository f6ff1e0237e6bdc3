#!/usr/bin/env python3
"""Contact sheet for .spr sprite files: every sprite, every frame, on a grey checker.

    python3 tools/spr_preview.py assets/sprites/knight.spr -o /tmp/sheet.png
    python3 tools/spr_preview.py assets/sprites/*.spr -o /tmp/all.png --zoom 3 --boxes

Parses exactly like the game's loader (assets/README.md) and prints every fault as
file:line: message. The palette is found next to the sprites folder (../palette.txt) unless
--palette names it. Standard library only.
"""

import argparse
import math
import os
import struct
import sys
import zlib

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
COMMANDS = {"sprite", "size", "origin", "bbox", "speed", "scale", "frame", "copy", "rows",
            "rect", "vgrad", "hgrad", "disc", "ring", "ellipse", "line", "tri", "pixel",
            "outline", "mirror", "end"}


class Sprite:
    def __init__(self, name, path, line):
        self.name, self.path, self.line = name, path, line
        self.w = self.h = 0
        self.origin = (0.0, 0.0)
        self.bbox = None
        self.speed = 0.0
        self.scale = 2.0
        self.faulty = False
        self.frames = []  # each a list of w*h palette keys (None = transparent)


def load_palette(path, faults):
    pal = {}
    try:
        text = open(path, encoding="utf-8").read()
    except OSError as e:
        faults.append(f"{path}:0: cannot read the palette ({e.strerror})")
        return pal
    for no, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].split()
        if not line:
            continue
        if len(line) < 2 or len(line[0]) != 1 or len(line[1]) != 6 or line[0] == ".":
            faults.append(f"{path}:{no}: expected: KEY RRGGBB name")
            continue
        try:
            v = int(line[1], 16)
        except ValueError:
            faults.append(f"{path}:{no}: '{line[1]}' is not a hex colour")
            continue
        if line[0] in pal:
            faults.append(f"{path}:{no}: key defined twice")
        pal[line[0]] = ((v >> 16) & 255, (v >> 8) & 255, v & 255)
    return pal


def num(word):
    try:
        v = float(word)
    except ValueError:
        return None
    return v if math.isfinite(v) else None


class Parser:
    """One .spr file; shapes follow the loader's rasterisation rules pixel for pixel."""

    def __init__(self, path, pal, faults, known):
        self.path, self.pal, self.faults, self.known = path, pal, faults, known
        self.cur = None
        self.bad = False
        self.bbox_set = False
        self.line = 0
        self.rx = self.ry = 0
        self.out = []

    def fail(self, msg):
        self.faults.append(f"{self.path}:{self.line}: {msg}")
        if self.cur:
            self.bad = True

    def colour(self, w):
        if len(w) != 1:
            self.fail(f"colour key must be one character, got '{w}'")
            return False, None
        if w == ".":
            return True, None
        if w not in self.pal:
            self.fail(f"colour key '{w}' is not in the palette")
            return False, None
        return True, w

    def nums(self, w, count):
        if len(w) < count + 1:
            self.fail(f"'{w[0]}' needs {count} numbers")
            return None
        out = []
        for word in w[1:count + 1]:
            v = num(word)
            if v is None:
                self.fail(f"'{word}' is not a number")
                return None
            out.append(v)
        return out

    def put(self, x, y, c):
        s = self.cur
        if 0 <= x < s.w and 0 <= y < s.h:
            s.frames[-1][y * s.w + x] = c

    def is_row(self, word):
        return bool(word) and all(ch == "." or ch in self.pal for ch in word)

    def run(self, text):
        for no, raw in enumerate(text.split("\n"), 1):
            self.line = no
            raw = raw.rstrip("\r").split("#", 1)[0]
            self.handle(raw.split())
        self.finish()
        return self.out

    def need_frame(self, cmd):
        if not self.cur:
            self.fail(f"'{cmd}' outside a sprite")
            return False
        if self.cur.w <= 0:
            self.fail(f"'{cmd}' before 'size'")
            return False
        if not self.cur.frames:
            self.fail(f"'{cmd}' before 'frame'")
            return False
        return True

    def handle(self, w):
        if not w:
            return
        s = self.cur
        if (len(w) == 1 and s and s.frames and w[0] not in ("end", "frame", "mirror")
                and self.is_row(w[0])):
            if len(w[0]) > s.w - self.rx:
                self.fail("pixel row is wider than the sprite")
            for i, ch in enumerate(w[0]):
                if ch != ".":
                    self.put(self.rx + i, self.ry, ch)
            self.ry += 1
            return
        cmd = w[0]
        if cmd == "sprite":
            self.finish()
            if len(w) != 2:
                self.fail("'sprite' needs a name")
                return
            self.cur = Sprite(w[1], self.path, self.line)
            self.bad = False
            self.bbox_set = False
            return
        if not s:
            if cmd in COMMANDS or not self.is_row(cmd):
                self.fail(f"'{cmd}' outside a sprite")
            else:
                self.fail("pixel row outside a frame")
            return
        if cmd == "size":
            n = self.nums(w, 2)
            if n is None:
                return
            if not (1 <= n[0] <= 2048 and 1 <= n[1] <= 2048):
                self.fail("size must be between 1 and 2048")
                return
            if s.frames:
                self.fail("'size' after the first frame")
                return
            s.w, s.h = int(n[0]), int(n[1])
        elif cmd == "origin":
            n = self.nums(w, 2)
            if n:
                s.origin = (n[0], n[1])
        elif cmd == "bbox":
            n = self.nums(w, 4)
            if n is None:
                return
            if n[2] <= n[0] or n[3] <= n[1]:
                self.fail("bbox must have right > left and bottom > top")
                return
            s.bbox = tuple(int(v) for v in n)
            self.bbox_set = True
        elif cmd == "speed":
            n = self.nums(w, 1)
            if n:
                s.speed = n[0]
        elif cmd == "scale":
            n = self.nums(w, 1)
            if n is None:
                return
            if n[0] <= 0:
                self.fail("scale must be above 0")
                return
            s.scale = n[0]
        elif cmd == "frame":
            if s.w <= 0:
                self.fail("'frame' before 'size'")
                return
            s.frames.append([None] * (s.w * s.h))
            self.rx = self.ry = 0
        elif cmd == "end":
            self.finish()
        elif not self.need_frame(cmd):
            return
        elif cmd == "copy":
            n = self.nums(w, 1)
            if n is None:
                return
            k = int(n[0])
            if k < 0 or k >= len(s.frames) - 1:
                self.fail("'copy' of a frame that does not exist yet")
                return
            s.frames[-1] = list(s.frames[k])
        elif cmd == "rows":
            n = self.nums(w, 2)
            if n:
                self.rx, self.ry = int(n[0]), int(n[1])
        elif cmd == "mirror":
            f = s.frames[-1]
            for y in range(s.h):
                f[y * s.w:(y + 1) * s.w] = f[y * s.w:(y + 1) * s.w][::-1]
        elif cmd == "outline":
            if len(w) != 2:
                self.fail("'outline' needs a colour")
                return
            ok, c = self.colour(w[1])
            if not ok:
                self.fail("'outline' needs a colour")
                return
            src = list(s.frames[-1])

            def opaque(x, y):
                return 0 <= x < s.w and 0 <= y < s.h and src[y * s.w + x] is not None

            for y in range(s.h):
                for x in range(s.w):
                    if src[y * s.w + x] is None and (opaque(x - 1, y) or opaque(x + 1, y)
                                                     or opaque(x, y - 1) or opaque(x, y + 1)):
                        self.put(x, y, c)
        else:
            self.shape(cmd, w)

    def shape(self, cmd, w):
        def args(count):
            if len(w) != count + 2:
                self.fail(f"'{cmd}' needs {count} numbers and a colour")
                return None, None
            n = self.nums(w, count)
            if n is None:
                return None, None
            ok, c = self.colour(w[count + 1])
            return (n, c) if ok else (None, None)

        if cmd == "rect":
            n, c = args(4)
            if n is None:
                return
            for y in range(int(n[3])):
                for x in range(int(n[2])):
                    self.put(int(n[0]) + x, int(n[1]) + y, c)
        elif cmd in ("vgrad", "hgrad"):
            if len(w) != 7:
                self.fail(f"'{cmd}' needs 4 numbers and 2 colours")
                return
            n = self.nums(w, 4)
            if n is None:
                return
            ok1, c1 = self.colour(w[5])
            if not ok1:
                return
            ok2, c2 = self.colour(w[6])
            if not ok2:
                return
            x0, y0, ww, hh = (int(v) for v in n)
            for y in range(hh):
                for x in range(ww):
                    if cmd == "vgrad":
                        t = y / (hh - 1) if hh > 1 else 0.0
                    else:
                        t = x / (ww - 1) if ww > 1 else 0.0
                    gx, gy = x0 + x, y0 + y
                    threshold = (BAYER[gy % 4][gx % 4] + 0.5) / 16.0
                    self.put(gx, gy, c2 if t > threshold else c1)
        elif cmd in ("disc", "ring"):
            n, c = args(3)
            if n is None:
                return
            cx, cy, r = n
            for y in range(math.floor(cy - r - 1), math.ceil(cy + r + 1) + 1):
                for x in range(math.floor(cx - r - 1), math.ceil(cx + r + 1) + 1):
                    d = math.hypot(x - cx, y - cy)
                    if (d <= r + 0.25) if cmd == "disc" else (r - 0.5 < d <= r + 0.5):
                        self.put(x, y, c)
        elif cmd == "ellipse":
            n, c = args(4)
            if n is None:
                return
            cx, cy = n[0], n[1]
            rx, ry = max(0.5, n[2]), max(0.5, n[3])
            for y in range(int(cy - ry - 1), int(cy + ry + 1) + 1):
                for x in range(int(cx - rx - 1), int(cx + rx + 1) + 1):
                    dx, dy = (x - cx) / rx, (y - cy) / ry
                    if dx * dx + dy * dy <= 1.0:
                        self.put(x, y, c)
        elif cmd == "line":
            n, c = args(4)
            if n is None:
                return
            x0, y0, x1, y1 = (int(v) for v in n)
            dx, sx = abs(x1 - x0), (1 if x0 < x1 else -1)
            dy, sy = -abs(y1 - y0), (1 if y0 < y1 else -1)
            err = dx + dy
            while True:
                self.put(x0, y0, c)
                if x0 == x1 and y0 == y1:
                    break
                e2 = 2 * err
                if e2 >= dy:
                    err += dy
                    x0 += sx
                if e2 <= dx:
                    err += dx
                    y0 += sy
        elif cmd == "tri":
            n, c = args(6)
            if n is None:
                return
            xs, ys = n[0::2], n[1::2]

            def edge(ax, ay, bx, by, px, py):
                return (bx - ax) * (py - ay) - (by - ay) * (px - ax)

            for y in range(int(min(ys)), int(max(ys)) + 1):
                for x in range(int(min(xs)), int(max(xs)) + 1):
                    px, py = x + 0.5, y + 0.5
                    e0 = edge(n[0], n[1], n[2], n[3], px, py)
                    e1 = edge(n[2], n[3], n[4], n[5], px, py)
                    e2 = edge(n[4], n[5], n[0], n[1], px, py)
                    if (e0 >= 0 and e1 >= 0 and e2 >= 0) or (e0 <= 0 and e1 <= 0 and e2 <= 0):
                        self.put(x, y, c)
        elif cmd == "pixel":
            n, c = args(2)
            if n is not None:
                self.put(int(n[0]), int(n[1]), c)
        else:
            self.fail(f"unknown command '{cmd}'")

    def finish(self):
        s = self.cur
        if not s:
            return
        if s.w <= 0:
            self.fail(f"sprite '{s.name}' has no size")
        elif not s.frames:
            self.fail(f"sprite '{s.name}' has no frame")
        if not self.bbox_set:
            s.bbox = (0, 0, s.w, s.h)
        if s.name in self.known:
            self.fail(f"sprite '{s.name}' is defined twice (first at {self.known[s.name]})")
        else:
            # a faulty sprite is dropped by the game; the sheet still shows it, marked
            s.faulty = self.bad
            if not self.bad:
                self.known[s.name] = f"{s.path}:{s.line}"
            if s.w > 0 and s.frames:
                self.out.append(s)
        self.cur = None


# --- tiny 3x5 font for the labels -------------------------------------------------------
GLYPHS = {
    "a": "010101111101101", "b": "110101110101110", "c": "011100100100011",
    "d": "110101101101110", "e": "111100110100111", "f": "111100110100100",
    "g": "011100101101011", "h": "101101111101101", "i": "111010010010111",
    "j": "001001001101010", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "110101101101101", "o": "010101101101010",
    "p": "110101110100100", "q": "010101101110011", "r": "110101110101101",
    "s": "011100010001110", "t": "111010010010010", "u": "101101101101111",
    "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101010010010", "z": "111001010100111", "0": "111101101101111",
    "1": "010110010010111", "2": "110001010100111", "3": "110001010001110",
    "4": "101101111001001", "5": "111100110001110", "6": "011100111101111",
    "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111", ".": "000000000000010", " ": "000000000000000",
    "(": "010100100100010", ")": "010001001001010", "/": "001001010100100",
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 3)
        for y in range(h):
            for x in range(w):
                g = 128 if ((x // 8) + (y // 8)) % 2 else 104
                i = (y * w + x) * 3
                self.px[i:i + 3] = bytes((g, g, g))

    def fill(self, x, y, w, h, rgb):
        for yy in range(max(0, y), min(self.h, y + h)):
            row = (yy * self.w) * 3
            for xx in range(max(0, x), min(self.w, x + w)):
                i = row + xx * 3
                self.px[i:i + 3] = bytes(rgb)

    def text(self, x, y, s, rgb, k=2):
        for ch in s.lower():
            g = GLYPHS.get(ch, GLYPHS[" "])
            for i, bit in enumerate(g):
                if bit == "1":
                    self.fill(x + (i % 3) * k, y + (i // 3) * k, k, k, rgb)
            x += 4 * k

    def frame_rect(self, x, y, w, h, rgb):
        self.fill(x, y, w, 1, rgb)
        self.fill(x, y + h - 1, w, 1, rgb)
        self.fill(x, y, 1, h, rgb)
        self.fill(x + w - 1, y, 1, h, rgb)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3])
                       for y in range(self.h))

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def sheet(sprites, pal, zoom, boxes, max_w):
    label_h, gap = 14, 6
    # lay out: one block per sprite (label over its frames), frames wrap at max_w
    blocks, widths = [], []
    for s in sprites:
        fw, fh = s.w * zoom, s.h * zoom
        per_row = max(1, (max_w - gap) // (fw + gap))
        rows = (len(s.frames) + per_row - 1) // per_row
        bw = min(len(s.frames), per_row) * (fw + gap) + gap
        label = ("(faulty) " if s.faulty else "") + f"{s.name} {len(s.frames)}f {s.w}x{s.h}"
        bw = max(bw, len(label) * 8 + gap * 2)
        bh = label_h + rows * (fh + gap) + gap
        blocks.append((s, per_row, bw, bh, label))
        widths.append(bw)
    # shelf pack the blocks
    pos, x, y, shelf = [], 0, 0, 0
    for (s, per_row, bw, bh, label) in blocks:
        if x + bw > max_w and x > 0:
            x, y, shelf = 0, y + shelf, 0
        pos.append((x, y))
        x += bw
        shelf = max(shelf, bh)
    total_w = max([p[0] + b[2] for p, b in zip(pos, blocks)] + [64])
    total_h = max([p[1] + b[3] for p, b in zip(pos, blocks)] + [32])
    cv = Canvas(total_w, total_h)
    for (bx, by), (s, per_row, bw, bh, label) in zip(pos, blocks):
        cv.frame_rect(bx, by, bw, bh, (70, 70, 80))
        cv.text(bx + gap, by + 3, label, (255, 255, 255))
        for i, fr in enumerate(s.frames):
            fx = bx + gap + (i % per_row) * (s.w * zoom + gap)
            fy = by + label_h + (i // per_row) * (s.h * zoom + gap)
            for yy in range(s.h):
                for xx in range(s.w):
                    c = fr[yy * s.w + xx]
                    if c is not None:
                        cv.fill(fx + xx * zoom, fy + yy * zoom, zoom, zoom, pal[c])
            if boxes:
                l, t, r, b = s.bbox
                cv.frame_rect(fx + l * zoom, fy + t * zoom, (r - l) * zoom, (b - t) * zoom, (255, 0, 255))
                ox, oy = int(fx + s.origin[0] * zoom), int(fy + s.origin[1] * zoom)
                cv.fill(ox - 3, oy, 7, 1, (0, 255, 255))
                cv.fill(ox, oy - 3, 1, 7, (0, 255, 255))
    return cv


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("files", nargs="+", help=".spr files")
    ap.add_argument("-o", "--out", default="sheet.png", help="PNG to write")
    ap.add_argument("--palette", help="palette.txt (default: next to the sprites folder)")
    ap.add_argument("--zoom", type=int, default=3, help="screen pixels per art pixel")
    ap.add_argument("--width", type=int, default=1600, help="sheet width before wrapping")
    ap.add_argument("--boxes", action="store_true", help="draw bbox (magenta) and origin (cyan)")
    ap.add_argument("--only", help="comma list of sprite names (or name prefixes) to show")
    ap.add_argument("--legend", action="store_true", help="print one line per sprite")
    a = ap.parse_args()

    faults = []
    pal_path = a.palette or os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(a.files[0]))),
                                         "palette.txt")
    pal = load_palette(pal_path, faults)
    known, sprites = {}, []
    for path in a.files:
        try:
            text = open(path, encoding="utf-8").read()
        except OSError as e:
            faults.append(f"{path}:0: cannot read ({e.strerror})")
            continue
        sprites += Parser(path, pal, faults, known).run(text)
    for f in faults:
        print(f, file=sys.stderr)
    if a.only:
        keys = a.only.split(",")
        sprites = [s for s in sprites if any(s.name.startswith(k) for k in keys)]
    if a.legend:
        for s in sprites:
            print(f"{s.name}: {len(s.frames)} frames, {s.w}x{s.h}, origin {s.origin[0]:g} {s.origin[1]:g},"
                  f" bbox {' '.join(map(str, s.bbox))}, speed {s.speed:g}")
    if sprites:
        sheet(sprites, pal, a.zoom, a.boxes, a.width).png(a.out)
        print(f"{a.out}: {len(sprites)} sprites, {sum(len(s.frames) for s in sprites)} frames,"
              f" {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
