#!/usr/bin/env python3
"""Draws the web app's home-screen icons into a folder (scripts/build-web runs it):

  icon-192.png, icon-512.png     a road running up into the sky with a racer on it
  icon-maskable-512.png          the same picture with its subject inside the middle 80 %,
                                 for launchers that cut icons into their own shapes

  scripts/web-icons.py OUT_DIR

Drawn pixel by pixel here (PNG written with zlib), so the build needs no image tools.
"""
import os
import struct
import sys
import zlib

SKY_TOP = (40, 110, 200)
SKY_LOW = (150, 205, 245)
GRASS = (70, 160, 80)
ROAD = (70, 72, 80)
STRIPE = (245, 245, 235)
BODY = (235, 70, 50)
CABIN = (255, 210, 60)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t + 0.5) for i in range(3))


def pixel(u, v):
    """The colour at (u, v) in 0..1, v down, of the picture in its unit square."""
    horizon = 0.42
    if v < horizon:
        return mix(SKY_TOP, SKY_LOW, v / horizon)
    depth = (v - horizon) / (1 - horizon)  # 0 at the horizon, 1 at the bottom
    half = 0.04 + 0.42 * depth  # the road's half width
    x = u - 0.5
    if abs(x) > half:
        return mix(GRASS, (40, 120, 55), depth)
    # The racer: a body and a cabin, low in the picture.
    bx, by = x / 0.17, (v - 0.80) / 0.09
    if abs(bx) < 1 and abs(by) < 1:
        return BODY
    cx, cy = x / 0.09, (v - 0.69) / 0.05
    if abs(cx) < 1 and abs(cy) < 1:
        return CABIN
    # Dashes down the middle, longer nearer.
    if abs(x) < 0.012 + 0.02 * depth and int((1 / (depth + 0.08)) * 3) % 2 == 0:
        return STRIPE
    return ROAD


def image(size, inset):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            # A few samples per pixel for smooth edges.
            acc = [0, 0, 0]
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    u = ((x + sx) / size - inset) / (1 - 2 * inset)
                    v = ((y + sy) / size - inset) / (1 - 2 * inset)
                    c = pixel(min(max(u, 0.0), 1.0), min(max(v, 0.0), 1.0))
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(a // 4 for a in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(path, size, data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) +
                chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        print("usage: scripts/web-icons.py OUT_DIR", file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size, inset in (("icon-192.png", 192, 0.0), ("icon-512.png", 512, 0.0),
                              ("icon-maskable-512.png", 512, 0.1)):
        png(os.path.join(out, name), size, image(size, inset))
    return 0


if __name__ == "__main__":
    sys.exit(main())
