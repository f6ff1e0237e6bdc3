"""Studies over tamsovar_sim: one study in shards (on threads, or on Dask), sweeps of one
tunable number or of several tune files on the same seeds, paired reports of two studies,
and the value of one more level of every permanent upgrade.

    study.py run     --out DIR [study options] [--dask [--workers N | --scheduler ADDRESS]]
    study.py sweep   --out DIR (--tunable NAME --values A,B,... | --tune-files F1 F2 ...) [study options]
    study.py compare A_DIR B_DIR --out DIR
    study.py value   --from SAVE --out DIR [study options]

Study options: --sim PATH (default build/lab/tamsovar_sim), --assets DIR (the content folder
as the machines running the shards see it; default: the checkout's assets), --policy NAME,
--players N, --runs M, --seed S, --tune FILE, --threads T (games at once on this machine),
--shard-size N (players in one Dask task), and anything after `--` goes to every
tamsovar_sim as it is.

A study's folder holds runs.csv (tamsovar_sim's columns and a shard column, sorted by seed
and run: careers do not depend on the shard that played them), ledger.csv and summary.csv,
rebuilt from the merged runs. A shard that faults stops the study: its message and its fault
dump go to the folder and the exit code is 1.
"""
import argparse
import csv
import html
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import labstats as ls  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KEEP_FROM_SHARD = ("policy", "rules", "build", "tune file", "tuned", "bought first", "source save")


class ShardFault(Exception):
    pass


# --- one shard: what a Dask worker (or a local thread) runs ------------------------------


def run_shard(task):
    """Plays players [first, first + count) of a study with tamsovar_sim in a folder of its
    own and returns its files' text. Needs only the sim binary and the content folder."""
    work = tempfile.mkdtemp(prefix="tamsovar-shard-")
    try:
        args = [task["sim"], "--players", str(task["count"]), "--runs", str(task["runs"]),
                "--seed", str(task["seed"] + task["first"]), "--threads", str(task["threads"]),
                "--policy", task["policy"], "--out", os.path.join(work, "out")]
        if task.get("tune_text") is not None:
            with open(os.path.join(work, "study.tune"), "w") as f:
                f.write(task["tune_text"])
            args += ["--tune", os.path.join(work, "study.tune")]
        if task.get("from_bytes") is not None:
            with open(os.path.join(work, "from.ini"), "wb") as f:
                f.write(task["from_bytes"])
            args += ["--from", os.path.join(work, "from.ini")]
        args += task.get("extra", [])
        env = dict(os.environ)
        if task.get("assets"):
            env["TAMSOVAR_ASSETS"] = task["assets"]
        p = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        out = os.path.join(work, "out")

        def text(name):
            path = os.path.join(out, name)
            return open(path).read() if os.path.exists(path) else ""
        if p.returncode != 0:
            dumps = {n: text(n) for n in os.listdir(out) if n.startswith("fault-")} if os.path.isdir(out) else {}
            tail = "\n".join(p.stderr.strip().splitlines()[-5:])
            raise ShardFault(f"shard {task['shard']} (players {task['first']} to {task['first'] + task['count'] - 1})"
                             f" exited {p.returncode}: {tail}\n" +
                             "".join(f"--- {n}\n{d}\n" for n, d in dumps.items()))
        return {"shard": task["shard"], "first": task["first"], "runs": text("runs.csv"),
                "ledger": text("ledger.csv"), "summary": text("summary.csv")}
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- merging -------------------------------------------------------------------------------


def _take_shard_rows(res, part, into):
    """Appends one shard's rows of a CSV part to into, players renumbered to the study's and
    the shard named last; returns the part's header, or None when the shard had no rows."""
    table = list(csv.reader(io.StringIO(res[part])))
    if not table:
        return None
    pi = table[0].index("player")
    for r in table[1:]:
        r[pi] = str(int(r[pi]) + res["first"])
        into.append(r + [str(res["shard"])])
    return table[0]


def merge(results, out, meta):
    """Concatenates the shards' runs and ledgers (players renumbered to the study's), sorts
    them by seed and run, and writes summary.csv from the merged runs."""
    os.makedirs(out, exist_ok=True)
    header, rows, lheader, lrows = None, [], None, []
    shard_summary = {}
    for res in sorted(results, key=lambda r: r["shard"]):
        header = _take_shard_rows(res, "runs", rows) or header
        lheader = _take_shard_rows(res, "ledger", lrows) or lheader
        for r in csv.DictReader(io.StringIO(res["summary"])):
            shard_summary.setdefault(r["key"], r["value"])
    if header is None:
        raise ShardFault("no shard returned any runs")
    _write_sorted(os.path.join(out, "runs.csv"), header, rows, ("seed", int), ("run", int))
    if lheader:
        _write_sorted(os.path.join(out, "ledger.csv"), lheader, lrows, ("seed", int), ("frame", float))
    write_summary(out, meta, shard_summary)


def _write_sorted(path, header, rows, *by):
    """Writes the merged rows with a shard column, sorted by the named columns (each read
    with its own type), so the order does not depend on which shard came back first."""
    cols = [(header.index(name), kind) for name, kind in by]
    rows.sort(key=lambda r: tuple(kind(r[i]) for i, kind in cols))
    with open(path, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header + ["shard"])
        w.writerows(rows)


def write_summary(out, meta, shard_summary):
    rows = ls.read_rows(os.path.join(out, "runs.csv"))
    table = [(k, shard_summary[k]) for k in KEEP_FROM_SHARD if k in shard_summary and k not in meta]
    table += list(meta.items())
    cs = ls.careers(rows)
    if rows:
        by_run = {}
        for r in rows:
            by_run.setdefault(int(r["run"]), []).append(r["stage"])
        first, last = min(by_run), max(by_run)
        table += [("runs done", str(len(rows))),
                  ("median stage, first run", f"{np.median(by_run[first]):.0f}"),
                  (f"median stage, run {last}", f"{np.median(by_run[last]):.0f}"),
                  ("best stage", f"{max(r['stage'] for r in rows):.0f}"),
                  ("mean gems per run", f"{np.mean([r['gems_total'] for r in rows]):.0f}")]
        for goal in ls.GOALS:
            items = [(ls.reach_time(c, goal), c[-1]["career_frames"]) for c in cs.values()]
            got = sum(1 for r, _ in items if r is not None)
            m = ls.km_median_hours(items)
            table.append((f"reached stage {goal}", f"{got} of {len(items)} players; " +
                          ("half of them not by the end of the study" if m is None else
                           f"half of them after {m:.1f} h of play")))
    with open(os.path.join(out, "summary.csv"), "w", newline="") as f:
        w = csv.writer(f, quoting=csv.QUOTE_ALL, lineterminator="\n")
        f.write("key,value\n")
        w.writerows(table)
    for k, v in table:
        print(f"{k:<30} {v}")


# --- running a study -----------------------------------------------------------------------


def study_tasks(a, tune_text=None, extra=()):
    from_bytes = open(a.from_save, "rb").read() if a.from_save else None
    size = a.shard_size or max(1, math.ceil(a.players / max(1, 4 * (a.workers or 1))))
    tasks = []
    for shard, first in enumerate(range(0, a.players, size)):
        tasks.append({"shard": shard, "first": first, "count": min(size, a.players - first), "runs": a.runs,
                      "seed": a.seed, "policy": a.policy, "sim": os.path.abspath(a.sim) if not a.scheduler else a.sim,
                      "assets": a.assets, "threads": 1, "tune_text": tune_text, "from_bytes": from_bytes,
                      "extra": list(a.extra) + list(extra)})
    return tasks


def run_study(a, out, tune_text=None, extra=(), client=None, tune_name=None):
    """Plays one study into out; returns its wall time in seconds."""
    os.makedirs(out, exist_ok=True)
    t0 = time.monotonic()
    if tune_text is None and a.tune:
        tune_text, tune_name = open(a.tune).read(), a.tune
    meta = {"players": str(a.players), "runs per player": str(a.runs),
            "seeds": f"{a.seed} to {a.seed + a.players - 1} (player p plays seed {a.seed} + p)"}
    if tune_text is not None:
        meta["tune file"] = tune_name or "given by the study"
    if client is None:
        # one tamsovar_sim on this machine's threads: a single shard
        task = study_tasks(a, tune_text, extra)[0]
        task.update(count=a.players, first=0, threads=a.threads)
        results = [run_shard(task)]
        meta["ran on"] = f"{a.threads} threads of this machine"
    else:
        from distributed import as_completed
        tasks = study_tasks(a, tune_text, extra)
        futures = [client.submit(run_shard, t, pure=False, key=f"shard-{os.path.basename(out)}-{t['shard']}")
                   for t in tasks]
        results = []
        done = 0
        try:
            for fut in as_completed(futures):
                results.append(fut.result())
                done += 1
                sys.stderr.write(f"study.py: {out}: {done}/{len(tasks)} shards\n")
        except Exception:
            for f in futures:
                f.cancel()
            raise
        workers = len(client.scheduler_info()["workers"])
        meta["ran on"] = f"Dask, {len(tasks)} shards on {workers} workers"
    secs = time.monotonic() - t0
    meta["wall time"] = f"{secs:.1f} s"
    merge(results, out, meta)
    return secs


def make_client(a):
    if not a.dask and not a.scheduler:
        return None
    from distributed import Client, LocalCluster
    if a.scheduler:
        return Client(a.scheduler)
    # on this machine only: the scheduler and its workers listen on the loopback address
    cluster = LocalCluster(n_workers=a.workers or 2, threads_per_worker=1, processes=True, host="127.0.0.1",
                           dashboard_address=None, silence_logs=40)
    return Client(cluster)


def guarded(a, body):
    client = make_client(a)
    try:
        return body(client)
    except Exception as e:  # a shard's fault comes back from a worker as its own copy of the class
        if type(e).__name__ != "ShardFault":
            raise
        os.makedirs(a.out, exist_ok=True)
        with open(os.path.join(a.out, "fault.txt"), "w") as f:
            f.write(str(e))
        sys.stderr.write(f"study.py: {e}\n")
        return 1
    finally:
        if client is not None:
            cluster = getattr(client, "cluster", None)
            client.close()
            if cluster is not None:
                cluster.close()


# --- paired comparisons ---------------------------------------------------------------------


def per_career(folder):
    rows = ls.read_rows(os.path.join(folder, "runs.csv"))
    ledger = ls.read_rows(os.path.join(folder, "ledger.csv"))
    by_seed = {}
    for b in ledger:
        by_seed.setdefault(int(b["seed"]), []).append(b)
    out = {}
    for seed, c in ls.careers(rows).items():
        out[seed] = {"runs": c, "ledger": by_seed.get(seed, [])}
    return out


METRICS = [
    ("stage at the last run", lambda c: c["runs"][-1]["stage"]),
    ("best stage of the career", lambda c: max(r["stage"] for r in c["runs"])),
    ("gems earned in the career", lambda c: sum(r["gems_total"] for r in c["runs"])),
    ("hours played", lambda c: c["runs"][-1]["career_frames"] / ls.HOUR),
]


def paired_table(a, b):
    """Per metric: (name, A, B, B - A, low, high, pairs) over the seeds both studies played."""
    seeds = sorted(set(a) & set(b))
    ca, cb = [a[s] for s in seeds], [b[s] for s in seeds]
    rows = []
    for name, f in METRICS:
        va, vb = [f(c) for c in ca], [f(c) for c in cb]
        d = [y - x for x, y in zip(va, vb)]
        est, lo, hi = ls.bootstrap(d)
        rows.append((f"{name} (mean)", float(np.mean(va)), float(np.mean(vb)), est, lo, hi, len(seeds)))
    for goal in ls.GOALS:
        ia = [(ls.reach_time(c["runs"], goal), c["runs"][-1]["career_frames"]) for c in ca]
        ib = [(ls.reach_time(c["runs"], goal), c["runs"][-1]["career_frames"]) for c in cb]
        est, lo, hi = ls.paired_bootstrap(ia, ib, ls.km_median_hours)
        ma, mb = ls.km_median_hours(ia), ls.km_median_hours(ib)
        rows.append((f"hours to stage {goal} (median, everyone counted)", ma, mb, est, lo, hi, len(seeds)))
    return rows


def stage_by_run_diff(a, b):
    """Per run number: the mean paired difference of the stage reached and its interval."""
    seeds = sorted(set(a) & set(b))
    runs = min(min(len(a[s]["runs"]) for s in seeds), min(len(b[s]["runs"]) for s in seeds)) if seeds else 0
    out = []
    for k in range(runs):
        d = [b[s]["runs"][k]["stage"] - a[s]["runs"][k]["stage"] for s in seeds]
        out.append((k + 1,) + ls.bootstrap(d, n=500))
    return out


def fmt(v, digits=2):
    if v is None or (isinstance(v, float) and not math.isfinite(v)):
        return "-"
    return f"{v:.{digits}f}"


def write_compare(a_dir, b_dir, out, a_name=None, b_name=None):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    os.makedirs(out, exist_ok=True)
    a, b = per_career(a_dir), per_career(b_dir)
    a_name = a_name or os.path.basename(os.path.normpath(a_dir))
    b_name = b_name or os.path.basename(os.path.normpath(b_dir))
    table = paired_table(a, b)
    curve = stage_by_run_diff(a, b)
    fig, (ax1, ax2) = plt.subplots(1, 2, figsize=(12, 4.8))
    for name, c in ((a_name, a), (b_name, b)):
        runs = sorted({int(r["run"]) for v in c.values() for r in v["runs"]})
        med = [np.median([v["runs"][k - 1]["stage"] for v in c.values() if len(v["runs"]) >= k]) for k in runs]
        ax1.plot(runs, med, label=name)
    ax1.set_xlabel("run of the career")
    ax1.set_ylabel("stage reached (median over players)")
    ax1.set_title("Stage per run")
    ax1.legend(fontsize=8)
    if curve:
        x = [c[0] for c in curve]
        ax2.plot(x, [c[1] for c in curve], color="C2", label=f"{b_name} - {a_name}, mean over seeds")
        ax2.fill_between(x, [c[2] for c in curve], [c[3] for c in curve], color="C2", alpha=0.3,
                         label="95% interval (bootstrap over seeds)")
    ax2.axhline(0, color="grey", lw=0.6)
    ax2.set_xlabel("run of the career")
    ax2.set_ylabel("paired difference in stage reached")
    ax2.set_title("Same seeds, run by run: where the interval leaves 0")
    ax2.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "paired.png"), dpi=100)
    plt.close(fig)
    parts = [page_head(f"{b_name} against {a_name}"),
             f"<p>Paired by seed: {table[0][6]} careers played by both. Differences are {html.escape(b_name)} "
             f"less {html.escape(a_name)}; the interval is the 2.5th to 97.5th percentile of 2,000 bootstrap "
             "resamples of the seeds. Times to a stage count every player: one not there yet counts as still "
             "on the way until the end of the study.</p>",
             "<table><tr><th>measure</th><th>" + html.escape(a_name) + "</th><th>" + html.escape(b_name) +
             "</th><th>difference</th><th>95% interval</th></tr>"]
    for name, va, vb, d, lo, hi, _ in table:
        sig = lo is not None and hi is not None and math.isfinite(lo) and (lo > 0 or hi < 0)
        parts.append(f"<tr><td>{html.escape(name)}</td><td>{fmt(va)}</td><td>{fmt(vb)}</td>"
                     f"<td{' class=sig' if sig else ''}>{fmt(d)}</td><td>{fmt(lo)} to {fmt(hi)}</td></tr>")
    parts.append("</table><img src='paired.png' alt='paired differences'>")
    parts += summaries_html([(a_name, a_dir), (b_name, b_dir)])
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("\n".join(parts) + "\n")
    with open(os.path.join(out, "paired.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["measure", a_name, b_name, "difference", "low", "high", "pairs"])
        w.writerows(table)
    print(f"wrote {out}/index.html")
    return table


def page_head(title):
    return ("<!doctype html><meta charset=utf-8><title>" + html.escape(title) + "</title>"
            "<style>body{font-family:sans-serif;max-width:1100px;margin:auto}table{border-collapse:collapse;"
            "margin-bottom:1em}td,th{border:1px solid #ccc;padding:2px 6px}.sig{font-weight:bold;"
            "background:#ffe9a8}img{max-width:100%}</style><h1>" + html.escape(title) + "</h1>")


def summaries_html(named_dirs):
    sums = [(n, dict(ls.read_summary(d))) for n, d in named_dirs]
    keys = []
    for _, s in sums:
        keys += [k for k in s if k not in keys]
    parts = ["<h2>The studies</h2><table><tr><td></td>" + "".join(f"<th>{html.escape(n)}</th>" for n, _ in sums) +
             "</tr>"]
    for k in keys:
        parts.append(f"<tr><td>{html.escape(k)}</td>" +
                     "".join(f"<td>{html.escape(s.get(k, ''))}</td>" for _, s in sums) + "</tr>")
    return parts + ["</table>"]


# --- sweeps --------------------------------------------------------------------------------


def write_sweep(out, variants, xlabel):
    """variants: (label, x, folder); the first is the reference for the paired differences."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    data = [(label, x, per_career(d)) for label, x, d in variants]
    ref = data[0][2]
    rows = []
    for label, x, c in data:
        last = [v["runs"][-1]["stage"] for v in c.values()]
        med = ls.bootstrap(last, stat=np.median)
        table = paired_table(ref, c)
        rows.append((label, x, med, table))
    xs = [r[1] for r in rows]
    numeric = all(isinstance(x, (int, float)) for x in xs)
    pos = xs if numeric else list(range(len(xs)))
    fig, axes = plt.subplots(1, 3, figsize=(15, 4.6))
    ax = axes[0]
    ax.errorbar(pos, [r[2][0] for r in rows], yerr=[[r[2][0] - r[2][1] for r in rows], [r[2][2] - r[2][0] for r in rows]],
                fmt="o-", capsize=4)
    ax.set_ylabel("stage at the last run (median, 95% interval)")
    ax.set_title("Where the careers stand at the end")
    for ax, idx, title in ((axes[1], 1, "best stage"), (axes[2], 2, "gems earned in the career")):
        d = [r[3][idx] for r in rows]
        ax.errorbar(pos, [t[3] for t in d], yerr=[[t[3] - t[4] for t in d], [t[5] - t[3] for t in d]], fmt="o-",
                    capsize=4, color="C1")
        ax.axhline(0, color="grey", lw=0.6)
        ax.set_ylabel(f"paired difference from {rows[0][0]}")
        ax.set_title(f"{title}: paired, 95% interval")
    for ax in axes:
        ax.set_xlabel(xlabel)
        if not numeric:
            ax.set_xticks(pos)
            ax.set_xticklabels([r[0] for r in rows], rotation=20, fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "sweep.png"), dpi=100)
    plt.close(fig)
    parts = [page_head(f"Sweep of {xlabel}"),
             f"<p>Every variant plays the same seeds; differences are against {html.escape(rows[0][0])}, with 95% "
             "intervals from 2,000 bootstrap resamples of the seeds (bold where the interval leaves 0).</p>",
             "<img src='sweep.png' alt='sweep'>",
             "<table><tr><th>variant</th><th>stage at the last run (median)</th>" +
             "".join(f"<th>{html.escape(t[0])}: difference</th>" for t in rows[0][3]) + "</tr>"]
    for label, _, med, table in rows:
        cells = f"<td>{fmt(med[0], 0)} ({fmt(med[1], 0)} to {fmt(med[2], 0)})</td>"
        for t in table:
            sig = t[4] is not None and t[5] is not None and math.isfinite(t[4]) and (t[4] > 0 or t[5] < 0)
            cells += f"<td{' class=sig' if sig else ''}>{fmt(t[3])} ({fmt(t[4])} to {fmt(t[5])})</td>"
        parts.append(f"<tr><td>{html.escape(label)}</td>{cells}</tr>")
    parts.append("</table>")
    parts += summaries_html([(label, d) for label, _, d in variants])
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("\n".join(parts) + "\n")
    print(f"wrote {out}/index.html")


# --- the value of one more level -----------------------------------------------------------

PERM_KEYS = ("attackdamage", "attackspeed", "maxhealth", "defense", "regen", "dodgechance", "criticalchance",
             "criticalmultiplier", "lifestealchance", "lifestealamount", "luck", "killgold", "gamespeed")


def write_value(out, base_dir, bought):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    base = per_career(base_dir)
    rows = []
    for key, d in bought:
        c = per_career(d)
        t = paired_table(base, c)
        price = next((b["price"] for v in c.values() for b in v["ledger"][:1]), None)
        rows.append((key, price, t[1], t[2]))
    rows.sort(key=lambda r: -r[2][3])
    fig, ax = plt.subplots(figsize=(10, 5))
    y = list(range(len(rows)))
    ax.errorbar([r[2][3] for r in rows], y, xerr=[[r[2][3] - r[2][4] for r in rows], [r[2][5] - r[2][3] for r in rows]],
                fmt="o", capsize=3)
    ax.set_yticks(y)
    ax.set_yticklabels([r[0] for r in rows])
    ax.axvline(0, color="grey", lw=0.6)
    ax.invert_yaxis()
    ax.set_xlabel("best stage of the career: bought one more level, less not (95% interval)")
    ax.set_title("The value of one more level, from the same save and seeds")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "value.png"), dpi=100)
    plt.close(fig)
    parts = [page_head("The value of one more level"),
             "<p>Each row buys one level of the upgrade with the save's gems before the first run and plays the "
             "same seeds as the careers that did not; differences with 95% bootstrap intervals.</p>",
             "<img src='value.png' alt='value of a level'>",
             "<table><tr><th>upgrade</th><th>price (gems)</th><th>best stage: difference</th>"
             "<th>gems earned: difference</th></tr>"]
    for key, price, st, gm in rows:
        parts.append(f"<tr><td>{key}</td><td>{fmt(price, 0)}</td><td>{fmt(st[3])} ({fmt(st[4])} to {fmt(st[5])})</td>"
                     f"<td>{fmt(gm[3], 0)} ({fmt(gm[4], 0)} to {fmt(gm[5], 0)})</td></tr>")
    parts.append("</table>")
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("\n".join(parts) + "\n")
    print(f"wrote {out}/index.html")


# --- the command line ----------------------------------------------------------------------


def study_args(p):
    p.add_argument("--out", required=True)
    p.add_argument("--sim", default=os.path.join(ROOT, "build", "lab", "tamsovar_sim"))
    p.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    p.add_argument("--policy", default="auto")
    p.add_argument("--players", type=int, default=4)
    p.add_argument("--runs", type=int, default=10)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--tune")
    p.add_argument("--from", dest="from_save")
    p.add_argument("--threads", type=int, default=os.cpu_count() or 1)
    p.add_argument("--dask", action="store_true", help="a local Dask cluster")
    p.add_argument("--workers", type=int, help="workers of the local cluster (default 2)")
    p.add_argument("--scheduler", help="the address of a running Dask scheduler")
    p.add_argument("--shard-size", type=int)
    p.add_argument("extra", nargs="*", help="after --: arguments for every tamsovar_sim")


def main(argv):
    ap = argparse.ArgumentParser(prog="study.py", description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    study_args(sub.add_parser("run", help="one study"))
    sw = sub.add_parser("sweep", help="one tunable over several values, or several tune files")
    study_args(sw)
    sw.add_argument("--tunable")
    sw.add_argument("--values")
    sw.add_argument("--tune-files", nargs="+")
    cp = sub.add_parser("compare", help="a paired report of two studies")
    cp.add_argument("a")
    cp.add_argument("b")
    cp.add_argument("--out", required=True)
    va = sub.add_parser("value", help="one more level of every permanent upgrade, from a save")
    study_args(va)
    a = ap.parse_args(argv)
    if a.cmd == "compare":
        write_compare(a.a, a.b, a.out)
        return 0
    if a.cmd == "run":
        def one(client):
            run_study(a, a.out, client=client)
            return 0
        return guarded(a, one)
    if a.cmd == "sweep":
        if a.tunable and a.values:
            variants = [(f"{a.tunable} = {v}", float(v), f"{a.tunable} = {v}\n", f"the sweep's {a.tunable} = {v}")
                        for v in a.values.split(",")]
            xlabel = a.tunable
        elif a.tune_files:
            variants = [(os.path.basename(f), os.path.basename(f), open(f).read(), f) for f in a.tune_files]
            xlabel = "tune file"
        else:
            ap.error("sweep needs --tunable with --values, or --tune-files")

        def body(client):
            done = []
            for label, x, text, name in variants:
                folder = os.path.join(a.out, label.replace(" ", "").replace("=", "_"))
                print(f"== {label}")
                run_study(a, folder, tune_text=text, client=client, tune_name=name)
                done.append((label, x, folder))
            write_sweep(a.out, done, xlabel)
            return 0
        return guarded(a, body)
    if a.cmd == "value":
        if not a.from_save:
            ap.error("value needs --from SAVE")

        def body(client):
            print("== without")
            base = os.path.join(a.out, "none")
            run_study(a, base, client=client)
            bought = []
            for key in PERM_KEYS:
                print(f"== one more level of {key}")
                folder = os.path.join(a.out, key)
                try:
                    run_study(a, folder, extra=["--buy-first", key], client=client)
                except Exception as e:
                    if type(e).__name__ != "ShardFault":
                        raise
                    sys.stderr.write(f"study.py: {key} left out: {str(e).splitlines()[0]}\n")
                    continue
                bought.append((key, folder))
            write_value(a.out, base, bought)
            return 0
        return guarded(a, body)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
