"""The ice area's nineteen levels (极川一 … 极川十九) on the glacier tile set.

Every level keeps one frame: the hero stands on a snowy ledge in the left
quarter, the glacier falls away to the right. The curve: ice throwers and jars
on open snow (1, 2); the ice ghost, who blinks about the far half (3-6);
icicle traps over the jars' path (7, 8); switch doors whose two switches must
be struck within three seconds (9-11); pick-ups (12 on); the second background,
ice spires under the stars (13-18), with everything mixed; the ice boss (19).
docs/levels/ice.md describes each level.
"""
from ice import (IceLevel, BLOCK_M, PILLAR_M, ROCK_M, T_CREVASSE, T_CRYSTAL, T_ICICLES, T_PINE_SMALL)
from level import TILE, THROWER_SIZE, surface_y

GHOST_SIZE = (32, 64)
SWITCH_SIZE = (32, 32)
PLACE = 28  # a pick-up place; the pick-up's body is twice as big

# When pick-ups appear: "first|interval|lifetime" in seconds.
TIMING = {"RecoverTime": "10|20|9", "SwordsTime": "14|24|9"}


# --- builders -----------------------------------------------------------------

def glacier_edge(lv, top=17, field=19, hero_col=4):
    """The hero's ledge (columns 0-7, a pine at its back); with top < field it
    steps down one row per column from column 8 to the field."""
    lv.ground(0, 7, top)
    col = 8
    for r in range(top + 1, field):
        lv.ground(col, col, r)
        col += 1
    lv.ground(col, col, field)
    lv.pine(1, top)
    lv.decor[(6, top - 1)] = T_PINE_SMALL
    lv.set_hero(hero_col)
    return col + 1  # the first column right of the slope


def crevasse(lv, c0, c1, floor=21):
    """A crevasse: its blue wall behind, a floor far down, no ground marks (the
    monsters jump over it)."""
    lv.pit(c0, c1)
    lv.ground(c0, c1, floor)
    for c in range(c0, c1 + 1):
        lv.meta_skip.add(c)
        for r in range(0, floor):
            if (c, r) not in lv.decor and r >= floor - 4:
                lv.backdrop[(c, r)] = T_CREVASSE


def walk_under(lv, c0, c1, row):
    """The monsters walk on the ground under the shelf c0..c1 of `row`, not on it."""
    for c in range(c0, c1 + 1):
        r = row + 1
        while r < 23 and not lv.solid(c, r):
            r += 1
        if r < 23:
            lv.meta_row[c] = r


def icicles_under(lv, c0, c1, row, step=2):
    """Icicles hanging under the solid cells c0..c1 of `row`."""
    for c in range(c0, c1 + 1, step):
        if not lv.solid(c, row + 1) and (c, row + 1) not in lv.decor:
            lv.decor[(c, row + 1)] = T_ICICLES


def thrower(lv, col, row=None):
    """An ice thrower (the area gives every thrower the ice look)."""
    lv.stand("noHandMonster", col, THROWER_SIZE, row, type_="ice")


def ghost(lv, col, row=None):
    lv.stand("ghostMonster", col, GHOST_SIZE, row)


def switch_door(lv, s1, door, s2, name=""):
    """A switch door: switch 1 and switch 2 centred at world points, the door
    standing in column door[0] on the surface of row door[1], door[2] tiles tall.
    The three objects go in this order (the game pairs them by it)."""
    c, ground_row, h = door
    sw, sh = SWITCH_SIZE
    lv.add("woodenDoorOrgan", s1[0] - sw / 2, s1[1] - sh / 2, sw, sh, name=name + "switch1")
    lv.add("woodenDoorOrgan", c * TILE, surface_y(ground_row), TILE, h * TILE, name=name + "door")
    lv.add("woodenDoorOrgan", s2[0] - sw / 2, s2[1] - sh / 2, sw, sh, name=name + "switch2")


def ice_hall(lv, c0, c1, roof, floor, wall_top=None):
    """A hall cut into a glacier cliff: rock from column c0 to c1 and from
    `wall_top` (default two rows above the roof) down to the floor; the hollow
    c0+1..c1-1 between the roof and the floor, and its front column c0 open for a
    door (returned: the door's column, ground row and height in tiles)."""
    top = roof - 2 if wall_top is None else wall_top
    lv.fill(ROCK_M, c0, c1, top, floor)
    lv.clear(c0, c1 - 1, roof + 1, floor - 1)
    for c in range(c0 + 1, c1):
        for r in range(roof + 1, floor):
            lv.backdrop[(c, r)] = T_CREVASSE
    icicles_under(lv, c0, c1 - 1, roof)
    return (c0, floor, floor - roof - 1)


def icicle_trap(lv, col, hang_row, length=3, trigger=None, type_=""):
    """A falling icicle hanging under the solid cell (col, hang_row - 1), `length`
    tiles long, with its trigger centred at `trigger` (a world point; default
    one tile right of the icicle's tip)."""
    top = surface_y(hang_row - 1) - TILE  # the underside of the cell it hangs from
    y = top - length * TILE
    lv.add("fallOrgan", col * TILE, y, TILE, length * TILE, name="icicle", type_=type_)
    tx, ty = trigger or ((col + 1) * TILE + TILE / 2, y + TILE / 2)
    lv.add("fallOrgan", tx - 16, ty - 16, 32, 32, name="trigger")


def ice_object(lv, col, row=None):
    """An ice object standing on the ground of `col`: struck, it bursts into ice both ways."""
    lv.stand("iceOrgan", col, (32, 32), row, name="ice")


def pickups(lv, places):
    """Pick-up places (kind, centre x, centre y) with the area's timing."""
    for kind, x, y in places:
        lv.pickup(kind, x, y, PLACE)
    lv.props_timing = dict(TIMING)


def rect_of(lv, group, i):
    objs = [o for g, o in lv.extra if g == group]
    o = objs[i]
    return o["x"], o["y"], o["w"], o["h"]


def span(*rects, pad=16):
    """One help hole round several rectangles."""
    x0 = min(r[0] for r in rects) - pad
    y0 = min(r[1] for r in rects) - pad
    x1 = max(r[0] + r[2] for r in rects) + pad
    y1 = max(r[1] + r[3] for r in rects) + pad
    return x0, max(0, y0), x1 - x0, min(712, y1) - max(0, y0)


# --- the levels ---------------------------------------------------------------

def level1():
    lv = IceLevel(1, "极川一")
    x = glacier_edge(lv, top=17)
    lv.ground(x, 39, 19)
    lv.fill(ROCK_M, 30, 39, 17, 18)
    lv.pine(38, 17)
    lv.decor[(24, 18)] = T_CRYSTAL
    lv.jar(18)
    lv.jar(25)
    thrower(lv, 34)
    return lv


def level2():
    lv = IceLevel(2, "极川二")
    glacier_edge(lv, top=17, field=17)
    crevasse(lv, 11, 14)
    lv.ground(8, 10, 17)
    lv.ground(15, 39, 19)
    lv.shelf(19, 24, 13)
    icicles_under(lv, 19, 24, 13)
    lv.fill(PILLAR_M, 27, 27, 17, 18)
    lv.fill(ROCK_M, 30, 39, 16, 18)
    lv.pine(37, 16)
    lv.jar(19, 13)
    lv.jar(33)
    thrower(lv, 35)
    return lv


def level3():
    lv = IceLevel(3, "极川三")
    x = glacier_edge(lv, top=16)
    lv.ground(x, 39, 19)
    lv.fill(PILLAR_M, 17, 17, 18, 18)
    lv.fill(PILLAR_M, 23, 23, 17, 18)
    lv.fill(ROCK_M, 28, 39, 16, 18)
    lv.pine(36, 16)
    lv.jar(15)
    lv.jar(21)
    ghost(lv, 31)
    return lv


def level4():
    lv = IceLevel(4, "极川四")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.shelf(17, 22, 12)
    icicles_under(lv, 17, 22, 12)
    lv.fill(ROCK_M, 30, 39, 16, 18)
    lv.pine(38, 16)
    lv.jar(15)
    lv.jar(20, 12)
    ghost(lv, 26)
    thrower(lv, 34)
    return lv


def level5():
    lv = IceLevel(5, "极川五")
    glacier_edge(lv, top=16, field=16)
    lv.ground(8, 12, 17)
    crevasse(lv, 13, 15)
    lv.ground(16, 39, 19)
    lv.fill(ROCK_M, 27, 29, 17, 18)
    lv.fill(ROCK_M, 33, 39, 16, 18)
    lv.decor[(18, 18)] = T_CRYSTAL
    lv.jar(19)
    lv.jar(21)
    lv.jar(23)
    thrower(lv, 28)
    lv.jar(35)
    return lv


def level6():
    lv = IceLevel(6, "极川六")
    x = glacier_edge(lv, top=16)
    lv.ground(x, 39, 19)
    lv.fill(PILLAR_M, 15, 15, 18, 18)
    lv.fill(PILLAR_M, 21, 21, 17, 18)
    lv.shelf(24, 29, 12)
    icicles_under(lv, 24, 29, 12)
    lv.fill(ROCK_M, 33, 39, 16, 18)
    lv.pine(39, 16)
    lv.jar(18)
    ghost(lv, 26, 12)
    thrower(lv, 35)
    ghost(lv, 38)
    return lv


def level7():
    lv = IceLevel(7, "极川七")
    x = glacier_edge(lv, top=16)
    lv.ground(x, 39, 19)
    lv.shelf(20, 27, 12)
    walk_under(lv, 20, 27, 12)
    icicles_under(lv, 20, 27, 12, step=3)
    icicle_trap(lv, 23, 13, length=3)
    lv.fill(ROCK_M, 32, 39, 16, 18)
    lv.pine(38, 16)
    lv.jar(21)
    lv.jar(25)
    lv.jar(28)
    thrower(lv, 35)
    return lv


def level8():
    lv = IceLevel(8, "极川八")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.fill(ROCK_M, 27, 39, 17, 18)
    lv.shelf(30, 35, 11)
    walk_under(lv, 30, 35, 11)
    icicles_under(lv, 30, 35, 11, step=3)
    icicle_trap(lv, 32, 12, length=3)
    lv.decor[(38, 16)] = T_CRYSTAL
    lv.jar(16)
    lv.jar(23)
    ghost(lv, 20)
    ghost(lv, 30)
    thrower(lv, 36)
    return lv


def level9():
    lv = IceLevel(9, "极川九")
    x = glacier_edge(lv, top=16)
    lv.ground(x, 39, 19)
    door = ice_hall(lv, 30, 39, 13, 19)
    switch_door(lv, (27 * TILE + 16, 200), door, (34 * TILE + 16, surface_y(11) + 40))
    lv.pine(37, 11)
    lv.jar(17)
    lv.jar(23)
    thrower(lv, 35, 19)
    holes = [rect_of(lv, "woodenDoorOrgan", i) for i in range(3)]
    lv.help_page(("switch1",) + span(holes[0]), ("door",) + span(holes[1]), ("switch2",) + span(holes[2]))
    return lv


def level10():
    lv = IceLevel(10, "极川十")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.fill(ROCK_M, 24, 26, 17, 18)
    door = ice_hall(lv, 31, 39, 14, 19)
    switch_door(lv, (28 * TILE + 16, 240), door, (36 * TILE + 16, surface_y(12) + 40))
    ice_object(lv, 21)
    lv.jar(18)
    lv.jar(22)
    ghost(lv, 25, 17)
    thrower(lv, 36, 19)
    return lv


def level11():
    lv = IceLevel(11, "极川十一")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    # two halls, one above the other, their switches side by side on the ledge between
    low = ice_hall(lv, 29, 39, 15, 19, wall_top=15)
    high = ice_hall(lv, 31, 39, 10, 14, wall_top=8)
    lv.fill(ROCK_M, 29, 30, 14, 14)
    ledge_y = surface_y(14) + 24
    switch_door(lv, (26 * TILE + 16, 176), low, (30 * TILE + 16, ledge_y), name="low")
    switch_door(lv, (29 * TILE + 16, ledge_y), high, (35 * TILE + 16, surface_y(8) + 40), name="high")
    lv.jar(16)
    lv.jar(22)
    ghost(lv, 19)
    thrower(lv, 34, 19)
    thrower(lv, 35, 14)
    return lv


def level12():
    lv = IceLevel(12, "极川十二")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.shelf(18, 23, 12)
    icicles_under(lv, 18, 23, 12)
    lv.fill(ROCK_M, 28, 39, 16, 18)
    lv.fill(BLOCK_M, 39, 39, 15, 15)
    lv.pine(38, 16)
    lv.jar(15)
    lv.jar(18, 12)
    lv.jar(26)
    thrower(lv, 33)
    ghost(lv, 36)
    pickups(lv, [("recover", 13 * TILE, 330), ("swords", 26 * TILE, 420)])
    places = [(cx - PLACE, cy - PLACE, 2 * PLACE, 2 * PLACE) for (_, cx, cy, _, _) in lv.props]
    lv.help_page(("props",) + span(*places))
    return lv


def level13():
    lv = IceLevel(13, "极川十三")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.fill(PILLAR_M, 18, 18, 18, 18)
    lv.fill(PILLAR_M, 24, 24, 16, 18)
    lv.fill(ROCK_M, 30, 39, 16, 18)
    lv.fill(PILLAR_M, 39, 39, 13, 15)
    lv.jar(15)
    lv.jar(21)
    ghost(lv, 24, 16)
    ghost(lv, 32)
    thrower(lv, 38)
    pickups(lv, [("recover", 12 * TILE, 300), ("swords", 28 * TILE, 380)])
    return lv


def level14():
    lv = IceLevel(14, "极川十四")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.shelf(18, 25, 10)
    walk_under(lv, 18, 25, 10)
    icicles_under(lv, 18, 25, 10, step=3)
    icicle_trap(lv, 20, 11, length=5)
    door = ice_hall(lv, 30, 39, 14, 19)
    switch_door(lv, (27 * TILE + 16, 176), door, (35 * TILE + 16, surface_y(12) + 40))
    lv.jar(16)
    lv.jar(21)
    lv.jar(24)
    ghost(lv, 26)
    thrower(lv, 35, 19)
    pickups(lv, [("recover", 13 * TILE, 320), ("swords", 27 * TILE, 430)])
    return lv


def level15():
    lv = IceLevel(15, "极川十五")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.shelf(17, 21, 12)
    lv.shelf(25, 30, 11)
    icicles_under(lv, 25, 30, 11, step=2)
    walk_under(lv, 25, 30, 11)
    icicle_trap(lv, 28, 12, length=4)
    lv.fill(ROCK_M, 33, 39, 17, 18)
    ice_object(lv, 23)
    lv.jar(19, 12)
    lv.jar(24)
    lv.jar(27)
    ghost(lv, 26, 11)
    ghost(lv, 35)
    thrower(lv, 37)
    pickups(lv, [("recover", 12 * TILE, 330), ("swords", 22 * TILE, 460)])
    return lv


def level16():
    lv = IceLevel(16, "极川十六")
    glacier_edge(lv, top=15, field=15)
    lv.ground(8, 11, 17)
    crevasse(lv, 12, 14)
    lv.ground(15, 39, 19)
    low = ice_hall(lv, 28, 39, 15, 19, wall_top=15)
    high = ice_hall(lv, 31, 39, 10, 14, wall_top=8)
    lv.fill(ROCK_M, 28, 30, 14, 14)
    ledge_y = surface_y(14) + 24
    switch_door(lv, (25 * TILE + 16, 176), low, (29 * TILE + 16, ledge_y), name="low")
    switch_door(lv, (30 * TILE + 16, ledge_y), high, (35 * TILE + 16, surface_y(8) + 40), name="high")
    lv.jar(18)
    lv.jar(20)
    ghost(lv, 23)
    thrower(lv, 33, 19)
    thrower(lv, 36, 14)
    pickups(lv, [("recover", 11 * TILE, 330), ("swords", 24 * TILE, 420)])
    return lv


def level17():
    lv = IceLevel(17, "极川十七")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.fill(ROCK_M, 16, 18, 18, 18)
    lv.shelf(21, 26, 12)
    walk_under(lv, 21, 26, 12)
    icicles_under(lv, 21, 26, 12)
    lv.fill(PILLAR_M, 29, 29, 15, 18)
    lv.fill(ROCK_M, 32, 39, 16, 18)
    lv.shelf(33, 38, 11)
    walk_under(lv, 33, 38, 11)
    icicle_trap(lv, 35, 12, length=3)
    ice_object(lv, 27)
    lv.jar(15)
    lv.jar(17, 18)
    lv.jar(23)
    lv.jar(25)
    ghost(lv, 29, 15)
    thrower(lv, 34)
    thrower(lv, 37)
    lv.jar(21)
    pickups(lv, [("recover", 12 * TILE, 320), ("swords", 28 * TILE, 470)])
    return lv


def level18():
    lv = IceLevel(18, "极川十八")
    x = glacier_edge(lv, top=15)
    lv.ground(x, 39, 19)
    lv.shelf(17, 22, 10)
    walk_under(lv, 17, 22, 10)
    icicles_under(lv, 17, 22, 10, step=3)
    icicle_trap(lv, 19, 11, length=5)
    door = ice_hall(lv, 29, 39, 14, 19)
    switch_door(lv, (26 * TILE + 16, 176), door, (34 * TILE + 16, surface_y(12) + 40))
    ice_object(lv, 24)
    lv.jar(15)
    lv.jar(18)
    lv.jar(21)
    ghost(lv, 23)
    ghost(lv, 27)
    thrower(lv, 33, 19)
    thrower(lv, 36, 19)
    pickups(lv, [("recover", 12 * TILE, 330), ("swords", 25 * TILE, 440)])
    return lv


def level19():
    lv = IceLevel(19, "极川十九")
    x = glacier_edge(lv, top=16)
    lv.ground(x, 39, 19)
    # the frozen throne: a dais of old ice at the far end
    lv.fill(ROCK_M, 29, 39, 17, 18)
    lv.fill(BLOCK_M, 29, 29, 16, 16)
    lv.fill(BLOCK_M, 39, 39, 16, 16)
    lv.shelf(16, 20, 14)
    icicles_under(lv, 16, 20, 14)
    lv.boss(31, 192, 256, 17, name="iceBoss")
    lv.jar(18, 14)
    lv.jar(24)
    pickups(lv, [("recover", 12 * TILE, 330), ("swords", 24 * TILE, 450)])
    return lv


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10,
          level11, level12, level13, level14, level15, level16, level17, level18, level19]


def all_levels():
    return [f() for f in LEVELS]
