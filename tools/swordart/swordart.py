#!/usr/bin/env python3
"""Draws the swords' and the aim line's placeholder pictures as PNGs.

Python 3 standard library only. Run from anywhere:
    python3 tools/swordart/swordart.py [ASSET_ROOT]
ASSET_ROOT defaults to the repository's assets/. Every picture is white or
lightly tinted with straight alpha, so the game can tint it.
"""
import math
import os
import struct
import sys
import zlib

SS = 4  # supersamples per axis


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats 0..1 for a pixel centre, y down."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = pixel(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                rgb = [min(1.0, c / acc[3]) for c in acc[:3]]
            else:
                rgb = [0.0, 0.0, 0.0]
            row += bytes(int(round(v * 255)) for v in rgb + [min(1.0, a)])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def inside_polygon(px, py, pts):
    c = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            c = not c
    return c


# The streak texture: u (x) runs across the ribbon, soft at both edges.
def steak(x, y):
    d = abs(x / 32.0 * 2 - 1)
    a = (1 - d) ** 1.6
    return (1, 1, 1, a)


# The steering arrow, drawn along +x from the leading sword: a shaft that
# brightens towards the finger and an arrow head at the end.
def arrow(length, height, head, shaft, tint):
    mid = height / 2.0

    def px(x, y):
        r, g, b = tint
        if inside_polygon(x, y, [(length - head, mid - head * 0.45), (length, mid), (length - head, mid + head * 0.45)]):
            return (r, g, b, 0.95)
        if x < length - head + 1:
            dy = abs(y - mid)
            core = 1 - smooth(shaft * 0.5 - 0.8, shaft * 0.5 + 0.8, dy)
            glow = 0.35 * (1 - smooth(0, mid, dy))
            fade = 0.25 + 0.75 * smooth(0, length * 0.6, x)
            return (r, g, b, max(core * 0.85, glow) * fade)
        return (0, 0, 0, 0)

    return px


# The arrow point: a reticle ring with four ticks and a bright dot.
def reticle(x, y):
    cx = cy = 16
    d = math.hypot(x - cx, y - cy)
    ring = 1 - smooth(0.6, 1.6, abs(d - 10))
    dot = 1 - smooth(1.5, 2.5, d)
    tick = 0
    if (abs(x - cx) < 1.2 and 11 < abs(y - cy) < 15.5) or (abs(y - cy) < 1.2 and 11 < abs(x - cx) < 15.5):
        tick = 1
    a = max(ring * 0.9, dot, tick * 0.9)
    return (0.8, 0.97, 1.0, a)


# The advanced heavy sword's tile marker: a glow rising from the tile top
# (the image's bottom edge), anchor (0.5, 0).
def heavy_light(x, y):
    w, h = 32, 64
    up = (h - y) / h
    across = 1 - abs((x / w) * 2 - 1)
    a = (1 - up) ** 1.4 * smooth(0, 0.6, across)
    core = smooth(0.7, 1.0, across) * (1 - up) ** 0.8
    return (1.0, 0.9 + 0.1 * core, 0.55 + 0.45 * core, min(1.0, a + core * 0.5))


# The spinning heavy god's ghost: a broad blade with a guard and a hilt,
# pointing +x.
def heavy_god(x, y):
    w, h = 220, 64
    mid = h / 2.0
    blade = [(60, mid - 14), (190, mid - 10), (218, mid), (190, mid + 10), (60, mid + 14)]
    guard = [(50, mid - 26), (62, mid - 26), (62, mid + 26), (50, mid + 26)]
    hilt = [(8, mid - 5), (50, mid - 5), (50, mid + 5), (8, mid + 5)]
    if inside_polygon(x, y, blade):
        edge = abs(y - mid) / 14.0
        return (0.85 + 0.15 * (1 - edge), 0.95, 1.0, 1.0)
    if inside_polygon(x, y, guard):
        return (0.95, 0.8, 0.45, 1.0)
    if inside_polygon(x, y, hilt) or math.hypot(x - 6, y - mid) < 7:
        return (0.7, 0.5, 0.3, 1.0)
    return (0, 0, 0, 0)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    swords = os.path.join(root, "CustomResource", "hero", "swords")
    control = os.path.join(root, "CustomResource", "SwordControl")
    write_png(os.path.join(swords, "steak.png"), 32, 8, steak)
    write_png(os.path.join(swords, "heavyLight.png"), 32, 64, heavy_light)
    write_png(os.path.join(swords, "heavyGod1.png"), 220, 64, heavy_god)
    write_png(os.path.join(control, "arrraw.png"), 128, 24, arrow(128, 24, 22, 3, (0.75, 0.95, 1.0)))
    write_png(os.path.join(control, "arraw2.png"), 96, 20, arrow(96, 20, 18, 3, (1.0, 0.9, 0.6)))
    write_png(os.path.join(control, "arrawPoint.png"), 32, 32, reticle)


if __name__ == "__main__":
    main()
