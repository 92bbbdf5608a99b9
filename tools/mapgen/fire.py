"""The fire area's tile set ("FireMap"): a lava cave at night.

Dark basalt ledges whose upper edges catch the red light of the lava, glowing
cracks in the rock, basalt columns, forged-iron walkways; lava pools, lava falls,
braziers, fire crystals and embers as decoration. Lava is never solid: it is a
decoration sitting in a pit over a basalt floor (give the pit columns no ground
mark, so that monsters jump over it).
"""
import math
import sys

from tilepaint import TILE, TilePainter, mix, shade
from level import LevelBase, _hash

NAME = "fire_tiles"
COLUMNS = 8

# Tile ids (0-based, as in the .tsx); the global id in a map is id + 1.
# Terrain (solid on "background").
T_TOP, T_TOP_L, T_TOP_R, T_TOP_1, T_BASALT, T_BASALT_L, T_BASALT_R, T_BASALT_CRACK = range(0, 8)
T_DEEP, T_DEEP_L, T_DEEP_R, T_DEEP_CRACK, T_UNDER, T_COLUMN, T_COLUMN_TOP, T_SLAB = range(8, 16)
T_GRATE_L, T_GRATE, T_GRATE_R, T_GRATE_1 = range(16, 20)
# Decorations (never on "background").
T_LAVA_TOP, T_LAVA, T_LAVA_FALL, T_BRAZIER, T_CRYSTAL, T_EMBERS, T_STALACTITE, T_CAVE_WALL = range(20, 28)
T_CAVE_VEIN = 28
# The ground mark of the hidden "meta" layer.
T_META = 29

TILE_COUNT = 30

AUDIO = {t: "stone" for t in range(T_TOP, T_SLAB + 1)}
AUDIO.update({t: "metal" for t in (T_GRATE_L, T_GRATE, T_GRATE_R, T_GRATE_1)})
DECOR = (T_LAVA_TOP, T_LAVA, T_LAVA_FALL, T_BRAZIER, T_CRYSTAL, T_EMBERS, T_STALACTITE, T_CAVE_WALL, T_CAVE_VEIN)

# Palette (night, lit from below by the lava).
BASALT = {"base": (46, 38, 46), "dark": (24, 19, 26), "light": (78, 62, 70), "stone": (60, 50, 58)}
RIM = (196, 92, 52)
RIM_D = (120, 48, 36)
LAVA_HOT = (255, 228, 120)
LAVA = (255, 128, 36)
LAVA_D = (190, 52, 22)
CRUST = (70, 24, 20)
IRON = (70, 64, 70)
IRON_D = (34, 30, 36)
IRON_L = (128, 116, 116)
INK = (14, 10, 14)


class Painter(TilePainter):
    def __init__(self, seed=20240712):
        super().__init__(COLUMNS, TILE_COUNT, seed)

    # --- basalt -------------------------------------------------------
    def basalt(self, tile, left=False, right=False, deep=False, crack=False):
        self.rock(tile, BASALT, stones=1)
        rng = self.rng(tile + 500)
        # columnar joints: faint vertical seams
        for x in (rng.randint(6, 12), rng.randint(19, 26)):
            for y in range(TILE):
                self.px(tile, x + (y // 11) % 2, y, BASALT["dark"], 0.7)
        if deep:
            self.darken(tile, (12, 8, 14), 0.35)
        if crack:
            self.crack(tile, rng, (236, 130, 56), LAVA_D, length=30, width=1.4)
        if left:
            self.side_edge(tile, True, INK, RIM_D, 3)
        if right:
            self.side_edge(tile, False, INK, RIM_D, 3)

    def top(self, tile, left=False, right=False):
        self.basalt(tile)
        rng = self.rng(tile + 900)
        # crust band with a warm rim: the lava light catches the upper edge
        for x in range(TILE):
            d = 6 + int(1.5 * math.sin(x * 0.5 + rng.random()))
            for y in range(d):
                self.px(tile, x, y, mix((58, 44, 50), BASALT["dark"], y / d))
            self.px(tile, x, d, INK, 0.7)
            self.px(tile, x, 0, RIM, 0.9)
            self.px(tile, x, 1, RIM_D, 0.7)
            if rng.random() < 0.12:
                self.px(tile, x, 2, LAVA, 0.5)
        if left or right:
            self.ledge_ends(tile, left, right, INK, RIM_D, r=6)

    def under(self, tile):
        """The underside of an overhang: drips of rock and a faint glow reflected from below."""
        self.basalt(tile)
        rng = self.rng(tile + 77)
        for x in range(TILE):
            self.px(tile, x, TILE - 1, RIM_D, 0.8)
        for _ in range(3):
            x0, h = rng.randint(3, 27), rng.randint(4, 9)
            for k in range(h):
                w = max(1, 3 - k // 3)
                for dx in range(-w, w + 1):
                    self.px(tile, x0 + dx, TILE - 1 - k, INK, 0.4)
        for y in range(TILE - 6, TILE):
            for x in range(TILE):
                self.px(tile, x, y, RIM_D, 0.08 * (y - TILE + 7))

    def column(self, tile, top=False):
        """A basalt column: hexagonal prism with lit edges."""
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(3, 29):
                u = (x - 3) / 25.0
                c = mix((70, 56, 64), BASALT["dark"], abs(u - 0.3) * 1.4)
                self.px(tile, x, y, c)
            self.px(tile, 3, y, RIM_D)
            self.px(tile, 28, y, INK)
            self.px(tile, 11, y, BASALT["dark"], 0.6)
            self.px(tile, 21, y, BASALT["dark"], 0.6)
        for y in (rng.randint(6, 12), rng.randint(20, 27)):
            for x in range(3, 29):
                self.px(tile, x, y, INK, 0.75)
                self.px(tile, x, y + 1, RIM_D, 0.35)
        if top:
            for y in range(5):
                for x in range(3 + (4 - y), 29 - (4 - y)):
                    self.px(tile, x, y, mix(RIM, (70, 56, 64), y / 5))
            for y in range(5):
                for x in range(3, 3 + (4 - y)):
                    self.cut(tile, x, y)
                for x in range(29 - (4 - y), 29):
                    self.cut(tile, x, y)
        for y in range(TILE):
            for x in list(range(0, 3)) + list(range(29, 32)):
                self.cut(tile, x, y)

    def slab(self, tile):
        """A loose block of obsidian: a glassy cube with sharp highlights."""
        self.fill(tile, 0, 0, TILE, TILE, (30, 22, 34))
        for y in range(TILE):
            for x in range(TILE):
                if x + y < 20:
                    self.px(tile, x, y, (62, 46, 70), 0.6 * (1 - (x + y) / 20))
        for i in range(TILE):
            self.px(tile, i, 0, RIM)
            self.px(tile, 0, i, RIM_D)
            self.px(tile, i, TILE - 1, INK)
            self.px(tile, TILE - 1, i, INK)
        for k in range(6, 20):
            self.px(tile, k, 26 - k, (170, 130, 170), 0.5)

    def grate(self, tile, left=False, right=False):
        """A forged-iron walkway: a riveted deck over a lattice."""
        self.fill(tile, 0, 0, TILE, 8, IRON)
        for x in range(TILE):
            self.px(tile, x, 0, RIM)
            self.px(tile, x, 1, IRON_L)
            self.px(tile, x, 7, IRON_D)
        for nx in range(3, TILE, 8):
            self.px(tile, nx, 4, IRON_L)
            self.px(tile, nx + 1, 5, IRON_D)
        for y in range(8, 22):
            for x in range(TILE):
                if (x + y) % 8 in (0, 1) or (x - y) % 8 in (0, 1):
                    self.px(tile, x, y, IRON_D)
        for x in range(TILE):
            self.px(tile, x, 21, IRON)
            self.px(tile, x, 22, INK, 0.8)
        for side, x in ((left, 0), (right, TILE - 4)):
            if side:
                self.fill(tile, x, 0, x + 4, 28, IRON_D)
                self.fill(tile, x + 1, 0, x + 2, 28, IRON_L, 0.5)

    # --- decorations ----------------------------------------------------
    def lava(self, tile, surface=False):
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(TILE):
                w = 0.5 + 0.5 * math.sin(x * 0.35 + y * 0.2 + 1.3 * math.sin(y * 0.3 + x * 0.1))
                c = mix(LAVA_D, LAVA, w)
                if w > 0.92:
                    c = mix(LAVA, LAVA_HOT, (w - 0.92) / 0.08)
                self.px(tile, x, y, c)
        # dark crust floating on it
        for _ in range(3):
            self.blob(tile, rng.uniform(4, 28), rng.uniform(6, 28), rng.uniform(2, 4), rng.uniform(1, 2), CRUST)
        if surface:
            for y in range(10):
                for x in range(TILE):
                    self.cut(tile, x, y)
            for x in range(TILE):
                h = 10 + int(1.2 * math.sin(x * 0.6))
                self.px(tile, x, h, LAVA_HOT)
                self.px(tile, x, h + 1, LAVA_HOT, 0.7)
                for y in range(0, h):
                    self.px(tile, x, y, LAVA, 0.22 * (y / h) ** 2)
            for bx in (rng.randint(5, 12), rng.randint(20, 27)):
                self.blob(tile, bx, 10, 2.5, 2, LAVA_HOT, edge=LAVA)

    def lava_fall(self, tile):
        """A thin stream of lava pouring from a crack above, with a glow around it."""
        self.halo(tile, 16, 16, 16, LAVA, 0.25, squash=0.2)
        for y in range(TILE):
            w = 4 + int(1.5 * math.sin(y * 0.5))
            for x in range(16 - w, 16 + w):
                t = abs(x - 16) / w
                self.px(tile, x, y, mix(LAVA_HOT, LAVA_D, t))

    def brazier(self, tile):
        """An iron fire bowl on three legs."""
        self.halo(tile, 16, 10, 16, LAVA, 0.35)
        for x, y0 in ((10, 20), (16, 20), (22, 20)):
            for y in range(y0, TILE):
                self.px(tile, x, y, IRON_D)
                self.px(tile, x + 1, y, IRON)
        for y in range(14, 21):
            half = 10 - (y - 14)
            for x in range(16 - half, 16 + half):
                self.px(tile, x, y, IRON if y > 15 else IRON_L)
        for x in range(5, 27):
            self.px(tile, x, 14, RIM)
        rng = self.rng(tile)
        for _ in range(26):
            x = rng.uniform(9, 23)
            h = rng.uniform(4, 12) * (1 - abs(x - 16) / 9)
            for k in range(int(h)):
                self.px(tile, int(x), 13 - k, mix(LAVA_HOT, LAVA, k / max(1, h)), 0.9)

    def crystal(self, tile):
        """A cluster of fire crystals growing from the floor."""
        self.halo(tile, 16, 22, 15, LAVA, 0.25)
        for (x0, h, lean) in ((10, 14, -0.3), (16, 22, 0.0), (22, 12, 0.35)):
            for k in range(h):
                w = max(0, 3 - k * 3 // h)
                x = int(x0 + lean * k)
                for dx in range(-w, w + 1):
                    c = LAVA_HOT if dx < 0 else (LAVA if dx == 0 else LAVA_D)
                    self.px(tile, x + dx, TILE - 1 - k, c)

    def embers(self, tile):
        """Glowing embers and ash on the floor (stand it on a ledge top)."""
        rng = self.rng(tile)
        for _ in range(18):
            x, y = rng.randint(2, 29), rng.randint(24, 31)
            self.px(tile, x, y, rng.choice([LAVA, LAVA_HOT, RIM_D]))
        for _ in range(6):
            x, y = rng.randint(4, 28), rng.randint(4, 20)
            self.px(tile, x, y, LAVA_HOT, 0.8)
            self.px(tile, x, y + 1, LAVA, 0.4)

    def stalactite(self, tile):
        for (x0, h) in ((8, 18), (17, 28), (25, 12)):
            for k in range(h):
                w = max(0, 4 - k * 4 // h)
                for dx in range(-w, w + 1):
                    self.px(tile, x0 + dx, k, BASALT["light"] if dx < 0 else BASALT["dark"])
            self.px(tile, x0, h, RIM, 0.8)

    def cave_wall(self, tile, vein=False):
        """The cave's back wall behind the ledges (not solid): dark rock in shadow."""
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(TILE):
                c = mix((30, 22, 30), (20, 14, 22), rng.random() * 0.6)
                self.px(tile, x, y, c, 0.94)
        if vein:
            self.crack(tile, rng, (200, 80, 40), (160, 50, 30), length=32, width=1.0)

    def paint(self):
        self.top(T_TOP)
        self.top(T_TOP_L, left=True)
        self.top(T_TOP_R, right=True)
        self.top(T_TOP_1, left=True, right=True)
        self.basalt(T_BASALT)
        self.basalt(T_BASALT_L, left=True)
        self.basalt(T_BASALT_R, right=True)
        self.basalt(T_BASALT_CRACK, crack=True)
        self.basalt(T_DEEP, deep=True)
        self.basalt(T_DEEP_L, left=True, deep=True)
        self.basalt(T_DEEP_R, right=True, deep=True)
        self.basalt(T_DEEP_CRACK, deep=True, crack=True)
        self.under(T_UNDER)
        self.column(T_COLUMN)
        self.column(T_COLUMN_TOP, top=True)
        self.slab(T_SLAB)
        self.grate(T_GRATE_L, left=True)
        self.grate(T_GRATE)
        self.grate(T_GRATE_R, right=True)
        self.grate(T_GRATE_1, left=True, right=True)
        self.lava(T_LAVA_TOP, surface=True)
        self.lava(T_LAVA)
        self.lava_fall(T_LAVA_FALL)
        self.brazier(T_BRAZIER)
        self.crystal(T_CRYSTAL)
        self.embers(T_EMBERS)
        self.stalactite(T_STALACTITE)
        self.cave_wall(T_CAVE_WALL)
        self.cave_wall(T_CAVE_VEIN, vein=True)
        self.meta(T_META)
        return self.c


def paint_tileset(path):
    canvas = Painter().paint()
    canvas.save(path)
    return canvas.w, canvas.h


# --- levels on this tile set -------------------------------------------------
BASALT_M, COLUMN_M, SLAB_M, GRATE_M = "b", "k", "o", "g"


class FireLevel(LevelBase):
    """A fire level: basalt (`ground`), columns, obsidian blocks and iron walkways."""
    SOLID = frozenset({BASALT_M, COLUMN_M, SLAB_M, GRATE_M})
    GROUND = BASALT_M
    MATERIALS = {
        BASALT_M: {"top": T_TOP, "top_l": T_TOP_L, "top_r": T_TOP_R, "top_1": T_TOP_1, "body": T_BASALT,
                   "body_l": T_BASALT_L, "body_r": T_BASALT_R, "body_alt": T_BASALT_CRACK, "deep": T_DEEP,
                   "deep_l": T_DEEP_L, "deep_r": T_DEEP_R, "deep_alt": T_DEEP_CRACK, "under": T_UNDER},
        COLUMN_M: {"top": T_COLUMN_TOP, "body": T_COLUMN, "pillar": T_COLUMN, "pillar_top": T_COLUMN_TOP},
        SLAB_M: {"l": T_SLAB, "mid": T_SLAB, "r": T_SLAB, "one": T_SLAB},
        GRATE_M: {"l": T_GRATE_L, "mid": T_GRATE, "r": T_GRATE_R, "one": T_GRATE_1},
    }

    def lava_pool(self, c0, c1, surface_row):
        """A pit of lava: its surface on `surface_row`, lava below it, a basalt floor
        under that, and no ground marks (monsters jump over)."""
        self.pit(c0, c1)
        self.ground(c0, c1, surface_row + 2)
        for c in range(c0, c1 + 1):
            self.decor[(c, surface_row)] = T_LAVA_TOP
            self.decor[(c, surface_row + 1)] = T_LAVA
            self.meta_skip.add(c)

    def walkway(self, c0, c1, row):
        self.fill(GRATE_M, c0, c1, row, row)

    def auto_decor(self):
        """Embers on some open basalt tops."""
        for c in range(40):
            for r in range(1, 23):
                if self.grid[r][c] == BASALT_M and not self.solid(c, r - 1) and (c, r - 1) not in self.decor:
                    if _hash(c, r, self.number + 11) % 6 == 0:
                        self.decor[(c, r - 1)] = T_EMBERS


FireLevel.tiles = sys.modules[__name__]


def sample():
    """Fire level 2 as drawn to show the tile set: a ledge for the hero, a lava pool,
    columns, a walkway and a high ledge for the enemies."""
    lv = FireLevel(2, "熔炎二")
    lv.ground(0, 11, 17)
    lv.lava_pool(12, 16, 20)
    lv.ground(17, 39, 19)
    lv.fill(COLUMN_M, 19, 19, 17, 18)
    lv.fill(BASALT_M, 28, 39, 16, 18)
    lv.walkway(21, 25, 13)
    lv.fill(SLAB_M, 8, 8, 16, 16)
    lv.decor[(3, 16)] = T_BRAZIER
    lv.decor[(31, 15)] = T_BRAZIER
    lv.decor[(36, 15)] = T_CRYSTAL
    lv.decor[(26, 18)] = T_CRYSTAL
    lv.set_hero(5)
    lv.jar(21, 13)
    lv.jar(33)
    lv.thrower(37)
    return lv
