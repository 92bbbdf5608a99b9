"""Paints the town tile set: a moonlit village of earth, stone, wood and roofs.

Every tile is 32x32 and drawn procedurally from a fixed seed, so running the
generator twice gives the same PNG byte for byte. Light comes from the moon,
up and to the left: upper edges carry a cool highlight, lower edges a shadow.
"""
import math

from tilepaint import TILE, TilePainter, mix, shade

COLUMNS = 8

# Tile ids (0-based, as in the .tsx); the global id in a map is id + 1.
# Terrain (solid when placed on the "background" layer).
T_GRASS_TOP, T_GRASS_TOP_L, T_GRASS_TOP_R, T_EARTH, T_EARTH_L, T_EARTH_R, T_EARTH_ROCK, T_GRASS_TOP_1 = range(0, 8)
T_STONE_TOP, T_STONE_TOP_L, T_STONE_TOP_R, T_STONE, T_STONE_L, T_STONE_R, T_PILLAR, T_PILLAR_TOP = range(8, 16)
T_PLANK_L, T_PLANK, T_PLANK_R, T_PLANK_1, T_ROOF_L, T_ROOF, T_ROOF_R, T_CRATE = range(16, 24)
T_WALL, T_WALL_WINDOW, T_WALL_DOOR = range(24, 27)
# Decorations (never on "background": they are drawn, not solid).
T_POST, T_FENCE, T_LANTERN, T_TUFT = range(27, 31)
# The ground mark of the hidden "meta" layer.
T_META = 31
# Second row of additions: wall edges, deep fill, more decorations.
T_WALL_L, T_WALL_R, T_EARTH_DEEP, T_STONE_DEEP, T_STONE_LANTERN, T_BANNER, T_BUSH, T_WALL_BEAM = range(32, 40)
T_EARTH_DEEP_L, T_EARTH_DEEP_R, T_INTERIOR = range(40, 43)

TILE_COUNT = 43

NAME = "town_tiles"

# Surface names for the optional "AudioMsg" tile property.
AUDIO = {}
for _t in (T_GRASS_TOP, T_GRASS_TOP_L, T_GRASS_TOP_R, T_GRASS_TOP_1, T_EARTH, T_EARTH_L, T_EARTH_R, T_EARTH_ROCK,
           T_EARTH_DEEP, T_EARTH_DEEP_L, T_EARTH_DEEP_R):
    AUDIO[_t] = "earth"
for _t in (T_STONE_TOP, T_STONE_TOP_L, T_STONE_TOP_R, T_STONE, T_STONE_L, T_STONE_R, T_PILLAR, T_PILLAR_TOP,
           T_STONE_DEEP):
    AUDIO[_t] = "stone"
for _t in (T_PLANK_L, T_PLANK, T_PLANK_R, T_PLANK_1, T_CRATE, T_WALL_DOOR):
    AUDIO[_t] = "wood"
for _t in (T_ROOF_L, T_ROOF, T_ROOF_R):
    AUDIO[_t] = "roof"
for _t in (T_WALL, T_WALL_WINDOW, T_WALL_L, T_WALL_R, T_WALL_BEAM):
    AUDIO[_t] = "plaster"

DECOR = (T_POST, T_FENCE, T_LANTERN, T_TUFT, T_STONE_LANTERN, T_BANNER, T_BUSH, T_INTERIOR)

# Palette (night).
EARTH_C = (64, 47, 45)
EARTH_D = (43, 31, 32)
EARTH_L = (88, 67, 60)
GRASS_C = (44, 86, 72)
GRASS_D = (27, 56, 50)
GRASS_L = (104, 156, 138)
STONE_C = (80, 86, 106)
STONE_D = (52, 56, 72)
STONE_L = (128, 138, 164)
MORTAR = (33, 35, 47)
WOOD_C = (114, 76, 48)
WOOD_D = (74, 47, 31)
WOOD_L = (164, 118, 76)
ROOF_C = (54, 62, 90)
ROOF_D = (31, 35, 56)
ROOF_L = (104, 116, 154)
PLASTER_C = (128, 118, 104)
PLASTER_D = (98, 90, 82)
TIMBER = (62, 41, 30)
GLOW = (255, 206, 112)
GLOW_D = (214, 132, 58)
RED = (200, 54, 44)
RED_D = (128, 30, 30)
MOON = (170, 190, 222)
INK = (20, 18, 26)


_mix = mix
_shade = shade

TOWN_BRICKS = {"mortar": MORTAR, "stone": STONE_C, "stone2": (86, 84, 100), "light": STONE_L, "dark": STONE_D,
               "moss": GRASS_D}


class Painter(TilePainter):
    def __init__(self, seed=20240611):
        super().__init__(COLUMNS, TILE_COUNT, seed)

    # --- terrain ---------------------------------------------------------
    def earth(self, tile, rock=False):
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(TILE):
                t = 0.5 + 0.5 * math.sin((x * 0.45 + y * 0.9) + rng.random() * 0.6)
                self.px(tile, x, y, _mix(EARTH_C, EARTH_D, 0.25 * t))
        self.speckle(tile, rng, EARTH_C, EARTH_D, EARTH_L)
        # pebbles
        for _ in range(3 if not rock else 1):
            cx, cy = rng.uniform(4, 28), rng.uniform(4, 28)
            self.blob(tile, cx, cy, rng.uniform(1.6, 2.8), rng.uniform(1.2, 2.0), (76, 66, 66), edge=EARTH_D, hi=(112, 104, 108))
        # roots / strata line
        y0 = rng.randint(10, 22)
        for x in range(TILE):
            yy = y0 + int(1.5 * math.sin(x * 0.4 + rng.random()))
            self.px(tile, x, yy, EARTH_D, 0.5)
        if rock:
            self.blob(tile, 15, 17, 9, 6.5, (84, 80, 90), edge=(52, 50, 60), hi=(126, 126, 140))
            for x in range(9, 20):
                self.px(tile, x, 18 + (x % 3 == 0), (58, 56, 66), 0.7)

    def grass_top(self, tile, left=False, right=False):
        self.earth(tile)
        rng = self.rng(tile + 1000)
        # Grass band with a ragged lower edge.
        for x in range(TILE):
            depth = 8 + int(2.5 * math.sin(x * 0.7 + rng.random() * 0.8)) + rng.randint(0, 2)
            for y in range(0, depth):
                c = _mix(GRASS_C, GRASS_D, y / max(1, depth))
                self.px(tile, x, y, c)
            self.px(tile, x, depth, GRASS_D, 0.8)
            self.px(tile, x, depth + 1, EARTH_D, 0.5)
        # Blades and moonlit rim.
        for x in range(TILE):
            if rng.random() < 0.55:
                self.px(tile, x, 0, GRASS_L, 0.9)
            self.px(tile, x, 1, GRASS_L, 0.35)
            if rng.random() < 0.3:
                self.px(tile, x, 2 + rng.randint(0, 2), GRASS_L, 0.5)
        for x in range(0, TILE, 2):
            if rng.random() < 0.4:
                self.cut(tile, x, 0)
        if left or right:
            for y in range(TILE):
                for x in range(TILE):
                    lx = x if left else TILE - 1 - x
                    # rounded shoulder of the cliff
                    r = 6
                    if y < r and lx < r and (r - lx) ** 2 + (r - y) ** 2 > r * r:
                        self.cut(tile, x, y)
            self.side_edge(tile, left, EARTH_D, EARTH_L)
            # grass drooping over the edge
            for y in range(3, 9):
                x = 1 if left else TILE - 2
                if y % 2 == 0:
                    self.px(tile, x, y, GRASS_C)
                    self.px(tile, x, y + 1, GRASS_D)

    def grass_top_single(self, tile):
        self.grass_top(tile)
        for y in range(TILE):
            for x in range(TILE):
                r = 6
                for lx in (x, TILE - 1 - x):
                    if y < r and lx < r and (r - lx) ** 2 + (r - y) ** 2 > r * r:
                        self.cut(tile, x, y)
        self.side_edge(tile, True, EARTH_D, EARTH_L)
        self.side_edge(tile, False, EARTH_D, EARTH_L)

    def bricks(self, tile, rows=((0, 8), (8, 16), (16, 24), (24, 32)), offset_odd=True, rng=None, tone=1.0):
        TilePainter.bricks(self, tile, TOWN_BRICKS, rows, offset_odd, rng, tone)

    def stone_top(self, tile, left=False, right=False):
        rng = self.rng(tile)
        self.bricks(tile, rows=((8, 16), (16, 24), (24, 32)), rng=rng)
        # capstone slab
        self.fill(tile, 0, 0, TILE, 8, MORTAR)
        self.fill(tile, 0, 0, TILE, 7, _mix(STONE_C, STONE_L, 0.15))
        self.fill(tile, 0, 0, TILE, 2, STONE_L)
        self.fill(tile, 0, 2, TILE, 3, _mix(STONE_L, STONE_C, 0.5))
        for x in range(TILE):
            self.px(tile, x, 6, STONE_D, 0.8)
            if rng.random() < 0.15:
                self.px(tile, x, rng.randint(3, 5), STONE_D, 0.6)
        for x in (rng.randint(6, 12), rng.randint(20, 26)):
            for y in range(2, 7):
                self.px(tile, x, y, MORTAR, 0.7)
        if left or right:
            for y in range(3):
                for x in range(3 - y):
                    self.cut(tile, x if left else TILE - 1 - x, y)
            self.side_edge(tile, left, MORTAR, STONE_L, width=2)

    def stone(self, tile, left=False, right=False):
        self.bricks(tile)
        if left or right:
            self.side_edge(tile, left, MORTAR, STONE_L, width=2)

    def pillar(self, tile, top=False):
        rng = self.rng(tile)
        self.bricks(tile, rows=((0, 11), (11, 22), (22, 32)), offset_odd=False, rng=rng, tone=0.95)
        self.side_edge(tile, True, MORTAR, STONE_L, width=3)
        self.side_edge(tile, False, MORTAR, STONE_L, width=3)
        if top:
            self.fill(tile, 0, 0, TILE, 6, _mix(STONE_C, STONE_L, 0.3))
            self.fill(tile, 0, 0, TILE, 2, STONE_L)
            self.fill(tile, 0, 6, TILE, 7, MORTAR)
            for y in range(2):
                for x in range(2 - y):
                    self.cut(tile, x, y)
                    self.cut(tile, TILE - 1 - x, y)

    # --- wood ------------------------------------------------------------
    def plank(self, tile, left=False, right=False):
        rng = self.rng(tile)
        # deck boards on top
        for y in range(0, 10):
            for x in range(TILE):
                c = WOOD_C if y < 5 else _shade(WOOD_C, 0.92)
                self.px(tile, x, y, c)
        for x in range(TILE):
            self.px(tile, x, 0, WOOD_L)
            self.px(tile, x, 1, _mix(WOOD_L, WOOD_C, 0.5))
            self.px(tile, x, 5, WOOD_D, 0.8)
            self.px(tile, x, 9, WOOD_D)
            if rng.random() < 0.2:
                self.px(tile, x, rng.randint(2, 8), WOOD_D, 0.45)
        for bx in (rng.randint(9, 13), rng.randint(22, 27)):
            for y in range(1, 9):
                self.px(tile, bx, y, WOOD_D, 0.9)
        # scaffold beneath: a dark cross-braced frame
        for y in range(10, TILE):
            for x in range(TILE):
                self.px(tile, x, y, _shade(TIMBER, 0.85))
        for y in range(10, TILE):
            for x in range(TILE):
                on_brace = abs((x - (y - 10) * 1.45)) < 2.2 or abs((x - (TILE - 1 - (y - 10) * 1.45))) < 2.2
                if on_brace:
                    self.px(tile, x, y, _mix(WOOD_D, WOOD_C, 0.35))
        for x in range(TILE):
            self.px(tile, x, 10, INK, 0.6)
            self.px(tile, x, 11, WOOD_D)
            self.px(tile, x, TILE - 4, WOOD_D)
            self.px(tile, x, TILE - 3, _mix(WOOD_D, WOOD_C, 0.4))
            self.px(tile, x, TILE - 1, INK, 0.7)
        # nails
        for nx in (4, 27):
            self.px(tile, nx, 3, (190, 190, 200))
            self.px(tile, nx, 7, (190, 190, 200))
        if left or right:
            for y in range(TILE):
                for i in range(4):
                    x = i if left else TILE - 1 - i
                    self.px(tile, x, y, WOOD_D if y >= 10 else _mix(WOOD_C, WOOD_D, 0.4))
                xe = 0 if left else TILE - 1
                self.px(tile, xe, y, INK, 0.7)
            for y in range(2):
                for x in range(2 - y):
                    self.cut(tile, x if left else TILE - 1 - x, y)

    def plank_single(self, tile):
        self.plank(tile, left=True)
        rng = self.rng(tile)
        for y in range(TILE):
            for i in range(4):
                self.px(tile, TILE - 1 - i, y, WOOD_D if y >= 10 else _mix(WOOD_C, WOOD_D, 0.4))
            self.px(tile, TILE - 1, y, INK, 0.7)
        for y in range(2):
            for x in range(2 - y):
                self.cut(tile, TILE - 1 - x, y)

    def crate(self, tile):
        self.fill(tile, 0, 0, TILE, TILE, WOOD_C)
        for y in range(TILE):
            for x in range(TILE):
                if (x // 8) % 2 == 0:
                    self.px(tile, x, y, WOOD_D, 0.15)
        for x in range(TILE):
            for y in (0, 1, 2, TILE - 3, TILE - 2, TILE - 1):
                self.px(tile, x, y, WOOD_D)
        for y in range(TILE):
            for x in (0, 1, 2, TILE - 3, TILE - 2, TILE - 1):
                self.px(tile, x, y, WOOD_D)
        for i in range(3, TILE - 3):
            for d in (-1, 0, 1):
                self.px(tile, i + d, i, WOOD_D)
                self.px(tile, TILE - 1 - i + d, i, WOOD_D)
        for x in range(TILE):
            self.px(tile, x, 0, WOOD_L)
        for y in range(TILE):
            self.px(tile, 0, y, WOOD_L, 0.7)
        for (nx, ny) in ((4, 4), (27, 4), (4, 27), (27, 27)):
            self.px(tile, nx, ny, (200, 200, 210))

    # --- roofs and houses -----------------------------------------------
    def roof(self, tile, left=False, right=False):
        rng = self.rng(tile)
        # rows of curved tiles under a ridge cap
        self.fill(tile, 0, 0, TILE, TILE, ROOF_D)
        for row, y0 in enumerate(range(7, TILE, 6)):
            off = 4 if row % 2 else 0
            for x in range(TILE):
                u = ((x + off) % 8) / 8.0
                bulge = math.sin(u * math.pi)
                for y in range(y0, min(TILE, y0 + 6)):
                    t = (y - y0) / 6.0
                    c = _mix(ROOF_C, ROOF_L, 0.55 * bulge * (1 - t))
                    if t > 0.8 or u < 0.08:
                        c = ROOF_D
                    self.px(tile, x, y, c)
        # ridge cap
        self.fill(tile, 0, 0, TILE, 6, _mix(ROOF_D, ROOF_C, 0.4))
        for x in range(TILE):
            self.px(tile, x, 0, ROOF_L)
            self.px(tile, x, 1, _mix(ROOF_L, ROOF_C, 0.4))
            self.px(tile, x, 5, INK, 0.8)
            self.px(tile, x, 6, INK, 0.4)
        for x in range(3, TILE, 8):
            self.fill(tile, x, 2, x + 2, 5, ROOF_L, 0.35)
        # a little moonlight frost on the tiles
        for _ in range(10):
            self.px(tile, rng.randint(0, 31), rng.randint(8, 30), MOON, 0.35)
        if left or right:
            # upturned eave: cut the outer lower corner in a curve, dark rim
            for y in range(TILE):
                for x in range(TILE):
                    lx = x if left else TILE - 1 - x
                    # curve from (0, 6) down to (10, 31)
                    edge = 10 * ((y - 6) / 25.0) ** 2 if y >= 6 else 0
                    if lx < edge - 0.5:
                        self.cut(tile, x, y)
                    elif lx < edge + 1.5:
                        self.px(tile, x, y, INK, 0.85)
            # the upturned tip
            for i in range(5):
                x = i if left else TILE - 1 - i
                self.px(tile, x, 0 + (i // 2), ROOF_L)
            x = 0 if left else TILE - 1
            for y in range(0, 4):
                self.cut(tile, x, y) if y == 3 else None

    def wall(self, tile, window=False, door=False, left=False, right=False, beam=False):
        """Plaster between timber; neighbouring wall tiles join into one face."""
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(TILE):
                c = _mix(PLASTER_C, PLASTER_D, 0.25 + 0.35 * rng.random())
                self.px(tile, x, y, _shade(c, 0.86))
        # faint cracks and stains
        for _ in range(2):
            x, y = rng.randint(4, 27), rng.randint(4, 27)
            for k in range(rng.randint(3, 7)):
                self.px(tile, x + k // 2, y + k, PLASTER_D, 0.8)
        # a sill beam every storey keeps the face from looking like a grid
        self.fill(tile, 0, TILE - 4, TILE, TILE - 1, TIMBER)
        self.fill(tile, 0, TILE - 1, TILE, TILE, INK, 0.5)
        for x in range(TILE):
            self.px(tile, x, TILE - 4, WOOD_D, 0.8)
        if beam:
            self.fill(tile, 0, 0, TILE, 5, TIMBER)
            for y in range(5, 13):
                for x in range(TILE):
                    self.px(tile, x, y, INK, 0.45 * (1 - (y - 5) / 8))
        if left:
            self.fill(tile, 0, 0, 5, TILE, TIMBER)
            for y in range(TILE):
                self.px(tile, 0, y, WOOD_D)
                self.px(tile, 5, y, INK, 0.45)
        if right:
            self.fill(tile, TILE - 5, 0, TILE, TILE, TIMBER)
            for y in range(TILE):
                self.px(tile, TILE - 1, y, INK, 0.7)
                self.px(tile, TILE - 6, y, INK, 0.3)
        if window:
            # glowing paper window with a lattice
            self.fill(tile, 7, 5, 25, 23, TIMBER)
            for y in range(7, 21):
                for x in range(9, 23):
                    d = math.hypot(x - 16, y - 14) / 10.0
                    self.px(tile, x, y, _mix(GLOW, GLOW_D, min(1, d)))
            for k in (12, 16, 20):
                for t in range(7, 21):
                    self.px(tile, k, t, TIMBER)
            for k in (10, 14, 18):
                for t in range(9, 23):
                    self.px(tile, t, k, TIMBER)
            # warm spill on the plaster
            for y in range(1, 28):
                for x in range(2, 30):
                    if not (7 <= x < 25 and 5 <= y < 23):
                        d = math.hypot(x - 16, y - 14)
                        self.px(tile, x, y, GLOW, max(0, 0.24 - d * 0.012))
        if door:
            self.fill(tile, 7, 3, 25, TILE - 4, TIMBER)
            for x in range(8, 24):
                for y in range(5, TILE - 4):
                    c = WOOD_C if (x - 8) % 5 != 0 else WOOD_D
                    self.px(tile, x, y, _shade(c, 0.72))
            self.px(tile, 20, 17, GLOW)
            self.px(tile, 20, 18, GLOW_D)
            # light leaking under the door
            for x in range(8, 24):
                self.px(tile, x, TILE - 5, GLOW, 0.6)

    # --- decorations (not solid) -------------------------------------------
    def post(self, tile):
        for y in range(TILE):
            for x in range(12, 20):
                c = WOOD_C if x < 15 else WOOD_D
                if x == 12:
                    c = _mix(WOOD_L, WOOD_C, 0.3)
                self.px(tile, x, y, _shade(c, 0.85))
            if y % 11 == 3:
                self.px(tile, 16, y, INK, 0.5)

    def fence(self, tile):
        rng = self.rng(tile)
        for x0 in (2, 12, 22):
            h = 8 + rng.randint(0, 3)
            for y in range(h, TILE):
                for x in range(x0, x0 + 7):
                    c = WOOD_C if x < x0 + 3 else WOOD_D
                    if x == x0:
                        c = _mix(WOOD_L, WOOD_C, 0.4)
                    self.px(tile, x, y, _shade(c, 0.8))
            # pointed top
            for k in range(3):
                for x in range(x0 + k, x0 + 7 - k):
                    self.px(tile, x, h - 1 - k, _shade(WOOD_C, 0.8))
        for yr in (14, 24):
            for x in range(TILE):
                self.px(tile, x, yr, _shade(WOOD_C, 0.7))
                self.px(tile, x, yr + 1, _shade(WOOD_D, 0.8))
                self.px(tile, x, yr + 2, INK, 0.4)

    def lantern(self, tile):
        # hanging paper lantern with a soft halo; the cord runs to the top edge
        cx, cy = 16, 18
        for y in range(TILE):
            for x in range(TILE):
                d = math.hypot(x - cx, (y - cy) * 1.1)
                if d < 15:
                    self.px(tile, x, y, GLOW, 0.28 * (1 - d / 15) ** 1.5)
        for y in range(0, 8):
            self.px(tile, 16, y, INK, 0.9)
        self.fill(tile, 12, 8, 21, 10, INK)
        self.fill(tile, 12, 26, 21, 28, INK)
        for y in range(10, 26):
            for x in range(8, 25):
                dx = (x - 16) / 8.5
                dy = (y - 18) / 8.2
                if dx * dx + dy * dy <= 1:
                    d = math.hypot(dx, dy)
                    c = _mix(GLOW, RED, min(1, 0.35 + d * 0.8))
                    if (x - 8) % 5 == 0:
                        c = _mix(c, RED_D, 0.6)
                    self.px(tile, x, y, c)
        for y in range(28, 31):
            self.px(tile, 15, y, GLOW_D)
            self.px(tile, 17, y, GLOW_D)
        self.px(tile, 16, 31, GLOW_D)

    def tuft(self, tile):
        rng = self.rng(tile)
        for i in range(9):
            x0 = rng.randint(3, 28)
            h = rng.randint(5, 12)
            lean = rng.uniform(-0.35, 0.35)
            for k in range(h):
                x = int(round(x0 + lean * k))
                c = _mix(GRASS_C, GRASS_L, k / h * 0.7)
                self.px(tile, x, TILE - 1 - k, c)
        for i in range(2):
            fx, fy = rng.randint(6, 26), rng.randint(18, 24)
            self.px(tile, fx, fy, (220, 210, 240))
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                self.px(tile, fx + dx, fy + dy, (170, 160, 210), 0.8)

    def stone_lantern(self, tile):
        """A small stone lantern standing on the ground, lit inside."""
        for y in range(TILE):
            for x in range(TILE):
                d = math.hypot(x - 16, (y - 14) * 1.2)
                if d < 14:
                    self.px(tile, x, y, GLOW, 0.2 * (1 - d / 14) ** 1.5)
        self.fill(tile, 9, 28, 23, 32, STONE_D)
        self.fill(tile, 9, 28, 23, 29, STONE_L)
        self.fill(tile, 13, 21, 19, 28, STONE_C)
        self.fill(tile, 13, 21, 14, 28, STONE_L, 0.6)
        self.fill(tile, 10, 18, 22, 21, STONE_C)
        self.fill(tile, 11, 11, 21, 18, STONE_D)
        self.fill(tile, 13, 12, 19, 17, GLOW)
        self.fill(tile, 15, 12, 17, 17, (255, 240, 190))
        # hat
        for i, y in enumerate(range(6, 11)):
            self.fill(tile, 8 - (i // 2) + 2, y, 24 + (i // 2) - 2, y + 1, STONE_C if i else STONE_L)
        self.fill(tile, 7, 10, 25, 11, STONE_D)
        self.fill(tile, 15, 3, 17, 6, STONE_C)

    def banner(self, tile):
        """A shop banner hanging from a short pole (top left)."""
        for x in range(2, 30):
            self.px(tile, x, 2, WOOD_D)
            self.px(tile, x, 1, WOOD_C)
        for y in range(3, 29):
            for x in range(8, 24):
                wave = int(1.2 * math.sin(y * 0.35))
                xx = x + wave
                c = _mix((150, 44, 36), (96, 26, 28), (y - 3) / 26.0)
                self.px(tile, xx, y, c)
        for k in range(8, 24, 3):
            self.px(tile, k, 29, (150, 44, 36))
            self.px(tile, k + 1, 30, (110, 30, 30))
        # a pale disc with a brush stroke
        for y in range(9, 22):
            for x in range(10, 23):
                if math.hypot(x - 16, y - 15) < 5.5:
                    self.px(tile, x, y, (226, 214, 180))
        for k in range(-3, 4):
            self.px(tile, 16 + k, 15 - abs(k) // 2, INK)
            self.px(tile, 16, 15 + k, INK)

    def bush(self, tile):
        rng = self.rng(tile)
        for _ in range(40):
            cx, cy = rng.uniform(4, 28), rng.uniform(16, 30)
            r = rng.uniform(2.5, 5.0)
            for y in range(int(cy - r), int(cy + r) + 1):
                for x in range(int(cx - r), int(cx + r) + 1):
                    if math.hypot(x - cx, y - cy) <= r and y < TILE:
                        t = (y - 14) / 18.0
                        self.px(tile, x, y, _mix(GRASS_L, GRASS_D, min(1, max(0, t + 0.3))))
        for _ in range(3):
            self.px(tile, rng.randint(6, 26), rng.randint(18, 26), (200, 180, 230))

    def interior(self, tile):
        """The dark back wall seen inside a hall: boards in shadow (not solid)."""
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(TILE):
                c = _mix((40, 30, 34), (30, 22, 28), rng.random() * 0.5)
                if x % 8 == 0:
                    c = (22, 16, 22)
                self.px(tile, x, y, c, 0.92)
        for x in range(TILE):
            self.px(tile, x, 30, (22, 16, 22), 0.92)
            self.px(tile, x, 31, (22, 16, 22), 0.92)

    def paint(self):
        self.grass_top(T_GRASS_TOP)
        self.grass_top(T_GRASS_TOP_L, left=True)
        self.grass_top(T_GRASS_TOP_R, right=True)
        self.earth(T_EARTH)
        self.earth(T_EARTH_L)
        self.side_edge(T_EARTH_L, True, EARTH_D, EARTH_L)
        self.earth(T_EARTH_R)
        self.side_edge(T_EARTH_R, False, EARTH_D, EARTH_L)
        self.earth(T_EARTH_ROCK, rock=True)
        self.grass_top_single(T_GRASS_TOP_1)
        self.stone_top(T_STONE_TOP)
        self.stone_top(T_STONE_TOP_L, left=True)
        self.stone_top(T_STONE_TOP_R, right=True)
        self.stone(T_STONE)
        self.stone(T_STONE_L, left=True)
        self.stone(T_STONE_R, right=True)
        self.pillar(T_PILLAR)
        self.pillar(T_PILLAR_TOP, top=True)
        self.plank(T_PLANK_L, left=True)
        self.plank(T_PLANK)
        self.plank(T_PLANK_R, right=True)
        self.plank_single(T_PLANK_1)
        self.roof(T_ROOF_L, left=True)
        self.roof(T_ROOF)
        self.roof(T_ROOF_R, right=True)
        self.crate(T_CRATE)
        self.wall(T_WALL)
        self.wall(T_WALL_WINDOW, window=True)
        self.wall(T_WALL_DOOR, door=True)
        self.wall(T_WALL_L, left=True)
        self.wall(T_WALL_R, right=True)
        self.wall(T_WALL_BEAM, beam=True)
        self.post(T_POST)
        self.fence(T_FENCE)
        self.lantern(T_LANTERN)
        self.tuft(T_TUFT)
        self.meta(T_META)
        for t, side in ((T_EARTH_DEEP, None), (T_EARTH_DEEP_L, True), (T_EARTH_DEEP_R, False)):
            self.earth(t)
            if side is not None:
                self.side_edge(t, side, EARTH_D, EARTH_L)
            self.fill(t, 0, 0, TILE, TILE, (22, 16, 20), 0.26)
        self.stone(T_STONE_DEEP)
        self.fill(T_STONE_DEEP, 0, 0, TILE, TILE, (16, 16, 26), 0.3)
        self.stone_lantern(T_STONE_LANTERN)
        self.banner(T_BANNER)
        self.bush(T_BUSH)
        self.interior(T_INTERIOR)
        return self.c


def paint_tileset(path):
    canvas = Painter().paint()
    canvas.save(path)
    return canvas.w, canvas.h
