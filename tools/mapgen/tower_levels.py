"""The demon tower's twenty-six levels (妖塔), on the tower tile set of tower.py.

Every level is a floor of the tower: the hero stands in the left quarter on the
stone floor in front of a lacquered wall with moonlit windows, the enemies
come from the right over the hall's floor, beams and terraces. The curve: the
soul container and the ultimates over five enemies (1); the shield guard (2),
the ghost (3); tower falling pieces (4); the mixes (5, 6); the elevator (7);
the heavy crossbow (8) at every height (9-12); the general and the long mixes
of the middle floors (13-24); the tower top under the lightning (25);
镇塔明王 (26). docs/levels/tower.md describes each level.
"""
from tower import COLUMN_M, STONE_M, T_INCENSE, T_LANTERN, T_PANEL_COLUMN, TowerLevel
from level import HERO_SIZE, TILE, around, surface_y

TITLE = "妖塔"
NUMERALS = "一二三四五六七八九"

# Bodies as the game builds them (width, height in px).
GUARD_SIZE = (32, 64)      # xingTianMonster (30 x 60)
GHOST_SIZE = (32, 64)      # ghostMonster (30 x 60)
ARCHER_SIZE = (84, 64)     # archer
GENERAL_SIZE = (64, 64)    # pangolinMonster (60 x 60)
PIECE_SIZE = (64, 64)      # the falling tower piece: two columns, two rows
TRIGGER_SIZE = (32, 32)    # a talisman a sword strikes (falling piece, elevator)
PLATFORM_SIZE = (96, 32)   # the elevator platform, three columns, flush with the floor
BOSS_SIZE = (224, 320)
PIECE_TYPE = "tower"
PICKUP_PLACE = 28          # a pick-up place; its body is twice as big
PICKUP_TIMING = {"RecoverTime": "10|20|9", "SwordsTime": "14|24|9"}  # first|interval|lifetime (s)
BOSS_COL = 25              # the tower boss's left column (centre x 912)
ELEVATOR_STEP = 192        # one platform level

# The sword-button panel "level3Btn" (six buttons 108 apart) and the soul container.
GOD_SWORDS_BTN = (448, 8, 108, 112)
GOD_HEAVY_BTN = (556, 8, 108, 112)
SOUL_CONTAINER = (1146, 4, 120, 100)


def title(n):
    tens = "" if n < 10 else ("十" if n < 20 else "廿")
    return TITLE + tens + (NUMERALS[n % 10 - 1] if n % 10 else "")


def new(n):
    return TowerLevel(n, title(n))


def hall(lv, top=17, field=19, elevator=False, trigger_col=9):
    """The hero's corner: the stone floor at the left edge (row `top`) in front of a
    lacquered wall with windows, lanterns hanging from the dark. With top < field the
    floor steps down a row per column from column 9 to the field. With `elevator` the
    hero stands on a platform sunk flush into the floor (columns 4-6) and a talisman
    in column `trigger_col`, a level and a half above the floor, moves it."""
    lv.ground(0, 8, top)
    col = 9
    for r in range(top + 1, field):
        lv.ground(col, col, r)
        col += 1
    lv.ground(col, col, field)
    lv.wall(0, 8, top - 7, top - 1, windows={(2, top - 5), (6, top - 5)})
    for c in (0, 4, 8):
        for r in range(top - 7, top):
            lv.backdrop[(c, r)] = T_PANEL_COLUMN
    lv.hang(1, 0, top - 11, end=T_LANTERN)
    lv.hang(7, 0, top - 12, end=T_LANTERN)
    lv.decor[(2, top - 1)] = T_INCENSE
    if elevator:
        lv.clear(4, 6, top, top)
        lv.add("elevatorOrgan", 4 * TILE, surface_y(top + 1), *PLATFORM_SIZE)
        lv.add("elevatorOrgan", trigger_col * TILE, surface_y(top) + ELEVATOR_STEP * 3 // 4, *TRIGGER_SIZE)
        trigger_top = surface_y(top) + ELEVATOR_STEP * 3 // 4 + TRIGGER_SIZE[1]
        lv.hang(trigger_col, 0, (23 * TILE - trigger_top) // TILE)
    lv.set_hero(5, top)


def hall_wall(lv, c0, c1, r0, r1, step=3):
    """A stretch of wall behind the field with a window every `step` columns."""
    lv.wall(c0, c1, r0, r1, windows={(c, r0 + 1) for c in range(c0 + 1, c1, step)})


def terrace(lv, c0, c1, row, lantern=None):
    """A raised stone floor from row `row` down to the field."""
    lv.fill(STONE_M, c0, c1, row, 22)
    if lantern is not None:
        lv.decor[(lantern, row - 1)] = T_INCENSE


def beam(lv, c0, c1, row, columns=()):
    """A lacquered beam; red columns under it in `columns` down to the floor."""
    lv.beam(c0, c1, row)
    for c in columns:
        r = row + 1
        while r < 23 and not lv.solid(c, r):
            r += 1
        lv.fill(COLUMN_M, c, c, row + 1, r - 1)


def guard(lv, col, row=None):
    lv.stand("xingTianMonster", col, GUARD_SIZE, row)


def ghost(lv, col, row=None):
    lv.stand("ghostMonster", col, GHOST_SIZE, row)


def general(lv, col, row=None):
    lv.stand("pangolinMonster", col, GENERAL_SIZE, row)


def archer(lv, col, row, height):
    """A heavy-crossbow archer standing on `row` at its start `height` ("low",
    "middle", "top"): its low height is the hero's floor (the elevator's bottom)."""
    if not lv.solid(col, row):
        # a perch for its stand; the walkers of those columns keep to the floor
        floors = {c: lv.top_surface(c) for c in (col - 1, col, col + 1)}
        lv.beam(col - 1, col + 1, row)
        for c, r in floors.items():
            if r is not None and r > row:
                lv.meta_row[c] = r
    lv.add("archer", col * TILE - (ARCHER_SIZE[0] - TILE) // 2, surface_y(row), *ARCHER_SIZE, type_=height)


def piece(lv, col, bottom_row, trigger_col=None):
    """A tower piece (two columns) hanging on chains from the dark with its lower edge
    on row `bottom_row`; its talisman (the trigger) hangs beside it, left unless
    `trigger_col` says otherwise."""
    tc = col - 1 if trigger_col is None else trigger_col
    lv.add("fallOrgan", col * TILE, surface_y(bottom_row + 1), PIECE_SIZE[0], PIECE_SIZE[1], type_=PIECE_TYPE)
    lv.add("fallOrgan", tc * TILE, surface_y(bottom_row + 1), TRIGGER_SIZE[0], TRIGGER_SIZE[1])
    for c in (col, col + 1):
        lv.hang(c, 0, bottom_row - 1)
    lv.hang(tc, 0, bottom_row)


def help_rects(lv, group):
    return [(o["x"], o["y"], o["w"], o["h"]) for (g, o) in lv.extra if g == group]


def span(*rects, pad=16, name=""):
    """A help hole round several rectangles."""
    x0 = min(r[0] for r in rects) - pad
    y0 = min(r[1] for r in rects) - pad
    x1 = max(r[0] + r[2] for r in rects) + pad
    y1 = max(r[1] + r[3] for r in rects) + pad
    return (name, x0, max(y0, 0), x1 - x0, min(y1, 712) - max(y0, 0))


def hero_rect(lv):
    hx, hy = lv.hero_feet()
    return hx - HERO_SIZE[0] // 2, hy, HERO_SIZE[0], HERO_SIZE[1]


# --- TowerBg1: levels 1-12 ------------------------------------------------------

def level1():
    lv = new(1)
    hall(lv)
    lv.ground(10, 39, 19)
    hall_wall(lv, 12, 38, 12, 18, step=4)
    beam(lv, 27, 33, 13)
    lv.jar(14)
    lv.jar(20)
    guard(lv, 24)
    lv.jar(28, 13)
    lv.thrower(36)
    lv.help_page(("godSwordsBtn",) + GOD_SWORDS_BTN, ("godHeavyBtn",) + GOD_HEAVY_BTN)
    lv.help_page(("soulContainer",) + SOUL_CONTAINER)
    return lv


def level2():
    lv = new(2)
    hall(lv)
    lv.ground(10, 39, 19)
    hall_wall(lv, 14, 36, 13, 18)
    lv.decor[(18, 18)] = T_INCENSE
    guard(lv, 17)
    lv.jar(25)
    guard(lv, 31)
    return lv


def level3():
    lv = new(3)
    hall(lv, top=16)
    lv.ground(12, 39, 19)
    terrace(lv, 30, 39, 16, lantern=38)
    hall_wall(lv, 13, 29, 12, 18)
    lv.jar(16)
    guard(lv, 23)
    ghost(lv, 33)
    return lv


def level4():
    lv = new(4)
    hall(lv)
    lv.ground(10, 39, 19)
    hall_wall(lv, 12, 38, 12, 18, step=4)
    piece(lv, 22, 9)
    guard(lv, 22)
    guard(lv, 23)
    lv.jar(15)
    lv.thrower(35)
    return lv


def level5():
    lv = new(5)
    hall(lv, top=16)
    lv.ground(12, 39, 19)
    beam(lv, 20, 27, 12)
    terrace(lv, 33, 39, 15)
    hall_wall(lv, 13, 32, 13, 18)
    lv.thrower(23, 12)
    ghost(lv, 29)
    guard(lv, 18)
    lv.jar(30)
    ghost(lv, 36)
    return lv


def level6():
    lv = new(6)
    hall(lv, top=15)
    lv.ground(13, 39, 19)
    terrace(lv, 29, 39, 16)
    hall_wall(lv, 14, 28, 12, 18)
    piece(lv, 18, 8)
    guard(lv, 18)
    lv.jar(19)
    piece(lv, 32, 6, trigger_col=34)
    guard(lv, 32)
    lv.thrower(37)
    return lv


def level7():
    lv = new(7)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    hall_wall(lv, 12, 38, 12, 18, step=4)
    beam(lv, 24, 30, 11)
    lv.thrower(27, 11)
    lv.jar(16)
    lv.thrower(35)
    trigger = help_rects(lv, "elevatorOrgan")[1]
    lv.help_page(span(help_rects(lv, "elevatorOrgan")[0], trigger, hero_rect(lv), pad=14, name="elevator"))
    return lv


def level8():
    lv = new(8)
    hall(lv, elevator=True)
    lv.ground(10, 29, 19)
    terrace(lv, 30, 39, 17)
    hall_wall(lv, 12, 29, 12, 18, step=4)
    lv.jar(15)
    lv.jar(22)
    archer(lv, 35, 17, "low")
    lv.help_page(around(help_rects(lv, "archer")[0], 14, 20, "archer"))
    return lv


def level9():
    lv = new(9)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    beam(lv, 31, 38, 11)
    hall_wall(lv, 12, 30, 12, 18)
    guard(lv, 16)
    ghost(lv, 25)
    archer(lv, 35, 11, "middle")
    return lv


def level10():
    lv = new(10)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    terrace(lv, 33, 39, 17)
    beam(lv, 22, 28, 12)
    lv.thrower(25, 12)
    lv.jar(17)
    archer(lv, 36, 17, "low")
    archer(lv, 31, 5, "top")
    return lv


def level11():
    lv = new(11)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    terrace(lv, 32, 39, 17)
    hall_wall(lv, 12, 31, 12, 18, step=4)
    piece(lv, 20, 9)
    guard(lv, 20)
    lv.jar(21)
    archer(lv, 36, 17, "low")
    lv.thrower(33, 17)
    return lv


def level12():
    lv = new(12)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    beam(lv, 29, 37, 11)
    terrace(lv, 34, 39, 17)
    hall_wall(lv, 12, 28, 12, 18)
    guard(lv, 15)
    ghost(lv, 22)
    archer(lv, 32, 11, "middle")
    archer(lv, 37, 17, "low")
    lv.jar(26)
    return lv


# --- TowerBg2: levels 13-24 -----------------------------------------------------

def level13():
    lv = new(13)
    hall(lv, top=16)
    lv.ground(12, 39, 19)
    terrace(lv, 31, 39, 16)
    hall_wall(lv, 13, 30, 12, 18, step=4)
    general(lv, 22)
    guard(lv, 17)
    lv.jar(26)
    lv.thrower(35)
    return lv


def level14():
    lv = new(14)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    terrace(lv, 33, 39, 17)
    piece(lv, 18, 9)
    guard(lv, 18)
    guard(lv, 19)
    piece(lv, 26, 7, trigger_col=28)
    lv.jar(26)
    lv.jar(27)
    archer(lv, 36, 17, "low")
    return lv


def level15():
    lv = new(15)
    hall(lv, top=15)
    lv.ground(13, 39, 19)
    beam(lv, 20, 26, 12)
    terrace(lv, 30, 39, 16)
    ghost(lv, 17)
    ghost(lv, 23, 12)
    general(lv, 27)
    ghost(lv, 34)
    lv.thrower(37)
    return lv


def level16():
    lv = new(16)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    beam(lv, 28, 36, 11)
    terrace(lv, 35, 39, 17)
    hall_wall(lv, 12, 27, 12, 18)
    guard(lv, 14)
    guard(lv, 21)
    archer(lv, 32, 11, "middle")
    archer(lv, 37, 17, "low")
    lv.jar(25)
    return lv


def level17():
    lv = new(17)
    hall(lv)
    lv.ground(10, 39, 19)
    hall_wall(lv, 12, 38, 12, 18, step=4)
    # one cell: two pieces over the crowd, a sword for the rest
    piece(lv, 20, 8)
    guard(lv, 20)
    lv.jar(21)
    piece(lv, 27, 8, trigger_col=29)
    guard(lv, 27)
    lv.jar(28)
    lv.thrower(35)
    return lv


def level18():
    lv = new(18)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    beam(lv, 20, 26, 12)
    terrace(lv, 33, 39, 17)
    lv.thrower(23, 12)
    lv.thrower(30)
    lv.jar(15)
    archer(lv, 36, 17, "low")
    archer(lv, 32, 5, "top")
    lv.jar(28)
    return lv


def level19():
    lv = new(19)
    hall(lv, top=15)
    lv.ground(13, 39, 19)
    terrace(lv, 29, 39, 16)
    hall_wall(lv, 14, 28, 12, 18)
    general(lv, 20)
    guard(lv, 17)
    ghost(lv, 25)
    general(lv, 33)
    ghost(lv, 37)
    return lv


def level20():
    lv = new(20)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    terrace(lv, 34, 39, 17)
    piece(lv, 17, 9)
    guard(lv, 17)
    lv.jar(18)
    beam(lv, 24, 30, 11)
    lv.thrower(27, 11)
    archer(lv, 36, 17, "low")
    archer(lv, 31, 5, "top")
    guard(lv, 32)
    return lv


def level21():
    lv = new(21)
    hall(lv, top=16)
    lv.ground(12, 39, 19)
    terrace(lv, 32, 39, 16)
    beam(lv, 21, 27, 12)
    guard(lv, 16)
    guard(lv, 19)
    lv.thrower(24, 12)
    general(lv, 29)
    lv.thrower(36)
    lv.jar(33)
    return lv


def level22():
    lv = new(22)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    beam(lv, 29, 37, 11)
    terrace(lv, 34, 39, 17)
    ghost(lv, 16)
    ghost(lv, 24)
    guard(lv, 20)
    archer(lv, 32, 11, "middle")
    archer(lv, 37, 17, "low")
    ghost(lv, 30)
    return lv


def level23():
    lv = new(23)
    hall(lv, top=15)
    lv.ground(13, 39, 19)
    terrace(lv, 30, 39, 16)
    piece(lv, 19, 8)
    guard(lv, 19)
    lv.jar(20)
    general(lv, 26)
    ghost(lv, 32)
    return lv


def level24():
    lv = new(24)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    terrace(lv, 34, 39, 17)
    beam(lv, 27, 31, 11)
    piece(lv, 17, 9)
    guard(lv, 17)
    guard(lv, 18)
    lv.thrower(28, 11)
    archer(lv, 37, 17, "low")
    archer(lv, 33, 5, "top")
    archer(lv, 30, 11, "middle")
    lv.jar(25)
    return lv


# --- The tower top: levels 25-26 --------------------------------------------------

def level25():
    lv = new(25)
    hall(lv, elevator=True)
    lv.ground(10, 39, 19)
    terrace(lv, 33, 39, 17)
    beam(lv, 22, 28, 11)
    guard(lv, 15)
    ghost(lv, 20)
    general(lv, 23, 11)
    lv.thrower(30)
    archer(lv, 36, 17, "low")
    archer(lv, 31, 5, "top")
    return lv


def level26():
    lv = new(26)
    # The hero one step above the hall: the Wisdom King stands on the hall's floor,
    # 32 below the platform's bottom place, so that his laser meets the platform's
    # levels and the whole of him (his halo 620 above his feet, his third arm 330
    # to his right) stays on the screen.
    hall(lv, top=19, field=20, elevator=True)
    lv.ground(10, 39, 20)
    lv.decor[(20, 19)] = T_INCENSE
    lv.decor[(38, 19)] = T_INCENSE
    lv.hang(19, 0, 6, end=T_LANTERN)
    lv.boss(BOSS_COL, BOSS_SIZE[0], BOSS_SIZE[1], 20, name="towerBoss")
    guard(lv, 16)
    lv.jar(21)
    # Healing grass and a sword rune in the air between him and the hero: the
    # fight outlasts the hero's 200 otherwise.
    lv.pickup("recover", 13 * TILE, 330, PICKUP_PLACE)
    lv.pickup("swords", 18 * TILE, 420, PICKUP_PLACE)
    lv.props_timing = dict(PICKUP_TIMING)
    return lv


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10, level11, level12,
          level13, level14, level15, level16, level17, level18, level19, level20, level21, level22, level23,
          level24, level25, level26]


def all_levels():
    return [f() for f in LEVELS]
