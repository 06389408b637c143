"""A small driver of headless Chromium over its DevTools protocol, for the web build's tests
and benchmarks (Debian's chromium and python3-websocket, nothing else):

    with Server("build/web") as server, Chromium() as browser:
        page = browser.page()
        page.open(server.url("?autoplay=1&level=0"))
        page.wait_console(r"level 0: finished", timeout=120)
        width, height, rows = page.screenshot()
        page.allow_downloads(folder)        # what the page downloads (its --screenshot) goes there

Chromium draws WebGL2 through SwiftShader (software), so it runs on machines without a GPU.
Every server and browser is local (127.0.0.1) and stops with its `with` block.
"""
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket

CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required", "--no-first-run",
    "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--mute-audio", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """Serves a folder on 127.0.0.1 (a free port) from a thread."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def url(self, query=""):
        return "http://127.0.0.1:%d/index.html%s" % (self.httpd.server_address[1], query)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


class Chromium:
    """A headless Chromium with its own profile folder (kept for the life of the object, so a
    page's storage lasts across reloads and pages)."""

    def __init__(self, width=540, height=960):
        self.profile = tempfile.mkdtemp(prefix="racer-chromium-")
        self.port = free_port()
        self.size = (width, height)
        self.process = None

    def __enter__(self):
        binary = shutil.which("chromium") or "/usr/bin/chromium"
        self.process = subprocess.Popen(
            [binary, *CHROMIUM_FLAGS, "--remote-debugging-port=%d" % self.port,
             "--remote-allow-origins=*", "--user-data-dir=" + self.profile,
             "--window-size=%d,%d" % self.size, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while time.time() < deadline:
            try:
                urllib.request.urlopen("http://127.0.0.1:%d/json/version" % self.port, timeout=1).read()
                return self
            except OSError:
                time.sleep(0.2)
        self.__exit__()
        raise RuntimeError("chromium did not start")

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None
        shutil.rmtree(self.profile, ignore_errors=True)

    def page(self):
        targets = json.loads(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port).read())
        target = next(t for t in targets if t["type"] == "page")
        return Page(target["webSocketDebuggerUrl"])


class Page:
    """One tab: console lines, navigation, screenshots, touch and script evaluation."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []  # every console line since the page was opened, in order
        self.exceptions = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def close(self):
        self.ws.close()

    def _handle(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif method == "Runtime.exceptionThrown":
            d = message["params"]["exceptionDetails"]
            self.exceptions.append(d.get("exception", {}).get("description", d.get("text", "")))

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._handle(message)

    def pump(self, seconds):
        """Takes the page's events for a while."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.ws.settimeout(max(0.01, deadline - time.time()))
            try:
                self._handle(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                break
            finally:
                self.ws.settimeout(60)

    def wait_console(self, pattern, timeout, start=0):
        """The first console line from index `start` on matching `pattern`; None after `timeout` s."""
        regex = re.compile(pattern)
        deadline = time.time() + timeout
        while True:
            for line in self.console[start:]:
                if regex.search(line):
                    return line
            if time.time() >= deadline:
                return None
            self.pump(min(0.5, deadline - time.time()))

    def wait_true(self, expression, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.evaluate(expression):
                return True
            self.pump(0.2)
        return False

    def open(self, url):
        self.console = []
        self.exceptions = []
        self.call("Page.navigate", url=url)

    def reload(self):
        self.console = []
        self.call("Page.reload", ignoreCache=True)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def emulate_phone(self, width=360, height=640, ratio=3.0):
        """A phone's portrait screen: CSS size, device pixel ratio, touch."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def tap(self, x, y):
        """A finger down and up at a point in CSS pixels."""
        point = [{"x": x, "y": y, "radiusX": 2, "radiusY": 2, "force": 1, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.pump(0.1)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y):
        """The left mouse button pressed and released at a point in CSS pixels."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=1, clickCount=1)
            self.pump(0.05)

    def key(self, code, key, keycode):
        """A key pressed and released: its place (KeyboardEvent.code), its text and its key code."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, code=code, key=key, windowsVirtualKeyCode=keycode,
                      nativeVirtualKeyCode=keycode)
            self.pump(0.05)

    def set_hidden(self, hidden):
        """The page as the browser has it when another tab or app comes in front (or back)."""
        state = "hidden" if hidden else "visible"
        self.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
                      "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '%s'});"
                      "document.dispatchEvent(new Event('visibilitychange'))"
                      % ("true" if hidden else "false", state))

    def allow_downloads(self, folder):
        """Files the page hands out as downloads are saved into `folder`, under their own names."""
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)

    def wait_download(self, folder, name, timeout):
        """The path of the download `name` once the browser has saved all of it; None after `timeout` s."""
        path = os.path.join(folder, name)
        deadline = time.time() + timeout
        while True:
            partial = [n for n in os.listdir(folder) if n.endswith(".crdownload")]
            if os.path.isfile(path) and not partial:
                return path
            if time.time() >= deadline:
                return None
            self.pump(0.2)

    def screenshot(self):
        """The page as (width, height, rows of RGB bytes)."""
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        return decode_png(data)


def decode_png(data):
    """8-bit RGB or RGBA, not interlaced (what Chromium writes) -> (width, height, RGB rows)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(v for j, v in enumerate(line) if j % 4 != 3))
    return width, height, rows
