#!/usr/bin/env python3
"""Writes the tile sets of every area (PNG + .tsx) into assets/TiledMaps/<Area>Map/,
and the level maps (TMX) of the areas whose levels are designed beside them.

    python3 tools/mapgen/mapgen.py [--out DIR]      # DIR holds the <Area>Map folders
    python3 tools/mapgen/mapgen.py --samples DIR    # also one small sample map per new area

After writing, the maps are checked by the game's own map checker (mapcheck,
built with the game: build/bin/mapcheck, or --mapcheck EXE); the run fails when
a rule is broken.

Deterministic: the same sources give the same files byte for byte. The maps are
plain Tiled 1.8 files (CSV layers, an external tile set) and open in the Tiled
editor; after editing a map by hand, keep this generator in step or stop
regenerating that map. A sample map shows a tile set in use (tests and
screenshots); it is saved as the level number it was drawn for and names the
tile set beside it, so copy the area's tile set next to it.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tileset as town  # noqa: E402
import fire  # noqa: E402
import ice  # noqa: E402
import tower  # noqa: E402
import levels  # noqa: E402
import fire_levels  # noqa: E402
import ice_levels  # noqa: E402
import tower_levels  # noqa: E402
from tmxwrite import png_name, tsx_name, write_tsx, write_tmx  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "TiledMaps"))

# One row per area: its map folder, its tile set module (painter, ids, auto-tiling,
# sample level) and its level designs (None while they are not made).
AREAS = [
    ("TownMap", town, levels),
    ("FireMap", fire, fire_levels),
    ("IceMap", ice, ice_levels),
    ("TowerMap", tower, tower_levels),
]


def map_name(number):
    return "misson%02d.tmx" % number


def write_levels(folder, designs):
    """Writes an area's level maps into its map folder."""
    for lv in designs:
        path = os.path.join(folder, map_name(lv.number))
        write_tmx(path, lv)
        print("wrote", path)


def check(folders, exe):
    """Runs the map checker over the folders just written; its exit code."""
    if not os.path.exists(exe):
        print("mapgen: %s is not built (cmake --build build); the maps were not checked" % exe)
        return 2
    return subprocess.call([exe] + folders)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--samples", help="write each new area's sample map into DIR/<Area>Map/")
    ap.add_argument("--mapcheck", default=os.path.join(HERE, "..", "..", "build", "bin", "mapcheck"))
    args = ap.parse_args()
    for folder, tiles, _ in AREAS:
        out = os.path.join(args.out, folder)
        os.makedirs(out, exist_ok=True)
        w, h = tiles.paint_tileset(os.path.join(out, png_name(tiles)))
        write_tsx(os.path.join(out, tsx_name(tiles)), tiles, w, h)
        print("wrote", os.path.join(out, png_name(tiles)))
    for folder, _, designs in AREAS:
        if designs:
            write_levels(os.path.join(args.out, folder), designs.all_levels())
    if args.samples:
        for folder, tiles, _ in AREAS:
            if not hasattr(tiles, "sample"):
                continue
            lv = tiles.sample()
            out = os.path.join(args.samples, folder)
            os.makedirs(out, exist_ok=True)
            write_tmx(os.path.join(out, map_name(lv.number)), lv)
            print("wrote", os.path.join(out, map_name(lv.number)))
    sys.exit(check([os.path.join(args.out, folder) for folder, _, _ in AREAS], args.mapcheck))


if __name__ == "__main__":
    main()
