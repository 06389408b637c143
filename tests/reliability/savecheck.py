"""Checks a save file left by a killed or power-cut run of the game against its debug log.

The store writes one line before each commit ("save: writing int 'CLevel' = 3, float 'Cost' =
0"), so a log names every commit a file may hold. Replaying the lines from the state the run
started on gives the states the file may be in; check() says what is wrong with a file:
- it does not open, or fails SQLite's integrity check, or is not a save (tables, version);
- it is none of the states the log allows: after a kill, every commit named or all but the
  last; after a power cut that loses unsynced writes, any of them (a commit is never half
  there, and nothing the log does not name is there);
- a value out of its range ("CLevel" 0..19, "DropUnlock" 0..14, money not negative and in
  bills of 50, fractions 0..1);
- a commit that breaks the game's bookkeeping: money appears only as a race bonus (the saved
  "BonusCollected", once per race and once more for the multiplier claim) and otherwise only
  moves between the waiting pile, the hands and the buildings; a building is bought whole
  (counter, price and fill reset, 100 upgrade cash); a character upgrade raises its price by
  50 in the same commit and costs the old price or nothing (a video).
"""

import math
import os
import re
import shutil
import sqlite3
import struct
import tempfile
import tomllib

LINE = re.compile(r"save: writing (.*)$")
VALUE = re.compile(r"(int|float) '((?:[^'\\]|\\.)*)' = (\S+?)(?:, |$)")
RACE_START = re.compile(r"^fb_Start_Shape_Level_(\d+)$")

RACE_BONUS = 600.0
BILL = 50.0
UPGRADE_CASH = 100.0
UPGRADE_STEP = 50
LAST_LEVEL = 19
LAST_DROP = 14
KNOWN_INTS = {"CLevel", "DropUnlock", "SocietyUnlock", "HubCompleted", "Reward", "ConsentAd"}
KNOWN_FLOATS = {"BonusCollected", "TotalBonusCollected", "TextAmount", "SaveAmount", "TotalUpgradeCash",
                "UpgradeCash", "CollectedCash", "Cost", "Progress"}


def f32(x):
    """x as the float the game holds."""
    if not isinstance(x, (int, float)) or not math.isfinite(x):
        return x  # NULL, text, a blob: left for ranges() to name
    if abs(x) > 3.4028234663852886e38:
        return x
    return struct.unpack("f", struct.pack("f", x))[0]


def hub_prices(hub_toml):
    with open(hub_toml, "rb") as f:
        data = tomllib.load(f)
    return [float(d["price"]) for s in data["society"] for d in s["drop"]]


class Log:
    """The commits (each a dict {("int"|"float", key): value}) and the race starts of a log, in
    order: events[i] is ("commit", dict) or ("race", level)."""

    def __init__(self, path):
        self.events = []
        self.errors = []
        if not os.path.exists(path):
            return  # ended before it wrote a line
        with open(path, encoding="utf-8", errors="replace") as f:
            for raw in f:
                line = raw.rstrip("\n")
                m = LINE.search(line)
                if m:
                    commit = {}
                    for kind, key, value in VALUE.findall(m.group(1)):
                        commit[(kind, key)] = int(value) if kind == "int" else f32(float(value))
                    self.events.append(("commit", commit))
                elif RACE_START.match(line):
                    self.events.append(("race", int(RACE_START.match(line).group(1))))
                elif line.startswith("error: ") or "save file" in line and "damaged" in line:
                    self.errors.append(line)

    def commits(self):
        return [c for kind, c in self.events if kind == "commit"]


def read_save(path):
    """(state, problems) of the save at path, read from a copy (opening applies its journal).
    state is {("int"|"float", key): value}; None when the file does not exist."""
    if not os.path.exists(path):
        return None, []
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "save.db")
        for suffix in ("", "-wal", "-journal", "-shm"):
            if os.path.exists(path + suffix):
                shutil.copyfile(path + suffix, copy + suffix)
        if os.path.getsize(copy) == 0 and not os.path.exists(copy + "-wal"):
            return {}, []  # created, nothing committed yet
        try:
            db = sqlite3.connect(copy)
            db.text_factory = lambda b: b.decode(errors="surrogateescape")
            verdict = db.execute("PRAGMA integrity_check").fetchall()
            if verdict != [("ok",)]:
                problems.append(f"integrity_check: {verdict[:3]}")
            tables = [r[0] for r in db.execute("SELECT name FROM sqlite_schema ORDER BY name")]
            version = db.execute("PRAGMA user_version").fetchone()[0]
            state = {}
            if tables == [] and version == 0:
                db.close()
                return state, problems  # schema not yet committed
            if tables != ["floats", "ints"] or version != 1:
                problems.append(f"not a save: tables {tables}, version {version}")
                db.close()
                return state, problems
            for key, value in db.execute("SELECT key, value FROM ints"):
                state[("int", key)] = value
            for key, value in db.execute("SELECT key, value FROM floats"):
                state[("float", key)] = f32(value)
            db.close()
            return state, problems
        except sqlite3.Error as e:
            return None, [f"does not open: {e}"]


def integrity(path):
    """Problems of another SQLite file of the run (the analytics queue), read from a copy."""
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return []
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "q.db")
        for suffix in ("", "-wal", "-journal", "-shm"):
            if os.path.exists(path + suffix):
                shutil.copyfile(path + suffix, copy + suffix)
        try:
            db = sqlite3.connect(copy)
            verdict = db.execute("PRAGMA integrity_check").fetchall()
            db.close()
            return [] if verdict == [("ok",)] else [f"{os.path.basename(path)} integrity_check: {verdict[:3]}"]
        except sqlite3.Error as e:
            return [f"{os.path.basename(path)} does not open: {e}"]


def shown(state):
    return ", ".join(f"{k[1]}={v}" for k, v in sorted(state.items(), key=lambda kv: kv[0][1]))


class Checker:
    def __init__(self, prices):
        self.prices = prices

    def get(self, state, kind, key, default=0):
        return state.get((kind, key), default)

    def paid_in(self, s):
        """Cash paid into buildings, from the hub counters."""
        drop = self.get(s, "int", "DropUnlock")
        if not 0 <= drop <= LAST_DROP:
            return 0.0
        if self.get(s, "int", "HubCompleted") == 1:
            return sum(self.prices)
        total = sum(self.prices[:drop])
        cost = self.get(s, "float", "Cost", 0.0)
        if cost > 0:
            total += self.prices[drop] - cost
        elif self.get(s, "float", "Progress", 0.0) >= 1:
            total += self.prices[drop]  # paid and waiting for the purchase
        return total

    def money(self, s):
        return self.get(s, "float", "TotalBonusCollected", 0.0) + self.get(s, "float", "CollectedCash", 0.0) + \
            self.paid_in(s)

    def ranges(self, s):
        out = [f"{k[1]} holds {v!r:.40}" for k, v in s.items()
               if not isinstance(v, (int, float)) or isinstance(v, float) and not math.isfinite(v)]
        s = {k: v for k, v in s.items() if isinstance(v, (int, float)) and math.isfinite(v)}
        level = self.get(s, "int", "CLevel")
        if not 0 <= level <= LAST_LEVEL:
            out.append(f"CLevel {level} out of 0..{LAST_LEVEL}")
        drop = self.get(s, "int", "DropUnlock")
        if not 0 <= drop <= LAST_DROP:
            out.append(f"DropUnlock {drop} out of 0..{LAST_DROP}")
        if self.get(s, "int", "ConsentAd") not in (0, 1):
            out.append(f"ConsentAd {self.get(s, 'int', 'ConsentAd')}")
        for key in ("TotalBonusCollected", "CollectedCash", "Cost", "TotalUpgradeCash", "BonusCollected"):
            v = self.get(s, "float", key, 0.0)
            if v < 0 or (key != "TotalUpgradeCash" and v % BILL != 0):
                out.append(f"{key} {v} is not a whole number of bills")
        for key in ("Progress", "SaveAmount"):
            v = self.get(s, "float", key, 0.0)
            if not 0 <= v <= 1:
                out.append(f"{key} {v} out of 0..1")
        return out

    def step(self, before, commit, after, race):
        """Problems of one commit; race counts the grants of the race it falls in."""
        out = []
        gained = self.money(after) - self.money(before)
        if gained != 0:
            bonus = self.get(after, "float", "BonusCollected", 0.0)
            pile = self.get(after, "float", "TotalBonusCollected", 0.0) - \
                self.get(before, "float", "TotalBonusCollected", 0.0)
            if gained < 0:
                out.append(f"money lost: {gained}")
            elif pile != gained or gained != bonus or bonus % RACE_BONUS != 0:
                out.append(f"money from nowhere: {gained} (bonus {bonus})")
            elif bonus == RACE_BONUS and race["base"] == 0:
                race["base"] += 1
            elif race["multiplied"] == 0 and ("float", "BonusCollected") in commit:
                race["multiplied"] += 1
            else:
                out.append(f"a second grant of {gained} in one race")
        d0, d1 = self.get(before, "int", "DropUnlock"), self.get(after, "int", "DropUnlock")
        h0, h1 = self.get(before, "int", "HubCompleted"), self.get(after, "int", "HubCompleted")
        if d1 != d0 or h1 != h0:
            whole = d1 in (d0, d0 + 1) and self.get(after, "float", "Cost", 0.0) == 0 and \
                self.get(after, "float", "Progress", 0.0) == 0 and \
                self.get(after, "float", "TotalUpgradeCash", 0.0) - \
                self.get(before, "float", "TotalUpgradeCash", 0.0) == UPGRADE_CASH
            if not whole:
                out.append(f"a purchase half-saved: {shown(commit)}")
        for (kind, key), value in commit.items():
            if kind != "int" or key in KNOWN_INTS or key.endswith("Cost"):
                continue
            # A character's level: its price rises with it, paid in cash or by a video.
            level0, level1 = self.get(before, "int", key, 1), value
            price0 = self.get(before, "int", key + "Cost", None)
            price1 = commit.get(("int", key + "Cost"))
            if level1 != level0 + 1 or price1 is None or (price0 is not None and price1 != price0 + UPGRADE_STEP):
                out.append(f"an upgrade half-saved: {shown(commit)}")
                continue
            spent = self.get(before, "float", "TotalUpgradeCash", 0.0) - \
                self.get(after, "float", "TotalUpgradeCash", 0.0)
            if spent not in (0, price1 - UPGRADE_STEP):
                out.append(f"an upgrade cost {spent}, not its price {price1 - UPGRADE_STEP}")
        if self.get(after, "float", "SaveAmount", 0.0) == 0 and self.get(before, "float", "SaveAmount", 0.0) != 0 \
                and self.get(after, "float", "TextAmount", 0.0) != 0:
            out.append("the unlock counter restarted half")
        return out

    def states(self, start, log):
        """The states the log's commits lead through from start, and the problems of each."""
        states = [dict(start)]
        problems = []
        race = {"base": 0, "multiplied": 0}
        for kind, item in log.events:
            if kind == "race":
                race = {"base": 0, "multiplied": 0}
                continue
            after = dict(states[-1])
            after.update(item)
            for p in self.step(states[-1], item, after, race) + self.ranges(after):
                problems.append(f"commit {len(states)}: {p}")
            states.append(after)
        return states, problems

    def check(self, save_path, start, log, lose_unsynced=False):
        """(state found, problems). start is the state the run began on."""
        found, problems = read_save(save_path)
        if found is None:
            return None, problems or (["no save file"] if log.commits() else [])
        states, bookkeeping = self.states(start, log)
        problems += bookkeeping
        allowed = states if lose_unsynced else states[-2:]
        if found not in allowed and not (found == {} and len(states) <= 2):
            near = min(range(len(states)), key=lambda i: len(set(states[i].items()) ^ set(found.items())))
            diff = sorted(set(found.items()) ^ set(states[near].items()))
            problems.append(f"the file holds no state the log allows (of {len(states)}; nearest "
                            f"{near}, differing in {diff[:6]})")
        problems += [f"file: {p}" for p in self.ranges(found)]
        return found, problems
