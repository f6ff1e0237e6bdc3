"""Draws what tamsovar_sim found: stage reached per run, gems per run against the price of
the next permanent upgrade, the share of players whose runs have reached stage 10, 25, 50
and 100 by hours of play, and per policy every milestone's curve, the death map, income by
source and the ledger; and an HTML page with the plots and each policy's summary.

    /usr/bin/python3 tools/sim/plot.py OUT_DIR SIM_DIR [SIM_DIR ...]

Each SIM_DIR holds a runs.csv and a summary.csv written by tamsovar_sim.
"""
import html
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import labstats as ls  # noqa: E402

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

GOALS = ls.GOALS


def read_sim(folder):
    rows = ls.read_rows(os.path.join(folder, "runs.csv"))
    summary = ls.read_summary(folder)
    name = rows[0]["policy"] if rows else os.path.basename(os.path.normpath(folder))
    return name, rows, summary, ls.read_rows(os.path.join(folder, "ledger.csv"))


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
    for name, rows, *_ in sims:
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
    for name, rows, *_ in sims:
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


def plot_reach(sims, path):
    """The share of players whose runs have reached each stage goal, by hours of play: a
    player not there yet counts as still on the way until the study's end (a tick there)."""
    fig, axes = plt.subplots(1, len(GOALS), figsize=(14, 4), sharey=True)
    for n, (name, rows, *_) in enumerate(sims):
        cs = ls.careers(rows)
        for ax, goal in zip(axes, GOALS):
            items = [(ls.reach_time(c, goal), c[-1]["career_frames"]) for c in cs.values()]
            curve = ls.survival([r for r, _ in items], [p for _, p in items])
            xs = [t / ls.HOUR for t, _ in curve] + [max(p for _, p in items) / ls.HOUR]
            ys = [sh for _, sh in curve] + [curve[-1][1]]
            ax.step(xs, ys, where="post", color=f"C{n}", label=name)
            cens = [p / ls.HOUR for r, p in items if r is None]
            if cens:
                ax.plot(cens, [curve[-1][1]] * len(cens), "|", color=f"C{n}", ms=8)
            ax.set_title(f"stage {goal}")
            ax.set_xlabel("hours of play")
            ax.axhline(0.5, color="grey", lw=0.4)
    axes[0].set_ylabel("share of players there")
    axes[0].legend(fontsize=8)
    fig.suptitle("Career time to a stage, every player counted (ticks: careers that ended short of it)")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_milestones(name, rows, ledger, path):
    """Every milestone's curve for one policy: each boss, each new area, the first guardian
    and the first card."""
    cs = ls.careers(rows)
    by_seed = {}
    for b in ledger:
        by_seed.setdefault(int(b["seed"]), []).append(b)
    times = {seed: ls.milestone_times(c, by_seed.get(seed, [])) for seed, c in cs.items()}
    names = []
    for t, _ in times.values():
        names += [k for k in t if k not in names]
    order = lambda k: (0 if k.startswith("first") else 1, int(k.split()[-1].strip(")")) if k[-1].isdigit() or
                       k.endswith(")") else 0)
    names.sort(key=order)
    fig, (a1, a2) = plt.subplots(1, 2, figsize=(14, 5), sharey=True)
    table = []
    for k in names:
        reached = [t.get(k) for t, _ in times.values()]
        played = [p for _, p in times.values()]
        curve = ls.survival(reached, played)
        ax = a1 if k.startswith("boss") else a2
        xs = [t / ls.HOUR for t, _ in curve] + [max(played) / ls.HOUR]
        ys = [sh for _, sh in curve] + [curve[-1][1]]
        ax.step(xs, ys, where="post", label=k, lw=1)
        m = ls.survival_median(curve)
        table.append((k, sum(r is not None for r in reached), len(reached), None if m is None else m / ls.HOUR))
    a1.set_title(f"{name}: each boss stage reached")
    a2.set_title(f"{name}: each new area, the first guardian, the first card")
    for ax in (a1, a2):
        ax.set_xlabel("hours of play")
        ax.legend(fontsize=7, ncol=2)
        ax.axhline(0.5, color="grey", lw=0.4)
    a1.set_ylabel("share of players there (not there yet: still on the way)")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)
    return table


def plot_deaths(name, rows, path):
    """The death map: what dealt the Knight his last hurt, by the stage where he fell."""
    causes = {}
    for r in rows:
        causes[r["cause"]] = causes.get(r["cause"], 0) + 1
    top = [c for c, _ in sorted(causes.items(), key=lambda kv: -kv[1])][:14]
    bins = list(range(0, int(max(r["stage"] for r in rows)) + 10, 10))
    grid = [[0] * (len(bins) - 1) for _ in top]
    for r in rows:
        if r["cause"] in top:
            b = min(int(r["stage"] // 10), len(bins) - 2)
            grid[top.index(r["cause"])][b] += 1
    fig, ax = plt.subplots(figsize=(10, 0.35 * len(top) + 1.8))
    im = ax.imshow(grid, aspect="auto", cmap="magma_r")
    ax.set_yticks(range(len(top)))
    ax.set_yticklabels([t.replace("enemy_", "") for t in top], fontsize=8)
    ax.set_xticks(range(len(bins) - 1))
    ax.set_xticklabels([f"{b}-{b + 9}" for b in bins[:-1]], fontsize=8, rotation=30)
    for i, row in enumerate(grid):
        for j, v in enumerate(row):
            if v:
                ax.text(j, i, str(v), ha="center", va="center", fontsize=7,
                        color="white" if v > max(map(max, grid)) / 2 else "black")
    ax.set_xlabel("stage where the run ended")
    ax.set_title(f"{name}: what dealt the Knight his last hurt (runs)")
    fig.colorbar(im, ax=ax)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_income(name, rows, path):
    """Gems by source per run, the mean over players, ads included."""
    cols = [k for k in rows[0] if k.startswith("gems_") and k not in ("gems_total", "gems_held")]
    runs = sorted({int(r["run"]) for r in rows})
    fig, ax = plt.subplots(figsize=(9, 4.5))
    base = [0.0] * len(runs)
    totals = {}
    for c in cols:
        v = [statistics.mean([r[c] for r in rows if int(r["run"]) == k]) for k in runs]
        totals[c] = sum(r[c] for r in rows)
        if not any(v):
            continue
        top = [b + x for b, x in zip(base, v)]
        ax.fill_between(runs, base, top, label=c[5:].replace("_", " "), step="mid", alpha=0.85)
        base = top
    ax.set_xlabel("run of the career")
    ax.set_ylabel("gems (mean over players)")
    ax.set_title(f"{name}: gems by source, from one recorded run to the next")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)
    return totals


def ledger_table(ledger):
    """What was bought, most gems (or gold, keys) spent first."""
    spent = {}
    for b in ledger:
        k = (b["what"], b["currency"])
        n, total = spent.get(k, (0, 0))
        spent[k] = (n + 1, total + b["price"])
    return sorted(((w, c, n, t) for (w, c), (n, t) in spent.items()), key=lambda x: (x[1], -x[3]))


def write_page(sims, out):
    parts = ["<!doctype html><meta charset=utf-8><title>Tamsovar balance lab</title>",
             "<style>body{font-family:sans-serif;max-width:1000px;margin:auto}"
             "table{border-collapse:collapse;margin-bottom:1em}td{border:1px solid #ccc;padding:2px 6px}"
             "img{max-width:100%}</style>",
             "<h1>Tamsovar balance lab</h1>"]
    keys = []
    for _, _, summary, _ in sims:
        keys += [k for k, _ in summary if k not in keys]
    parts.append("<h2>Summary</h2><table><tr><td></td>" +
                 "".join(f"<th>{html.escape(name)}</th>" for name, *_ in sims) + "</tr>")
    for k in keys:
        cells = "".join(f"<td>{html.escape(dict(summary).get(k, ''))}</td>" for _, _, summary, _ in sims)
        parts.append(f"<tr><td>{html.escape(k)}</td>{cells}</tr>")
    parts.append("</table>")
    for img, caption in (("stages.png", "Stage reached per run"), ("gems.png", "Gems per run and upgrade prices"),
                         ("reach.png", "Career time to stage 10, 25, 50, 100")):
        parts.append(f"<h2>{caption}</h2><img src='{img}' alt='{caption}'>")
    for i, (name, rows, _, ledger) in enumerate(sims):
        table = plot_milestones(name, rows, ledger, os.path.join(out, f"milestones-{i}.png"))
        plot_deaths(name, rows, os.path.join(out, f"deaths-{i}.png"))
        totals = plot_income(name, rows, os.path.join(out, f"income-{i}.png"))
        e = html.escape(name)
        parts.append(f"<h2>{e}: milestones</h2><img src='milestones-{i}.png' alt='milestones'>")
        parts.append("<table><tr><th>milestone</th><th>players there</th><th>half of the players there after</th></tr>")
        for k, got, n, m in table:
            parts.append(f"<tr><td>{html.escape(k)}</td><td>{got} of {n}</td><td>"
                         f"{'not by the end' if m is None else f'{m:.1f} h'}</td></tr>")
        parts.append("</table>")
        parts.append(f"<h2>{e}: death map</h2><img src='deaths-{i}.png' alt='death map'>")
        all_gems = sum(totals.values()) or 1
        parts.append(f"<h2>{e}: income by source</h2><img src='income-{i}.png' alt='income'><table>"
                     "<tr><th>source</th><th>gems</th><th>share</th></tr>")
        for k, v in sorted(totals.items(), key=lambda kv: -kv[1]):
            parts.append(f"<tr><td>{html.escape(k[5:].replace('_', ' '))}</td><td>{v:.0f}</td>"
                         f"<td>{100 * v / all_gems:.1f}%</td></tr>")
        parts.append("</table>")
        if ledger:
            parts.append(f"<h2>{e}: the ledger</h2><p>{len(ledger)} purchases in order in ledger.csv; by what was "
                         "bought:</p><table><tr><th>what</th><th>currency</th><th>times</th><th>spent</th></tr>")
            for w, c, n, t in ledger_table(ledger)[:40]:
                parts.append(f"<tr><td>{html.escape(w)}</td><td>{c}</td><td>{n}</td><td>{t:.0f}</td></tr>")
            parts.append("</table>")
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
