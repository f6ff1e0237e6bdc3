"""A study's shards on a local Dask cluster of two workers give the same runs as one
tamsovar_sim on threads, sorted; a shard that faults stops the study with its dump.

    python3 tests/lab/dask_study_test.py PATH/TO/tamsovar_sim
"""
import csv
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
STUDY = os.path.join(HERE, "..", "..", "tools", "sim", "study.py")
ASSETS = os.path.join(HERE, "..", "..", "assets")


def sorted_rows(path, drop=()):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    keep = [i for i, h in enumerate(rows[0]) if h not in drop]
    head = [rows[0][i] for i in keep]
    si, ri = head.index("seed"), head.index("run")
    body = sorted(([r[i] for i in keep] for r in rows[1:]), key=lambda r: (int(r[si]), int(r[ri])))
    return [head] + body


def main(sim):
    failed = passed = 0
    with tempfile.TemporaryDirectory() as t:
        study = ["--players", "4", "--runs", "2", "--seed", "11", "--policy", "auto"]
        threads = os.path.join(t, "threads")
        subprocess.run([sim] + study + ["--threads", "2", "--out", threads], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=dict(os.environ, TAMSOVAR_ASSETS=ASSETS))
        # Dask's workers keep their scratch space in the temporary folder: this test's own
        in_t = dict(os.environ, TMPDIR=t)
        dask = os.path.join(t, "dask")
        subprocess.run([sys.executable, STUDY, "run", "--dask", "--workers", "2", "--shard-size", "1", "--sim", sim,
                        "--assets", ASSETS, "--out", dask] + study, check=True, stdout=subprocess.DEVNULL, env=in_t)
        a = sorted_rows(os.path.join(threads, "runs.csv"))
        b = sorted_rows(os.path.join(dask, "runs.csv"), drop=("shard",))
        shards = {r[-1] for r in sorted_rows(os.path.join(dask, "runs.csv"))[1:]}
        checks = [
            ("the Dask study's runs equal the threads' runs, sorted", a == b and len(a) == 9),
            ("four shards played them", shards == {"0", "1", "2", "3"}),
            ("the ledgers hold the same purchases",
             sorted_rows(os.path.join(threads, "ledger.csv"))[1:] ==
             sorted(sorted_rows(os.path.join(dask, "ledger.csv"), drop=("shard",))[1:],
                    key=lambda r: (int(r[2]), float(r[4])))),
        ]
        summary = open(os.path.join(dask, "summary.csv")).read()
        checks.append(("the summary is rebuilt from the merged runs",
                       '"runs done","8"' in summary and '"seeds","11 to 14' in summary and '"build",' in summary))
        # every shard faults at once: the study stops with the fault and its dump
        bad = os.path.join(t, "bad")
        p = subprocess.run([sys.executable, STUDY, "run", "--dask", "--workers", "2", "--shard-size", "2", "--sim", sim,
                            "--assets", ASSETS, "--out", bad] + study + ["--", "--max-run-frames", "30"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=in_t)
        fault = open(os.path.join(bad, "fault.txt")).read() if os.path.exists(os.path.join(bad, "fault.txt")) else ""
        checks.append(("a faulting shard stops the study with its fault dump",
                       p.returncode == 1 and "has not ended after 30 frames" in fault and '"frame":' in fault
                       and not os.path.exists(os.path.join(bad, "runs.csv"))))
        for name, ok in checks:
            print(("ok     " if ok else "FAILED ") + name)
            passed += ok
            failed += not ok
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
