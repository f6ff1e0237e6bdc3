#!/usr/bin/env python3
"""What a frame of the ordinary battle costs, counted in instructions rather than timed: the
same figure on a quiet machine and a busy one. Runs the battle of the rate figure
(bench/rate_save.ini, the title's tap, seed 1) under valgrind's callgrind for each build, with
the feel layer and without it (as the lab plays), and prints the instructions of
`game::frame` per frame and each build's ratio against the first one given.

  bench/frame_cost.py [--frames N] BUILD [BUILD ...]

BUILD is a build folder holding tamsovar (any build type; compare Release builds). Needs
valgrind (`apt-get install valgrind`). 30,000 frames take about a minute a build; the builds
run side by side.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

RATE_SAVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rate_save.ini")


def cost(build, frames, feel, work):
    d = tempfile.mkdtemp(dir=work)
    tap = os.path.join(d, "tap.txt")
    with open(tap, "w") as f:
        f.write("10 down 240 400\n11 up 240 400\n")
    out = os.path.join(d, "callgrind.out")
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, "--toggle-collect=tamsovar::game::frame(*",
           os.path.join(build, "tamsovar"), "--headless", "--ads", "none", "--seed", "1", "--frames", str(frames),
           "--input", tap, "--save-dir", os.path.join(d, "save")] + ([] if feel else ["--no-feel"])
    os.mkdir(os.path.join(d, "save"))
    shutil.copy(RATE_SAVE, os.path.join(d, "save", "savegame.ini"))
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    # the file's summary line is the instructions counted while game::frame ran
    with open(out) as f:
        for line in f:
            m = re.match(r"summary:\s+(\d+)", line) or re.match(r"totals:\s+(\d+)", line)
            if m:
                return int(m.group(1)) / frames
    raise RuntimeError("no total in " + out)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--frames", type=int, default=30000)
    p.add_argument("builds", nargs="+")
    a = p.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("frame_cost.py: needs valgrind (apt-get install valgrind)")
    for b in a.builds:
        if not os.access(os.path.join(b, "tamsovar"), os.X_OK):
            sys.exit("frame_cost.py: no tamsovar in " + b)
    work = tempfile.mkdtemp(prefix="frame-cost-")
    try:
        jobs = [(b, feel) for feel in (True, False) for b in a.builds]
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(len(jobs), os.cpu_count() or 1)) as pool:
            got = dict(zip(jobs, pool.map(lambda j: cost(j[0], a.frames, j[1], work), jobs)))
    finally:
        shutil.rmtree(work)
    print("instructions of game::frame per frame, ordinary battle, %d frames" % a.frames)
    for feel in (True, False):
        first = got[(a.builds[0], feel)]
        for b in a.builds:
            v = got[(b, feel)]
            print("  %-9s %-40s %8.0f   %.2fx" % ("feel" if feel else "no feel", b, v, first / v))


if __name__ == "__main__":
    main()
