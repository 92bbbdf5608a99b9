"""The fire area's twenty-one levels (熔炎), on the lava-cave tile set of fire.py.

Every level keeps the town's frame: the hero stands in the left quarter on a
basalt ledge in front of a dark alcove, the enemies come from the right over
the cave floor, lava lies in pits that monsters jump over. The curve: the
advanced light style on open ground (1); the shell creature (2); the advanced
heavy style over a rock spur (3); the three enemies together (4-6); fire
attribute objects (7), their chains (8) and both with shells (9, 10); lava-rock
falling traps (11), over every height (12-14); one sword-qi cell (15); the
long combinations (16-20); 伏魔手 (21). docs/levels/fire.md describes each level.
"""
from fire import (BASALT_M, COLUMN_M, SLAB_M, FireLevel, T_BRAZIER, T_CAVE_VEIN, T_CAVE_WALL, T_CRYSTAL,
                  T_LAVA_FALL, T_STALACTITE)
from level import HUD, HERO_SIZE, TILE, around, surface_y

TITLE = "熔炎"
NUMERALS = "一二三四五六七八九"

# Bodies as the game builds them (width, height in px).
SHELL_SIZE = (32, 42)      # adJumpMonster
ORGAN_SIZE = (32, 32)      # fireOrgan: one tile, standing on the ground
ROCK_SIZE = (64, 64)       # the falling lava rock: two columns, two rows
TRIGGER_SIZE = (32, 32)    # the rock's chain anchor a sword strikes
BOSS_SIZE = (192, 256)
ROCK_TYPE = "fire"


def title(n):
    tens = "" if n < 10 else ("十" if n < 20 else "廿")
    return TITLE + tens + (NUMERALS[n % 10 - 1] if n % 10 else "")


def cave_edge(lv, top=17, field=19, hero_col=5):
    """The hero's corner: a basalt ledge at the left edge with a dark alcove and a
    brazier behind him. With top < field the ledge steps down, a row per column,
    from column 9 to the floor."""
    lv.ground(0, 8, top)
    col = 9
    for r in range(top + 1, field):
        lv.ground(col, col, r)
        col += 1
    lv.ground(col, col, field)
    # the alcove: shadowed wall rising towards the left edge, an overhang above it
    for c in range(0, 7):
        for r in range(top - 6 + max(0, c - 3), top):
            lv.backdrop[(c, r)] = T_CAVE_VEIN if (c + r) % 5 == 0 else T_CAVE_WALL
    lv.fill(BASALT_M, 0, 3, top - 7, top - 7)
    lv.decor[(1, top - 6)] = T_STALACTITE
    lv.decor[(3, top - 6)] = T_STALACTITE
    lv.decor[(2, top - 1)] = T_BRAZIER
    lv.set_hero(hero_col)


def outcrop(lv, c0, c1, bottom):
    """A ceiling of rock hanging from the top edge down to row `bottom`."""
    lv.fill(BASALT_M, c0, c1, 0, bottom)


def shell(lv, col, row=None):
    lv.stand("adJumpMonster", col, SHELL_SIZE, row)


def fire_organ(lv, col, row=None):
    """A fire attribute object standing on the ground mark of `col` (or on `row`)."""
    lv.stand("fireOrgan", col, ORGAN_SIZE, row)


def lava_rock(lv, col, top_row, trigger_col=None):
    """A lava rock hanging under a ceiling outcrop in columns col, col + 1 with its
    top in `top_row`; its chain anchor (the trigger) hangs beside it, left unless
    `trigger_col` says otherwise. The outcrop spans the rock and the anchor."""
    tc = col - 1 if trigger_col is None else trigger_col
    outcrop(lv, min(col, tc), max(col + 1, tc), top_row - 1)
    lv.add("fallOrgan", col * TILE, surface_y(top_row + 2), ROCK_SIZE[0], ROCK_SIZE[1], type_=ROCK_TYPE)
    lv.add("fallOrgan", tc * TILE, surface_y(top_row + 1), TRIGGER_SIZE[0], TRIGGER_SIZE[1])


def rock_rects(lv, i):
    """(rock, trigger) rectangles of the i-th falling trap."""
    objs = [o for (g, o) in lv.extra if g == "fallOrgan"]
    return tuple((o["x"], o["y"], o["w"], o["h"]) for o in objs[2 * i:2 * i + 2])


def organ_rect(lv, i):
    o = [o for (g, o) in lv.extra if g == "fireOrgan"][i]
    return o["x"], o["y"], o["w"], o["h"]


def span(*rects, pad=16, name=""):
    """A help hole round several rectangles."""
    x0 = min(r[0] for r in rects) - pad
    y0 = min(r[1] for r in rects) - pad
    x1 = max(r[0] + r[2] for r in rects) + pad
    y1 = max(r[1] + r[3] for r in rects) + pad
    return (name, x0, y0, x1 - x0, min(y1, 712) - y0)


def hero_rect(lv):
    hx, hy = lv.hero_feet()
    return hx - HERO_SIZE[0] // 2, hy, HERO_SIZE[0], HERO_SIZE[1]


class CaveLevel(FireLevel):
    """A fire level whose ceilings (rock hanging from the top edge) are not ground:
    a column's ground mark lies on the first top below its ceiling."""

    def top_surface(self, c):
        r = 0
        while self.solid(c, r):
            r += 1
        for r in range(r, 23):
            if self.solid(c, r) and not self.solid(c, r - 1):
                return r
        return None


def new(n):
    return CaveLevel(n, title(n))


# --- FireBg: levels 1-10 -------------------------------------------------------

def level1():
    lv = new(1)
    cave_edge(lv)
    lv.ground(10, 39, 19)
    lv.lava_pool(18, 20, 20)
    lv.decor[(13, 18)] = T_CRYSTAL
    lv.decor[(29, 18)] = T_BRAZIER
    lv.decor[(37, 18)] = T_CRYSTAL
    lv.jar(14)
    lv.jar(24)
    lv.jar(32)
    lv.help_page(("lightSwordsBtn",) + HUD["lightSwordsBtn"])
    lv.help_page(span(lv.jar_rect(0), lv.jar_rect(2), pad=28, name="field"))
    return lv


def level2():
    lv = new(2)
    cave_edge(lv)
    lv.ground(10, 39, 19)
    lv.walkway(22, 27, 15)
    lv.decor[(34, 18)] = T_BRAZIER
    lv.decor[(24, 14)] = T_CRYSTAL
    lv.jar(15)
    lv.jar(25)
    shell(lv, 31)
    return lv


def level3():
    lv = new(3)
    cave_edge(lv, top=13)
    lv.ground(14, 39, 19)
    # a rock spur in the middle of the floor: light swords have to climb over it
    lv.fill(BASALT_M, 19, 20, 17, 18)
    lv.decor[(19, 16)] = T_BRAZIER
    lv.fill(BASALT_M, 33, 39, 16, 18)
    lv.decor[(38, 15)] = T_CRYSTAL
    lv.jar(25)
    shell(lv, 29)
    lv.thrower(36)
    lv.help_page(("lightHeavyBtn",) + HUD["lightHeavyBtn"])
    lv.help_page(span((19 * TILE, surface_y(18), 2 * TILE, 2 * TILE), lv.jar_rect(0), lv.thrower_rect(0),
                      pad=20, name="across"))
    lv.help_page(around(hero_rect(lv), 30, 20, "shield"))
    return lv


def level4():
    lv = new(4)
    cave_edge(lv)
    lv.ground(10, 15, 19)
    lv.lava_pool(16, 21, 20)
    lv.ground(22, 39, 19)
    lv.fill(BASALT_M, 30, 39, 15, 18)
    lv.decor[(37, 14)] = T_BRAZIER
    lv.decor[(26, 18)] = T_CRYSTAL
    lv.jar(13)
    shell(lv, 25)
    lv.jar(31)
    lv.thrower(34)
    return lv


def level5():
    lv = new(5)
    cave_edge(lv, top=16)
    lv.ground(11, 39, 19)
    lv.walkway(20, 27, 11)
    lv.fill(BASALT_M, 33, 39, 14, 18)
    lv.decor[(25, 10)] = T_BRAZIER
    lv.decor[(38, 13)] = T_CRYSTAL
    lv.jar(15)
    lv.jar(28)
    shell(lv, 30)
    lv.thrower(23, 11)
    lv.thrower(36)
    return lv


def level6():
    lv = new(6)
    cave_edge(lv, top=16)
    lv.ground(11, 13, 19)
    lv.lava_pool(14, 16, 20)
    lv.ground(17, 21, 18)
    lv.lava_pool(22, 24, 20)
    lv.ground(25, 39, 17)
    lv.walkway(31, 36, 12)
    lv.decor[(38, 16)] = T_BRAZIER
    lv.jar(19)
    shell(lv, 26)
    lv.jar(29)
    lv.thrower(35, 12)
    lv.thrower(38)
    return lv


def level7():
    lv = new(7)
    cave_edge(lv)
    lv.ground(10, 39, 19)
    lv.fill(BASALT_M, 26, 39, 16, 18)
    lv.decor[(38, 15)] = T_BRAZIER
    lv.decor[(16, 18)] = T_CRYSTAL
    lv.jar(17)
    lv.jar(28)
    lv.jar(30)
    lv.jar(32)
    fire_organ(lv, 29)
    fire_organ(lv, 31)
    lv.thrower(36)
    lv.help_page(span(organ_rect(lv, 0), organ_rect(lv, 1), lv.jar_rect(1), lv.jar_rect(3), pad=20, name="organs"))
    return lv


def level8():
    lv = new(8)
    cave_edge(lv)
    lv.ground(10, 39, 19)
    # a chain of fire objects on the floor, the jars standing in it
    for c in (21, 22, 23):
        fire_organ(lv, c)
    lv.jar(20)
    lv.jar(24)
    # a walkway with a thrower between two more objects
    lv.walkway(28, 34, 13)
    fire_organ(lv, 29, 13)
    fire_organ(lv, 30, 13)
    lv.thrower(32, 13)
    lv.jar(37)
    lv.decor[(16, 18)] = T_BRAZIER
    return lv


def level9():
    lv = new(9)
    cave_edge(lv, top=16)
    lv.ground(11, 19, 19)
    lv.lava_pool(20, 23, 20)
    lv.ground(24, 39, 18)
    lv.fill(BASALT_M, 33, 39, 15, 17)
    for c in (17, 18):
        fire_organ(lv, c)
    shell(lv, 16)
    shell(lv, 26)
    fire_organ(lv, 27)
    fire_organ(lv, 28)
    lv.jar(29)
    lv.thrower(36)
    lv.decor[(31, 17)] = T_CRYSTAL
    lv.decor[(38, 14)] = T_BRAZIER
    return lv


def level10():
    lv = new(10)
    cave_edge(lv, top=15)
    lv.ground(12, 16, 19)
    lv.lava_pool(17, 19, 20)
    lv.ground(20, 39, 19)
    lv.walkway(21, 26, 13)
    fire_organ(lv, 22, 13)
    fire_organ(lv, 23, 13)
    lv.jar(24, 13)
    lv.thrower(25, 13)
    lv.fill(BASALT_M, 31, 39, 16, 18)
    fire_organ(lv, 31)
    fire_organ(lv, 32)
    shell(lv, 33)
    lv.jar(34)
    lv.walkway(35, 39, 11)
    lv.thrower(37, 11)
    lv.jar(28)
    lv.decor[(14, 18)] = T_BRAZIER
    return lv


def level11():
    lv = new(11)
    cave_edge(lv)
    lv.ground(10, 39, 19)
    # low enough that the help text stands above the holes
    lava_rock(lv, 23, 8)
    shell(lv, 23)
    shell(lv, 24)
    lv.jar(16)
    lv.fill(BASALT_M, 32, 39, 16, 18)
    lv.thrower(35)
    lv.decor[(21, 0)] = T_STALACTITE
    lv.decor[(25, 0)] = T_STALACTITE
    lv.decor[(38, 15)] = T_BRAZIER
    rock, trigger = rock_rects(lv, 0)
    lv.help_page(span(rock, trigger, pad=14, name="rock"),
                 span((23 * TILE, surface_y(19)) + (2 * SHELL_SIZE[0], SHELL_SIZE[1]), pad=14, name="below"))
    return lv


def level12():
    lv = new(12)
    cave_edge(lv, top=16)
    lv.ground(11, 39, 19)
    lv.walkway(27, 33, 12)
    lava_rock(lv, 29, 3)
    lv.thrower(30, 12)
    lava_rock(lv, 19, 4)
    shell(lv, 19)
    lv.jar(20)
    lv.jar(36)
    lv.decor[(38, 18)] = T_BRAZIER
    return lv


def level13():
    lv = new(13)
    cave_edge(lv, top=16)
    lv.ground(11, 17, 19)
    lv.lava_pool(18, 20, 20)
    lv.ground(21, 39, 18)
    lava_rock(lv, 24, 4)
    shell(lv, 24)
    shell(lv, 25)
    for c in (28, 29, 30):
        fire_organ(lv, c)
    lv.jar(27)
    lv.jar(31)
    lv.fill(BASALT_M, 34, 39, 15, 17)
    lv.thrower(37)
    lv.jar(15)
    return lv


def level14():
    lv = new(14)
    cave_edge(lv, top=15)
    lv.ground(12, 39, 19)
    # three rocks over the shell creatures' road
    lava_rock(lv, 17, 5)
    lava_rock(lv, 23, 4)
    lava_rock(lv, 29, 5)
    shell(lv, 17)
    shell(lv, 23)
    shell(lv, 24)
    shell(lv, 30)
    lv.fill(BASALT_M, 34, 39, 16, 18)
    lv.thrower(37)
    return lv


def level15():
    lv = new(15)
    cave_edge(lv, top=16)
    lv.ground(11, 39, 19)
    lv.fill(BASALT_M, 24, 39, 16, 18)
    # one cell: a long chain of fire objects set off by one strike, and a rock
    for c in range(25, 31):
        fire_organ(lv, c)
    lv.jar(26)
    lv.jar(28)
    shell(lv, 30)
    lava_rock(lv, 34, 5)
    shell(lv, 34)
    lv.thrower(37)
    return lv


def level16():
    lv = new(16)
    cave_edge(lv, top=15)
    lv.ground(12, 39, 19)
    lv.walkway(17, 22, 14)
    lv.walkway(28, 33, 10)
    lv.fill(BASALT_M, 35, 39, 15, 18)
    lv.thrower(20, 14)
    lv.thrower(30, 10)
    lv.thrower(37)
    lava_rock(lv, 25, 4)
    shell(lv, 25)
    shell(lv, 26)
    lv.jar(23)
    return lv


def level17():
    lv = new(17)
    cave_edge(lv, top=16)
    lv.ground(11, 14, 19)
    lv.lava_pool(15, 17, 20)
    lv.ground(18, 23, 18)
    lv.lava_pool(24, 26, 20)
    lv.ground(27, 39, 17)
    fire_organ(lv, 19)
    fire_organ(lv, 20)
    fire_organ(lv, 21)
    shell(lv, 22)
    lv.jar(18)
    fire_organ(lv, 28)
    fire_organ(lv, 29)
    shell(lv, 30)
    lava_rock(lv, 33, 3)
    lv.jar(33)
    lv.thrower(37)
    return lv


def level18():
    lv = new(18)
    cave_edge(lv, top=15)
    lv.ground(12, 39, 19)
    lv.walkway(21, 25, 15)
    lv.thrower(23, 15)
    lv.jar(22, 15)
    lv.jar(17)
    lava_rock(lv, 27, 5)
    shell(lv, 27)
    shell(lv, 28)
    lv.fill(BASALT_M, 30, 39, 14, 18)
    fire_organ(lv, 31)
    fire_organ(lv, 32)
    shell(lv, 33)
    lv.walkway(35, 39, 9)
    lv.thrower(37, 9)
    return lv


def level19():
    lv = new(19)
    cave_edge(lv, top=16)
    lv.ground(11, 16, 19)
    lv.lava_pool(17, 19, 20)
    lv.ground(20, 39, 19)
    lv.fill(BASALT_M, 28, 39, 16, 18)
    lv.walkway(23, 27, 13)
    lv.thrower(25, 13)
    lava_rock(lv, 20, 3, trigger_col=22)
    lv.jar(21)
    shell(lv, 28)
    for c in (29, 30, 31):
        fire_organ(lv, c)
    lv.jar(32)
    lava_rock(lv, 35, 5)
    shell(lv, 35)
    lv.thrower(37)
    lv.jar(14)
    return lv


def level20():
    lv = new(20)
    cave_edge(lv, top=15)
    lv.ground(12, 15, 19)
    lv.lava_pool(16, 18, 20)
    lv.ground(19, 39, 19)
    lv.walkway(19, 23, 12)
    fire_organ(lv, 19, 12)
    fire_organ(lv, 20, 12)
    lv.thrower(22, 12)
    lava_rock(lv, 26, 5)
    shell(lv, 26)
    shell(lv, 27)
    lv.fill(BASALT_M, 29, 39, 16, 18)
    fire_organ(lv, 30)
    fire_organ(lv, 31)
    lv.jar(32)
    shell(lv, 33)
    lv.walkway(34, 39, 10)
    lava_rock(lv, 34, 4, trigger_col=36)
    lv.thrower(35, 10)
    lv.jar(19)
    return lv


def level21():
    lv = new(21)
    cave_edge(lv, top=16)
    lv.ground(11, 39, 19)
    # the hand's altar: a basalt dais between two braziers, open air over the floor
    lv.fill(BASALT_M, 30, 39, 17, 18)
    lv.decor[(30, 16)] = T_BRAZIER
    lv.decor[(39, 16)] = T_BRAZIER
    lv.fill(SLAB_M, 4, 4, 15, 15)
    lv.boss(31, BOSS_SIZE[0], BOSS_SIZE[1], 17, name="fireBoss")
    shell(lv, 18)
    lv.jar(24)
    return lv


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10, level11,
          level12, level13, level14, level15, level16, level17, level18, level19, level20, level21]


def all_levels():
    return [f() for f in LEVELS]
