"""Level building blocks: terrain by material, auto-tiling, objects in world pixels.

Coordinates
- Tile cells: column 0..39 from the left, row 0..22 from the top (23 rows of
  32 px; the top row is half above the 720-px screen).
- World pixels: origin bottom-left, y up, identical to screen/design
  coordinates because the map is drawn from (0, 0).
- The top surface of a solid cell in row r lies at y = (23 - r) * 32.
"""
import tileset as T

COLS = 40
ROWS = 23
TILE = 32
MAP_H = ROWS * TILE  # 736
SCREEN_W = 1280
SCREEN_H = 720

# Materials of the terrain grid.
EARTH, STONE, PLANK, ROOF, WALL, WINDOW, DOOR, CRATE = "e", "s", "p", "r", "w", "W", "D", "c"
SOLID = {EARTH, STONE, PLANK, ROOF, WALL, WINDOW, DOOR, CRATE}

# Enemy bodies (width, height) as the enemy code builds them; map rectangles use
# these so that what the editor shows matches what the game hits.
JAR_SIZE = (32, 32)
THROWER_SIZE = (32, 64)
HERO_SIZE = (32, 90)

# --- HUD layout the help holes point at (design coordinates, lower-left x, y, w, h).
# Kept here in one place: if the HUD art moves, change these and regenerate.
HUD = {
    # the incense clock bar along the top edge (anchor (1, 1) at (1280, 720), 1280 x 10)
    "clock": (0, 702, 1280, 18),
    # the town sword-button panel "level1Btn" in the lower-left corner
    "buttons": (16, 8, 240, 112),
    "swordsBtn": (16, 8, 116, 112),
    "heavyBtn": (140, 8, 116, 112),
    # the fire and ice panel "level2Btn" adds the advanced styles to the right
    "buttons2": (16, 8, 432, 112),
    "lightSwordsBtn": (232, 8, 108, 112),
    "lightHeavyBtn": (340, 8, 108, 112),
}
CANCEL_CENTRE = (640, 660)
CANCEL_RADIUS = 50


def surface_y(row):
    """World y of the top surface of a solid cell in `row`."""
    return (ROWS - row) * TILE


def cell_of(x, y):
    """Tile (column, row) of a world point, as the tile-map queries compute it."""
    return int(x // TILE), int((MAP_H - y) // TILE)


def _hash(a, b, seed):
    h = (a * 73856093) ^ (b * 19349663) ^ (seed * 83492791)
    h = (h ^ (h >> 13)) * 1274126177
    return (h ^ (h >> 16)) & 0xFFFFFFFF


class LevelBase:
    """A level of any area: a grid of materials, decorations, actors and help pages.

    An area subclasses it with its tile set (`tiles`, the painter module), the
    materials that are solid (`SOLID`) and `tile_at`, which picks the tile of a
    solid cell from its neighbours (auto-tiling)."""
    tiles = None
    SOLID = frozenset()
    GROUND = None  # the material of ground()

    def __init__(self, number, title):
        self.number = number
        self.title = title
        self.grid = [[None] * COLS for _ in range(ROWS)]
        self.decor = {}
        self.backdrop = {}
        self.meta_skip = set()
        self.meta_row = {}
        self.hero = None
        self.jars = []       # columns (+ optional explicit solid row)
        self.throwers = []
        self.bosses = []
        self.doors = []
        self.props = []
        self.props_timing = {}
        self.extra = []      # (group, object) of any other group, in the order added
        self.help = []       # list of pages, each a list of (name, x, y, w, h)

    # Auto-tiling by table: material -> {role: tile id}. Roles of a rock mass:
    # "top", "top_l", "top_r", "top_1" (a top open on both sides), "body", "body_l",
    # "body_r", "deep", "deep_l", "deep_r" (two or more cells below the surface),
    # "body_alt", "deep_alt" (a variant now and then), "under" (air below),
    # "pillar", "pillar_top" (one cell wide). Roles of a one-row platform: "l",
    # "mid", "r", "one". A missing role falls back to the plainer one.
    MATERIALS = {}

    def tile_at(self, c, r):
        m = self.grid[r][c]
        if m is None:
            return None
        ids = self.MATERIALS[m]
        if "mid" in ids:
            lp, rp = self._same(c - 1, r, {m}), self._same(c + 1, r, {m})
            return ids["one"] if not lp and not rp else ids["l"] if not lp else ids["r"] if not rp else ids["mid"]
        top = r > 0 and not self.solid(c, r - 1)
        l_open = not self._same(c - 1, r, self.SOLID)
        r_open = not self._same(c + 1, r, self.SOLID)
        if l_open and r_open and "pillar" in ids:
            return ids["pillar_top"] if top else ids["pillar"]
        side = "_1" if l_open and r_open else "_l" if l_open else "_r" if r_open else ""
        if top:
            if side == "_1" and "top_1" not in ids:
                side = "_l"
            return ids.get("top" + side, ids["top"])
        if "under" in ids and r + 1 < ROWS and not self.solid(c, r + 1) and not side:
            return ids["under"]
        base = "deep" if self.depth(c, r) >= 2 and "deep" in ids else "body"
        side = "_l" if side == "_1" else side
        if side:
            return ids.get(base + side, ids.get("body" + side, ids[base]))
        if base + "_alt" in ids and _hash(c, r, self.number) % 9 == 0:
            return ids[base + "_alt"]
        return ids[base]

    def auto_decor(self):
        """Decorations the area scatters by itself (none by default)."""

    # --- terrain ---------------------------------------------------------
    def fill(self, mat, c0, c1, r0, r1):
        for r in range(max(0, r0), min(ROWS, r1 + 1)):
            for c in range(max(0, c0), min(COLS, c1 + 1)):
                self.grid[r][c] = mat

    def clear(self, c0, c1, r0, r1):
        self.fill(None, c0, c1, r0, r1)

    def ground(self, c0, c1, top, mat=None):
        self.fill(mat or self.GROUND, c0, c1, top, ROWS - 1)

    def pit(self, c0, c1):
        self.clear(c0, c1, 0, ROWS - 1)

    # --- actors ----------------------------------------------------------
    def set_hero(self, col, row=None):
        self.hero = (col, row)

    def jar(self, col, row=None):
        self.jars.append((col, row))

    def thrower(self, col, row=None):
        self.throwers.append((col, row))

    def boss(self, col0, width, height, row=None, name="townBoss"):
        self.bosses.append((col0, width, height, row, name))

    def stone_door(self, col, ground_row, height_tiles, width_tiles=1, name=""):
        self.doors.append((col, ground_row, height_tiles, width_tiles, name))

    def pickup(self, kind, cx, cy, size=28, name=""):
        self.props.append((kind, cx, cy, size, name))

    def add(self, group, x, y, w, h, name="", type_="", props=None):
        """Any other object (monsters, mechanisms) in world pixels, lower-left corner."""
        self.extra.append((group, {"name": name, "type": type_, "x": x, "y": y, "w": w, "h": h,
                                   "props": dict(props or {})}))

    def stand(self, group, col, size, row=None, name="", type_="", props=None):
        """An actor of `group` standing in `col` on the ground mark (or on `row`)."""
        self.add(group, col * TILE, surface_y(self.stand_row(col, row)), size[0], size[1], name, type_, props)

    def help_page(self, *holes):
        self.help.append(list(holes))

    # --- queries ---------------------------------------------------------
    def solid(self, c, r):
        if not (0 <= c < COLS and 0 <= r < ROWS):
            return False
        return self.grid[r][c] in self.SOLID

    def top_surface(self, c):
        for r in range(ROWS):
            if self.solid(c, r) and not self.solid(c, r - 1):
                return r
        return None

    def meta_rows(self):
        out = {}
        for c in range(COLS):
            if c in self.meta_skip:
                continue
            r = self.meta_row.get(c, self.top_surface(c))
            if r is not None:
                out[c] = r
        return out

    def stand_row(self, col, row):
        """Solid row under an actor standing in `col` (explicit, or the ground mark)."""
        if row is not None:
            return row
        return self.meta_rows().get(col, self.top_surface(col))

    # --- shared queries of the grid ------------------------------------
    def _same(self, c, r, mats):
        if c < 0 or c >= COLS:
            return True  # the terrain goes on beyond the screen edges
        return self.grid[r][c] in mats

    def depth(self, c, r):
        """Cells of the same material directly above (c, r) in its column."""
        m = self.grid[r][c]
        d = 0
        while r - d - 1 >= 0 and self.grid[r - d - 1][c] == m:
            d += 1
        return d

    # --- objects in world pixels ----------------------------------------
    def objects(self):
        """Returns an ordered list of (group name, group properties, [objects])."""
        groups = []

        def obj(name="", type_="", x=0, y=0, w=0, h=0, props=None):
            return {"name": name, "type": type_, "x": x, "y": y, "w": w, "h": h, "props": props or {}}

        hc, hr = self.hero
        hr = self.stand_row(hc, hr)
        groups.append(("hero", {}, [obj("hero", "", hc * TILE, surface_y(hr), *HERO_SIZE)]))
        if self.bosses:
            bl = []
            for (c0, w, h, r, name) in self.bosses:
                r = self.stand_row(c0 + (w // TILE) // 2, r)
                bl.append(obj(name, "", c0 * TILE, surface_y(r), w, h))
            groups.append(("boss", {}, bl))
        if self.jars:
            groups.append(("jumpMonster", {}, [obj("", "", c * TILE, surface_y(self.stand_row(c, r)), *JAR_SIZE)
                                                for (c, r) in self.jars]))
        if self.throwers:
            groups.append(("noHandMonster", {}, [obj("", "", c * TILE, surface_y(self.stand_row(c, r)), *THROWER_SIZE)
                                                  for (c, r) in self.throwers]))
        if self.doors:
            groups.append(("stoneDoorOrgan", {}, [obj(name, "", c * TILE, surface_y(gr), wt * TILE, ht * TILE)
                                                   for (c, gr, ht, wt, name) in self.doors]))
        if self.props:
            groups.append(("propsPos", dict(self.props_timing),
                           [obj(name, kind, cx - s / 2, cy - s / 2, s, s) for (kind, cx, cy, s, name) in self.props]))
        for gname, o in self.extra:
            for g in groups:
                if g[0] == gname:
                    g[2].append(o)
                    break
            else:
                groups.append((gname, {}, [o]))
        for i, page in enumerate(self.help):
            gname = "helpMaskPos" if i == 0 else "helpMaskPos%d" % i
            groups.append((gname, {}, [obj(n, "", x, y, w, h) for (n, x, y, w, h) in page]))
        return groups

    # handy rectangles for help holes
    def hero_feet(self):
        hc, hr = self.hero
        return hc * TILE + TILE // 2, surface_y(self.stand_row(hc, hr))

    def jar_rect(self, i):
        c, r = self.jars[i]
        return c * TILE, surface_y(self.stand_row(c, r)), JAR_SIZE[0], JAR_SIZE[1]

    def thrower_rect(self, i):
        c, r = self.throwers[i]
        return c * TILE, surface_y(self.stand_row(c, r)), THROWER_SIZE[0], THROWER_SIZE[1]



class Level(LevelBase):
    """A town level: earth, stone, scaffolds, houses and roofs."""
    tiles = T
    SOLID = SOLID
    GROUND = EARTH

    def plank(self, c0, c1, row, posts=True, lanterns=(), banners=()):
        """A wooden scaffold deck on posts, with lanterns or a shop banner under it."""
        self.fill(PLANK, c0, c1, row, row)
        if posts:
            for c in sorted({c0, c1} | set(range(c0 + 4, c1 - 1, 4))):
                self.post_down(c, row + 1)
        for c in lanterns:
            self.decor[(c, row + 1)] = T.T_LANTERN
        for c in banners:
            self.decor[(c, row + 1)] = T.T_BANNER

    def post_down(self, c, r):
        rr = r
        while rr < ROWS and self.grid[rr][c] is None:
            rr += 1
        if rr >= ROWS:
            return  # nothing to stand on: no post
        for k in range(r, rr):
            self.decor[(c, k)] = T.T_POST

    def house(self, c0, c1, roof_row, base_row, door_col=None, windows=None, eaves=True, lanterns=True):
        """A solid house: walls from roof_row + 1 down to base_row - 1, a roof on top
        (one overhanging eave cell each side), standing on the ground of base_row."""
        e0, e1 = (c0 - 1, c1 + 1) if eaves else (c0, c1)
        self.fill(ROOF, e0, e1, roof_row, roof_row)
        for r in range(roof_row + 1, base_row):
            for c in range(c0, c1 + 1):
                self.grid[r][c] = WALL
        if windows is None:
            windows = [(c, r) for r in range(roof_row + 1, base_row - 1) for c in range(c0, c1 + 1)
                       if (c - c0) % 2 == 1 and (r - roof_row) % 2 == 1]
        for (c, r) in windows:
            self.grid[r][c] = WINDOW
        if door_col is not None:
            self.grid[base_row - 1][door_col] = DOOR
        if eaves and lanterns:
            for c in (e0, e1):
                if 0 <= c < COLS and self.grid[roof_row + 1][c] is None:
                    self.decor[(c, roof_row + 1)] = T.T_LANTERN

    def fence(self, c0, c1, row):
        for c in range(c0, c1 + 1):
            self.decor[(c, row)] = T.T_FENCE

    def tile_at(self, c, r):
        m = self.grid[r][c]
        if m is None:
            return None
        top = not self.solid(c, r - 1) and r > 0
        if m == EARTH:
            l_open = not self._same(c - 1, r, SOLID)
            r_open = not self._same(c + 1, r, SOLID)
            if top:
                if l_open and r_open:
                    return T.T_GRASS_TOP_1
                return T.T_GRASS_TOP_L if l_open else T.T_GRASS_TOP_R if r_open else T.T_GRASS_TOP
            deep = self.depth(c, r) >= 2
            if l_open and not r_open:
                return T.T_EARTH_DEEP_L if deep else T.T_EARTH_L
            if r_open and not l_open:
                return T.T_EARTH_DEEP_R if deep else T.T_EARTH_R
            if deep:
                return T.T_EARTH_DEEP
            return T.T_EARTH_ROCK if _hash(c, r, self.number) % 11 == 0 else T.T_EARTH
        if m == STONE:
            l_open = not self._same(c - 1, r, SOLID)
            r_open = not self._same(c + 1, r, SOLID)
            if l_open and r_open:
                return T.T_PILLAR_TOP if top else T.T_PILLAR
            if top:
                return T.T_STONE_TOP_L if l_open else T.T_STONE_TOP_R if r_open else T.T_STONE_TOP
            if not l_open and not r_open and self.depth(c, r) >= 3:
                return T.T_STONE_DEEP
            return T.T_STONE_L if l_open else T.T_STONE_R if r_open else T.T_STONE
        if m == PLANK:
            l_p = self._same(c - 1, r, {PLANK})
            r_p = self._same(c + 1, r, {PLANK})
            if not l_p and not r_p:
                return T.T_PLANK_1
            return T.T_PLANK_L if not l_p else T.T_PLANK_R if not r_p else T.T_PLANK
        if m == ROOF:
            l_r = self._same(c - 1, r, {ROOF})
            r_r = self._same(c + 1, r, {ROOF})
            return T.T_ROOF_L if not l_r else T.T_ROOF_R if not r_r else T.T_ROOF
        if m == WALL:
            walls = {WALL, WINDOW, DOOR}
            if r > 0 and self.grid[r - 1][c] == ROOF:
                return T.T_WALL_BEAM
            if not self._same(c - 1, r, walls):
                return T.T_WALL_L
            if not self._same(c + 1, r, walls):
                return T.T_WALL_R
            return T.T_WALL
        return {WINDOW: T.T_WALL_WINDOW, DOOR: T.T_WALL_DOOR, CRATE: T.T_CRATE}[m]

    def auto_decor(self):
        """Grass tufts on some open grass tops; never over another decoration."""
        for c in range(COLS):
            for r in range(1, ROWS):
                if self.grid[r][c] == EARTH and not self.solid(c, r - 1) and (c, r - 1) not in self.decor:
                    if _hash(c, r, self.number + 7) % 5 == 0:
                        self.decor[(c, r - 1)] = T.T_TUFT


def around(rect, pad, top_extra=0, name=""):
    """A help hole round an actor's rectangle, with room above for its bars."""
    x, y, w, h = rect
    return (name, x - pad, y - pad, w + 2 * pad, h + 2 * pad + top_extra)
