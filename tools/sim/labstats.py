"""What the lab's Python tools share: reading tamsovar_sim's files, the milestones a career
passes, the product-limit curve of when players reach one (players not there yet count as
still on their way), and bootstrap confidence intervals over players.

Standard library and numpy only, so a Dask worker or a test imports it without matplotlib.
"""
import csv
import os

import numpy as np

FPS = 60
HOUR = FPS * 3600
GOALS = (10, 25, 50, 100)
TEXT_COLUMNS = ("policy", "cause")


def read_rows(path, text_columns=TEXT_COLUMNS + ("where", "what", "currency")):
    """The rows of a CSV file as dicts, numbers as floats."""
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k, v in r.items():
            if k not in text_columns:
                try:
                    r[k] = float(v)
                except (TypeError, ValueError):
                    pass
    return rows


def read_summary(folder):
    path = os.path.join(folder, "summary.csv")
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        return [(r["key"], r["value"]) for r in csv.DictReader(f)]


def careers(rows):
    """Each career's runs in order, by seed (a career is its seed, whichever shard ran it)."""
    out = {}
    for r in sorted(rows, key=lambda r: (r["seed"], r["run"])):
        out.setdefault(int(r["seed"]), []).append(r)
    return out


def survival(reached, played):
    """The share of players there by each time: a list of (time, share), starting at (0, 0).
    reached[i] is when player i got there, or None; played[i] how long player i played."""
    times = sorted(((r, True) if r is not None else (p, False) for r, p in zip(reached, played)),
                   key=lambda t: (t[0], not t[1]))
    curve = [(0.0, 0.0)]
    out_share, at_risk, i = 1.0, len(times), 0
    while i < len(times):
        j, events = i, 0
        while j < len(times) and times[j][0] == times[i][0]:
            events += times[j][1]
            j += 1
        if events:
            out_share *= 1 - events / at_risk
            curve.append((times[i][0], 1 - out_share))
        at_risk -= j - i
        i = j
    return curve


def survival_median(curve):
    for t, share in curve:
        if share >= 0.5:
            return t
    return None


def milestone_times(career, ledger_rows=()):
    """When (career frames) one career first passed each milestone, and how long it played:
    each boss stage reached, each new area entered (the stage after a boss), the first
    guardian bought and the first card bought (from the ledger)."""
    played = career[-1]["career_frames"]
    out = {}
    best = 0
    for r in career:
        if r["stage"] > best:
            for s in range(int(best) + 1, int(r["stage"]) + 1):
                if s % 10 == 0:
                    out.setdefault(f"boss {s}", r["career_frames"])
                if s % 10 == 1 and s > 1:
                    out.setdefault(f"area {s // 10 + 1} (stage {s})", r["career_frames"])
            best = r["stage"]
    for b in ledger_rows:
        if b["currency"] == "keys":
            out.setdefault("first guardian", b["frame"])
        if b["what"].startswith("card") and b["what"] != "card level" and b["what"] != "card slot":
            out.setdefault("first card", b["frame"])
    return out, played


def reach_time(career, goal):
    for r in career:
        if r["stage"] >= goal:
            return r["career_frames"]
    return None


def bootstrap(values, stat=np.mean, n=2000, seed=0):
    """(estimate, low, high): the statistic and its 95% percentile interval over resamples
    of the values. Values may be None (a median that does not exist in a resample is left
    out of the interval)."""
    v = np.asarray(values, dtype=float)
    if v.size == 0:
        return (float("nan"),) * 3
    rng = np.random.default_rng(seed)
    est = stat(v)
    draws = rng.integers(0, v.size, size=(n, v.size))
    stats = np.array([stat(v[d]) for d in draws])
    stats = stats[np.isfinite(stats)]
    if stats.size == 0:
        return est, float("nan"), float("nan")
    return float(est), float(np.percentile(stats, 2.5)), float(np.percentile(stats, 97.5))


def paired_bootstrap(a, b, stat, n=2000, seed=0):
    """The difference stat(b) - stat(a) over the same players, with a 95% interval from
    resampling the players (pairs stay together). a and b are lists of per-player items that
    stat takes a list of."""
    rng = np.random.default_rng(seed)
    m = len(a)
    est = _diff(stat(a), stat(b))
    diffs = []
    for _ in range(n):
        idx = rng.integers(0, m, size=m)
        d = _diff(stat([a[i] for i in idx]), stat([b[i] for i in idx]))
        if d is not None:
            diffs.append(d)
    if not diffs:
        return est, None, None
    return est, float(np.percentile(diffs, 2.5)), float(np.percentile(diffs, 97.5))


def _diff(x, y):
    return None if x is None or y is None else y - x


def km_median_hours(items):
    """items: (reached frames or None, played frames) per player -> the median in hours."""
    m = survival_median(survival([r for r, _ in items], [p for _, p in items]))
    return None if m is None else m / HOUR
