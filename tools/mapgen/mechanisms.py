"""Small maps that show the mechanisms and pick-ups, for the play tests and
their screenshots (not levels of the game):

    python3 tools/mapgen/mechanisms.py [OUT_DIR]    # default tests/play/maps/

- TowerMap/elevator.tmx: the hero on an elevator platform, its lever within a
  straight shot from every level, a wine jar two columns away that jumps onto it.
- IceMap/traps.tmx: an icicle hanging over two jars, its trigger level with
  the launch point; an ice object beside a jar; three fire objects in a row
  on a shelf; a shield guard far right.
- IceMap/props.tmx: healing grass and a sword rune on short timings, level
  with the launch point; three jars for the sword lights.

Each names its area's tile set beside it, as the samples do: to play one,
copy it next to assets/TiledMaps/<Area>Map/<tiles>.tsx and .png (tools/mech_shots.sh
does) and run `velmora --map FILE --area tower --level 7` (elevator) or
`--area ice --level 12`. Standard library only, the same bytes every run.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ice  # noqa: E402
import tower  # noqa: E402
from level import TILE, surface_y  # noqa: E402
from tmxwrite import write_tmx  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "play", "maps"))
GROUND = 19                  # the floor's top row: its surface at y 128
FLOOR_Y = surface_y(GROUND)  # 128
# Swords leave 70 above the hero's feet.


def launch_y(feet_y):
    return feet_y + 70


def elevator():
    lv = tower.TowerLevel(7, "升降")
    lv.ground(0, 39, GROUND)
    lv.wall(10, 39, 8, GROUND - 1, windows={(14, 12), (20, 12), (26, 12)})
    # The platform stands on the floor (cols 2-5); the hero on the platform.
    plat = (2 * TILE, FLOOR_Y, 4 * TILE, TILE)
    lv.add("elevatorOrgan", *plat, name="platform", props={"ani": ""})
    # The lever above the launch point from the bottom and middle levels and
    # below it from the top: a straight shot reaches it from each.
    lv.add("elevatorOrgan", 13 * TILE, 544, 32, 32, name="trigger")
    lv.set_hero(3, GROUND - 1)   # stands on the platform's row
    lv.jar(6)
    lv.jar(30)
    return lv


def traps():
    lv = ice.IceLevel(12, "机关")
    lv.ground(0, 39, GROUND)
    lv.set_hero(4)
    ly = launch_y(FLOOR_Y)
    # An icicle over two jars, hung from nothing (it hangs by itself); its trigger
    # level with the launch point, left of it.
    lv.add("fallOrgan", 18 * TILE, FLOOR_Y + 4 * TILE, 64, 96, name="icicle", type_="")
    lv.add("fallOrgan", 12 * TILE, ly - 16, 32, 32, name="trigger")
    lv.jar(18)
    lv.jar(19)
    # An ice object on the floor beside a jar; fire objects in a row on a
    # shelf beyond; a shield guard far right (it outlives stray swords).
    lv.add("iceOrgan", 24 * TILE, FLOOR_Y, 32, 32, name="ice")
    lv.jar(25)
    lv.fill(ice.SHELF_M, 27, 33, 15, 15)
    shelf_y = surface_y(15)
    for c in (28, 29, 30):
        lv.add("fireOrgan", c * TILE, shelf_y, 32, 32, name="fire")
    lv.stand("xingTianMonster", 38, (32, 64))
    return lv


def props():
    lv = ice.IceLevel(12, "拾取")
    lv.ground(0, 39, GROUND)
    lv.set_hero(4)
    ly = launch_y(FLOOR_Y)
    lv.pickup("recover", 12 * TILE, ly, 28)
    lv.pickup("swords", 20 * TILE, ly + 120, 28)
    lv.props_timing = {"RecoverTime": "1|8|7", "SwordsTime": "2|8|7"}
    for c in (26, 31, 36):
        lv.jar(c)
    return lv


MAPS = [("TowerMap", "elevator.tmx", elevator, tower), ("IceMap", "traps.tmx", traps, ice),
        ("IceMap", "props.tmx", props, ice)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    for folder, name, make, tiles in MAPS:
        d = os.path.join(out, folder)
        os.makedirs(d, exist_ok=True)
        write_tmx(os.path.join(d, name), make())
        print("wrote", os.path.join(d, name))


if __name__ == "__main__":
    main()
