#!/usr/bin/env python3
"""How the steady battle frame grows with the field: BM_wave_steady_frame_sized at 4,000 and at
16,000 enemies, its ratio (at most 4.4 when the frame is linear), taken in several rounds on one
pinned core, each build in turn within a round.

  bench/steady_ratio.py [--rounds N] [--repetitions N] [--core C] BENCH [BENCH ...]

BENCH is a tamsovar_bench binary (a Release build's; give an older one too for a side-by-side
run). Each round runs every binary once with N repetitions; per round it prints the fastest and
the median repetition of each size, and at the end min/median/max over the rounds of both
ratios. The fastest repetition is the figure least disturbed by whatever else shares the
machine's caches; the median is printed beside it so a disturbed round shows.
"""
import argparse
import json
import statistics
import subprocess

from window_figures import mmm


def one_run(binary, repetitions, core):
    out = subprocess.run(["taskset", "-c", str(core), binary, "--benchmark_filter=BM_wave_steady_frame_sized",
                          "--benchmark_repetitions=%d" % repetitions, "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            times.setdefault(int(b["name"].split("/")[1]), []).append(b["real_time"])
    return times[4000], times[16000]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bench", nargs="+")
    ap.add_argument("--rounds", type=int, default=6)
    ap.add_argument("--repetitions", type=int, default=10)
    ap.add_argument("--core", type=int, default=0)
    a = ap.parse_args()
    rows = {b: [] for b in a.bench}
    for r in range(a.rounds):
        for b in a.bench:
            small, big = one_run(b, a.repetitions, a.core)
            rows[b].append((min(small), min(big), statistics.median(small), statistics.median(big)))
            f = rows[b][-1]
            print("round %d  %s\n  fastest 4k %.1f us, 16k %.1f us, ratio %.2f; median 4k %.1f us, 16k %.1f us, ratio %.2f"
                  % (r + 1, b, f[0], f[1], f[1] / f[0], f[2], f[3], f[3] / f[2]), flush=True)
    print("\nover %d rounds, min/median/max" % a.rounds)
    for b, v in rows.items():
        print(b)
        for what, small, big in (("fastest:", 0, 1), ("median: ", 2, 3)):
            print("  %s 4k %s, 16k %s, ratio %s" % (what, mmm([x[small] for x in v], " us"), mmm(
                [x[big] for x in v], " us"), mmm([x[big] / x[small] for x in v], digits=2)))


if __name__ == "__main__":
    main()
