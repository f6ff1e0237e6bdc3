#!/usr/bin/env python3
"""Side-by-side figures of the game against a bare SDL window, each taken several times on
one pinned core and reported as min / median / max:

  memory       peak RSS through the 4,000-enemy wave, headless and in a window; the window's
               share is the game's peak minus a bare window's that uploads one texture of the
               atlas's size (so the driver's copy of the textures cancels out)
  first-frame  time from the start to the first frame shown (the first SDL_RenderPresent
               returned), game against a bare window; and the whole of a headless run of one frame
  rate         headless frames per second of an ordinary battle (150,000 frames of a run
               resumed from bench/rate_save.ini, the game's auto toggles taking every choice,
               less a run of 15,000 frames of it), with the disk quiet and with another
               program writing and syncing on the same file system; and the old figure, the
               battle room with no input (it soon stops at a level-up screen with confetti)
  sound        how soon a track sounds once asked for (play() itself, then the mixer's first
               pull of it), the title's as the game starts and the others later; builds
               whose probe has no `sound` mode are left out
  idle         the share of a core the title, a menu and the pause menu take once started (six
               seconds from the third on), against a bare window as large as the game's
               presenting one full-screen texture at 60 Hz; and how many of 600 frames of each
               were shown again as they were, drawn again in part or drawn whole

  bench/window_figures.py [--base OLD_BUILD] [--runs N] [--core C] BUILD [memory first-frame rate sound idle]

BUILD is a Release build folder holding tamsovar and tamsovar_probe; --base adds the same
figures for an older build (given twice, for two), measured in the same rounds. Runs itself under xvfb-run when
there is no display; sound goes to SDL's dummy driver.
"""
import argparse
import json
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


def first_shown(cmd, core, env):
    """Seconds from the start of a program to the return of its first SDL_RenderPresent."""
    t0 = time.perf_counter()
    out = subprocess.run(["taskset", "-c", str(core)] + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         env=env, check=False, text=True)
    for line in out.stderr.splitlines():
        if line.startswith("first_present "):
            return float(line.split()[1]) - t0
    raise RuntimeError("no frame shown by " + " ".join(cmd))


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


# A career after its first run (stage 3 of Mystic Meadows), its Knight made sturdy enough to
# outlast the measured frames and the game's own Auto Perk, Auto Upgrade, Auto Guardian and
# Auto Event toggles on: the title's tap resumes the run and every choice takes itself.
RATE_SAVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rate_save.ini")
BATTLE_FRAMES = 150000
CONFETTI_FRAMES = 300000


def disk_load(where, core):
    """Another program on the same file system writing 4 MB and syncing it, over and over, on
    any core but the measuring one (so what it costs the game is the disk's, not the core's)."""
    script = ("import os,sys\n"
              "os.sched_setaffinity(0, os.sched_getaffinity(0) - {int(sys.argv[2])} or {0})\n"
              "p=os.path.join(sys.argv[1],'load.bin');b=os.urandom(1<<20);n=0\n"
              "while True:\n"
              "  f=os.open(p,os.O_WRONLY|os.O_CREAT|os.O_TRUNC,0o644)\n"
              "  for _ in range(4): os.write(f,b)\n"
              "  os.fsync(f);os.close(f);n+=1\n"
              "  open(p+'.tmp','w').write(str(n));os.replace(p+'.tmp',p+'.n')\n")
    os.makedirs(where, exist_ok=True)
    return subprocess.Popen([sys.executable, "-c", script, where, str(core)], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def rate_figures(builds, runs, core, env, save):
    """Headless frames per second: an ordinary battle (quiet, and with the disk under load),
    and the old figure, the battle room with no input, which soon stops at a level-up screen."""
    tap = os.path.join(save, "title-tap.txt")
    with open(tap, "w") as f:
        f.write("10 down 240 400\n11 up 240 400\n")
    fs = subprocess.run(["stat", "-f", "-c", "%T", save], stdout=subprocess.PIPE, text=True).stdout.strip()

    def battle(b, n, frames, dump=None):
        d = os.path.join(save, n)
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        shutil.copy(RATE_SAVE, os.path.join(d, "savegame.ini"))
        cmd = [os.path.join(b, "tamsovar"), "--headless", "--ads", "none", "--seed", "1", "--frames", str(frames),
               "--input", tap, "--save-dir", d] + (["--dump", dump] if dump else [])
        return run(cmd, core, env)[1]

    def confetti(b, n, frames):
        d = os.path.join(save, n)
        shutil.rmtree(d, ignore_errors=True)
        cmd = [os.path.join(b, "tamsovar"), "--headless", "--seed", "1", "--room", "rm_maingame", "--frames",
               str(frames), "--save-dir", d]
        return run(cmd, core, env)[1]

    def battle_rate(b, n):
        # Less a shorter run of the same battle rather than of one frame: both end waiting for
        # their last save (a build with a writer thread quits only once it is on the disk),
        # so that wait, long on a busy disk, cancels out and what is left is the frames.
        short = BATTLE_FRAMES // 10
        return (BATTLE_FRAMES - short) / max(1e-9, battle(b, n, BATTLE_FRAMES) - battle(b, n, short))

    rows = []
    # Is it a battle? The Knight must still be fighting at the end of the measured frames.
    for n, b in builds:
        dump = os.path.join(save, n + "-battle.json")
        battle(b, n, BATTLE_FRAMES, dump)
        with open(dump) as f:
            d = json.load(f)
        rows.append((n + ": battle at its last frame", "room %s, stage %g, level %g, game over %g, hp %.0f" % (
            d["room"], d["store"]["current_stage"], d["store"]["level"], d["hud"]["game_over"], d["store"]["hp"])))
    r = {n + s: [] for n, _ in builds for s in (" battle", " battle, disk load", " confetti")}
    syncs = []
    for _ in range(runs):
        for n, b in builds:
            r[n + " battle"].append(battle_rate(b, n))
            r[n + " confetti"].append(
                (CONFETTI_FRAMES - 1) / max(1e-9, confetti(b, n, CONFETTI_FRAMES) - confetti(b, n, 1)))
        load_dir = os.path.join(save, "load")
        loader = disk_load(load_dir, core)
        try:
            time.sleep(0.5)
            for n, b in builds:
                r[n + " battle, disk load"].append(battle_rate(b, n))
            try:
                with open(os.path.join(load_dir, "load.bin.n")) as f:
                    syncs.append(int(f.read() or 0))
            except (OSError, ValueError):
                pass
        finally:
            loader.kill()
            loader.wait()
            shutil.rmtree(load_dir, ignore_errors=True)
    rows.append(("save folder's file system", fs + (" (ext4 shows as ext2/ext3)" if fs.startswith("ext") else "")))
    if syncs:
        rows.append(("disk load: 4 MB written + fsync, rounds per measured pair", mmm(syncs, "", 1, 0)))
    for n, _ in builds:
        for s, what in ((" battle", "ordinary battle, quiet disk"), (" battle, disk load", "ordinary battle, disk under load"),
                        (" confetti", "old figure: level-up screen, no input")):
            rows.append((n + ": " + what + ", frames/s", mmm(r[n + s], "", 1 / 1000, 0) + " k"))
            rows.append((n + ": " + what + ", x real time", mmm(r[n + s], "x", 1 / 60, 0)))
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("what", nargs="*", default=["memory", "first-frame", "rate", "sound", "idle"])
    ap.add_argument("--base", action="append", default=[], help="an older build; may be given again")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--core", type=int, default=2)
    a = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", sys.executable] + sys.argv)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    builds = [("new", a.build)] + [("base" if i == 0 else "base%d" % (i + 1), b) for i, b in enumerate(a.base)]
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
            # The time to the first frame shown is read at the return of the first
            # SDL_RenderPresent (bench/first_present.c, preloaded), so what a program does after
            # it (saving, shutting down) does not count; two frames, as a one-frame window run
            # of an old build ends before it shows anything.
            shim = os.path.join(save, "first_present.so")
            here = os.path.dirname(os.path.abspath(__file__))
            subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(here, "first_present.c"), "-ldl"],
                           check=True)
            shown_env = dict(env, LD_PRELOAD=shim)
            r = {k: [] for k in ["bare"] + [n + s for n, _ in builds for s in (" window", " headless")]}
            for _ in range(a.runs):
                r["bare"].append(first_shown([os.path.join(a.build, "tamsovar_probe"), "bare", "2"], a.core, shown_env))
                for n, b in builds:
                    game = os.path.join(b, "tamsovar")
                    shutil.rmtree(os.path.join(save, n), ignore_errors=True)
                    common = ["--seed", "1", "--save-dir", os.path.join(save, n)]
                    r[n + " window"].append(first_shown([game, "--frames", "2"] + common, a.core, shown_env))
                    r[n + " headless"].append(run([game, "--headless", "--frames", "1"] + common, a.core, env)[1])
            rows.append(("bare window, first frame shown", mmm(r["bare"], " ms", 1000)))
            for n, _ in builds:
                rows.append((n + ": window, first frame shown", mmm(r[n + " window"], " ms", 1000)))
                rows.append((n + ": ratio to bare (pairwise)",
                             mmm([g / b for g, b in zip(r[n + " window"], r["bare"])], "x", 1, 2)))
                rows.append((n + ": headless, one frame (whole process)", mmm(r[n + " headless"], " ms", 1000)))
        if "rate" in a.what:
            rows += rate_figures(builds, a.runs, a.core, env, save)
        if "sound" in a.what:
            r = {}
            for _ in range(a.runs):
                for n, b in builds:
                    out = run([os.path.join(b, "tamsovar_probe"), "sound"], a.core, env)[0]
                    for line in out.splitlines():
                        f = line.split()
                        if f and f[0] == "track":
                            r.setdefault((n, f[1], "play"), []).append(float(f[3]))
                            r.setdefault((n, f[1], "heard"), []).append(float(f[7]))
            for (n, track, what), v in r.items():
                if what == "play":
                    rows.append((n + ": " + track + ", play() itself", mmm(v, " ms", 1, 2)))
                else:
                    rows.append((n + ": " + track + ", asked to heard", mmm(v, " ms")))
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
