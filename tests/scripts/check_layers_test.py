#!/usr/bin/env python3
"""Runs scripts/check-layers.py on small trees: a clean one passes, and each crossing include
or wrong link line is one fault line naming the file and the rule."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

CMAKE = """
add_library(platform STATIC x.cpp)
racer_library(game ${CMAKE_CURRENT_SOURCE_DIR}/game platform)
racer_library(vehicle ${CMAKE_CURRENT_SOURCE_DIR}/vehicle platform game)
"""

CLEAN = {
    "src/CMakeLists.txt": CMAKE,
    "src/platform/core/Clock.h": '#include <chrono>\n',
    "src/platform/core/Clock.cpp": '#include "platform/core/Clock.h"\n',
    "src/game/Flow.cpp": '#include "game/Flow.h"\n#include "platform/core/Clock.h"\n',
    "src/game/Flow.h": "",
    "src/vehicle/Car.cpp": '#include "game/Flow.h"\n#include "platform/core/Clock.h"\n',
    # The window backend's tests read its pictures with its own libraries.
    "tests/platform/window/PngTest.cpp": '#include <stb_image.h>\n',
}

# (what is added or changed, the fragment the fault line must hold)
FAULTS = [
    ({"src/platform/core/Clock.h": '#include "game/Flow.h"\n'}, "src/platform/core/Clock.h:1: platform/ may not include game/Flow.h"),
    ({"src/game/Flow.h": '#include "vehicle/Car.h"\n'}, "src/game/Flow.h:1: game/ may not include vehicle/Car.h"),
    ({"src/game/Flow.h": '#include "scenes/GamePlayScene.h"\n'}, "game/ may not include scenes/GamePlayScene.h"),
    ({"src/vehicle/Car.cpp": '#include "app/CommandLine.h"\n'}, "vehicle/ may not include app/CommandLine.h"),
    ({"src/game/Flow.cpp": '#include <SDL.h>\n'}, "<SDL.h> belongs to the window backend only"),
    ({"tests/platform/core/ClockTest.cpp": '#include <stb_image.h>\n'}, "<stb_image.h> belongs to the window backend only"),
    ({"src/platform/window/Gl.cpp": '#include "game/Flow.h"\n'}, "platform/window/ may not include game/Flow.h"),
    ({"src/vehicle/Car.cpp": '#include "platform/core/Clock.h"\n'}, "CMake: vehicle links game, but nothing in src/vehicle/ includes src/game/"),
    ({"src/CMakeLists.txt": CMAKE.replace("platform game)", "platform)")}, "CMake: vehicle does not link game"),
    ({"src/CMakeLists.txt": CMAKE + "racer_library(hub ${CMAKE_CURRENT_SOURCE_DIR}/hub platform)\n"}, "the library hub has no sources"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        r = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        return r.returncode, r.stdout


def main():
    failures = []
    code, out = run(CLEAN)
    if code != 0:
        failures.append("a clean tree fails:\n" + out)
    for change, fragment in FAULTS:
        files = dict(CLEAN)
        files.update(change)
        code, out = run(files)
        if code != 1 or fragment not in out:
            failures.append(f"expected exit 1 and {fragment!r}, got {code}:\n{out}")
    for f in failures:
        print("FAIL: " + f)
    print(f"{len(FAULTS) + 1 - len(failures)} of {len(FAULTS) + 1} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
