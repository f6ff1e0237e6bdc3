"""Small pixel-art kit for the character sprites: masks, shaded materials, outlines, .spr output.

Everything works in palette keys (assets/palette.txt); None is transparent. Light comes from
the upper left: every shaded mask gets its highlight there and its shadow lower right.
"""

import math

# Materials: (highlight, mid, shadow, deepest). Keys from the one palette.
MAT = {
    "steel": ("N", "M", "L", "K"),
    "steel_dk": ("M", "L", "K", "J"),
    "iron": ("L", "K", "J", "A"),
    "plume": ("b", "a", "Z", "Z"),
    "red": ("b", "a", "Z", "A"),
    "cape": ("Q", "P", "O", "O"),
    "blue": ("Q", "P", "O", "B"),
    "gold": ("Y", "X", "T", "S"),
    "leather": ("U", "T", "S", "A"),
    "wood": ("U", "T", "S", "A"),
    "skin": ("V", "V", "W", "T"),
    "goblin": ("I", "H", "G", "F"),
    "green": ("H", "G", "F", "E"),
    "leaf": ("I", "H", "G", "F"),
    "forest": ("G", "F", "E", "A"),
    "bone": ("N", "M", "L", "K"),
    "cream": ("N", "V", "U", "W"),
    "purple": ("D", "d", "C", "B"),
    "night": ("d", "C", "B", "A"),
    "dark": ("C", "B", "A", "A"),
    "stone": ("M", "L", "K", "J"),
    "ghoul": ("f", "e", "E", "A"),
    "mint": ("N", "f", "e", "E"),
    "ice": ("N", "R", "Q", "P"),
    "ember": ("Y", "c", "b", "a"),
    "fire": ("Y", "c", "b", "a"),
    "tan": ("V", "U", "T", "S"),
    "white": ("N", "N", "M", "L"),
    "black": ("K", "J", "A", "A"),
    "teal": ("f", "e", "E", "A"),
}

SQ2 = math.sqrt(2.0)
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


# ---------------------------------------------------------------- masks (sets of (x, y))
def ellipse(cx, cy, rx, ry):
    out = set()
    for y in range(int(math.floor(cy - ry - 1)), int(math.ceil(cy + ry + 1)) + 1):
        for x in range(int(math.floor(cx - rx - 1)), int(math.ceil(cx + rx + 1)) + 1):
            dx, dy = (x + 0.5 - cx) / max(rx, 0.01), (y + 0.5 - cy) / max(ry, 0.01)
            if dx * dx + dy * dy <= 1.0:
                out.add((x, y))
    return out


def disc(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(x, y, w, h):
    return {(x + i, y + j) for i in range(w) for j in range(h)}


def poly(pts):
    """Filled polygon (pixel centres inside, even-odd)."""
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    out = set()
    n = len(pts)
    for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
        py = y + 0.5
        for x in range(int(math.floor(min(xs))), int(math.ceil(max(xs))) + 1):
            px = x + 0.5
            inside = False
            j = n - 1
            for i in range(n):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > py) != (yj > py):
                    xc = xi + (py - yi) * (xj - xi) / (yj - yi)
                    if px < xc:
                        inside = not inside
                j = i
            if inside:
                out.add((x, y))
    return out


def capsule(x1, y1, x2, y2, r):
    """A thick segment with round ends: limbs, blades, tails."""
    out = set()
    dx, dy = x2 - x1, y2 - y1
    ll = dx * dx + dy * dy
    for y in range(int(math.floor(min(y1, y2) - r - 1)), int(math.ceil(max(y1, y2) + r + 1)) + 1):
        for x in range(int(math.floor(min(x1, x2) - r - 1)), int(math.ceil(max(x1, x2) + r + 1)) + 1):
            px, py = x + 0.5, y + 0.5
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / ll))
            qx, qy = x1 + t * dx - px, y1 + t * dy - py
            if qx * qx + qy * qy <= r * r:
                out.add((x, y))
    return out


def line(x1, y1, x2, y2):
    """One-pixel Bresenham line."""
    x1, y1, x2, y2 = int(round(x1)), int(round(y1)), int(round(x2)), int(round(y2))
    out = set()
    dx, sx = abs(x2 - x1), (1 if x1 < x2 else -1)
    dy, sy = -abs(y2 - y1), (1 if y1 < y2 else -1)
    err = dx + dy
    while True:
        out.add((x1, y1))
        if x1 == x2 and y1 == y2:
            return out
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x1 += sx
        if e2 <= dx:
            err += dx
            y1 += sy


def shift(mask, dx, dy):
    return {(x + dx, y + dy) for (x, y) in mask}


def ring4(mask):
    """The pixels just outside a mask (4-neighbours)."""
    out = set()
    for (x, y) in mask:
        for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if n not in mask:
                out.add(n)
    return out


def polar(cx, cy, length, deg):
    """Point at a distance and angle (0 = right, 90 = down, screen coordinates)."""
    a = math.radians(deg)
    return cx + length * math.cos(a), cy + length * math.sin(a)


# ---------------------------------------------------------------- the image
class Img:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]

    def copy(self):
        c = Img(self.w, self.h)
        c.px = [row[:] for row in self.px]
        return c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return None

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, mask, c):
        for (x, y) in mask:
            self.set(x, y, c)

    def only_over(self, mask, c):
        """Paint c on the mask where the image is already opaque (details on a body)."""
        for (x, y) in mask:
            if self.get(x, y) is not None:
                self.set(x, y, c)

    def opaque(self):
        return {(x, y) for y in range(self.h) for x in range(self.w) if self.px[y][x] is not None}

    def paste(self, other, dx=0, dy=0):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y][x]
                if c is not None:
                    self.set(x + dx, y + dy, c)
        return self

    def mirror(self):
        for row in self.px:
            row.reverse()
        return self

    def outline(self, c="A", corners=False):
        src = self.opaque()
        for (x, y) in list(src):
            ns = [(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)]
            if corners:
                ns += [(x - 1, y - 1), (x + 1, y - 1), (x - 1, y + 1), (x + 1, y + 1)]
            for (nx, ny) in ns:
                if (nx, ny) not in src:
                    self.set(nx, ny, c)
        return self

    def recolour(self, table):
        for row in self.px:
            for i, c in enumerate(row):
                if c in table:
                    row[i] = table[c]
        return self

    def transformed(self, sx=1.0, sy=1.0, deg=0.0, px=None, py=None, dx=0.0, dy=0.0, w=None, h=None):
        """Scaled and turned copy about the pivot (px, py), nearest pixel; then moved."""
        w = w or self.w
        h = h or self.h
        px = self.w / 2 if px is None else px
        py = self.h if py is None else py
        out = Img(w, h)
        a = math.radians(deg)
        ca, sa = math.cos(a), math.sin(a)
        for y in range(h):
            for x in range(w):
                # inverse map the destination pixel centre
                ux, uy = x + 0.5 - px - dx, y + 0.5 - py - dy
                rx, ry = ux * ca + uy * sa, -ux * sa + uy * ca
                srcx, srcy = rx / sx + px, ry / sy + py
                c = self.get(int(math.floor(srcx)), int(math.floor(srcy)))
                if c is not None:
                    out.px[y][x] = c
        return out

    def dissolve(self, amount, seed=0):
        """Drop a share (0..1) of the pixels in an ordered pattern: a body fading into dust."""
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] is not None:
                    t = (BAYER[(y + seed) % 4][(x + seed * 3) % 4] + 0.5) / 16.0
                    if t < amount:
                        self.px[y][x] = None
        return self

    def silhouette(self, c, keep_outline=True):
        for row in self.px:
            for i, k in enumerate(row):
                if k is not None and not (keep_outline and k == "A"):
                    row[i] = c
        return self


# ---------------------------------------------------------------- shaded drawing
def shade_key(mask, mat, mode, x, y, box):
    hi, mid, lo, deep = mat
    up, left = (x, y - 1) in mask, (x - 1, y) in mask
    down, right = (x, y + 1) in mask, (x + 1, y) in mask
    if mode == "flat":
        return mid
    if mode == "edge":
        if not down or not right:
            return lo
        if not up or not left:
            return hi
        return mid
    # round: a light gradient across the mask's box, with a dark rim at the lower right
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1 + 1) / 2.0, (y0 + y1 + 1) / 2.0
    rx, ry = max(1.0, (x1 - x0 + 1) / 2.0), max(1.0, (y1 - y0 + 1) / 2.0)
    u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
    light = -(u * 0.8 + v * 1.0) / SQ2
    if not down and not right and light < 0.2:
        return deep if light < -0.3 else lo
    if not down or not right:
        return lo
    if light > 0.38 and (not up or not left or light > 0.55):
        return hi
    if light < -0.45:
        return deep if light < -0.8 else lo
    return mid


def draw(img, mask, mat, mode="round", outline="A"):
    """Paint a mask in a material: its own outline first (over what lies behind), then the fill."""
    if isinstance(mat, str):
        mat = MAT[mat]
    if not mask:
        return
    if outline:
        img.fill(ring4(mask), outline)
    xs = [p[0] for p in mask]
    ys = [p[1] for p in mask]
    box = (min(xs), min(ys), max(xs), max(ys))
    for (x, y) in mask:
        img.set(x, y, shade_key(mask, mat, mode, x, y, box))


def rows(img, x, y, text, keymap=None):
    """Lay hand-drawn pixel rows over the image; '.' and ' ' leave pixels as they are."""
    for j, line in enumerate(text.strip("\n").split("\n")):
        for i, ch in enumerate(line):
            if ch in ". ":
                continue
            if keymap and ch in keymap:
                ch = keymap[ch]
            img.set(x + i, y + j, None if ch == "_" else ch)


# ---------------------------------------------------------------- .spr output
class Sprite:
    def __init__(self, name, w, h, ox, oy, bbox=None, speed=0.15, note=""):
        self.name, self.w, self.h = name, w, h
        self.origin = (ox, oy)
        self.bbox = bbox
        self.speed = speed
        self.note = note
        self.frames = []

    def add(self, img):
        assert img.w == self.w and img.h == self.h, (self.name, img.w, img.h)
        self.frames.append(img)
        return self

    def text(self):
        out = [f"sprite {self.name}" + (f"   # {self.note}" if self.note else ""),
               f"size {self.w} {self.h}",
               f"origin {self.origin[0]} {self.origin[1]}"]
        if self.bbox:
            out.append("bbox " + " ".join(str(v) for v in self.bbox))
        if self.speed:
            out.append(f"speed {self.speed:g}")
        for fr in self.frames:
            out.append("frame")
            lines = ["".join(c or "." for c in row).rstrip(".") for row in fr.px]
            first = 0
            while first < len(lines) and not lines[first]:
                first += 1
            while lines and not lines[-1]:
                lines.pop()
            if first >= len(lines):
                continue
            if first:
                out.append(f"rows 0 {first}")
            out += [ln or "." for ln in lines[first:]]
        out.append("end")
        return "\n".join(out) + "\n"


def write_spr(path, header, sprites):
    with open(path, "w") as f:
        f.write(header.rstrip("\n") + "\n")
        for s in sprites:
            f.write("\n" + s.text())
