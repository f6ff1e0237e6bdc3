"""Draws what tamsovar_sim found: stage reached per run, gems per run against the price of
the next permanent upgrade, and the career time until a run first reaches stage 10, 25, 50
and 100; and an HTML page with the plots and each policy's summary.

    /usr/bin/python3 tools/sim/plot.py OUT_DIR SIM_DIR [SIM_DIR ...]

Each SIM_DIR holds a runs.csv and a summary.csv written by tamsovar_sim.
"""
import csv
import html
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

GOALS = (10, 25, 50, 100)
FPS = 60


def read_sim(folder):
    with open(os.path.join(folder, "runs.csv"), newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k in r:
            if k not in ("policy", "cause"):
                r[k] = float(r[k])
    summary = []
    path = os.path.join(folder, "summary.csv")
    if os.path.exists(path):
        with open(path, newline="") as f:
            summary = [(r["key"], r["value"]) for r in csv.DictReader(f)]
    name = rows[0]["policy"] if rows else os.path.basename(os.path.normpath(folder))
    return name, rows, summary


def by_run(rows, key):
    out = {}
    for r in rows:
        out.setdefault(int(r["run"]), []).append(r[key])
    return sorted(out.items())


def pct(v, q):
    v = sorted(v)
    i = (len(v) - 1) * q
    lo, hi = int(i), min(int(i) + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (i - lo)


def plot_stages(sims, path):
    fig, ax = plt.subplots(figsize=(9, 5))
    for name, rows, _ in sims:
        runs = by_run(rows, "stage")
        x = [k for k, _ in runs]
        line = ax.plot(x, [statistics.median(v) for _, v in runs], label=name + " (median)")[0]
        c = line.get_color()
        ax.fill_between(x, [pct(v, 0.1) for _, v in runs], [pct(v, 0.9) for _, v in runs], color=c, alpha=0.25,
                        label=name + " (10th to 90th percentile)")
        ax.plot(x, [max(v) for _, v in runs], color=c, lw=0.6, ls=":")
        ax.plot(x, [min(v) for _, v in runs], color=c, lw=0.6, ls=":")
    for boss in range(10, 101, 10):
        ax.axhline(boss, color="grey", lw=0.4, alpha=0.5)
    ax.set_xlabel("run of the career")
    ax.set_ylabel("stage reached")
    ax.set_title("Stage reached per run, spread across players (dotted: best and worst)")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_gems(sims, path):
    fig, ax = plt.subplots(figsize=(9, 5))
    for name, rows, _ in sims:
        gems = by_run(rows, "gems_total")
        price = by_run(rows, "next_perm_price")
        x = [k for k, _ in gems]
        c = ax.plot(x, [statistics.median(v) for _, v in gems], label=name + ": gems the run brought in")[0].get_color()
        ax.plot(x, [statistics.median(v) for _, v in price], color=c, ls="--",
                label=name + ": cheapest permanent upgrade on coming home")
        ax.plot(x, [statistics.median(v) for _, v in by_run(rows, "gems_held")], color=c, ls=":",
                label=name + ": gems in hand on coming home")
    ax.set_yscale("log")
    ax.set_xlabel("run of the career")
    ax.set_ylabel("gems (median across players)")
    ax.set_title("Gems per run against the price of the next upgrade")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def first_reach(rows):
    """Per goal: the career hours at which each player's run first reached it, and the
    number of players."""
    players = {}
    for r in sorted(rows, key=lambda r: (r["player"], r["run"])):
        players.setdefault(r["player"], []).append(r)
    out = {}
    for goal in GOALS:
        hours = []
        for runs in players.values():
            for r in runs:
                if r["stage"] >= goal:
                    hours.append(r["career_frames"] / FPS / 3600)
                    break
        out[goal] = hours
    return out, len(players)


def plot_reach(sims, path):
    fig, ax = plt.subplots(figsize=(9, 5))
    width = 0.8 / max(1, len(sims))
    top = 0
    for n, (name, rows, _) in enumerate(sims):
        reach, count = first_reach(rows)
        for g, goal in enumerate(GOALS):
            x = g + (n - (len(sims) - 1) / 2) * width
            hours = reach[goal]
            if not hours:
                ax.text(x, 0, "not\nreached", ha="center", va="bottom", fontsize=7, color=f"C{n}")
                continue
            med = statistics.median(hours)
            lo, hi = pct(hours, 0.1), pct(hours, 0.9)
            top = max(top, hi)
            ax.bar(x, med, width * 0.9, color=f"C{n}", label=name if g == 0 or not ax.get_legend_handles_labels()[1].count(name) else None)
            ax.errorbar(x, med, yerr=[[med - lo], [hi - med]], color="black", capsize=3, lw=0.8)
            ax.text(x, hi, f"{len(hours)}/{count}", ha="center", va="bottom", fontsize=7)
    ax.set_xlim(-0.6, len(GOALS) - 0.4)
    ax.set_xticks(range(len(GOALS)))
    ax.set_xticklabels([f"stage {g}" for g in GOALS])
    ax.set_ylim(0, max(1, top) * 1.2)
    ax.set_ylabel("hours of play (frames / 216,000) until a run gets there")
    ax.set_title("Career time to a stage (median; bars: 10th to 90th percentile; players who got there)")
    handles, labels = ax.get_legend_handles_labels()
    seen = {}
    for h, l in zip(handles, labels):
        seen.setdefault(l, h)
    ax.legend(seen.values(), seen.keys(), fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def write_page(sims, out):
    parts = ["<!doctype html><meta charset=utf-8><title>Tamsovar balance lab</title>",
             "<style>body{font-family:sans-serif;max-width:1000px;margin:auto}"
             "table{border-collapse:collapse;margin-bottom:1em}td{border:1px solid #ccc;padding:2px 6px}"
             "img{max-width:100%}</style>",
             "<h1>Tamsovar balance lab</h1>"]
    keys = []
    for _, _, summary in sims:
        keys += [k for k, _ in summary if k not in keys]
    parts.append("<h2>Summary</h2><table><tr><td></td>" +
                 "".join(f"<th>{html.escape(name)}</th>" for name, _, _ in sims) + "</tr>")
    for k in keys:
        cells = "".join(f"<td>{html.escape(dict(summary).get(k, ''))}</td>" for _, _, summary in sims)
        parts.append(f"<tr><td>{html.escape(k)}</td>{cells}</tr>")
    parts.append("</table>")
    for img, caption in (("stages.png", "Stage reached per run"), ("gems.png", "Gems per run and upgrade prices"),
                         ("reach.png", "Career time to stage 10, 25, 50, 100")):
        parts.append(f"<h2>{caption}</h2><img src='{img}' alt='{caption}'>")
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("\n".join(parts) + "\n")


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    sims = [read_sim(d) for d in argv[2:]]
    sims = [s for s in sims if s[1]]
    if not sims:
        sys.stderr.write("plot.py: no runs to draw\n")
        return 1
    plot_stages(sims, os.path.join(out, "stages.png"))
    plot_gems(sims, os.path.join(out, "gems.png"))
    plot_reach(sims, os.path.join(out, "reach.png"))
    write_page(sims, out)
    print(f"wrote {out}/index.html")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
