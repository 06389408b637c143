#!/usr/bin/env python3
"""Holds every #include of src/ (and of tests/platform/) to the layering, and the CMake link
lines of src/ to what the sources include.

Layers, top to bottom: app (main, the command line, the window glue in app/window) ->
scenes / content -> the game folders -> platform (the engine; platform/window is its window
backend, a library of its own). An include may only point along an allowed row of ALLOWED.

Link lines: the library of a folder links exactly the libraries of the folders its sources
include (the engine's libraries and this project's; system libraries are not checked), and
no folder without sources has a library.

  scripts/check-layers.py [--root DIR]   prints one line per fault and exits 1 when there
                                        is any (DIR: another checkout, for its own tests)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

GAME = ["game", "vehicle", "rivals", "standings", "hub", "ads", "analytics"]

# Which folder may include which, one row each: (from, to, why). A folder may always include
# itself. "GAME" stands for every game folder.
ALLOWED = [
    ("platform/window", "platform", "the window backend draws, plays and routes input for the engine's scene"),
    # The game folders build on the engine (never on its window: the window only reads the scene).
    ("GAME", "platform", "game code is components on the engine's objects"),
    # Between game folders, where one subsystem's rules call another's (hooks where the
    # lower one would otherwise reach up).
    ("game", "standings", "the level flow starts the distance counters and builds the leaderboard"),
    ("game", "ads", "the level flow asks for interstitials and rewarded videos through MediationHandler"),
    ("game", "analytics", "the level flow logs the level events"),
    ("vehicle", "game", "the player's controller reads the form table and GameManager's fields"),
    ("vehicle", "standings", "the finish volume ranks the player"),
    ("vehicle", "analytics", "the player's terrain rules log the finish"),
    ("vehicle", "rivals", "the flight sensors lift the rivals' helicopters and gliders too"),
    ("rivals", "game", "the rivals read the form table and GameManager's racers"),
    ("standings", "game", "standings read the saved state and the level flow"),
    ("standings", "analytics", "the bonus multiplier logs its event"),
    ("hub", "game", "the hub reads the saved state and the level flow"),
    ("hub", "standings", "walking shows the character upgrade's look"),
    ("hub", "ads", "the cash generator asks for ads"),
    ("hub", "analytics", "buying a building logs its event"),
    ("ads", "game", "placements read the saved state and call the level flow's rewards"),
    ("ads", "standings", "rewards call the multiplier needle and the character upgrade"),
    ("ads", "analytics", "ad events are logged"),
    ("analytics", "game", "the logger reads the saved keys"),
    # Assembly and content sit on the game folders.
    ("content", "platform", "course and model builders make engine objects"),
    ("content", "GAME", "builders and autopilots place and drive the game's components"),
    ("scenes", "platform", "scene assembly makes engine objects"),
    ("scenes", "GAME", "scene assembly adds the game's components"),
    ("scenes", "content", "scenes are assembled from the course data and builders"),
    # The app is on top: it may use everything.
    ("app", "platform", "main() installs the save, the device and the world"),
    ("app", "GAME", "the report reads the race's results"),
    ("app", "content", "the course file and the autopilot"),
    ("app", "scenes", "the scenes are registered with the world"),
    ("app/main", "app", "main() parses the command line and runs the game"),
    ("app/main", "app/window", "main() starts the windowed run"),
    ("app/main", "platform", "main() installs the save, the device and the world"),
    ("app/main", "content", "main() loads the course file"),
    ("app/main", "scenes", "main() registers the scenes with the world"),
    ("app/window", "platform", "the glue reads the scene"),
    ("app/window", "platform/window", "the glue fills the window backend's hooks"),
    ("app/window", "GAME", "the race trace and the form icons read the game's tables"),
    ("app/window", "content", "the models and the autopilot of windowed runs"),
    ("app/window", "scenes", "the windowed run loads the game's scene"),
    ("app/window", "app", "the windowed run reads the command line"),
    # The engine's own tests use only the engine (and the tests' helpers).
    ("tests/platform", "platform", "engine tests test the engine alone"),
    ("tests/platform", "platform/window", "the window backend's tests drive it through its hooks, no game"),
    ("tests/platform", "tests", "shared test helpers"),
]

# System headers only the window backend may include (the rest of the engine, and the game,
# build and run without a window).
WINDOW_ONLY_SYSTEM = re.compile(r"^(SDL|epoxy/|stb_)")

# CMake library of each folder.
LIBRARY = {"platform": "platform", "platform/window": "platform_window", "app": "app_lib",
           "app/window": "app_window", "app/main": "racer"}
UNITS = ["platform", "platform/window", "app", "app/window", "app/main"] + GAME + ["content", "scenes"]


def allowed_pairs():
    pairs = {}
    for src, dst, why in ALLOWED:
        for s in GAME if src == "GAME" else [src]:
            for d in GAME if dst == "GAME" else [dst]:
                pairs[(s, d)] = why
    return pairs


def folder_of(path):
    """The layering folder of a path under src/ or tests/ ("platform/window", "game", ...)."""
    parts = path.split("/")
    if parts[0] == "tests":
        return "tests/platform" if len(parts) > 2 and parts[1] == "platform" else None
    if parts[0] != "src" or len(parts) < 3:
        return None
    if path == "src/app/main.cpp":
        return "app/main"  # the racer program itself, apart from the app library
    if parts[1] in ("platform", "app") and len(parts) > 3 and parts[2] == "window":
        return parts[1] + "/window"
    return parts[1]


def target_of(include):
    parts = include.split("/")
    if len(parts) < 2:
        return None
    if parts[0] in ("platform", "app") and len(parts) > 2 and parts[1] == "window":
        return parts[0] + "/window"
    if parts[0] in ("support",):
        return "tests"
    return parts[0]


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def sources(top):
    for base, _, files in os.walk(os.path.join(ROOT, top)):
        for f in sorted(files):
            if f.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(base, f), ROOT)


def check_includes(faults, used):
    pairs = allowed_pairs()
    for path in list(sources("src")) + list(sources("tests/platform")):
        here = folder_of(path)
        if here is None:
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                if kind == "<":
                    # The window backend's own tests may use them too.
                    backend = (here in ("platform/window", "app/window", "app")
                               or path.startswith("tests/platform/window/"))
                    if WINDOW_ONLY_SYSTEM.match(name) and not backend:
                        faults.append(f"{path}:{number}: <{name}> belongs to the window backend only")
                    continue
                there = target_of(name)
                if here == "tests/platform" and (there is None or not os.path.exists(os.path.join(ROOT, "src", name))):
                    there = "tests"  # a helper next to the test
                if there is None or there == here:
                    continue
                if (here, there) not in pairs:
                    faults.append(f"{path}:{number}: {here}/ may not include {name} ({there}/): "
                                  + advice(here, there))
                elif not here.startswith("tests"):
                    used.setdefault(here, set()).add(there)


def advice(here, there):
    if here.startswith("platform"):
        return "the engine knows no game; let the game hand it what it needs (a hook or a setting)"
    if here == "game" and there in ("vehicle", "rivals"):
        return "the race flow core reaches the racers through a hook or interface it owns"
    if there in ("app", "app/window", "scenes", "content"):
        return "a lower layer reaches up only through a hook or interface it owns"
    return "no row of ALLOWED in scripts/check-layers.py permits it"


LINK_CALL = re.compile(r"(racer_library|target_link_libraries)\(([^)]*)\)", re.S)


def check_links(faults, used):
    ours = set(LIBRARY.get(f, f) for f in UNITS)
    folder_by_library = {LIBRARY.get(f, f): f for f in UNITS}
    links = {}
    for base, _, files in os.walk(os.path.join(ROOT, "src")):
        if "CMakeLists.txt" not in files:
            continue
        cmake = os.path.join(base, "CMakeLists.txt")
        text = re.sub(r"#.*", "", open(cmake, encoding="utf-8").read())
        for call, args in LINK_CALL.findall(text):
            words = args.split()
            if not words:
                continue
            name = words[0]
            rest = words[2:] if call == "racer_library" else words[1:]
            if call == "racer_library":
                folder = folder_by_library.get(name)
                if folder and not any(True for _ in (p for p in sources("src/" + folder)
                                                     if folder_of(p) == folder)):
                    faults.append(f"{os.path.relpath(cmake, ROOT)}: the library {name} has no sources "
                                  f"(src/{folder}/ is empty): drop it until there is code")
            deps = {w for w in rest if w in ours}
            links.setdefault(name, set()).update(deps)
    for library, deps in sorted(links.items()):
        folder = folder_by_library.get(library)
        if folder is None:
            continue
        wanted = {LIBRARY.get(t, t) for t in used.get(folder, set())}
        for extra in sorted(deps - wanted):
            faults.append(f"CMake: {library} links {extra}, but nothing in src/{folder}/ includes "
                          f"src/{folder_by_library[extra]}/")
        for missing in sorted(wanted - deps):
            faults.append(f"CMake: {library} does not link {missing}, but src/{folder}/ includes "
                          f"src/{folder_by_library[missing]}/")
    for folder in sorted(used):
        if folder != "app/main" and LIBRARY.get(folder, folder) not in links:
            faults.append(f"CMake: src/{folder}/ has sources but no library")


def main():
    global ROOT
    if len(sys.argv) == 3 and sys.argv[1] == "--root":
        ROOT = os.path.abspath(sys.argv[2])
    elif len(sys.argv) != 1:
        print("usage: scripts/check-layers.py [--root DIR]", file=sys.stderr)
        return 2
    faults = []
    used = {}
    check_includes(faults, used)
    check_links(faults, used)
    for f in faults:
        print("check-layers: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
