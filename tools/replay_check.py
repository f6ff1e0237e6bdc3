"""Plays the game binary's end-to-end runs with two builds and compares what they wrote: the
dump, the save folder and any recorded input, byte for byte.

    TAMSOVAR_REPLAY_LOG=/tmp/cases ctest --test-dir BUILD -R e2e_or_other_tests
    python3 tools/replay_check.py OLD_BINARY NEW_BINARY /tmp/cases [--tune FILE]

Each case (kept by the tests' run_binary) holds the arguments, the input file and the save
folder as it was before the run. Extra arguments after the cases' folder go to the new
binary only (to check, say, that a tune file of defaults changes nothing). What each run
prints is compared too, and a headless run also writes the hash of every frame's state
(`--frame-hashes`), so a difference shows at the frame it starts, not only at the end.
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def play(binary, case, extra):
    run = tempfile.mkdtemp(prefix="replay-")
    if os.path.isdir(os.path.join(case, "save-before")):
        shutil.copytree(os.path.join(case, "save-before"), os.path.join(run, "save"))
    with open(os.path.join(case, "args")) as f:
        args = f.read().split()
    if "--headless" in args and "--frame-hashes" not in args:
        args += ["--frame-hashes", "{run}/frame-hashes.txt"]
    args = [a.replace("{case}", case).replace("{run}", run) for a in args] + extra
    out = subprocess.run([binary] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    # the run's own folder is a fresh temporary one each time: printed, it is the placeholder
    with open(os.path.join(run, "stdout.txt"), "wb") as f:
        f.write(out.stdout.replace(run.encode(), b"{run}"))
    return run, out.returncode


def tree(root):
    out = {}
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            out[os.path.relpath(p, root)] = p
    return out


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    old, new, cases = sys.argv[1], sys.argv[2], sys.argv[3]
    extra = sys.argv[4:]
    names = sorted(n for n in os.listdir(cases) if os.path.isfile(os.path.join(cases, n, "args")))
    differ = 0
    files = 0
    for n in names:
        case = os.path.join(cases, n)
        a, ca = play(old, case, [])
        b, cb = play(new, case, extra)
        ta, tb = tree(a), tree(b)
        bad = [] if ca == cb else [f"exit {ca} against {cb}"]
        for k in sorted(set(ta) | set(tb)):
            if k not in ta or k not in tb:
                bad.append(f"{k} only in {'new' if k in tb else 'old'}")
            elif not filecmp.cmp(ta[k], tb[k], shallow=False):
                bad.append(f"{k} differs")
        files += len(ta)
        if bad:
            differ += 1
            print(f"{n}: " + "; ".join(bad))
        shutil.rmtree(a)
        shutil.rmtree(b)
    print(f"{len(names)} runs, {files} files written by each build, {differ} runs differ")
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
