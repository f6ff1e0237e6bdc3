#!/usr/bin/env python3
"""Bakes the game's type into assets/glyphs.txt: every character the game can draw, at each
face it draws them in, as the Terminus bitmap strikes hold them (fonts-terminus-otb). The game
reads that file and never opens a font, so neither the desktop nor the browser build carries a
font rasteriser or the font files.

    python3 tools/glyphs.py                 writes assets/glyphs.txt
    python3 tools/glyphs.py --out DIR       writes DIR/glyphs.txt (scripts/check-generated)
    python3 tools/glyphs.py --check-texts   only checks the texts (below), writes nothing

Every run also reads the game's texts (the string literals of src/ and the content files of
assets/) and fails, naming file and line, when one holds a character no face has baked.

Standard library only. The strikes are read from the font's EBLC/EBDT tables; a glyph lands in
its cell where a text renderer puts it: its left bearing from the cell's left edge, its top
bearing down from the strike's ascent.
"""

import argparse
import pathlib
import re
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT_DIR = pathlib.Path("/usr/share/fonts/opentype/terminus")

# The faces of platform/assets.cpp, in its order: name, pixel size, bold, cell width, cell height.
FACES = [
    ("font_small", 14, False, 8, 14),
    ("font_main", 16, True, 8, 16),
    ("font_large", 24, True, 12, 24),
    ("font_title", 32, True, 16, 32),
    ("font_tiny", 12, False, 6, 12),
]
# What a cell is kept for (platform/assets.h, glyph_index): printable ASCII and Latin-1's
# printable half, so names typed by players show as well as the game's own texts.
CODEPOINTS = list(range(32, 127)) + list(range(160, 256))
# The soft hyphen marks where a word may break and draws nothing (the font has ink for it).
BLANK = {0xAD}


def tables(data):
    n = struct.unpack(">H", data[4:6])[0]
    out = {}
    for i in range(n):
        tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        out[tag.decode("latin-1")] = data[off:off + length]
    return out


def cmap_of(cmap):
    """Unicode BMP code point -> glyph id, from the format 4 subtable."""
    n = struct.unpack(">H", cmap[2:4])[0]
    for i in range(n):
        pid, eid, off = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if struct.unpack(">H", cmap[off:off + 2])[0] == 4 and (pid, eid) in ((3, 1), (0, 3), (0, 4), (0, 1)):
            t = cmap[off:]
            segs = struct.unpack(">H", t[6:8])[0] // 2
            ends = struct.unpack(f">{segs}H", t[14:14 + 2 * segs])
            o = 16 + 2 * segs
            starts = struct.unpack(f">{segs}H", t[o:o + 2 * segs])
            deltas = struct.unpack(f">{segs}h", t[o + 2 * segs:o + 4 * segs])
            ro = o + 4 * segs
            ranges = struct.unpack(f">{segs}H", t[ro:ro + 2 * segs])
            m = {}
            for s in range(segs):
                for c in range(starts[s], ends[s] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        g = (c + deltas[s]) & 0xFFFF
                    else:
                        a = ro + 2 * s + ranges[s] + 2 * (c - starts[s])
                        g = struct.unpack(">H", t[a:a + 2])[0]
                        g = (g + deltas[s]) & 0xFFFF if g else 0
                    if g:
                        m[c] = g
            return m
    raise SystemExit("glyphs.py: the font has no Unicode character map")


def bits(data, off, w, h):
    """A bit-aligned w x h image starting at byte off: rows of booleans."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            b = y * w + x
            row.append(bool(data[off + (b >> 3)] & (0x80 >> (b & 7))))
        rows.append(row)
    return rows


def strike(font, ppem):
    """glyph id -> (bearing x, bearing y, advance, rows), and the strike's ascent, for one size."""
    t = tables(font)
    eblc, ebdt = t["EBLC"], t["EBDT"]
    count = struct.unpack(">I", eblc[4:8])[0]
    for s in range(count):
        o = 8 + 48 * s
        array_off, _, subtables, _ = struct.unpack(">IIII", eblc[o:o + 16])
        ascent = struct.unpack(">b", eblc[o + 16:o + 17])[0]
        if eblc[o + 44] != ppem:
            continue
        glyphs = {}
        for k in range(subtables):
            a = array_off + 8 * k
            first, last, add = struct.unpack(">HHI", eblc[a:a + 8])
            h = array_off + add
            index_format, image_format, image_off = struct.unpack(">HHI", eblc[h:h + 8])
            if index_format == 1 and image_format == 2:
                offs = struct.unpack(f">{last - first + 2}I", eblc[h + 8:h + 8 + 4 * (last - first + 2)])
                for g in range(first, last + 1):
                    p = image_off + offs[g - first]
                    if offs[g - first + 1] == offs[g - first]:
                        continue  # no image
                    hh, ww, bx, by, adv = struct.unpack(">BBbbB", ebdt[p:p + 5])
                    glyphs[g] = (bx, by, adv, bits(ebdt, p + 5, ww, hh))
            elif index_format == 2 and image_format == 5:
                size = struct.unpack(">I", eblc[h + 8:h + 12])[0]
                hh, ww, bx, by, adv = struct.unpack(">BBbbB", eblc[h + 12:h + 17])
                for g in range(first, last + 1):
                    glyphs[g] = (bx, by, adv, bits(ebdt, image_off + (g - first) * size, ww, hh))
            else:
                raise SystemExit(f"glyphs.py: strike {ppem}: index format {index_format} / image format "
                                 f"{image_format} is not read here")
        return glyphs, ascent
    raise SystemExit(f"glyphs.py: the font has no {ppem} pixel strike")


def bake():
    fonts = {}
    lines = ["# The game's type, baked by tools/glyphs.py from the Terminus bitmap fonts (SIL Open Font",
             "# License 1.1, fonts-terminus-otb): generated, do not edit; run python3 tools/glyphs.py.",
             "# face NAME SIZE normal|bold CELL_W CELL_H, then one line per character: its code point in",
             "# hex, then each pixel row of its cell as hex digits, leftmost pixel in the top bit.",
             ""]
    for name, size, bold, cw, ch in FACES:
        path = FONT_DIR / ("terminus-bold.otb" if bold else "terminus-normal.otb")
        if path not in fonts:
            try:
                fonts[path] = path.read_bytes()
            except OSError as e:
                raise SystemExit(f"glyphs.py: {e}: the fonts come with fonts-terminus-otb (scripts/deps)")
        font = fonts[path]
        cmap = cmap_of(tables(font)["cmap"])
        glyphs, ascent = strike(font, size)
        lines.append(f"face {name} {size} {'bold' if bold else 'normal'} {cw} {ch}")
        digits = (cw + 3) // 4
        for cp in CODEPOINTS:
            cell = [[False] * cw for _ in range(ch)]
            g = cmap.get(cp)
            if g is None or g not in glyphs:
                raise SystemExit(f"glyphs.py: {path.name} has no U+{cp:04X} at {size} pixels")
            bx, by, _, rows = glyphs[g]
            for y, row in enumerate(rows if cp not in BLANK else []):
                for x, ink in enumerate(row):
                    cx, cy = bx + x, ascent - by + y
                    if ink and 0 <= cx < cw and 0 <= cy < ch:
                        cell[cy][cx] = True
            hexrows = []
            for row in cell:
                v = 0
                for x, ink in enumerate(row):
                    if ink:
                        v |= 1 << (digits * 4 - 1 - x)
                hexrows.append(f"{v:0{digits}x}")
            lines.append(f"{cp:02x} {''.join(hexrows)}")
        lines.append("")
    return "\n".join(lines)


# --- the texts ------------------------------------------------------------------------------
STRING = re.compile(r'u8"((?:[^"\\\n]|\\.)*)"|(?<![\w\'])"((?:[^"\\\n]|\\.)*)"')


def unbaked_in_texts():
    """(file, line, character) of every character a text holds that has no cell."""
    baked = set(CODEPOINTS) | {ord("\n"), ord("\t")}
    out = []

    def look(path, line_no, text):
        for c in text:
            if ord(c) not in baked:
                out.append((path.relative_to(ROOT), line_no, c))

    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            code = line.split("//", 1)[0] if '"' not in line.split("//", 1)[0] else line
            for m in STRING.finditer(code):
                s = m.group(1) if m.group(1) is not None else m.group(2)
                if re.search(r"\\x[0-9a-fA-F]{2}", s):
                    continue  # bytes, not text (a file's marks)
                look(path, n, s)
    for path in sorted((ROOT / "assets").rglob("*.txt")):
        if path.name == "glyphs.txt":
            continue
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            look(path, n, line)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", type=pathlib.Path, default=ROOT / "assets")
    ap.add_argument("--check-texts", action="store_true")
    args = ap.parse_args()
    bad = unbaked_in_texts()
    for f, n, c in bad:
        print(f"{f}:{n}: the text holds {c!r} (U+{ord(c):04X}), which no font face has baked: add it to "
              "CODEPOINTS in tools/glyphs.py and to glyph_index (src/platform/assets.cpp), then run python3 tools/glyphs.py", file=sys.stderr)
    if bad:
        return 1
    if args.check_texts:
        return 0
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "glyphs.txt").write_text(bake(), encoding="utf-8")
    print(f"wrote {args.out / 'glyphs.txt'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
