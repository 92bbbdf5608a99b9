#!/usr/bin/env python3
"""Writes the boss arenas: one small map per boss of fire, ice and tower, to play
a boss before its area's boss level exists (`velmora --area fire --level 21
--map tests/play/data/arenas/fire_boss.tmx`).

    python3 tools/mapgen/arenas.py [--out DIR]     # default tests/play/data/arenas

Each arena names its area's tile set where it lies, in assets/TiledMaps/<Area>Map/;
a map outside the asset folder may use files there when the run names the tree
with `--asset-root` (the source tree: `--asset-root .`).

Each arena is flat ground from wall to wall: the hero at column 4, the boss on
the right (its map object is its bottom centre), and the summoning range (hero
column + 10 to width - 10) on open ground, so a summoned monster always finds
a place. The tower arena puts the hero on an elevator platform at its bottom
level: the tower boss's laser heights (the attack point of "LeftHand" in its
three stand poses, 77, 269 and 461 above the boss's feet) cross the hero's
body at the platform's three levels (160, 352, 544; 192 apart).
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fire  # noqa: E402
import ice  # noqa: E402
import tower  # noqa: E402
from level import TILE  # noqa: E402
from tmxwrite import write_tmx  # noqa: E402

DEFAULT_OUT = os.path.join(HERE, "..", "..", "tests", "play", "data", "arenas")
GROUND_ROW = 19  # surface at y 128
BOSS_COL, BOSS_W, BOSS_H = 27, 192, 320


def fire_arena():
    lv = fire.FireLevel(21, "熔炎廿一")
    lv.ground(0, 39, GROUND_ROW)
    lv.decor[(2, GROUND_ROW - 1)] = fire.T_BRAZIER
    lv.decor[(24, GROUND_ROW - 1)] = fire.T_CRYSTAL
    lv.set_hero(4)
    lv.boss(BOSS_COL, BOSS_W, BOSS_H, name="fireBoss")
    return lv


def ice_arena():
    lv = ice.IceLevel(19, "极川十九")
    lv.ground(0, 39, GROUND_ROW)
    lv.set_hero(4)
    lv.boss(BOSS_COL, BOSS_W, BOSS_H, name="iceBoss")
    return lv


def tower_arena():
    lv = tower.TowerLevel(26, "妖塔廿六")
    lv.ground(0, 39, GROUND_ROW)
    lv.hang(14, 0, 4, end=tower.T_LANTERN)
    lv.hang(22, 0, 3, end=tower.T_TALISMAN)
    # The platform rests on the ground at its bottom level; the hero stands on it.
    platform = (2 * TILE, 128, 4 * TILE, 32)
    lv.set_hero(4, GROUND_ROW - 1)
    lv.add("elevatorOrgan", *platform, name="platform")
    lv.add("elevatorOrgan", 8 * TILE, 352, 32, 32, name="trigger")
    # Two columns further left: his arms reach far to the right.
    lv.boss(BOSS_COL - 2, BOSS_W, BOSS_H, name="towerBoss")
    return lv


ARENAS = [("FireMap", "fire_tiles", "fire_boss.tmx", fire_arena),
          ("IceMap", "ice_tiles", "ice_boss.tmx", ice_arena),
          ("TowerMap", "tower_tiles", "tower_boss.tmx", tower_arena)]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    assets = os.path.join(HERE, "..", "..", "assets", "TiledMaps")
    for folder, tiles, name, make in ARENAS:
        path = os.path.join(args.out, name)
        tsx = os.path.relpath(os.path.join(assets, folder, tiles + ".tsx"), args.out).replace(os.sep, "/")
        write_tmx(path, make(), tsx_source=tsx)
        print("wrote", path)


if __name__ == "__main__":
    main()
