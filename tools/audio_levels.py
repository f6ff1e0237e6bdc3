#!/usr/bin/env python3
"""How loud every sound and track is, and how each looped track meets itself at its seam.

    tamsovar --export-audio DIR && python3 tools/audio_levels.py DIR [OLD_DIR]

For each WAV: its peak and its RMS in dBFS over the part that sounds (the 10 ms windows
within 30 dB of the loudest one), and for tracks the last and first sample and the step
between them, where the loop wraps (a step of more than a few hundred is heard as a click).
With OLD_DIR the same figures of an older export stand beside them.
"""
import math
import os
import struct
import sys
import wave


def samples(path):
    with wave.open(path, "rb") as w:
        n = w.getnframes()
        raw = w.readframes(n)
    return struct.unpack("<%dh" % n, raw)


def figures(path):
    s = samples(path)
    if not s:
        return None
    peak = max(abs(v) for v in s)
    win = 441
    rms_windows = []
    for i in range(0, len(s), win):
        chunk = s[i:i + win]
        rms_windows.append(math.sqrt(sum(v * v for v in chunk) / len(chunk)))
    top = max(rms_windows) or 1
    loud = [r for r in rms_windows if r > top / 31.6]  # within 30 dB of the loudest window
    rms = math.sqrt(sum(r * r for r in loud) / len(loud)) if loud else 0

    def db(v):
        return 20 * math.log10(v / 32768) if v > 0 else -120

    return {"peak": db(peak), "rms": db(rms), "first": s[0], "last": s[-1], "seam": abs(s[0] - s[-1])}


def table(folder):
    out = {}
    for f in sorted(os.listdir(folder)):
        if f.endswith(".wav"):
            out[f[:-4]] = figures(os.path.join(folder, f))
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    now = table(sys.argv[1])
    old = table(sys.argv[2]) if len(sys.argv) > 2 else {}
    print("%-18s %8s %8s %8s   %s" % ("clip", "peak", "rms", "old rms", "loop seam (last -> first, step)"))
    for name, f in now.items():
        if not f:
            continue
        o = old.get(name)
        seam = ""
        if name.startswith("bgm_"):
            seam = "%6d -> %6d  step %5d" % (f["last"], f["first"], f["seam"])
            if o:
                seam += "   (was step %d)" % o["seam"]
        print("%-18s %8.1f %8.1f %8s   %s" % (name, f["peak"], f["rms"], "%.1f" % o["rms"] if o else "-", seam))


if __name__ == "__main__":
    main()
