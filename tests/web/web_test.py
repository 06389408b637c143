#!/usr/bin/env python3
"""The web build in headless Chromium (./check --web runs it after scripts/build-web):

  page        the page loads, draws its first frame, and a headless autoplay in the page
              prints the same race line as the desktop program
  race        ?autoplay=1&level=0 plays the race in the canvas to its finish line in the
              console; a screenshot during the race shows the course (sky, road, racers)
  reload      the level saved by that race is in the browser's storage after a reload
  touch       on a phone's screen (touch, device pixel ratio 3), a tap on "Tap to play" and
              one on a form button reach the game's buttons; the race is heard; the page
              going hidden pauses the game and its sound, and a tap goes on
  keys        on a desktop browser, a click on "Tap to play" and the key 1 for the first
              form button
  damaged     a save that is not a database is set aside and the game starts afresh
  shot        ?screenshot=shot.png&after=2 hands the canvas's picture at 2 s to the browser as
              the download shot.png; a name with a path in it is reduced to its base name; a
              run that ends before the shot's moment says so and downloads nothing

  tests/web/web_test.py [BUILD_DIR]      prints a line per test and "N passed, M failed"

The tests share one browser profile in this order, as a player's visits would.
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Chromium, Server, decode_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAVE = "/home/web_user/.local/share/racer/save.db"


def canvas_to_css(page, x, y):
    """A point of the 1080 x 1920 reference canvas (y up) in the page's CSS pixels."""
    w, h = page.evaluate("[innerWidth, innerHeight]")
    s = min(w / 1080, h / 1920)
    return (w - 1080 * s) / 2 + x * s, (h - 1920 * s) / 2 + (1920 - y) * s


def share(rows, test):
    count = total = 0
    for row in rows[::4]:
        for i in range(0, len(row), 12):
            total += 1
            count += test(row[i], row[i + 1], row[i + 2])
    return count / max(total, 1)


def storage_synced(page, since):
    return page.wait_true("Module.racerStorage && !Module.racerStorage.busy && Module.racerStorage.syncs > %d"
                          % since, 20)


def test_page(browser, server):
    page = browser.page()
    page.open(server.url("?headless=1&autoplay=1&level=0&save=/tmp/page-test.db"))
    line = page.wait_console(r"^level 0: ", 60)
    assert line and line.startswith("level 0: finished in "), "no finish line: %r" % page.console[-5:]
    assert not page.exceptions, page.exceptions
    page.open(server.url("?quit-after=1&ads-fill=0"))
    assert page.wait_true("Module.racerFirstFrameMs > 0", 30), "no first frame"
    assert page.wait_console(r"^frames: \d+ fps: ", 30), "no frame statistics after --quit-after"
    page.close()


def test_race(browser, server, state):
    page = browser.page()
    page.open(server.url("?autoplay=1&level=0&log=-"))
    # The splash (consent, 12 s) and then the race: the racers are on the road soon after.
    assert page.wait_console(r"race: level 0 starts", 60), "the race never started"
    page.pump(3)
    _, _, rows = page.screenshot()
    sky = share(rows, lambda r, g, b: b > 170 and b > r + 40)
    road = share(rows, lambda r, g, b: abs(r - g) < 12 and abs(g - b) < 16 and 50 < r < 160)
    assert sky > 0.03 and road > 0.15, "the course is not on screen (sky %.2f, road %.2f)" % (sky, road)
    line = page.wait_console(r"^level 0: ", 150)
    assert line and line.startswith("level 0: finished in "), "no finish line: %r" % page.console[-5:]
    state["syncs"] = page.evaluate("Module.racerStorage.syncs")
    assert storage_synced(page, 0), "the save never reached the browser's storage"
    page.close()


def test_reload(browser, server, state):
    page = browser.page()
    # The race above moved the saved level on to 1; a run from the save plays level 1.
    page.open(server.url("?headless=1&autoplay=1"))
    line = page.wait_console(r"^level \d+: ", 60)
    assert line and line.startswith("level 1: "), "the saved level was lost: %r" % line
    page.close()


def test_touch(browser, server):
    page = browser.page()
    page.emulate_phone()
    page.open(server.url("?ads-fill=0&log=-"))
    assert page.evaluate("devicePixelRatio") == 3
    assert page.wait_console(r"fb_Start_Shape_Level_", 40), "the race scene never came"
    page.pump(1)
    assert page.evaluate("document.getElementById('canvas').width") == 360 * 3, "canvas not at the pixel ratio"
    page.tap(*canvas_to_css(page, 540, 760))
    assert page.wait_console(r"press: TapPlay", 5), "the tap on Tap to play was not taken"
    page.pump(3)  # the form buttons are revealed over 2.5 s
    taken = None
    for slot_x in (240, 540, 840):
        start = len(page.console)
        page.tap(*canvas_to_css(page, slot_x, 350))
        taken = page.wait_console(r"press: \w+: OnPressChangePlayer", 2, start)
        if taken:
            break
    assert taken, "no tap on a form button was taken"
    # The first tap started the sound; the racers' engines are heard.
    assert page.wait_true("Module.racerAudio.context.state === 'running' && Module.racerAudio.peak > 0.001", 10), \
        "no sound: %r" % page.evaluate("[Module.racerAudio.context.state, Module.racerAudio.blocks, "
                                        "Module.racerAudio.peak]")
    start = len(page.console)
    page.set_hidden(True)
    assert page.wait_console(r"window: paused \(the page was hidden\)", 5, start), "hiding the page did not pause"
    assert page.wait_true("Module.racerAudio.context.state === 'suspended'", 5), "the sound went on while hidden"
    page.set_hidden(False)
    page.tap(*canvas_to_css(page, 540, 1400))
    assert page.wait_console(r"window: going on", 5, start), "a tap did not go on"
    page.close()


def test_keys(browser, server):
    page = browser.page()
    page.open(server.url("?ads-fill=0&log=-"))
    assert page.wait_console(r"fb_Start_Shape_Level_", 40), "the race scene never came"
    page.pump(1)
    page.click(*canvas_to_css(page, 540, 760))
    assert page.wait_console(r"press: TapPlay", 5), "the click on Tap to play was not taken"
    page.pump(3)
    start = len(page.console)
    page.key("Digit1", "1", 49)
    assert page.wait_console(r"press: \w+: OnPressChangePlayer", 3, start), "the key 1 pressed no form button"
    page.close()


def test_damaged(browser, server):
    page = browser.page()
    page.open(server.url("?quit-after=1&ads-fill=0"))
    assert page.wait_true("Module.racerFirstFrameMs > 0", 30)
    since = page.evaluate("Module.racerStorage.syncs")
    # What a broken storage could hand back: the save's bytes garbage, its journal gone.
    page.evaluate("FS.writeFile('%s', 'this is not a database'); Module.racerStorage.synced = '';"
                  "['-wal', '-shm'].forEach(function (j) { try { FS.unlink('%s' + j); } catch (e) {} })"
                  % (SAVE, SAVE))
    page.evaluate("FS.syncfs(false, function () { Module.racerStorage.syncs++; })")
    assert storage_synced(page, since)
    page.open(server.url("?headless=1&autoplay=1&log=-"))
    line = page.wait_console(r"^level \d+: ", 60)
    assert line and line.startswith("level 0: "), "a damaged save did not start afresh: %r" % line
    assert storage_synced(page, 0), "the run's changes never reached the browser's storage"
    # The damaged file is kept beside the fresh save, in the lasting storage too.
    page.open(server.url("?quit-after=1&ads-fill=0"))
    assert page.wait_true("Module.racerFirstFrameMs > 0", 30)
    aside = [n for n in page.evaluate("FS.readdir('%s')" % os.path.dirname(SAVE)) if n.startswith("save.db.corrupt-")]
    assert len(aside) == 1, "no damaged save set aside: %r" % page.evaluate("FS.readdir('%s')" % os.path.dirname(SAVE))
    kept = page.evaluate("FS.readFile('%s/%s', {encoding: 'utf8'})" % (os.path.dirname(SAVE), aside[0]))
    assert kept == "this is not a database", kept
    page.close()


# (the query's screenshot flags, the download's name or None, the console lines the run logs,
#  what the picture shows: the sky at its top, the sky dimmed by the pause overlay, or any)
SHOTS = [
    ("screenshot=shot.png&after=2&quit-after=2", "shot.png", [r"^window: wrote the screenshot shot\.png$"], "sky"),
    # The name comes from outside: reduced to its base name, not refused, never a path.
    ("screenshot=../../up/.level&after=0&quit-after=0", "level.png",
     [r"^window: wrote the screenshot level\.png$"], None),
    # A switch of the page's address (paused=1): the game pauses for the shot, which is the
    # paused frame.
    ("screenshot=paused.png&after=1&paused=1&quit-after=1", "paused.png",
     [r"^window: paused \(the screenshot\)$", r"^window: wrote the screenshot paused\.png$"], "dimmed"),
    ("screenshot=late.png&after=5&quit-after=1", None,
     [r"window: the run ended before 5\.0+ s of game time, so no screenshot was written"], None),
]


def test_shot(browser, server):
    root = tempfile.mkdtemp(prefix="racer-web-shot-")
    try:
        folder = os.path.join(root, "downloads")
        os.mkdir(folder)
        page = browser.page()
        page.allow_downloads(folder)
        for flags, name, logged, look in SHOTS:
            page.open(server.url("?%s&ads-fill=0&log=-" % flags))
            assert page.wait_console(r"^frames: \d+ fps: ", 30), "%s: the run did not end" % flags
            for pattern in logged:
                assert page.wait_console(pattern, 5), "%s: no line %r in %r" % (flags, pattern, page.console[-5:])
            said = [c for c in page.console if "screenshot" in c]
            assert len(said) == len(logged), "%s: %r" % (flags, said)
            if not name:
                continue
            path = page.wait_download(folder, name, 10)
            assert path, "%s: no download %s in %r" % (flags, name, os.listdir(folder))
            with open(path, "rb") as f:
                width, height, rows = decode_png(f.read())
            canvas = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
            assert [width, height] == canvas, "%s: a %d x %d picture of a %r canvas" % (flags, width, height, canvas)
            if not look:
                continue
            # The consent form over the course's sky; the loop ended on the shot's frame, so the
            # canvas the page shows is the picture downloaded.
            colours = len({row[i:i + 3] for row in rows[::8] for i in range(0, len(row), 24)})
            assert colours > 40, "%s: a blank or flat picture (%d colours)" % (flags, colours)
            sky = share(rows[:height // 10], lambda r, g, b: b > 170 and b > r + 40)
            if look == "sky":
                assert sky > 0.3, "no sky at the top of the picture (%.2f)" % sky
            else:
                assert sky < 0.05, "the sky is not dimmed by the pause overlay (%.2f)" % sky
            _, _, shown = page.screenshot()
            diff = sum(abs(a - b) for x, y in zip(rows[::16], shown[::16]) for a, b in zip(x[::7], y[::7]))
            assert diff / (len(rows[::16]) * len(rows[0][::7])) < 2, "%s: the download is not the canvas shown" % flags
        assert sorted(os.listdir(folder)) == sorted(n for _, n, _, _ in SHOTS if n), os.listdir(folder)
        assert os.listdir(root) == ["downloads"], "a download outside its folder: %r" % os.listdir(root)
        page.close()
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web")
    passed = failed = 0
    state = {}
    with Server(build) as server, Chromium() as browser:
        tests = [("page", lambda: test_page(browser, server)),
                 ("race", lambda: test_race(browser, server, state)),
                 ("reload", lambda: test_reload(browser, server, state)),
                 ("touch", lambda: test_touch(browser, server)),
                 ("keys", lambda: test_keys(browser, server)),
                 ("damaged", lambda: test_damaged(browser, server)),
                 ("shot", lambda: test_shot(browser, server))]
        for name, run in tests:
            began = time.time()
            try:
                run()
                passed += 1
                print("ok     web %-8s (%.1f s)" % (name, time.time() - began), flush=True)
            except Exception as e:  # a failed assertion or a browser fault: the test fails
                failed += 1
                print("FAILED web %-8s (%.1f s): %s" % (name, time.time() - began, e), flush=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
