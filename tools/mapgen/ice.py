"""The ice area's tile set ("IceMap"): a glacier at night.

Snow-capped rock under moonlight, clear ice shelves and blocks, ice pillars;
icicles, frozen pines, snow drifts and ice crystals as decoration, and the blue
wall of a crevasse as a backdrop.
"""
import math
import sys

from tilepaint import TILE, TilePainter, mix
from level import LevelBase, _hash

NAME = "ice_tiles"
COLUMNS = 8

# Tile ids (0-based, as in the .tsx); the global id in a map is id + 1.
# Terrain (solid on "background").
T_TOP, T_TOP_L, T_TOP_R, T_TOP_1, T_ROCK, T_ROCK_L, T_ROCK_R, T_ROCK_FROST = range(0, 8)
T_DEEP, T_DEEP_L, T_DEEP_R, T_UNDER, T_SHELF_L, T_SHELF, T_SHELF_R, T_SHELF_1 = range(8, 16)
T_BLOCK, T_PILLAR, T_PILLAR_TOP = range(16, 19)
# Decorations (never on "background").
T_ICICLES, T_PINE_TOP, T_PINE_BASE, T_PINE_SMALL, T_DRIFT, T_CRYSTAL, T_CREVASSE = range(19, 26)
# The ground mark of the hidden "meta" layer.
T_META = 26

TILE_COUNT = 27

AUDIO = {t: "snow" for t in (T_TOP, T_TOP_L, T_TOP_R, T_TOP_1)}
AUDIO.update({t: "stone" for t in (T_ROCK, T_ROCK_L, T_ROCK_R, T_ROCK_FROST, T_DEEP, T_DEEP_L, T_DEEP_R, T_UNDER)})
AUDIO.update({t: "ice" for t in (T_SHELF_L, T_SHELF, T_SHELF_R, T_SHELF_1, T_BLOCK, T_PILLAR, T_PILLAR_TOP)})
DECOR = (T_ICICLES, T_PINE_TOP, T_PINE_BASE, T_PINE_SMALL, T_DRIFT, T_CRYSTAL, T_CREVASSE)

# Palette (moonlit night).
ROCK = {"base": (50, 58, 78), "dark": (28, 32, 48), "light": (92, 104, 130), "stone": (66, 74, 96)}
SNOW = (214, 228, 246)
SNOW_D = (150, 170, 206)
SNOW_L = (246, 250, 255)
ICE = (120, 178, 220)
ICE_D = (56, 104, 160)
ICE_L = (200, 236, 255)
PINE = (30, 52, 56)
PINE_D = (18, 32, 38)
INK = (12, 14, 24)


class Painter(TilePainter):
    def __init__(self, seed=20240813):
        super().__init__(COLUMNS, TILE_COUNT, seed)

    def rock(self, tile, left=False, right=False, deep=False, frost=False):
        TilePainter.rock(self, tile, ROCK, stones=2)
        rng = self.rng(tile + 300)
        if deep:
            self.darken(tile, (10, 12, 24), 0.35)
        if frost:
            for _ in range(5):
                x, y = rng.randint(3, 28), rng.randint(3, 28)
                for k in range(rng.randint(3, 6)):
                    self.px(tile, x + k, y - k // 2, ICE_L, 0.6)
        if left:
            self.side_edge(tile, True, INK, ROCK["light"], 3)
        if right:
            self.side_edge(tile, False, INK, ROCK["light"], 3)

    def snow_top(self, tile, left=False, right=False):
        self.rock(tile, left=left, right=right)
        rng = self.rng(tile + 900)
        for x in range(TILE):
            d = 9 + int(2.2 * math.sin(x * 0.45 + rng.random() * 0.7)) + rng.randint(0, 1)
            for y in range(d):
                self.px(tile, x, y, mix(SNOW_L, SNOW_D, y / d))
            self.px(tile, x, d, SNOW_D, 0.7)
            self.px(tile, x, d + 1, INK, 0.4)
            if rng.random() < 0.12:  # a drip of snow
                for k in range(rng.randint(2, 4)):
                    self.px(tile, x, d + k, SNOW_D, 0.8)
        for x in range(TILE):
            if rng.random() < 0.2:
                self.px(tile, x, rng.randint(1, 5), (255, 255, 255))
        if left or right:
            self.ledge_ends(tile, left, right, INK, SNOW_D, r=7, width=2)

    def under(self, tile):
        """The underside of an overhang, fringed with small icicles."""
        self.rock(tile)
        rng = self.rng(tile + 77)
        for x0 in range(2, TILE, 5):
            h = rng.randint(3, 8)
            for k in range(h):
                self.px(tile, x0, TILE - 1 - k, ICE_L if k > h - 3 else ICE, 0.9)

    def shelf(self, tile, left=False, right=False):
        """A shelf of clear ice with a snow line on top and icicles under it."""
        rng = self.rng(tile)
        for y in range(3, 16):
            for x in range(TILE):
                t = (y - 3) / 13
                self.px(tile, x, y, mix(ICE, ICE_D, t), 0.92)
        for x in range(TILE):
            for y in range(0, 4):
                self.px(tile, x, y, mix(SNOW_L, SNOW, y / 4))
            self.px(tile, x, 15, ICE_D)
        for k in range(4):  # glints
            gx = rng.randint(4, 26)
            for d in range(5):
                self.px(tile, gx + d, 6 + d, ICE_L, 0.7)
        for x0 in range(3, TILE, 6):
            h = rng.randint(4, 13)
            for k in range(h):
                w = 1 if k < h - 3 else 0
                for dx in range(-w, w + 1):
                    self.px(tile, x0 + rng.randint(0, 1) + dx, 16 + k, ICE_L if dx < 0 else ICE, 0.9)
        for side, x in ((left, 0), (right, TILE - 3)):
            if side:
                for y in range(16):
                    for i in range(3):
                        self.px(tile, x + i, y, ICE_D, 0.6)
        if left:
            self.round_corners(tile, 4, True, False)
        if right:
            self.round_corners(tile, 4, False, True)

    def block(self, tile):
        """A cube of old blue ice."""
        self.fill(tile, 0, 0, TILE, TILE, ICE_D)
        for y in range(TILE):
            for x in range(TILE):
                self.px(tile, x, y, ICE, 0.5 * (1 - (x + y) / 64))
        for i in range(TILE):
            self.px(tile, i, 0, ICE_L)
            self.px(tile, 0, i, ICE_L, 0.7)
            self.px(tile, i, TILE - 1, INK, 0.6)
            self.px(tile, TILE - 1, i, INK, 0.6)
        for k in range(5, 22):
            self.px(tile, k, 27 - k, ICE_L, 0.55)
            self.px(tile, k + 4, 27 - k, ICE_L, 0.25)
        for y in range(3):
            for x in range(TILE):
                self.px(tile, x, y, SNOW_L)

    def pillar(self, tile, top=False):
        for y in range(TILE):
            for x in range(6, 26):
                u = (x - 6) / 19
                self.px(tile, x, y, mix(ICE_L, ICE_D, abs(u - 0.25) * 1.3), 0.95)
            self.px(tile, 6, y, ICE_L)
            self.px(tile, 25, y, INK, 0.7)
        if top:
            self.fill(tile, 4, 0, 28, 5, SNOW)
            self.fill(tile, 4, 0, 28, 1, SNOW_L)

    # --- decorations ----------------------------------------------------
    def icicles(self, tile):
        rng = self.rng(tile)
        for x0 in range(2, TILE, 4):
            h = rng.randint(6, 26)
            for k in range(h):
                w = max(0, 2 - k * 3 // h)
                for dx in range(-w, w + 1):
                    self.px(tile, x0 + dx, k, ICE_L if dx <= 0 else ICE, 0.92)

    def pine(self, tile, part):
        """A frozen pine: a top, a base with the trunk, or a small one whole."""
        tiers = {"top": [(4, 12, 0), (14, 14, 0), (24, 15, 0)], "base": [(0, 15, 0), (12, 15, 0)],
                 "small": [(10, 8, 0), (18, 11, 0)]}[part]
        rng = self.rng(tile)
        for (y0, half, _) in tiers:
            h = 12
            for k in range(h):
                w = int(half * (k + 2) / (h + 2))
                for x in range(16 - w, 16 + w + 1):
                    self.px(tile, x, y0 + k, PINE if x < 16 else PINE_D)
                # snow on the upper side of each tier
                self.px(tile, 16 - w, y0 + k, SNOW, 0.9)
                if k < 3:
                    for x in range(16 - w, 16 + 1):
                        self.px(tile, x, y0 + k, SNOW_L, 0.85)
        if part == "top":
            self.fill(tile, 15, 0, 17, 5, SNOW_L)
        if part in ("base", "small"):
            y_trunk = 24 if part == "base" else 29
            self.fill(tile, 14, y_trunk, 18, TILE, (52, 38, 40))
        for _ in range(6):
            self.px(tile, rng.randint(6, 26), rng.randint(2, 28), SNOW_L, 0.8)

    def drift(self, tile):
        for x in range(TILE):
            h = int(8 * math.sin(math.pi * (x + 0.5) / TILE) ** 0.7)
            for k in range(h):
                self.px(tile, x, TILE - 1 - k, mix(SNOW, SNOW_L, k / max(1, h)))
            if h:
                self.px(tile, x, TILE - h, SNOW_L)

    def crystal(self, tile):
        self.halo(tile, 16, 22, 14, ICE, 0.3)
        for (x0, h, lean) in ((11, 13, -0.35), (16, 21, 0.0), (21, 11, 0.3)):
            for k in range(h):
                w = max(0, 3 - k * 3 // h)
                x = int(x0 + lean * k)
                for dx in range(-w, w + 1):
                    self.px(tile, x + dx, TILE - 1 - k, ICE_L if dx < 0 else (ICE if dx == 0 else ICE_D))

    def crevasse(self, tile):
        """The blue wall of a crevasse seen behind the ledges (not solid)."""
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(TILE):
                c = mix((34, 58, 92), (22, 38, 66), rng.random() * 0.5 + 0.3 * math.sin(x * 0.3 + y * 0.1))
                self.px(tile, x, y, c, 0.93)
        for k in range(3):
            y0 = rng.randint(4, 28)
            for x in range(TILE):
                self.px(tile, x, y0 + int(2 * math.sin(x * 0.2 + k)), (70, 110, 150), 0.4)

    def paint(self):
        self.snow_top(T_TOP)
        self.snow_top(T_TOP_L, left=True)
        self.snow_top(T_TOP_R, right=True)
        self.snow_top(T_TOP_1, left=True, right=True)
        self.rock(T_ROCK)
        self.rock(T_ROCK_L, left=True)
        self.rock(T_ROCK_R, right=True)
        self.rock(T_ROCK_FROST, frost=True)
        self.rock(T_DEEP, deep=True)
        self.rock(T_DEEP_L, left=True, deep=True)
        self.rock(T_DEEP_R, right=True, deep=True)
        self.under(T_UNDER)
        self.shelf(T_SHELF_L, left=True)
        self.shelf(T_SHELF)
        self.shelf(T_SHELF_R, right=True)
        self.shelf(T_SHELF_1, left=True, right=True)
        self.block(T_BLOCK)
        self.pillar(T_PILLAR)
        self.pillar(T_PILLAR_TOP, top=True)
        self.icicles(T_ICICLES)
        self.pine(T_PINE_TOP, "top")
        self.pine(T_PINE_BASE, "base")
        self.pine(T_PINE_SMALL, "small")
        self.drift(T_DRIFT)
        self.crystal(T_CRYSTAL)
        self.crevasse(T_CREVASSE)
        self.meta(T_META)
        return self.c


def paint_tileset(path):
    canvas = Painter().paint()
    canvas.save(path)
    return canvas.w, canvas.h


# --- levels on this tile set -------------------------------------------------
ROCK_M, SHELF_M, BLOCK_M, PILLAR_M = "r", "i", "b", "p"


class IceLevel(LevelBase):
    """An ice level: snow-capped rock (`ground`), ice shelves, ice blocks and pillars."""
    SOLID = frozenset({ROCK_M, SHELF_M, BLOCK_M, PILLAR_M})
    GROUND = ROCK_M
    MATERIALS = {
        ROCK_M: {"top": T_TOP, "top_l": T_TOP_L, "top_r": T_TOP_R, "top_1": T_TOP_1, "body": T_ROCK,
                 "body_l": T_ROCK_L, "body_r": T_ROCK_R, "body_alt": T_ROCK_FROST, "deep": T_DEEP,
                 "deep_l": T_DEEP_L, "deep_r": T_DEEP_R, "under": T_UNDER},
        SHELF_M: {"l": T_SHELF_L, "mid": T_SHELF, "r": T_SHELF_R, "one": T_SHELF_1},
        BLOCK_M: {"l": T_BLOCK, "mid": T_BLOCK, "r": T_BLOCK, "one": T_BLOCK},
        PILLAR_M: {"top": T_PILLAR_TOP, "body": T_PILLAR, "pillar": T_PILLAR, "pillar_top": T_PILLAR_TOP},
    }

    def shelf(self, c0, c1, row):
        self.fill(SHELF_M, c0, c1, row, row)

    def pine(self, col, stand_row):
        """A frozen pine two tiles tall on the surface of `stand_row`."""
        self.decor[(col, stand_row - 1)] = T_PINE_BASE
        self.decor[(col, stand_row - 2)] = T_PINE_TOP

    def auto_decor(self):
        """Snow drifts on some open snow tops."""
        for c in range(40):
            for r in range(1, 23):
                if self.grid[r][c] == ROCK_M and not self.solid(c, r - 1) and (c, r - 1) not in self.decor:
                    if _hash(c, r, self.number + 13) % 6 == 0:
                        self.decor[(c, r - 1)] = T_DRIFT


IceLevel.tiles = sys.modules[__name__]


def sample():
    """Ice level 2 as drawn to show the tile set: the hero on a snowy ledge with a
    pine, a crevasse, an ice shelf hung with icicles and a high rock for the enemies."""
    lv = IceLevel(2, "极川二")
    lv.ground(0, 10, 17)
    lv.pit(11, 14)
    lv.ground(11, 14, 21)
    for c in range(11, 15):
        for r in range(17, 21):
            lv.backdrop[(c, r)] = T_CREVASSE
    lv.ground(15, 39, 19)
    lv.shelf(19, 24, 13)
    for c in (19, 21, 23):
        lv.decor[(c, 14)] = T_ICICLES
    lv.fill(PILLAR_M, 27, 27, 17, 18)
    lv.fill(ROCK_M, 30, 39, 16, 18)
    lv.fill(BLOCK_M, 8, 8, 16, 16)
    lv.pine(2, 17)
    lv.pine(37, 16)
    lv.decor[(4, 16)] = T_PINE_SMALL
    lv.decor[(25, 18)] = T_CRYSTAL
    lv.set_hero(5)
    lv.jar(19, 13)
    lv.jar(33)
    lv.thrower(35)
    return lv
