#!/usr/bin/env python3
"""Side-by-side figures of the game against a bare SDL window, each taken several times on
one pinned core and reported as min / median / max:

  memory       peak RSS through the 4,000-enemy wave, headless and in a window; the window's
               share is the game's peak minus a bare window's that uploads one texture of the
               atlas's size (so the driver's copy of the textures cancels out)
  first-frame  wall time of a run that presents one frame and quits, game against bare window,
               and of a headless run of one frame
  rate         headless frames per second of an ordinary battle (300,000 frames from the
               battle room with no input, less a run of one frame)
  idle         the share of a core the title, a menu and the pause menu take once started (six
               seconds from the third on), against a bare window presenting one full-screen
               texture at 60 Hz; and how many of 600 frames of each were shown again as they
               were, drawn again in part or drawn whole

  bench/window_figures.py [--base OLD_BUILD] [--runs N] [--core C] BUILD [memory first-frame idle]

BUILD is a Release build folder holding tamsovar and tamsovar_probe; --base adds the same
figures for an older build, measured in the same rounds. Runs itself under xvfb-run when
there is no display; sound goes to SDL's dummy driver.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(cmd, core, env=None):
    full = ["taskset", "-c", str(core)] + cmd
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    out = subprocess.run(full, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, check=False, text=True)
    wall = time.perf_counter() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return out.stdout, wall, cpu


def cpu_share(cmd, core, env, settle=3.0, span=6.0):
    """The share of a core a program takes once started: CPU between two looks at /proc."""
    proc = subprocess.Popen(["taskset", "-c", str(core)] + cmd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env)
    tick = os.sysconf("SC_CLK_TCK")

    def cpu():
        with open("/proc/%d/stat" % proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / tick

    try:
        time.sleep(settle)
        c0, t0 = cpu(), time.perf_counter()
        time.sleep(span)
        c1, t1 = cpu(), time.perf_counter()
    finally:
        proc.kill()
        proc.wait()
    return (c1 - c0) / (t1 - t0)


def peak_kb(text):
    for line in text.splitlines():
        parts = line.split()
        if parts and parts[0] == "peak_rss_kb":
            return int(parts[1])
    raise RuntimeError("no figure in: " + text)


def mmm(values, unit="", scale=1.0, digits=1):
    v = sorted(x * scale for x in values)
    f = "{:.%df}" % digits
    return "/".join(f.format(x) for x in (v[0], statistics.median(v), v[-1])) + unit


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("what", nargs="*", default=["memory", "first-frame", "rate", "idle"])
    ap.add_argument("--base")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--core", type=int, default=2)
    a = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", sys.executable] + sys.argv)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    builds = [("new", a.build)] + ([("base", a.base)] if a.base else [])
    save = tempfile.mkdtemp(prefix="tamsovar-figures-")
    pause_input = os.path.join(save, "pause.txt")
    with open(pause_input, "w") as f:
        f.write("90 down 32 88\n91 up 32 88\n")
    rows = []
    try:
        if "memory" in a.what:
            r = {k: [] for k in ["bare"] + [n + s for n, _ in builds for s in (" headless", " window")]}
            for _ in range(a.runs):
                r["bare"].append(peak_kb(run([os.path.join(a.build, "tamsovar_probe"), "bare", "120"], a.core, env)[0]))
                for n, b in builds:
                    probe = os.path.join(b, "tamsovar_probe")
                    r[n + " headless"].append(peak_kb(run([probe, "wave-headless"], a.core, env)[0]))
                    r[n + " window"].append(peak_kb(run([probe, "wave-window"], a.core, env)[0]))
            bare = statistics.median(r["bare"])
            rows.append(("bare window peak RSS", mmm(r["bare"], " MB", 1 / 1024)))
            for n, _ in builds:
                rows.append((n + ": headless peak RSS, 4,000 enemies", mmm(r[n + " headless"], " MB", 1 / 1024)))
                rows.append((n + ": window peak RSS, 4,000 enemies", mmm(r[n + " window"], " MB", 1 / 1024)))
                rows.append((n + ": window share (peak - bare median)",
                             mmm([x - bare for x in r[n + " window"]], " MB", 1 / 1024)))
        if "first-frame" in a.what:
            r = {k: [] for k in ["bare"] + [n + s for n, _ in builds for s in (" window", " headless")]}
            for _ in range(a.runs):
                r["bare"].append(run([os.path.join(a.build, "tamsovar_probe"), "bare", "1"], a.core, env)[1])
                for n, b in builds:
                    game = os.path.join(b, "tamsovar")
                    shutil.rmtree(os.path.join(save, n), ignore_errors=True)
                    common = ["--seed", "1", "--save-dir", os.path.join(save, n)]
                    r[n + " window"].append(run([game, "--frames", "1"] + common, a.core, env)[1])
                    r[n + " headless"].append(run([game, "--headless", "--frames", "1"] + common, a.core, env)[1])
            rows.append(("bare window, one frame shown", mmm(r["bare"], " ms", 1000)))
            for n, _ in builds:
                rows.append((n + ": window, one frame shown", mmm(r[n + " window"], " ms", 1000)))
                rows.append((n + ": ratio to bare (pairwise)",
                             mmm([g / b for g, b in zip(r[n + " window"], r["bare"])], "x", 1, 2)))
                rows.append((n + ": headless, one frame", mmm(r[n + " headless"], " ms", 1000)))
        if "rate" in a.what:
            frames = 300000
            r = {n: [] for n, _ in builds}
            for _ in range(a.runs):
                for n, b in builds:
                    game = os.path.join(b, "tamsovar")
                    times = []
                    for count in (1, frames):
                        shutil.rmtree(os.path.join(save, n), ignore_errors=True)
                        cmd = [game, "--headless", "--seed", "1", "--room", "rm_maingame", "--frames", str(count),
                               "--save-dir", os.path.join(save, n)]
                        times.append(run(cmd, a.core, env)[1])
                    r[n].append((frames - 1) / max(1e-9, times[1] - times[0]))
            for n, _ in builds:
                rows.append((n + ": headless battle, frames per second", mmm(r[n], "", 1 / 1000, 0) + " k"))
        if "idle" in a.what:
            screens = [("title", []), ("menu", ["--room", "rm_menu_home"]),
                       ("pause", ["--room", "rm_maingame", "--input", pause_input])]
            r = {k: [] for k in ["bare"] + [n + " " + s for n, _ in builds for s, _ in screens]}
            probe = os.path.join(a.build, "tamsovar_probe")
            for _ in range(a.runs):
                r["bare"].append(cpu_share([probe, "bare", "100000", "480", "800"], a.core, env))
                for n, b in builds:
                    game = os.path.join(b, "tamsovar")
                    for s, extra in screens:
                        shutil.rmtree(os.path.join(save, n), ignore_errors=True)
                        cmd = [game, "--frames", "100000", "--seed", "1", "--save-dir", os.path.join(save, n)] + extra
                        r[n + " " + s].append(cpu_share(cmd, a.core, env))
            bare = statistics.median(r["bare"])
            rows.append(("bare window at 60 Hz, share of a core", mmm(r["bare"], "%", 100, 0)))
            # what each screen draws, frame by frame (a build whose probe cannot tell is left out)
            for n, b in builds:
                for s, room, pause in [("title", "rm_title", []), ("menu", "rm_menu_home", []),
                                       ("pause", "rm_maingame", ["pause"])]:
                    out = run([os.path.join(b, "tamsovar_probe"), "redraw", room, "600"] + pause, a.core, env)[0]
                    if out.strip():
                        rows.append((n + ": " + s + ", 600 frames", out.strip().splitlines()[-1]))
            for n, _ in builds:
                for s, _ in screens:
                    rows.append((n + ": " + s + ", share of a core", mmm(r[n + " " + s], "%", 100, 0)))
                    rows.append((n + ": " + s + ", ratio to bare median", mmm([x / bare for x in r[n + " " + s]], "x", 1, 2)))
    finally:
        shutil.rmtree(save, ignore_errors=True)
    width = max(len(k) for k, _ in rows)
    print("figure".ljust(width), " min/median/max")
    for k, v in rows:
        print(k.ljust(width), "", v)


if __name__ == "__main__":
    main()
