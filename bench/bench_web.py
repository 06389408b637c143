#!/usr/bin/python3
"""The web build's figures (bench/run web), in headless Chromium with SwiftShader's software
WebGL2, one figure a line:

  web_fps               frames a second of an autoplayed level 0 (splash and race, 30 s of
                        game time) on a phone's screen of 360 x 640 at pixel ratio 3, so the
                        canvas draws 1080 x 1920
  web_frame_ms          the page thread's time per frame then, median (events, the game step,
                        gathering and submitting the drawing; the GPU process's drawing is
                        not counted)
  web_frame_ms_p99      the same, 99th percentile
  web_first_frame_ms    from the start of the page's loading to its first frame drawn
  web_wasm_gzip_mb      racer.wasm compressed as a web server sends it (gzip -9)
  web_download_gzip_mb  everything the page loads, compressed (racer.wasm, racer.js,
                        racer.data, index.html)

  bench/bench_web.py [BUILD_DIR]     (after scripts/build-web)
"""
import gzip
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from chromium import Chromium, Server  # noqa: E402


def gzip_mb(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9)) / 1e6


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web")
    with Server(build) as server, Chromium() as browser:
        page = browser.page()
        page.emulate_phone(360, 640, 3.0)
        page.open(server.url("?autoplay=1&level=0&quit-after=30"))
        line = page.wait_console(r"^frames: \d+ fps: ", 240)
        if not line:
            print("bench_web: the run printed no frame statistics", file=sys.stderr)
            return 1
        width = page.evaluate("document.getElementById('canvas').width")
        height = page.evaluate("document.getElementById('canvas').height")
        if (width, height) != (1080, 1920):
            print("bench_web: the canvas drew %dx%d, not 1080x1920" % (width, height), file=sys.stderr)
            return 1
        first = page.evaluate("Module.racerFirstFrameMs")
        m = re.search(r"fps: ([0-9.]+) frame_ms_p50: ([0-9.]+) frame_ms_p99: ([0-9.]+)", line)
        print("web_fps: %.3g fps" % float(m.group(1)))
        print("web_frame_ms: %.3g ms" % float(m.group(2)))
        print("web_frame_ms_p99: %.3g ms" % float(m.group(3)))
        print("web_first_frame_ms: %.3g ms" % first)
    print("web_wasm_gzip_mb: %.3g MB" % gzip_mb(os.path.join(build, "racer.wasm")))
    total = sum(gzip_mb(os.path.join(build, f)) for f in ("racer.wasm", "racer.js", "racer.data", "index.html"))
    print("web_download_gzip_mb: %.3g MB" % total)
    return 0


if __name__ == "__main__":
    sys.exit(main())
