"""The tower area's tile set ("TowerMap"): the inside of a demon tower at night.

Stone floors and walls, red-lacquered beams and columns with gold trim; paper
lanterns, hanging chains, talismans and incense burners as decoration; dark
wooden panels and moonlit lattice windows as a backdrop.
"""
import math
import sys

from tilepaint import TILE, TilePainter, mix
from level import LevelBase

NAME = "tower_tiles"
COLUMNS = 8

# Tile ids (0-based, as in the .tsx); the global id in a map is id + 1.
# Terrain (solid on "background").
T_FLOOR, T_FLOOR_L, T_FLOOR_R, T_FLOOR_1, T_STONE, T_STONE_L, T_STONE_R, T_STONE_DEEP = range(0, 8)
T_BEAM_L, T_BEAM, T_BEAM_R, T_BEAM_1, T_COLUMN, T_COLUMN_TOP = range(8, 14)
# Decorations (never on "background").
T_LANTERN, T_CHAIN, T_TALISMAN, T_INCENSE, T_PANEL, T_WINDOW, T_PANEL_COLUMN = range(14, 21)
# The ground mark of the hidden "meta" layer.
T_META = 21

TILE_COUNT = 22

AUDIO = {t: "stone" for t in range(T_FLOOR, T_STONE_DEEP + 1)}
AUDIO.update({t: "wood" for t in (T_BEAM_L, T_BEAM, T_BEAM_R, T_BEAM_1, T_COLUMN, T_COLUMN_TOP)})
DECOR = (T_LANTERN, T_CHAIN, T_TALISMAN, T_INCENSE, T_PANEL, T_WINDOW, T_PANEL_COLUMN)

# Palette (lamplight and moonlight).
BRICKS = {"mortar": (22, 20, 28), "stone": (70, 68, 82), "stone2": (58, 58, 74), "light": (112, 110, 128),
          "dark": (40, 38, 50), "moss": None}
SLAB = (96, 92, 106)
SLAB_L = (150, 144, 160)
LACQUER = (150, 30, 32)
LACQUER_D = (86, 16, 22)
LACQUER_L = (206, 70, 58)
GOLD = (222, 176, 78)
GOLD_D = (150, 108, 44)
GLOW = (255, 200, 120)
PAPER = (236, 206, 112)
IRON = (84, 84, 96)
IRON_L = (140, 140, 156)
WOOD = (44, 28, 30)
WOOD_D = (28, 18, 22)
INK = (14, 10, 16)


class Painter(TilePainter):
    def __init__(self, seed=20240914):
        super().__init__(COLUMNS, TILE_COUNT, seed)

    def stone(self, tile, left=False, right=False, deep=False):
        self.bricks(tile, BRICKS, rows=((0, 10), (10, 21), (21, 32)), width=16)
        if deep:
            self.darken(tile, (10, 8, 16), 0.35)
        if left:
            self.side_edge(tile, True, INK, BRICKS["light"], 2)
        if right:
            self.side_edge(tile, False, INK, BRICKS["light"], 2)

    def floor(self, tile, left=False, right=False):
        """Floor slabs on a course of bricks, with a worn lit edge."""
        self.stone(tile, left=left, right=right)
        rng = self.rng(tile + 400)
        self.fill(tile, 0, 0, TILE, 9, SLAB)
        for x in range(TILE):
            self.px(tile, x, 0, SLAB_L)
            self.px(tile, x, 1, mix(SLAB_L, SLAB, 0.5))
            self.px(tile, x, 8, INK)
            if rng.random() < 0.15:
                self.px(tile, x, rng.randint(2, 7), BRICKS["dark"], 0.6)
        for x in (0, 16):
            for y in range(1, 8):
                self.px(tile, x, y, INK, 0.7)
        if left or right:
            self.ledge_ends(tile, left, right, INK, SLAB_L, r=3, width=2)

    def beam(self, tile, left=False, right=False):
        """A red-lacquered beam with gold bands: a walkway between floors."""
        for y in range(2, 22):
            t = (y - 2) / 20
            for x in range(TILE):
                self.px(tile, x, y, mix(LACQUER_L, LACQUER_D, t))
        for x in range(TILE):
            self.px(tile, x, 0, GOLD)
            self.px(tile, x, 1, GOLD_D)
            self.px(tile, x, 22, GOLD_D)
            self.px(tile, x, 23, INK, 0.8)
        for bx in (6, 22):
            self.fill(tile, bx, 2, bx + 3, 22, GOLD_D)
            self.fill(tile, bx, 2, bx + 1, 22, GOLD)
        for side, x in ((left, 0), (right, TILE - 5)):
            if side:
                self.fill(tile, x, 0, x + 5, 24, GOLD_D)
                self.fill(tile, x + 1, 1, x + 4, 23, GOLD)
                self.fill(tile, x + 2, 8, x + 3, 16, LACQUER_D)

    def column(self, tile, top=False):
        """A red column (solid), lit from the left."""
        for y in range(TILE):
            for x in range(6, 26):
                u = (x - 6) / 19
                self.px(tile, x, y, mix(LACQUER_L, LACQUER_D, min(1, abs(u - 0.3) * 1.6)))
            self.px(tile, 6, y, INK)
            self.px(tile, 25, y, INK)
        if top:
            # a bracket capital in gold and wood
            self.fill(tile, 1, 0, 31, 8, WOOD)
            self.fill(tile, 1, 0, 31, 2, GOLD)
            self.fill(tile, 4, 8, 28, 12, GOLD_D)
            for x in range(1, 31, 6):
                self.fill(tile, x, 3, x + 3, 7, LACQUER)

    # --- decorations ----------------------------------------------------
    def lantern(self, tile):
        self.halo(tile, 16, 18, 16, GLOW, 0.3, squash=1.1)
        for y in range(0, 7):
            self.px(tile, 16, y, INK)
        self.fill(tile, 11, 7, 22, 9, INK)
        self.fill(tile, 11, 27, 22, 29, INK)
        for y in range(9, 27):
            for x in range(6, 27):
                dx, dy = (x - 16) / 10.0, (y - 18) / 9.2
                if dx * dx + dy * dy <= 1:
                    c = mix(GLOW, LACQUER, min(1, 0.3 + math.hypot(dx, dy) * 0.8))
                    if (y - 9) % 4 == 0:
                        c = mix(c, LACQUER_D, 0.5)
                    self.px(tile, x, y, c)
        for y in range(29, 32):
            self.px(tile, 15, y, GOLD)
            self.px(tile, 17, y, GOLD)

    def chain(self, tile):
        for y in range(0, TILE, 6):
            for k in range(6):
                if y % 12 == 0:
                    self.px(tile, 14, y + k, IRON_L)
                    self.px(tile, 18, y + k, IRON)
                else:
                    self.px(tile, 16, y + k, IRON_L if k < 3 else IRON)
            for x in range(14, 19):
                self.px(tile, x, y, IRON_L if y % 12 == 0 else IRON, 0.8)

    def talisman(self, tile):
        """A yellow paper talisman with red brush script, pinned at the top."""
        rng = self.rng(tile)
        self.halo(tile, 16, 16, 15, PAPER, 0.12)
        self.fill(tile, 10, 2, 22, 31, PAPER)
        for y in range(2, 31):
            self.px(tile, 10, y, (180, 150, 80))
            self.px(tile, 21, y, (180, 150, 80))
        for y in range(5, 28, 4):
            w = rng.randint(2, 4)
            for x in range(16 - w, 16 + w):
                self.px(tile, x, y, (190, 30, 30))
            self.px(tile, 16, y + 1, (190, 30, 30))
            self.px(tile, 16, y + 2, (190, 30, 30))
        self.fill(tile, 15, 0, 17, 3, IRON_L)

    def incense(self, tile):
        """A bronze incense burner on the floor, smoke curling up."""
        self.halo(tile, 16, 22, 12, GLOW, 0.2)
        self.fill(tile, 9, 22, 23, 29, GOLD_D)
        self.fill(tile, 9, 22, 23, 23, GOLD)
        self.fill(tile, 11, 29, 13, 32, GOLD_D)
        self.fill(tile, 19, 29, 21, 32, GOLD_D)
        for y in range(2, 22):
            x = 16 + int(3 * math.sin(y * 0.45))
            self.px(tile, x, y, (170, 166, 180), 0.25 + 0.02 * y)
        for x in (13, 16, 19):
            self.px(tile, x, 21, (255, 120, 60))

    def panel(self, tile):
        """The dark wooden wall of a tower floor (backdrop, not solid)."""
        rng = self.rng(tile)
        for y in range(TILE):
            for x in range(TILE):
                c = mix(WOOD, WOOD_D, rng.random() * 0.5)
                self.px(tile, x, y, c, 0.95)
        self.fill(tile, 0, 0, TILE, 2, WOOD_D)
        self.fill(tile, 0, 0, 2, TILE, WOOD_D)
        self.fill(tile, 3, 3, 29, 29, (52, 34, 36), 0.5)

    def window(self, tile):
        """A lattice window with moonlight behind the paper (backdrop)."""
        self.panel(tile)
        for y in range(4, 28):
            for x in range(4, 28):
                d = math.hypot(x - 16, y - 16) / 16
                self.px(tile, x, y, mix((150, 160, 200), (70, 76, 110), d), 0.9)
        for k in (4, 10, 16, 22, 27):
            for t in range(4, 28):
                self.px(tile, k, t, WOOD_D)
                self.px(tile, t, k, WOOD_D)

    def panel_column(self, tile):
        """A column further back, in shadow (backdrop)."""
        self.panel(tile)
        for y in range(TILE):
            for x in range(9, 23):
                self.px(tile, x, y, mix(LACQUER_D, (50, 12, 18), abs(x - 13) / 10))

    def paint(self):
        self.floor(T_FLOOR)
        self.floor(T_FLOOR_L, left=True)
        self.floor(T_FLOOR_R, right=True)
        self.floor(T_FLOOR_1, left=True, right=True)
        self.stone(T_STONE)
        self.stone(T_STONE_L, left=True)
        self.stone(T_STONE_R, right=True)
        self.stone(T_STONE_DEEP, deep=True)
        self.beam(T_BEAM_L, left=True)
        self.beam(T_BEAM)
        self.beam(T_BEAM_R, right=True)
        self.beam(T_BEAM_1, left=True, right=True)
        self.column(T_COLUMN)
        self.column(T_COLUMN_TOP, top=True)
        self.lantern(T_LANTERN)
        self.chain(T_CHAIN)
        self.talisman(T_TALISMAN)
        self.incense(T_INCENSE)
        self.panel(T_PANEL)
        self.window(T_WINDOW)
        self.panel_column(T_PANEL_COLUMN)
        self.meta(T_META)
        return self.c


def paint_tileset(path):
    canvas = Painter().paint()
    canvas.save(path)
    return canvas.w, canvas.h


# --- levels on this tile set -------------------------------------------------
STONE_M, BEAM_M, COLUMN_M = "s", "l", "c"


class TowerLevel(LevelBase):
    """A tower level: stone floors (`ground`), lacquered beams and red columns."""
    SOLID = frozenset({STONE_M, BEAM_M, COLUMN_M})
    GROUND = STONE_M
    MATERIALS = {
        STONE_M: {"top": T_FLOOR, "top_l": T_FLOOR_L, "top_r": T_FLOOR_R, "top_1": T_FLOOR_1, "body": T_STONE,
                  "body_l": T_STONE_L, "body_r": T_STONE_R, "deep": T_STONE_DEEP},
        BEAM_M: {"l": T_BEAM_L, "mid": T_BEAM, "r": T_BEAM_R, "one": T_BEAM_1},
        COLUMN_M: {"top": T_COLUMN_TOP, "body": T_COLUMN, "pillar": T_COLUMN, "pillar_top": T_COLUMN_TOP},
    }

    def beam(self, c0, c1, row):
        self.fill(BEAM_M, c0, c1, row, row)

    def hang(self, col, row, length, tile=T_CHAIN, end=None):
        """A chain `length` tiles long from `row` down, ending in `end` (a lantern, a talisman)."""
        for k in range(length):
            self.decor[(col, row + k)] = tile
        if end is not None:
            self.decor[(col, row + length)] = end

    def wall(self, c0, c1, r0, r1, windows=()):
        """The backdrop of a floor: panels, with windows at (col, row)."""
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.backdrop[(c, r)] = T_WINDOW if (c, r) in windows else T_PANEL


TowerLevel.tiles = sys.modules[__name__]


def sample():
    """Tower level 2 as drawn to show the tile set: a stone floor, a hall wall with
    windows, a lacquered beam on columns, hanging lanterns and talismans."""
    lv = TowerLevel(2, "妖塔二")
    lv.ground(0, 39, 19)
    lv.fill(STONE_M, 0, 9, 17, 18)
    lv.wall(20, 31, 13, 18, windows={(22, 14), (25, 14), (28, 14)})
    for c in (20, 31):
        for r in range(13, 19):
            lv.backdrop[(c, r)] = T_PANEL_COLUMN
    lv.beam(19, 32, 12)
    lv.fill(COLUMN_M, 33, 33, 17, 18)
    lv.fill(STONE_M, 34, 39, 17, 18)
    lv.hang(14, 0, 5, end=T_LANTERN)
    lv.hang(24, 0, 3, end=T_TALISMAN)
    lv.hang(28, 0, 4, end=T_LANTERN)
    lv.decor[(23, 18)] = T_INCENSE
    lv.decor[(13, 18)] = T_TALISMAN
    lv.set_hero(5)
    lv.jar(19, 12)
    lv.jar(36)
    lv.thrower(27, 19)
    return lv
