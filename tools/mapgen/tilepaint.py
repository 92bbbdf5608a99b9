"""What every tile set painter shares: a grid of 32x32 tiles on one RGBA canvas,
drawing in tile-local coordinates, and the ground mark of the hidden "meta" layer.

An area's painter subclasses TilePainter, paints its tiles by id and saves the
atlas; the same seed gives the same PNG byte for byte.
"""
import math
import random

from pngwrite import Canvas

TILE = 32


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    return tuple(max(0, min(255, v * f)) for v in c)


class TilePainter:
    def __init__(self, columns, count, seed):
        self.columns = columns
        self.rows = (count + columns - 1) // columns
        self.c = Canvas(columns * TILE, self.rows * TILE)
        self.seed = seed

    def rng(self, tile):
        return random.Random(self.seed * 131 + tile)

    def org(self, tile):
        return (tile % self.columns) * TILE, (tile // self.columns) * TILE

    # --- helpers in tile-local coordinates -------------------------------
    def px(self, tile, x, y, rgb, a=1.0):
        ox, oy = self.org(tile)
        if 0 <= x < TILE and 0 <= y < TILE:
            self.c.blend(ox + x, oy + y, rgb, a)

    def fill(self, tile, x0, y0, x1, y1, rgb, a=1.0):
        for y in range(max(0, y0), min(TILE, y1)):
            for x in range(max(0, x0), min(TILE, x1)):
                self.px(tile, x, y, rgb, a)

    def cut(self, tile, x, y):
        ox, oy = self.org(tile)
        if 0 <= x < TILE and 0 <= y < TILE:
            self.c.clear(ox + x, oy + y)

    def alpha_at(self, tile, x, y):
        ox, oy = self.org(tile)
        return self.c.get(ox + x, oy + y)[3]

    def speckle(self, tile, rng, base, dark, light, amount=0.18):
        for y in range(TILE):
            for x in range(TILE):
                v = rng.random()
                if v < amount * 0.5:
                    self.px(tile, x, y, dark, 0.55)
                elif v > 1 - amount * 0.35:
                    self.px(tile, x, y, light, 0.35)

    def blob(self, tile, cx, cy, rx, ry, rgb, edge=None, hi=None):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d <= 1.0:
                    col = rgb
                    if hi is not None and (x - cx) + (y - cy) < -0.5 * (rx + ry) * 0.5 and d > 0.35:
                        col = hi
                    elif edge is not None and d > 0.62 and (x - cx) + (y - cy) > 0:
                        col = edge
                    self.px(tile, x, y, col)

    def side_edge(self, tile, left, dark, light, width=3):
        for y in range(TILE):
            for i in range(width):
                x = i if left else TILE - 1 - i
                f = 1.0 - i / width
                self.px(tile, x, y, dark, 0.75 * f)
            if left:
                self.px(tile, width, y, light, 0.25)

    def halo(self, tile, cx, cy, radius, rgb, strength, squash=1.0):
        """A soft glow that fades from the centre outwards."""
        for y in range(TILE):
            for x in range(TILE):
                d = math.hypot(x - cx, (y - cy) * squash)
                if d < radius:
                    self.px(tile, x, y, rgb, strength * (1 - d / radius) ** 1.5)

    def round_corners(self, tile, r, left=True, right=True):
        """Cuts the upper outer corners of a ledge end into a quarter circle."""
        for y in range(TILE):
            for x in range(TILE):
                for side, lx in ((left, x), (right, TILE - 1 - x)):
                    if side and y < r and lx < r and (r - lx) ** 2 + (r - y) ** 2 > r * r:
                        self.cut(tile, x, y)

    def meta(self, tile):
        """The ground mark: a magenta frame with an up arrow ("monsters stand above this")."""
        self.fill(tile, 0, 0, TILE, TILE, (230, 40, 200), 0.35)
        for i in range(TILE):
            for w in range(2):
                self.px(tile, i, w, (255, 90, 230), 0.9)
                self.px(tile, i, TILE - 1 - w, (255, 90, 230), 0.9)
                self.px(tile, w, i, (255, 90, 230), 0.9)
                self.px(tile, TILE - 1 - w, i, (255, 90, 230), 0.9)
        for y in range(6, 24):
            self.px(tile, 15, y, (255, 255, 255))
            self.px(tile, 16, y, (255, 255, 255))
        for k in range(7):
            for w in range(2):
                self.px(tile, 15 - k, 6 + k + w, (255, 255, 255))
                self.px(tile, 16 + k, 6 + k + w, (255, 255, 255))

    # --- masonry and rock, coloured by a palette ---------------------------
    def bricks(self, tile, pal, rows=((0, 8), (8, 16), (16, 24), (24, 32)), offset_odd=True, rng=None, tone=1.0,
               width=16):
        """Courses of blocks in mortar. `pal`: mortar, stone, stone2 (the blocks vary
        between the two), light, dark, moss (dabs in the mortar; None for none)."""
        rng = rng or self.rng(tile)
        self.fill(tile, 0, 0, TILE, TILE, pal["mortar"])
        for i, (y0, y1) in enumerate(rows):
            off = width // 2 if (offset_odd and i % 2) else 0
            x = -off
            while x < TILE:
                w = width
                col = shade(mix(pal["stone"], pal["stone2"], rng.random() * 0.6), tone * rng.uniform(0.88, 1.08))
                for yy in range(y0 + 1, y1):
                    for xx in range(x + 1, x + w):
                        if 0 <= xx < TILE:
                            c = col
                            if yy == y0 + 1 or xx == x + 1:
                                c = mix(col, pal["light"], 0.45)
                            elif yy == y1 - 1 or xx == x + w - 1:
                                c = mix(col, pal["dark"], 0.55)
                            self.px(tile, xx, yy, c)
                            if rng.random() < 0.08:
                                self.px(tile, xx, yy, pal["dark"], 0.5)
                x += w
        if pal.get("moss") is not None:
            for _ in range(4):
                mx, my = rng.randint(0, 31), rng.choice([8, 16, 24])
                for k in range(rng.randint(2, 5)):
                    self.px(tile, mx + k, my, pal["moss"], 0.8)

    def rock(self, tile, pal, stones=2):
        """Rough natural rock: banded noise, speckles, a few embedded stones and a
        stratum line. `pal`: base, dark, light, stone (the embedded stones)."""
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(TILE):
                t = 0.5 + 0.5 * math.sin((x * 0.45 + y * 0.9) + rng.random() * 0.6)
                self.px(tile, x, y, mix(pal["base"], pal["dark"], 0.3 * t))
        self.speckle(tile, rng, pal["base"], pal["dark"], pal["light"])
        for _ in range(stones):
            cx, cy = rng.uniform(5, 27), rng.uniform(8, 28)
            self.blob(tile, cx, cy, rng.uniform(2, 3.5), rng.uniform(1.5, 2.5), pal["stone"], edge=pal["dark"],
                      hi=pal["light"])
        y0 = rng.randint(12, 24)
        for x in range(TILE):
            self.px(tile, x, y0 + int(1.5 * math.sin(x * 0.4 + rng.random())), pal["dark"], 0.6)

    def darken(self, tile, rgb, amount):
        self.fill(tile, 0, 0, TILE, TILE, rgb, amount)

    def crack(self, tile, rng, core, glow, x0=None, length=26, width=1.0):
        """A jagged glowing seam wandering down the tile."""
        x = rng.uniform(8, 24) if x0 is None else x0
        pts = []
        for y in range(TILE - length, TILE):
            x += rng.uniform(-1.2, 1.2)
            pts.append((x, y))
        for (cx, cy) in pts:
            for dy in range(-3, 4):
                for dx in range(-4, 5):
                    d = math.hypot(dx, dy)
                    if d < 4:
                        self.px(tile, int(cx + dx), int(cy + dy), glow, 0.16 * (1 - d / 4))
        for (cx, cy) in pts:
            for w in range(int(round(width))):
                self.px(tile, int(cx) + w, int(cy), core, 0.95)

    def ledge_ends(self, tile, left, right, dark, light, r=5, width=3):
        """Rounded shoulders and shaded sides where a ledge ends."""
        self.round_corners(tile, r, left, right)
        if left:
            self.side_edge(tile, True, dark, light, width)
        if right:
            self.side_edge(tile, False, dark, light, width)
