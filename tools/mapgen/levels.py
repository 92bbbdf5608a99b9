"""The town's eleven levels.

Every level keeps the same frame: the hero stands in the left quarter on the
village edge (his house behind him), the enemies come from the right. The
curve: one jar on open ground (1); a second tier (2); a ravine and a terrace (3);
the first thrower on a roof (4); gaps and higher perches (5, 6); stone doors
that only the heavy sword breaks (7, 8); crowded platforms (9, 10); the boss (11).
docs/levels/town.md describes each level.
"""
import tileset as T
from level import HUD, TILE, Level, around, surface_y, CRATE, STONE, ROOF

# No town level has pick-up places: pick-ups come in at ice 12, with their help
# page (a place in the town would ask for that page here). `Level.pickup` and
# `props_timing` ("first|interval|lifetime" in seconds) are for the later areas.


def village_edge(lv, top=19, field=19, hero_col=5):
    """The hero's corner: his house at the left edge, a lantern under the eave.
    With top < field he stands on a hill that steps down, a row per column, from
    column 9 to the field."""
    lv.ground(0, 8, top)
    col = 9
    for r in range(top + 1, field):
        lv.ground(col, col, r)
        col += 1
    lv.ground(col, col, field)
    lv.house(0, 2, top - 5, top, door_col=1)
    if top == field:
        lv.fence(7, 8, top - 1)
    else:
        lv.decor[(7, top - 1)] = T.T_STONE_LANTERN
    lv.set_hero(hero_col)


def hall(lv, c0, c1, r0, r1):
    """Shadowed back wall inside a building (decoration only)."""
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            lv.backdrop[(c, r)] = T.T_INTERIOR


def level1():
    lv = Level(1, "荒村一")
    village_edge(lv)
    lv.ground(10, 39, 19)
    lv.fill(CRATE, 4, 4, 18, 18)
    lv.fence(29, 31, 18)
    lv.jar(24)
    hx, hy = lv.hero_feet()
    jar = lv.jar_rect(0)
    lv.help_page(("clock",) + HUD["clock"])
    lv.help_page(("groove", hx - 64, hy + 12, 104, 120))
    lv.help_page(("buttons",) + HUD["buttons"])
    lv.help_page(around(jar, 40, 40, "target"))
    lv.help_page(around(jar, 24, 70, "enemy"))
    return lv


def level2():
    lv = Level(2, "荒村二")
    village_edge(lv)
    lv.ground(10, 39, 19)
    lv.plank(20, 25, 16, lanterns=(22,), banners=(24,))
    lv.decor[(33, 18)] = T.T_STONE_LANTERN
    lv.jar(16)
    lv.jar(23)
    return lv


def level3():
    lv = Level(3, "荒村三")
    village_edge(lv)
    lv.ground(10, 14, 19)
    lv.pit(15, 17)
    lv.ground(18, 39, 19)
    lv.fill(STONE, 27, 39, 17, 18)
    lv.decor[(32, 16)] = T.T_STONE_LANTERN
    lv.jar(21)
    lv.jar(30)
    lv.jar(36)
    return lv


def level4():
    lv = Level(4, "荒村四")
    village_edge(lv)
    lv.ground(10, 39, 19)
    lv.house(29, 34, 14, 19, door_col=31)
    lv.decor[(26, 18)] = T.T_BUSH
    lv.jar(19)
    lv.jar(24)
    lv.thrower(32)
    lv.help_page(around(lv.thrower_rect(0), 28, 60, "thrower"))
    return lv


def level5():
    lv = Level(5, "荒村五")
    village_edge(lv, top=17)
    lv.ground(10, 12, 19)
    lv.pit(13, 15)
    lv.ground(16, 39, 19)
    lv.plank(19, 23, 16, lanterns=(21,), banners=(20,))
    lv.fill(STONE, 25, 27, 16, 18)
    lv.house(31, 36, 13, 19, door_col=33)
    lv.jar(17)
    lv.jar(20)
    lv.thrower(26)
    lv.thrower(34)
    return lv


def level6():
    lv = Level(6, "荒村六")
    village_edge(lv, top=16)
    lv.ground(10, 12, 19)
    lv.pit(13, 14)
    lv.ground(15, 39, 19)
    lv.plank(17, 21, 13, lanterns=(19,))
    lv.fill(STONE, 25, 39, 17, 18)
    lv.house(33, 37, 12, 17, door_col=35)
    lv.jar(18)
    lv.jar(23)
    lv.jar(28)
    lv.thrower(30)
    lv.thrower(35)
    return lv


def level7():
    lv = Level(7, "荒村七")
    village_edge(lv, top=17)
    lv.ground(10, 39, 19)
    # the gatehouse: a stone hall under a tiled roof, its gate closed by a stone door
    lv.fill(STONE, 30, 39, 10, 10)
    lv.fill(STONE, 30, 30, 11, 13)
    lv.fill(ROOF, 29, 39, 9, 9)
    lv.stone_door(30, 19, 5, name="gate")
    lv.decor[(33, 11)] = T.T_LANTERN
    lv.decor[(37, 11)] = T.T_LANTERN
    hall(lv, 31, 39, 11, 18)
    lv.plank(21, 25, 14, lanterns=(23,))
    lv.jar(16)
    lv.jar(19)
    lv.jar(22)
    lv.thrower(34, 19)
    door = lv.doors[0]
    lv.help_page(("gate", door[0] * TILE - 12, surface_y(door[1]) - 8, 56, door[2] * TILE + 20),
                 ("heavyBtn",) + HUD["heavyBtn"])
    return lv


def level8():
    lv = Level(8, "荒村八")
    village_edge(lv, top=16)
    lv.ground(10, 11, 19)
    lv.pit(12, 14)
    lv.ground(15, 39, 19)
    # a watch platform guarded by a stone door on its front edge
    lv.plank(19, 24, 13, lanterns=(22,))
    lv.stone_door(19, 13, 3, name="watch")
    # the gatehouse on a stone terrace
    lv.fill(STONE, 28, 39, 17, 18)
    lv.fill(STONE, 31, 39, 10, 10)
    lv.fill(STONE, 31, 31, 11, 11)
    lv.fill(ROOF, 30, 39, 9, 9)
    lv.stone_door(31, 17, 5, name="gate")
    lv.decor[(35, 11)] = T.T_LANTERN
    hall(lv, 32, 39, 11, 16)
    lv.jar(16)
    lv.jar(26)
    lv.jar(29)
    lv.thrower(21, 13)
    lv.thrower(35, 17)
    return lv


def level9():
    lv = Level(9, "荒村九")
    village_edge(lv, top=15)
    lv.ground(12, 13, 19)
    lv.pit(14, 15)
    lv.ground(16, 39, 19)
    lv.plank(17, 21, 15, lanterns=(19,))
    lv.plank(24, 29, 12, lanterns=(26,), banners=(27,))
    lv.fill(STONE, 31, 39, 16, 18)
    lv.house(35, 38, 11, 16, door_col=36)
    lv.stone_door(32, 16, 3, name="gate")
    lv.jar(18)
    lv.jar(23)
    lv.jar(25)
    lv.jar(27)
    lv.jar(33)
    lv.thrower(29, 12)
    lv.thrower(36)
    return lv


def level10():
    lv = Level(10, "荒村十")
    village_edge(lv, top=15)
    lv.ground(12, 13, 19)
    lv.pit(14, 15)
    lv.ground(16, 39, 19)
    lv.plank(16, 19, 16, lanterns=(18,))
    # a high watch platform, its front closed by a stone door
    lv.plank(20, 24, 10, lanterns=(23,))
    lv.stone_door(20, 10, 3, name="watch")
    # the terrace: a gate door in front, a house at the back
    lv.fill(STONE, 29, 39, 17, 18)
    lv.house(35, 38, 13, 17, door_col=36)
    lv.stone_door(31, 17, 3, name="gate")
    lv.jar(17)
    lv.jar(30)
    lv.jar(32)
    lv.jar(33)
    lv.jar(35)
    lv.thrower(22, 10)
    lv.thrower(37)
    return lv


def level11():
    lv = Level(11, "荒村十一")
    village_edge(lv, top=16)
    lv.ground(10, 39, 19)
    # the singer's stage: a stone dais at the far end of the village
    lv.fill(STONE, 29, 39, 17, 18)
    lv.fill(CRATE, 4, 4, 15, 15)
    lv.decor[(29, 16)] = T.T_STONE_LANTERN
    lv.decor[(38, 16)] = T.T_STONE_LANTERN
    lv.plank(15, 19, 15, lanterns=(17,), banners=(16,))
    lv.plank(22, 25, 11, lanterns=(24,))
    lv.boss(31, 192, 256, 17)
    lv.jar(17)
    lv.jar(23)
    boss = lv.bosses[0]
    bx, by = boss[0] * TILE, surface_y(boss[3])
    lv.help_page(("boss", bx - 24, by - 8, boss[1] + 48, min(boss[2] + 72, 712 - by)))
    return lv


def all_levels():
    return [f() for f in LEVELS]


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10, level11]
