#!/usr/bin/env python3
"""Crash soak: the whole game autoplayed on a fresh save (levels 0 to 19: races, panels, hub
visits, ads), ended without warning, then checked and played on.

Two kinds of trial:
- kill: `racer --headless --autoplay --levels 0-19` killed with SIGKILL after a seeded random
  share of a reference run's time;
- cut: the game built with tests/reliability/PowerCutVfs.cpp (racer_powercut) loses power at
  its N-th write to disk, for every N in turn (or --cut-trials of them, evenly spread), once
  keeping what was written before (the process died mid-write) and once losing what was not
  yet synced (the disk's cache died too).
After each, the save is checked against the run's debug log (tests/reliability/savecheck.py),
and the analytics queue beside it must pass its integrity check. Then the game must go on from
the save: one race from the save as it stands, then (after a kill, or with --whole-after-cut)
the rest of the levels to 19, all finished (exit 0) and their commits checked the same way.

Prints one line per failing trial and a summary: trials, failures (goal 0), duration.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import savecheck  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# No connectivity probe leaves the machine: a closed port on the loopback answers at once.
QUIET = ["--probe-url", "http://127.0.0.1:9/"]
CUT_EXIT = 75


def game_args(save, log, seed):
    return ["--headless", "--autoplay", "--save", save, "--log", log, "--seed", str(seed)] + QUIET


def run(cmd, timeout=120, env=None):
    return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout, env=env)


class Soak:
    def __init__(self, args):
        self.racer = args.racer
        self.powercut = args.powercut
        self.checker = savecheck.Checker(savecheck.hub_prices(os.path.join(ROOT, "data", "hub.toml")))
        self.work = args.work
        self.whole_after_cut = args.whole_after_cut

    def continue_after(self, save, state, folder, seed, whole):
        """Plays on from the save as it stands: one race from the save, then (whole) up to
        level 19."""
        problems = []
        steps = [("from the save", []), ("to the last level", None)][: 2 if whole else 1]
        for name, extra in steps:
            log = os.path.join(folder, f"after-{len(problems)}-{name.split()[-1]}.log")
            if extra is None:
                level = state.get(("int", "CLevel"), 0) if state else 0
                extra = ["--levels", f"{level}-19"]
            r = run([self.racer] + game_args(save, log, seed) + extra)
            if r.returncode != 0:
                problems.append(f"playing on {name} ended with {r.returncode}: "
                                f"{r.stderr.decode(errors='replace').strip()[-300:]}")
                return problems
            parsed = savecheck.Log(log)
            damaged = [e for e in parsed.errors if "save file" in e]
            if damaged:
                problems.append(f"playing on {name}: {damaged[0]}")
            found, p = self.checker.check(save, state or {}, parsed)
            problems += [f"playing on {name}: {x}" for x in p]
            if p:
                return problems
            state = found
        return problems

    def after_end(self, folder, save, log, seed, lose=False, whole=True):
        parsed = savecheck.Log(log)
        state, problems = self.checker.check(save, {}, parsed, lose_unsynced=lose)
        problems += savecheck.integrity(os.path.join(folder, "save-analytics.db"))
        if problems:
            return problems
        return self.continue_after(save, state, folder, seed, whole)

    def kill_trial(self, i, delay, seed):
        """(ran to the end, problems, share of the reference run's commits made before the kill)."""
        folder = os.path.join(self.work, f"kill-{i}")
        os.makedirs(folder)
        save, log = os.path.join(folder, "save.db"), os.path.join(folder, "run.log")
        p = subprocess.Popen([self.racer] + game_args(save, log, seed) + ["--levels", "0-19"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        p.send_signal(signal.SIGKILL)
        code = p.wait()
        reached = len(savecheck.Log(log).commits()) / max(1, self.commits)
        problems = self.after_end(folder, save, log, seed)
        return code != -signal.SIGKILL, problems, reached

    def cut_trial(self, n, lose, seed):
        folder = os.path.join(self.work, f"cut-{n}-{'lose' if lose else 'keep'}")
        os.makedirs(folder)
        save, log = os.path.join(folder, "save.db"), os.path.join(folder, "run.log")
        env = dict(os.environ, RACER_POWER_CUT=f"{n}:{'lose' if lose else 'keep'}")
        r = run([self.powercut] + game_args(save, log, seed) + ["--levels", "0-19"], env=env)
        if r.returncode not in (0, CUT_EXIT):
            return False, [f"the cut run ended with {r.returncode}"]
        return r.returncode == 0, self.after_end(folder, save, log, seed, lose=lose, whole=self.whole_after_cut)

    def reference(self, seed, jobs):
        """A whole run: its duration (the longest of `jobs` run at once, as the trials run) and,
        with the power-cut build, its number of writes."""
        folder = tempfile.mkdtemp(dir=self.work)

        def timed(k):
            save, log = os.path.join(folder, f"save{k}.db"), os.path.join(folder, f"run{k}.log")
            start = time.monotonic()
            r = run([self.racer] + game_args(save, log, seed) + ["--levels", "0-19"])
            return time.monotonic() - start, r, save, log

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            runs = list(pool.map(timed, range(jobs)))
        took = max(t for t, _, _, _ in runs)
        _, r, save, log = runs[0]
        if r.returncode != 0:
            sys.exit(f"the reference run failed ({r.returncode}): {r.stderr.decode(errors='replace')}")
        parsed = savecheck.Log(log)
        self.commits = len(parsed.commits())
        problems = self.checker.check(save, {}, parsed)[1]
        if problems:
            sys.exit("the reference run's save does not check out: " + "; ".join(problems[:5]))
        writes = 0
        if self.powercut:
            count = os.path.join(folder, "writes")
            save2 = os.path.join(folder, "save2.db")
            env = dict(os.environ, RACER_POWER_CUT_COUNT=count)
            run([self.powercut] + game_args(save2, log + "2", seed) + ["--levels", "0-19"], env=env)
            writes = int(open(count).read())
        shutil.rmtree(folder)
        return took, writes


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--racer", required=True)
    ap.add_argument("--powercut", help="the racer_powercut binary (no cut trials without it)")
    ap.add_argument("--trials", type=int, default=500, help="kill trials")
    ap.add_argument("--cut-trials", type=int, default=0,
                    help="cut points per mode, evenly spread (0: every write in turn)")
    ap.add_argument("--lose-every", type=int, default=1,
                    help="cut points that also lose unsynced writes: every K-th (1: all)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", action="store_true", help="keep the trial folders")
    ap.add_argument("--whole-after-cut", action="store_true",
                    help="after a cut, play on to level 19 too (not only one race from the save)")
    args = ap.parse_args()

    started = time.monotonic()
    args.work = tempfile.mkdtemp(prefix="racer-crash-soak-")
    soak = Soak(args)
    took, writes = soak.reference(args.seed, args.jobs)
    rng = random.Random(args.seed)
    jobs = []
    # A little past the run's end, so the last commits are reached too (some trials then end
    # on their own before the kill).
    for i in range(args.trials):
        jobs.append(("kill", i, rng.uniform(0, 1.1 * took), rng.randint(1, 1000)))
    cut_points = []
    if args.powercut and writes:
        if args.cut_trials and args.cut_trials < writes:
            cut_points = sorted({1 + (k * (writes - 1)) // max(1, args.cut_trials - 1) for k in range(args.cut_trials)})
        else:
            cut_points = list(range(1, writes + 1))
        for k, n in enumerate(cut_points):
            jobs.append(("cut", n, False, args.seed))
            if k % args.lose_every == 0:
                jobs.append(("cut", n, True, args.seed))

    counts = {"kill": [0, 0, 0], "cut": [0, 0, 0]}  # trials, failures, ran to the end
    reached = [0] * 10  # kill trials by the share of the run's commits made before the kill

    def one(job):
        kind = job[0]
        try:
            if kind == "kill":
                whole, problems, share = soak.kill_trial(job[1], job[2], job[3])
                reached[min(9, int(share * 10))] += 1
                name = f"kill trial {job[1]} (after {job[2]:.3f} s, seed {job[3]})"
            else:
                whole, problems = soak.cut_trial(job[1], job[2], job[3])
                name = f"cut at write {job[1]} ({'losing' if job[2] else 'keeping'} unsynced writes)"
        except (subprocess.TimeoutExpired, OSError, ValueError) as e:
            whole, problems, name = False, [f"{type(e).__name__}: {e}"], f"{kind} trial {job[1:]}"
        if not problems and not args.keep:
            folder = f"kill-{job[1]}" if kind == "kill" else f"cut-{job[1]}-{'lose' if job[2] else 'keep'}"
            shutil.rmtree(os.path.join(args.work, folder), ignore_errors=True)
        return kind, name, whole, problems

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for kind, name, whole, problems in pool.map(one, jobs):
            counts[kind][0] += 1
            counts[kind][2] += 1 if whole else 0
            if problems:
                counts[kind][1] += 1
                print(f"FAIL {name}: " + "; ".join(problems[:4]), flush=True)
    if not (args.keep or counts["kill"][1] or counts["cut"][1]):
        shutil.rmtree(args.work, ignore_errors=True)
    elif counts["kill"][1] or counts["cut"][1]:
        print(f"the failing trials' folders are in {args.work}")
    duration = time.monotonic() - started
    print(f"crash soak: reference run {took:.3f} s ({soak.commits} commits), {writes} writes")
    print(f"kill trials: {counts['kill'][0]}, failures: {counts['kill'][1]} "
          f"({counts['kill'][2]} ran to the end before the kill)")
    print("kills by the share of the run's commits made before them (tenths): " +
          " ".join(str(n) for n in reached))
    if args.powercut:
        print(f"power-cut trials: {counts['cut'][0]} ({len(cut_points)} cut points keeping what was written, "
              f"every {args.lose_every} of them also losing unsynced writes), failures: {counts['cut'][1]}")
    print(f"duration: {duration:.0f} s")
    return 1 if counts["kill"][1] or counts["cut"][1] else 0


if __name__ == "__main__":
    sys.exit(main())
