#!/usr/bin/env python3
"""Packs the game's content folder into the one file the page downloads (index.data).

    python3 web/pack.py assets /assets build/web/index.data

The file: a 4-byte little-endian length, that many bytes of JSON, [[path, size], ...] with the
paths where the game finds them, then the files' bytes one after another in that order. The
page writes them into the game's file system before it starts. Documentation (*.md) stays out.
Nothing but the files goes in (no date, no random id), so the same content gives the same file.
"""

import json
import pathlib
import struct
import sys


def main():
    src, mount, out = pathlib.Path(sys.argv[1]), sys.argv[2].rstrip("/"), pathlib.Path(sys.argv[3])
    files = sorted(p for p in src.rglob("*") if p.is_file() and p.suffix != ".md")
    index = [[f"{mount}/{p.relative_to(src).as_posix()}", p.stat().st_size] for p in files]
    head = json.dumps(index, separators=(",", ":")).encode()
    with out.open("wb") as o:
        o.write(struct.pack("<I", len(head)))
        o.write(head)
        for p in files:
            o.write(p.read_bytes())


if __name__ == "__main__":
    main()
