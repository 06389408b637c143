#!/usr/bin/env python3
"""Damaged saves: makes a corpus of broken save files and starts the game on each.

The corpus (seeded) grows from a good save the game itself wrote (levels 0 to 3 played, so it
holds hub and upgrade keys): empty and zero-filled files, random bytes (with and without a
database header), the good file truncated at every page boundary and at odd places, bit
flips, stray write-ahead and rollback journals, other programs' databases, a save from a
newer version, values out of range ("CLevel" 57, "DropUnlock" 99, a NaN or infinite cash
balance, negative prices, fills of 7) and values of the wrong type (text, blobs, 2^40).

Each file is played on with `racer --headless --autoplay --save FILE` (one race from the save,
then the hub when it comes after that race), and must:
- end with exit 0 within --time-limit seconds (2 by default);
- when the game judged the file damaged: leave it aside byte for byte (with its journals)
  under a "save.db.corrupt-..." name, say so in exactly one error line, and leave a good save
  at the original path;
- when the file is a save with bad values: say so in at least one error line, each about the
  save or a value in it, keep the file where it is, and leave every value in range;
- a newer version's save: play on without writing it (the file keeps its bytes), one line.
A bit flip may also land where SQLite cannot see it (free space in a page): then the game
plays on the file, and only the first rule holds.

Run it on the ASan build too (--racer build/asan/src/app/racer --time-limit 0): a value out of
range used as an index is an ASan report, which ends the run with a failure.
Prints one line per failing file and the totals: files, failures (goal 0), duration.
"""

import argparse
import concurrent.futures
import glob
import os
import random
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import savecheck  # noqa: E402

QUIET = ["--probe-url", "http://127.0.0.1:9/"]
PAGE = 1024

# What a file is expected to lead to.
ASIDE = "aside"      # damaged: moved aside, fresh save
VALUES = "values"    # a save with bad values: played on, lines name them
NEWER = "newer"      # a newer game's save: played on without writing
FRESH = "fresh"      # nothing in it: a fresh save, no line needed
EITHER = "either"    # aside, or a save SQLite finds nothing wrong with
TOLERATED = "tolerated"  # a save with odd values the game reads safely as they are: no line needed


def make_good(racer, folder):
    path = os.path.join(folder, "good.db")
    r = subprocess.run([racer, "--headless", "--autoplay", "--levels", "0-3", "--save", path] + QUIET,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    if r.returncode != 0:
        sys.exit(f"making the good save failed: {r.stderr.decode(errors='replace')}")
    for suffix in ("-wal", "-shm"):
        assert not os.path.exists(path + suffix), "the game leaves its save checkpointed"
    return path


def edited(good, sql, params=()):
    """The good save with one SQL statement run on it (as a hand-edit or another program)."""
    def make(out):
        shutil.copyfile(good, out)
        db = sqlite3.connect(out)
        db.execute(sql, params)
        db.commit()
        db.execute("PRAGMA journal_mode=DELETE")  # one file, no journal left beside it
        db.close()
    return make


def raw(data):
    def make(out):
        with open(out, "wb") as f:
            f.write(data)
    return make


def with_companion(good, suffix, data):
    def make(out):
        shutil.copyfile(good, out)
        with open(out + suffix, "wb") as f:
            f.write(data)
    return make


def new_db(statements, version=0):
    def make(out):
        db = sqlite3.connect(out)
        for s in statements:
            db.execute(s)
        db.execute(f"PRAGMA user_version={version}")
        db.commit()
        db.close()
    return make


def wal_of_other_db(folder):
    """A write-ahead journal with commits in it, of a database that is not the save."""
    path = os.path.join(folder, "other-wal.db")
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA wal_autocheckpoint=0")
    db.execute("CREATE TABLE t(x)")
    for i in range(20):
        db.execute("INSERT INTO t VALUES(?)", (i,))
        db.commit()
    wal = open(path + "-wal", "rb").read()
    db.close()
    return wal


def corpus(good, folder, rng):
    data = open(good, "rb").read()
    pages = len(data) // PAGE
    cases = []  # (name, maker, expected)

    def add(name, make, expected):
        cases.append((name, make, expected))

    add("empty", raw(b""), FRESH)
    for size in (1, 99, 100, 512, 1024, 4096, 65536):
        add(f"zeros-{size}", raw(bytes(size)), ASIDE)
    for i in range(40):
        size = rng.choice([rng.randint(1, 200), rng.randint(200, 5000), rng.randint(5000, 70000)])
        add(f"random-{i}", raw(rng.randbytes(size)), ASIDE)
    for i in range(20):
        size = rng.randint(100, 8000)
        add(f"random-after-header-{i}", raw(data[:100] + rng.randbytes(size)), ASIDE)
    for i in range(10):
        add(f"header-then-zeros-{i}", raw(data[:100] + bytes(rng.randint(1, 8) * PAGE)), ASIDE)
    add("text-file", raw(b"CLevel=19\nTotalBonusCollected=999999\n"), ASIDE)
    add("json-file", raw(b'{"CLevel": 3}'), ASIDE)
    # Truncated at every page boundary, and inside the header and the pages.
    for k in range(1, pages):
        add(f"truncated-page-{k}", raw(data[: k * PAGE]), ASIDE)
    for cut in (16, 50, 99, 101, 600, PAGE + 1, PAGE + 512, 2 * PAGE - 1):
        if cut < len(data):
            add(f"truncated-at-{cut}", raw(data[:cut]), ASIDE)
    # Bit flips: one to four bits anywhere; in the header they always matter.
    for i in range(120):
        b = bytearray(data)
        for _ in range(rng.randint(1, 4)):
            at = rng.randrange(len(b))
            b[at] ^= 1 << rng.randrange(8)
        add(f"bitflip-{i}", raw(bytes(b)), EITHER)
    for i in range(20):
        b = bytearray(data)
        at = rng.randrange(16)
        b[at] ^= 1 << rng.randrange(8)
        add(f"bitflip-magic-{i}", raw(bytes(b)), ASIDE)
    for i in range(20):
        b = bytearray(data)
        start = rng.randrange(len(b) - 64)
        b[start:start + 64] = rng.randbytes(64)
        add(f"smashed-run-{i}", raw(bytes(b)), EITHER)
    # Stray journals beside a good save.
    other_wal = wal_of_other_db(folder)
    add("stray-wal-of-another-db", with_companion(good, "-wal", other_wal), EITHER)
    add("stray-wal-random", with_companion(good, "-wal", rng.randbytes(5000)), EITHER)
    add("stray-wal-zeros", with_companion(good, "-wal", bytes(4096)), EITHER)
    add("stray-wal-truncated", with_companion(good, "-wal", other_wal[:40]), EITHER)
    add("stray-journal-random", with_companion(good, "-journal", rng.randbytes(3000)), EITHER)
    add("stray-journal-zeros", with_companion(good, "-journal", bytes(2048)), EITHER)
    add("stray-journal-header", with_companion(good, "-journal", b"\xd9\xd5\x05\xf9\x20\xa1\x63\xd7"
                                               + rng.randbytes(1000)), EITHER)
    add("stray-shm", with_companion(good, "-shm", rng.randbytes(32768)), EITHER)
    # Other programs' databases, and a newer game's save.
    add("other-db-users", new_db(["CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT)",
                                  "INSERT INTO users VALUES(1, 'x')"]), ASIDE)
    # A version above ours may be a newer game's save with other tables: never written.
    add("other-db-version-3", new_db(["CREATE TABLE notes(t)"], version=3), NEWER)
    add("other-db-ints-wrong-columns", new_db(["CREATE TABLE ints(a, b, c)", "CREATE TABLE floats(a, b, c)"],
                                              version=1), ASIDE)
    add("other-db-ints-floats-no-version", new_db(["CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER)",
                                                   "CREATE TABLE floats(key TEXT PRIMARY KEY, value REAL)"]),
        ASIDE)
    add("save-with-extra-table", edited(good, "CREATE TABLE extra(x)"), ASIDE)
    add("save-with-index", edited(good, "CREATE INDEX i ON ints(value)"), ASIDE)
    add("save-with-view", edited(good, "CREATE VIEW v AS SELECT * FROM ints"), ASIDE)
    add("save-with-trigger", edited(good, "CREATE TRIGGER tr AFTER INSERT ON ints BEGIN DELETE FROM floats; END"),
        ASIDE)
    add("save-negative-version", edited(good, "PRAGMA user_version=-1"), ASIDE)
    add("newer-save", edited(good, "PRAGMA user_version=7"), NEWER)
    # Values out of range and of the wrong type, each in a good save.
    # Out of range for the game (each is one line when the game reads it) ...
    ints = {"CLevel": [57, 20, -1, 2147483647, -2147483648],
            "DropUnlock": [99, 15, -5, 2147483647, -2147483648], "SocietyUnlock": [1000, 3, -1],
            "Nova": [0, -4, 2147483647], "NovaCost": [-100, 2147483647]}
    for key, values in ints.items():
        for v in values:
            add(f"int-{key}-{v}", edited(good, "INSERT OR REPLACE INTO ints VALUES(?, ?)", (key, v)), VALUES)
    floats = {"TotalBonusCollected": ["1e38", "12.5", "3.4028235e38", "40000000", "-1e30"],
              "CollectedCash": ["-50", "25", "1e9", "1e30", "75"], "Cost": ["-50", "1e30", "99999", "-1e30"],
              "Progress": ["7", "-1", "1.5"]}
    for key, values in floats.items():
        for v in values:
            add(f"float-{key}-{v}", edited(good, f"INSERT OR REPLACE INTO floats VALUES(?, {v})", (key,)), VALUES)
    # ... or read safely as they stand, with no line needed ...
    odd_ints = {"HubCompleted": [7, -1], "Reward": [77, -3, 5], "ConsentAd": [9, -1], "NovaCost": [0]}
    for key, values in odd_ints.items():
        for v in values:
            add(f"int-{key}-{v}", edited(good, "INSERT OR REPLACE INTO ints VALUES(?, ?)", (key, v)), TOLERATED)
    odd_floats = {"TextAmount": ["1e9", "-5"], "SaveAmount": ["5", "-1"], "TotalUpgradeCash": ["-1e30", "1e30"],
                  "BonusCollected": ["-600", "1e38"], "UpgradeCash": ["-100", "1e38"],
                  "CollectedCash": ["1e7"],
                  # A debt the next race's bonus pays off before the hub reads it.
                  "TotalBonusCollected": ["-600"]}
    for key, values in odd_floats.items():
        for v in values:
            add(f"float-{key}-{v}", edited(good, f"INSERT OR REPLACE INTO floats VALUES(?, {v})", (key,)),
                TOLERATED)
    add("key-integer", edited(good, "INSERT INTO floats VALUES(42, 3)"), TOLERATED)  # stored as the text '42'
    add("key-with-control-codes", edited(good, "INSERT INTO ints VALUES(?, 99)", ("CLevel\x1b[2J",)), TOLERATED)
    add("int-as-text-digits", edited(good, "INSERT OR REPLACE INTO ints VALUES('DropUnlock', '7')"), TOLERATED)
    # ... or no int or finite float at all: the store reads the key as never saved, with a line.
    for v in ("4294967299", str(1 << 40), str(-(1 << 40)), "'three'", "3.5", "x'00ff'", "x''"):
        for key in ("CLevel", "DropUnlock", "SocietyUnlock"):
            add(f"type-int-{key}-{v}", edited(good, f"INSERT OR REPLACE INTO ints VALUES(?, {v})", (key,)), VALUES)
    for v in ("NULL", "9e999", "-9e999", "1e300", "-1e300", "'lots'", "x'0102'", "''", "'NaN'"):
        for key in ("TotalBonusCollected", "CollectedCash", "Cost", "Progress", "TotalUpgradeCash"):
            add(f"type-float-{key}-{v}", edited(good, f"INSERT OR REPLACE INTO floats VALUES(?, {v})", (key,)),
                VALUES)
    add("key-not-text", edited(good, "INSERT INTO ints VALUES(x'0a0b', 3)"), VALUES)
    add("key-null", edited(good, "INSERT INTO ints SELECT NULL, 3 WHERE 0"), TOLERATED)  # NOT NULL: no row
    add("everything-out-of-range", edited(good, "UPDATE ints SET value = 999999"), VALUES)
    add("everything-null", edited(good, "UPDATE floats SET value = NULL"), VALUES)
    return cases


def files_of(folder):
    return sorted(os.listdir(folder))


def one(racer, work, index, case, time_limit, checker):
    name, make, expected = case
    folder = os.path.join(work, f"{index:03d}")
    os.makedirs(folder)
    save = os.path.join(folder, "save.db")
    make(save)
    before = {n: open(os.path.join(folder, n), "rb").read() for n in files_of(folder)}
    held_before, _ = savecheck.read_save(save) if expected in (VALUES, TOLERATED) else (None, [])
    start = time.monotonic()
    try:
        r = subprocess.run([racer, "--headless", "--autoplay", "--save", save] + QUIET,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    except subprocess.TimeoutExpired:
        return name, expected, "-", ["did not end within 120 s"]
    took = time.monotonic() - start
    if expected in (VALUES, TOLERATED) and r.returncode == 0:
        # The next race after the hub, with the upgrade panel, on what the first run left.
        try:
            r2 = subprocess.run([racer, "--headless", "--autoplay", "--levels", "4-5", "--save", save] + QUIET,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
        except subprocess.TimeoutExpired:
            return name, expected, "-", ["the second run did not end within 120 s"]
        r = subprocess.CompletedProcess(r.args, r2.returncode, None, r.stderr + r2.stderr)
    errors = [line for line in r.stderr.decode(errors="replace").splitlines() if line.strip()]
    problems = []
    if r.returncode != 0:
        problems.append(f"exit {r.returncode}: {errors[-3:]}")
    if time_limit and took > time_limit:
        problems.append(f"took {took:.2f} s")
    asides = sorted(glob.glob(save + ".corrupt-*"))
    main_aside = [a for a in asides if not a.endswith(("-wal", "-shm", "-journal"))]
    save_lines = [e for e in errors if "save file" in e]
    unwritten = any("without saving" in e for e in save_lines)
    outcome = ASIDE if main_aside else (NEWER if unwritten else "kept")
    if outcome == ASIDE:
        if expected not in (ASIDE, EITHER):
            problems.append("moved aside, though it is a save")
        if len(main_aside) != 1:
            problems.append(f"{len(main_aside)} aside files")
        else:
            aside = main_aside[0]
            for n, data in before.items():
                moved = aside + n[len("save.db"):]
                if not os.path.exists(moved) or open(moved, "rb").read() != data:
                    problems.append(f"{n} not kept aside byte for byte")
        lines = [e for e in save_lines if "moved it to" in e]
        if len(lines) != 1 or len(save_lines) != 1:
            problems.append(f"{len(save_lines)} lines about the save, not one: {save_lines[:3]}")
        found, p = savecheck.read_save(save)
        problems += [f"the fresh save: {x}" for x in p]
    elif outcome == NEWER:
        if expected not in (NEWER, EITHER):
            problems.append("read as a newer save")
        if open(save, "rb").read() != before["save.db"]:
            problems.append("a newer save was written")
        if len(save_lines) != 1:
            problems.append(f"{len(save_lines)} lines about the save, not one")
    else:
        if expected == ASIDE:
            problems.append("not moved aside")
        elif expected == VALUES and not errors:
            problems.append("no error line")
        elif expected in (FRESH, TOLERATED) and errors:
            problems.append(f"error lines: {errors[:2]}")
        found, p = savecheck.read_save(save)
        problems += p
        if found is not None and held_before is not None:
            # The game never makes a value worse: nothing out of range that was in range.
            worse = set(checker.ranges(found)) - set(checker.ranges(held_before))
            problems += [f"after the run: {x}" for x in sorted(worse)]
        elif found is not None and expected == FRESH:
            problems += [f"after the run: {x}" for x in checker.ranges(found)]
    stray = [e for e in errors if expected == VALUES and not ("save" in e or "saved" in e)]
    if stray:
        problems.append(f"lines not about the save: {stray[:2]}")
    if "AddressSanitizer" in r.stderr.decode(errors="replace") or "runtime error" in r.stderr.decode(
            errors="replace"):
        problems.append("sanitizer report")
    return name, expected, outcome, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--racer", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--time-limit", type=float, default=2.0, help="seconds per file (0: none)")
    ap.add_argument("--sample", type=int, default=0, help="only this many files, evenly picked")
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="racer-damaged-saves-")
    rng = random.Random(args.seed)
    good = make_good(args.racer, work)
    cases = corpus(good, work, rng)
    if args.sample and args.sample < len(cases):
        step = len(cases) / args.sample
        cases = [cases[int(i * step)] for i in range(args.sample)]
    checker = savecheck.Checker(savecheck.hub_prices(os.path.join(os.path.dirname(os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))), "data", "hub.toml")))
    failures = 0
    outcomes = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(one, args.racer, work, i, c, args.time_limit, checker) for i, c in enumerate(cases)]
        for f in futures:
            name, expected, outcome, problems = f.result()
            outcomes[outcome] = outcomes.get(outcome, 0) + 1
            if problems:
                failures += 1
                print(f"FAIL {name} (expected {expected}, {outcome}): " + "; ".join(problems[:4]), flush=True)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    print(f"damaged saves: files: {len(cases)}, failures: {failures}; "
          + ", ".join(f"{k} {v}" for k, v in sorted(outcomes.items())))
    print(f"duration: {time.monotonic() - started:.0f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
