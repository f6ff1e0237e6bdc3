#!/usr/bin/env python3
"""What index.wasm is made of: its code by where each function comes from (the game, SDL2,
SDL2_mixer, zlib, libc++, fmt, the C library and emscripten's runtime), its data, and the
rest, raw and gzip-compressed. Needs a build that keeps the functions' names:

    TAMSOVAR_WEB_NAMES=1 bash scripts/web && python3 web/wasm_origins.py build/web/index.wasm

(that build is for this report only: the names make the file larger.)
"""

import re
import sys
import zlib


def leb(data, i):
    v = shift = 0
    while True:
        b = data[i]
        i += 1
        v |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return v, i


def sections(data):
    i = 8
    while i < len(data):
        sid = data[i]
        size, j = leb(data, i + 1)
        yield sid, data[j:j + size], i, j + size
        i = j + size


ORIGINS = [
    ("the game", re.compile(r"tamsovar|^main$|session::|\(anonymous namespace\)::session")),
    ("SDL2_mixer", re.compile(r"^Mix_|^music_|_mixer|^WAV_|^mix_channel|^_Mix|^Mix")),
    ("SDL2", re.compile(r"^SDL_|^GLES2_|^Emscripten_|^SDL2|^sdl|^GL_|^SW_|^EGL|^SDL")),
    ("zlib", re.compile(r"^(deflate|inflate|crc32|adler32|_tr_|zcalloc|zcfree|compress|uncompress|gz|fill_window|"
                        r"longest_match|build_tree|send_tree|compress_block|pqdownheap|gen_bitlen|gen_codes|"
                        r"scan_tree|updatewindow|inflate_|zmemcpy|bi_|copy_block|init_block|lm_init|putShortMSB|"
                        r"read_buf|flush_pending|deflate_|detect_data_type|build_bl_tree|send_all_trees|zError|"
                        r"get_crc_table|crc32_)")),
    ("fmt", re.compile(r"fmt::")),
    ("libc++", re.compile(r"std::|__cxa|__cxxabiv1|operator new|operator delete|__gxx|__dynamic_cast")),
]


def origin(name):
    for label, pattern in ORIGINS:
        if pattern.search(name):
            return label
    return "C library and runtime"


def main():
    data = open(sys.argv[1], "rb").read()
    imported = 0
    names = {}
    bodies = []
    sizes = {}
    for sid, body, start, end in sections(data):
        if sid == 2:  # imports: functions among them take the first indices
            n, i = leb(body, 0)
            for _ in range(n):
                for _ in range(2):
                    ln, i = leb(body, i)
                    i += ln
                kind = body[i]
                i += 1
                if kind == 0:
                    _, i = leb(body, i)
                    imported += 1
                elif kind == 1:
                    i += 1
                    flags, i = leb(body, i)
                    _, i = leb(body, i)
                    if flags & 1:
                        _, i = leb(body, i)
                elif kind == 2:
                    flags, i = leb(body, i)
                    _, i = leb(body, i)
                    if flags & 1:
                        _, i = leb(body, i)
                elif kind == 3:
                    i += 2
        if sid == 10:
            n, i = leb(body, 0)
            for _ in range(n):
                size, j = leb(body, i)
                bodies.append(body[j:j + size])
                i = j + size
        if sid == 0:
            ln, i = leb(body, 0)
            label = body[i:i + ln].decode()
            if label == "name":
                i += ln
                while i < len(body):
                    sub = body[i]
                    size, j = leb(body, i + 1)
                    if sub == 1:
                        n, k = leb(body, j)
                        for _ in range(n):
                            idx, k = leb(body, k)
                            ln2, k = leb(body, k)
                            names[idx] = body[k:k + ln2].decode("utf-8", "replace")
                            k += ln2
                    i = j + size
                sizes["names (this report's build only)"] = end - start
                continue
        key = {10: "code", 11: "data"}.get(sid, "the rest (types, imports, exports, tables)")
        sizes[key] = sizes.get(key, 0) + end - start
    if not names:
        raise SystemExit("wasm_origins.py: the file keeps no function names: build with TAMSOVAR_WEB_NAMES=1")
    code = {}
    for k, b in enumerate(bodies):
        o = origin(names.get(imported + k, ""))
        raw, blob = code.get(o, (0, b""))
        code[o] = (raw + len(b), blob + b)
    total = sum(len(b) for b in bodies)
    print(f"{sys.argv[1]}: {len(data) / 1024:.0f} KB; code {total / 1024:.0f} KB in {len(bodies)} functions")
    print(f"  {'code of':28} {'raw':>8} {'gzip':>8}")
    for o, (raw, blob) in sorted(code.items(), key=lambda x: -x[1][0]):
        print(f"  {o:28} {raw / 1024:7.0f}K {len(zlib.compress(blob, 9)) / 1024:7.0f}K")
    for k, v in sizes.items():
        if k != "code":
            print(f"  {k:28} {v / 1024:7.0f}K")
    # the data section's longest strings that repeat (copies of one text)
    for sid, body, _, _ in sections(data):
        if sid == 11:
            texts = re.findall(rb"[\x20-\x7e\n\t]{200,}", body)
            seen = {}
            for t in texts:
                seen[t] = seen.get(t, 0) + 1
            for t, n in sorted(seen.items(), key=lambda x: -x[1] * len(x[0]))[:3]:
                if n > 1:
                    print(f"  data: {n} copies of {len(t)} bytes: {t[:60]!r}...")


if __name__ == "__main__":
    main()
