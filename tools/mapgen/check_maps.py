#!/usr/bin/env python3
"""Checks the town maps against the rules the game code relies on.

    python3 tools/mapgen/check_maps.py [MAP.tmx | DIR ...]

Reads the TMX files only (xml.etree), independently of the generator. Prints
one line per broken rule ("FAIL <map>: <object>: <rule>"), a summary line per
map, and exits 1 when any rule is broken.

Rules
- 40 x 23 orthogonal map of 32 x 32 tiles; layers "background" and "meta"
  (meta hidden); every GID resolves to a tile of a tile set.
- Only known object-group names; "hero" has an object; at least one enemy.
- The hero stands on solid ground, in the left quarter, inside the screen.
- Every meta tile sits on a solid "background" tile with air above; at most one
  per column; the columns right next to the hero carry one.
- Every jar (jumpMonster) stands on the ground mark of its column and walks to
  the hero: simulating its column steps, it ends 1-2 columns from him without
  ever landing on a column without ground.
- Every thrower (noHandMonster) stands inside the screen on solid ground with
  two air cells above, and has room to patrol at least one tile.
- Every enemy body lies in air, its aim point is off the HUD (cancel circle,
  sword buttons), and a sword from the hero reaches it on a straight line
  (a corridor 12 px wide) that crosses no solid tile; a line blocked only by
  stone doors counts (the heavy sword breaks them).
- Bosses: group "boss" only with the name "townBoss", at level 11 only.
- Stone doors stand in air on solid ground; mechanism pairs/triples complete.
- Help groups: exactly 5 at level 1, 1 at levels 4, 7 and 11, none elsewhere;
  holes inside the 1280 x 720 screen.
- propsPos: object types "recover" / "swords"; the group's "RecoverTime" /
  "SwordsTime" read "a|b|c" with three non-negative numbers.
"""
import math
import os
import re
import sys
import xml.etree.ElementTree as ET

COLS, ROWS, TILE = 40, 23, 32
MAP_H = ROWS * TILE
SCREEN_W, SCREEN_H = 1280, 720
HELP_PAGES = {1: 5, 4: 1, 7: 1, 11: 1}
BOSS_LEVEL = 11
CANCEL = (640.0, 660.0, 50.0)
# Keep in step with tools/mapgen/level.py HUD["buttons"].
BUTTONS = (16, 8, 240, 112)

ENEMY_GROUPS = ["boss", "jumpMonster", "xingTianMonster", "noHandMonster", "pangolinMonster",
                "ghostMonster", "adJumpMonster", "archer"]
MECH_GROUPS = {"stoneDoorOrgan": 1, "woodenDoorOrgan": 3, "elevatorOrgan": 2, "fallOrgan": 2,
               "iceOrgan": 1, "fireOrgan": 1}
HELP_GROUPS = ["helpMaskPos"] + ["helpMaskPos%d" % i for i in range(1, 5)]
KNOWN_GROUPS = set(["hero", "propsPos"] + ENEMY_GROUPS + list(MECH_GROUPS) + HELP_GROUPS)
TIMING_RE = re.compile(r"^\s*\d+(\.\d+)?\s*\|\s*\d+(\.\d+)?\s*\|\s*\d+(\.\d+)?\s*$")


class Map:
    def __init__(self, path):
        self.path = path
        self.name = os.path.basename(path)
        self.errors = []
        root = ET.parse(path).getroot()
        self.root = root
        self.w = int(root.get("width"))
        self.h = int(root.get("height"))
        self.tw = int(root.get("tilewidth"))
        self.th = int(root.get("tileheight"))
        self.orientation = root.get("orientation")
        self.props = self._props(root)
        self.tilesets = []
        for ts in root.findall("tileset"):
            first = int(ts.get("firstgid"))
            el = ts
            if ts.get("source"):
                el = ET.parse(os.path.join(os.path.dirname(path), ts.get("source"))).getroot()
                img = el.find("image")
                if img is None or not os.path.exists(os.path.join(os.path.dirname(path), img.get("source"))):
                    self.fail("tile set %s: image missing" % ts.get("source"))
            self.tilesets.append((first, int(el.get("tilecount"))))
        self.layers = {}
        self.layer_visible = {}
        for ly in root.findall("layer"):
            data = ly.find("data")
            if data.get("encoding") != "csv":
                self.fail("layer %s: expected CSV data" % ly.get("name"))
                continue
            vals = [int(v) for v in data.text.replace("\n", "").split(",") if v.strip()]
            lw, lh = int(ly.get("width")), int(ly.get("height"))
            grid = [vals[r * lw:(r + 1) * lw] for r in range(lh)]
            self.layers[ly.get("name")] = grid
            self.layer_visible[ly.get("name")] = ly.get("visible", "1") != "0"
        self.groups = {}
        self.group_order = []
        for g in root.findall("objectgroup"):
            objs = []
            for o in g.findall("object"):
                w = float(o.get("width", 0))
                h = float(o.get("height", 0))
                tx, ty = float(o.get("x", 0)), float(o.get("y", 0))
                objs.append({"id": o.get("id"), "name": o.get("name", ""),
                             "type": o.get("type", o.get("class", "")),
                             "x": tx, "y": MAP_H - ty - h, "w": w, "h": h, "props": self._props(o)})
            self.groups[g.get("name")] = {"objects": objs, "props": self._props(g)}
            self.group_order.append(g.get("name"))

    @staticmethod
    def _props(el):
        out = {}
        p = el.find("properties")
        if p is not None:
            for q in p.findall("property"):
                out[q.get("name")] = q.get("value", q.text or "")
        return out

    def fail(self, msg):
        self.errors.append(msg)

    def level(self):
        m = re.search(r"(\d+)", self.name)
        return int(m.group(1)) if m else 0

    # --- terrain queries -------------------------------------------------
    def bg(self, c, r):
        g = self.layers.get("background")
        if g is None or not (0 <= c < self.w and 0 <= r < self.h):
            return 0
        return g[r][c] & 0x1FFFFFFF

    def solid(self, c, r):
        return self.bg(c, r) > 0

    def cell(self, x, y):
        return int(x // self.tw), int((self.h * self.th - y) // self.th)

    def solid_at(self, x, y):
        c, r = self.cell(x, y)
        return self.solid(c, r)

    def meta_row(self, c):
        g = self.layers.get("meta")
        if g is None or not (0 <= c < self.w):
            return -1
        for r in range(self.h):
            if g[r][c]:
                return r
        return -1

    def drop_rows(self, c, doors):
        """Non-strict drop positions of column c (solid with >= 2 air cells above)."""
        out = []
        count = 0
        for r in range(self.h):
            if self.solid(c, r):
                if count >= 2 and not door_above(self, doors, c, r):
                    out.append(r)
                count = 0
            else:
                count += 1
        return out


def door_above(m, doors, c, r):
    for d in doors:
        mc, mr = m.cell(d["x"] + 16, d["y"] + 16)
        if mc == c and mr == r - 1:
            return True
    return False


def surface(row):
    return (ROWS - row) * TILE


def rect_cells_air(m, o):
    c0, r1 = m.cell(o["x"] + 1, o["y"] + 1)
    c1, r0 = m.cell(o["x"] + o["w"] - 1, o["y"] + o["h"] - 1)
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if m.solid(c, r):
                return False
    return True


def stands_on_ground(m, o):
    """The cells under the bottom edge are solid and the bottom is a tile surface."""
    if abs(o["y"] / TILE - round(o["y"] / TILE)) > 1e-6:
        return False
    c0, _ = m.cell(o["x"] + 1, o["y"])
    c1, _ = m.cell(o["x"] + o["w"] - 1, o["y"])
    _, r = m.cell(o["x"] + 1, o["y"] - 1)
    return any(m.solid(c, r) for c in range(c0, c1 + 1))


def in_rect(px, py, rect):
    x, y, w, h = rect
    return x <= px <= x + w and y <= py <= y + h


def line_blockers(m, a, b, doors):
    """'clear', 'doors' (only stone doors in the way) or 'solid'."""
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    n = math.hypot(dx, dy)
    if n == 0:
        return "clear"
    px, py = -dy / n, dx / n
    hit_door = False
    for off in (-6.0, 0.0, 6.0):
        steps = int(n / 3) + 1
        for i in range(steps + 1):
            t = i / steps
            if t > 0.97:  # the last few pixels lie inside the target itself
                break
            x = ax + dx * t + px * off
            y = ay + dy * t + py * off
            if m.solid_at(x, y):
                return "solid"
            for d in doors:
                if in_rect(x, y, (d["x"], d["y"], d["w"], d["h"])):
                    hit_door = True
    return "doors" if hit_door else "clear"


def simulate_jar(m, col, hero_col, step_from=2):
    """Column steps of a jumping monster (jar rules); returns (ok, rounds, message)."""
    c = col
    for rounds in range(60):
        d = c - hero_col
        if d in (1, 2):
            return True, rounds, ""
        if d <= 0:
            return False, rounds, "would land on or behind the hero (column %d)" % c
        if d == 3:
            i = 1
        else:
            i = step_from
            while i < d and m.meta_row(c - i) < 0:
                i += 1
        nc = c - i
        if m.meta_row(nc) < 0:
            return False, rounds, "would land in column %d, which has no ground mark" % nc
        c = nc
    return False, 60, "never reaches the hero"


def check(path):
    m = Map(path)
    lvl = m.level()
    f = m.fail
    if (m.w, m.h, m.tw, m.th, m.orientation) != (COLS, ROWS, TILE, TILE, "orthogonal"):
        f("map must be orthogonal %dx%d tiles of %dx%d" % (COLS, ROWS, TILE, TILE))
    for need in ("background", "meta"):
        if need not in m.layers:
            f("layer %r missing" % need)
    if "meta" in m.layers and m.layer_visible.get("meta"):
        f("layer 'meta' should be hidden (visible=\"0\")")
    max_gid = max((first + count - 1 for first, count in m.tilesets), default=0)
    for name, grid in m.layers.items():
        for r, row in enumerate(grid):
            for c, g in enumerate(row):
                gid = g & 0x1FFFFFFF
                if gid > max_gid:
                    f("layer %s: cell (%d,%d) has GID %d beyond the tile sets" % (name, c, r, gid))
        if name not in ("background", "meta"):
            for r, row in enumerate(grid):
                for c, g in enumerate(row):
                    if g and m.solid(c, r):
                        f("layer %s: decoration at (%d,%d) hides behind a solid tile" % (name, c, r))
    for g in m.groups:
        if g not in KNOWN_GROUPS:
            f("unknown object group %r (typo?)" % g)
    if "background" not in m.layers or "meta" not in m.layers:
        return m

    # --- hero ---------------------------------------------------------
    hero = m.groups.get("hero", {}).get("objects", [])
    if not hero:
        f("group 'hero' missing or empty: the level cannot be played")
        # go on with a stand-in so that the rules that do not need him are still
        # reported; the rules about him are skipped
        hero = [{"id": "-", "x": 160.0, "y": 128.0, "w": 32.0, "h": 90.0}]
    has_hero = hero[0]["id"] != "-"
    h = hero[0]
    hx, hy = h["x"] + h["w"] / 2, h["y"]
    hero_col = int((h["x"] + h["w"] / 2) // TILE)
    if has_hero:
        if not stands_on_ground(m, h):
            f("hero object %s: does not stand on a solid tile surface" % h["id"])
        if not rect_cells_air(m, h):
            f("hero object %s: overlaps solid tiles" % h["id"])
        if hx > SCREEN_W / 4:
            f("hero object %s: not in the left quarter (x %.0f)" % (h["id"], hx))
        if h["y"] + h["h"] > SCREEN_H:
            f("hero object %s: above the screen" % h["id"])
    origin = (hx, hy + 70)

    # --- meta layer -----------------------------------------------------
    meta = m.layers["meta"]
    for c in range(m.w):
        rows = [r for r in range(m.h) if meta[r][c]]
        if len(rows) > 1:
            f("meta: column %d has %d marks (only the first counts)" % (c, len(rows)))
        for r in rows[:1]:
            if not m.solid(c, r):
                f("meta: mark at (%d,%d) is not on a solid background tile" % (c, r))
            elif m.solid(c, r - 1):
                f("meta: mark at (%d,%d) is under another solid tile (no room to stand)" % (c, r))
    for c in ((hero_col + 1, hero_col + 2) if has_hero else ()):
        if m.meta_row(c) < 0:
            f("meta: column %d next to the hero has no ground mark" % c)

    doors = m.groups.get("stoneDoorOrgan", {}).get("objects", [])

    # --- enemies --------------------------------------------------------
    n_enemies = 0
    summary = []
    for gname in ENEMY_GROUPS:
        for o in m.groups.get(gname, {}).get("objects", []):
            n_enemies += 1
            who = "%s object %s" % (gname, o["id"])
            cx = o["x"] + o["w"] / 2
            col = int(cx // TILE)
            aim = (cx, o["y"] + (o["h"] / 2 if gname == "boss" else min(o["h"], 64) / 2))
            if not rect_cells_air(m, o):
                f("%s: overlaps solid tiles" % who)
            if not stands_on_ground(m, o):
                f("%s: does not stand on a solid tile surface" % who)
            if not (0 <= o["x"] and o["x"] + o["w"] <= SCREEN_W and 0 <= o["y"] and o["y"] + o["h"] <= SCREEN_H):
                f("%s: not inside the visible screen" % who)
            if has_hero and cx <= hx:
                f("%s: stands left of the hero (enemies come from the right)" % who)
            if math.hypot(aim[0] - CANCEL[0], aim[1] - CANCEL[1]) <= CANCEL[2] + 8:
                f("%s: its aim point lies in the cancel circle" % who)
            if in_rect(aim[0], aim[1], BUTTONS):
                f("%s: its aim point lies on the sword buttons" % who)
            line = line_blockers(m, origin, aim, doors) if has_hero else "clear"
            if line == "solid":
                f("%s: no clear line of flight from the hero (terrain in the way)" % who)
            if gname == "boss":
                summary.append("boss %s" % o["name"])
                if lvl != BOSS_LEVEL:
                    f("%s: bosses belong to level %d only" % (who, BOSS_LEVEL))
                if o["name"] != "townBoss":
                    f("%s: name %r spawns nothing in the town (expected 'townBoss')" % (who, o["name"]))
            if gname == "jumpMonster":
                mr = m.meta_row(col)
                if mr < 0 or abs(o["y"] - surface(mr)) > 0.5:
                    f("%s: does not stand on the ground mark of column %d" % (who, col))
                elif has_hero:
                    ok, rounds, msg = simulate_jar(m, col, hero_col)
                    if not ok:
                        f("%s: %s" % (who, msg))
                    summary.append("jar col %d (%d moves%s)" % (col, rounds, ", behind a door" if line == "doors" else ""))
            if gname == "noHandMonster":
                if o["type"] not in ("", "ice"):
                    f("%s: type %r is not a thrower look ('' or 'ice')" % (who, o["type"]))
                if lvl < 4:
                    f("%s: throwers arrive at level 4" % who)
                c, r = m.cell(cx, o["y"] + TILE * 0.25)
                drops = m.drop_rows(col, doors)
                if r + 1 not in drops:
                    f("%s: the ground under it is not a drop position (needs two air cells above)" % who)
                span = 0
                for sign in (1, -1):
                    for n in (1, 2):
                        px = cx + sign * n * TILE
                        if px < 0 or px >= SCREEN_W:
                            break
                        if r + 1 in m.drop_rows(int(px // TILE), doors):
                            span += 1
                if span == 0:
                    f("%s: no ground beside it at its level: it cannot patrol" % who)
                summary.append("thrower col %d (patrol %d%s)" % (col, span, ", behind a door" if line == "doors" else ""))
    if n_enemies == 0:
        f("no enemy: the level would be won on its first frame")

    # --- mechanisms -----------------------------------------------------
    for gname, per in MECH_GROUPS.items():
        objs = m.groups.get(gname, {}).get("objects", [])
        if len(objs) % per:
            f("%s: %d objects is not a whole number of %d-object mechanisms" % (gname, len(objs), per))
    for d in doors:
        who = "stoneDoorOrgan object %s" % d["id"]
        if lvl < 7:
            f("%s: stone doors arrive at level 7" % who)
        if not rect_cells_air(m, d):
            f("%s: overlaps solid tiles" % who)
        if not stands_on_ground(m, d):
            f("%s: does not stand on solid ground" % who)
        if in_rect(hx, hy + 45, (d["x"], d["y"], d["w"], d["h"])):
            f("%s: covers the hero" % who)

    # --- help -------------------------------------------------------------
    present = [g for g in HELP_GROUPS if g in m.groups]
    want = HELP_PAGES.get(lvl, 0)
    if len(present) != want:
        f("help: %d helpMaskPos groups, the level has %d help page(s)" % (len(present), want))
    if want and present != HELP_GROUPS[:len(present)]:
        f("help: groups should be named %s" % ", ".join(HELP_GROUPS[:want]))
    for g in present:
        objs = m.groups[g]["objects"]
        if not objs:
            f("help: group %s has no hole" % g)
        for o in objs:
            if o["x"] < 0 or o["y"] < 0 or o["x"] + o["w"] > SCREEN_W or o["y"] + o["h"] > SCREEN_H or o["w"] <= 0 or o["h"] <= 0:
                f("help: %s object %s lies outside the 1280x720 screen" % (g, o["id"]))

    # --- pick-ups -----------------------------------------------------------
    if "propsPos" in m.groups:
        grp = m.groups["propsPos"]
        kinds = set()
        for o in grp["objects"]:
            if o["type"] not in ("recover", "swords"):
                f("propsPos object %s: type %r is neither 'recover' nor 'swords'" % (o["id"], o["type"]))
            kinds.add(o["type"])
            if not rect_cells_air(m, o):
                f("propsPos object %s: overlaps solid tiles" % o["id"])
        for key, kind in (("RecoverTime", "recover"), ("SwordsTime", "swords")):
            if key in grp["props"]:
                if not TIMING_RE.match(grp["props"][key]):
                    f("propsPos: %s %r is not 'first|interval|lifetime'" % (key, grp["props"][key]))
            elif kind in kinds:
                f("propsPos: %s places but no %s property (defaults apply)" % (kind, key))
        for key in grp["props"]:
            if key not in ("RecoverTime", "SwordsTime"):
                f("propsPos: unknown group property %r" % key)
    extra = []
    if doors:
        extra.append("%d stone door(s)" % len(doors))
    if present:
        extra.append("%d help page(s)" % len(present))
    if "propsPos" in m.groups:
        extra.append("%d pick-up place(s)" % len(m.groups["propsPos"]["objects"]))
    m.summary = "%d enemies: %s%s" % (n_enemies, ", ".join(summary), "; " + ", ".join(extra) if extra else "")
    return m


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    targets = argv or [os.path.normpath(os.path.join(here, "..", "..", "assets", "TiledMaps", "TownMap"))]
    paths = []
    for t in targets:
        if os.path.isdir(t):
            paths += sorted(os.path.join(t, n) for n in os.listdir(t) if n.endswith(".tmx"))
        else:
            paths.append(t)
    bad = 0
    for p in paths:
        try:
            m = check(p)
        except (ET.ParseError, ValueError, OSError) as e:
            print("FAIL %s: cannot read: %s" % (os.path.basename(p), e))
            bad += 1
            continue
        for e in m.errors:
            print("FAIL %s: %s" % (m.name, e))
        if m.errors:
            bad += 1
        else:
            print("ok   %s: %s" % (m.name, getattr(m, "summary", "")))
    print("%d map(s) checked, %d failing" % (len(paths), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
