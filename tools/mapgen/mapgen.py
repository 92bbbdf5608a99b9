#!/usr/bin/env python3
"""Writes the town tile set (PNG + .tsx) and the town levels (TMX) into
assets/TiledMaps/TownMap/.

    python3 tools/mapgen/mapgen.py [--out DIR] [--mapcheck EXE]

After writing, the maps are checked by the game's own map checker (mapcheck,
built with the game: build/bin/mapcheck); the run fails when a rule is broken.

Deterministic: the same sources give the same files byte for byte. The maps are
plain Tiled 1.8 files (CSV layers, an external tile set) and open in the Tiled
editor; after editing a map by hand, keep this generator in step or stop
regenerating that map.
"""
import argparse
import os
import subprocess
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tileset as T  # noqa: E402
from level import COLS, ROWS, TILE, MAP_H  # noqa: E402
import levels  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "TiledMaps", "TownMap"))
TILESET_PNG = "town_tiles.png"
TILESET_TSX = "town_tiles.tsx"


def fmt(v):
    """Numbers as Tiled writes them: integers without a decimal point."""
    if float(v).is_integer():
        return str(int(v))
    return repr(float(v))


def write_tsx(path, png_w, png_h):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<tileset version="1.8" tiledversion="1.8.2" name="town_tiles" tilewidth="%d" tileheight="%d" '
             'tilecount="%d" columns="%d">' % (TILE, TILE, T.TILE_COUNT, T.COLUMNS),
             ' <image source="%s" width="%d" height="%d"/>' % (TILESET_PNG, png_w, png_h)]
    for tid in range(T.TILE_COUNT):
        props = []
        if tid in T.AUDIO:
            props.append(("AudioMsg", T.AUDIO[tid]))
        if tid in T.DECOR:
            props.append(("decor", "true"))
        if tid == T.T_META:
            props.append(("meta", "true"))
        if not props:
            continue
        lines.append(' <tile id="%d">' % tid)
        lines.append('  <properties>')
        for (k, v) in props:
            if v == "true":
                lines.append('   <property name="%s" type="bool" value="true"/>' % k)
            else:
                lines.append('   <property name="%s" value=%s/>' % (k, quoteattr(v)))
        lines.append('  </properties>')
        lines.append(' </tile>')
    lines.append('</tileset>')
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def csv_rows(cells):
    out = []
    for r in range(ROWS):
        row = ",".join(str(cells[r][c]) for c in range(COLS))
        out.append(row + ("," if r < ROWS - 1 else ""))
    return "\n".join(out)


def write_tmx(path, lv):
    lv.auto_decor()
    bg = [[0] * COLS for _ in range(ROWS)]
    deco = [[0] * COLS for _ in range(ROWS)]
    back = [[0] * COLS for _ in range(ROWS)]
    meta = [[0] * COLS for _ in range(ROWS)]
    for r in range(ROWS):
        for c in range(COLS):
            t = lv.tile_at(c, r)
            if t is not None:
                bg[r][c] = t + 1
    for (c, r), t in lv.decor.items():
        if 0 <= c < COLS and 0 <= r < ROWS and bg[r][c] == 0:
            deco[r][c] = t + 1
    for (c, r), t in lv.backdrop.items():
        if 0 <= c < COLS and 0 <= r < ROWS and bg[r][c] == 0:
            back[r][c] = t + 1
    for c, r in lv.meta_rows().items():
        meta[r][c] = T.T_META + 1

    groups = lv.objects()
    n_objects = sum(len(objs) for (_, _, objs) in groups)
    layer_id = 1
    layers = [("backdrop", back, True)] if lv.backdrop else []
    layers += [("decor", deco, True), ("background", bg, True), ("meta", meta, False)]
    L = ['<?xml version="1.0" encoding="UTF-8"?>',
         '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
         'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="%d" nextobjectid="%d">'
         % (COLS, ROWS, TILE, TILE, 1 + len(layers) + len(groups), n_objects + 1),
         ' <properties>',
         '  <property name="level" type="int" value="%d"/>' % lv.number,
         '  <property name="title" value=%s/>' % quoteattr(lv.title),
         ' </properties>',
         ' <tileset firstgid="1" source="%s"/>' % TILESET_TSX]
    for name, cells, visible in layers:
        L.append(' <layer id="%d" name="%s" width="%d" height="%d"%s>'
                 % (layer_id, name, COLS, ROWS, "" if visible else ' visible="0"'))
        L.append('  <data encoding="csv">')
        L.append(csv_rows(cells))
        L.append('</data>')
        L.append(' </layer>')
        layer_id += 1
    oid = 1
    for (gname, gprops, objs) in groups:
        L.append(' <objectgroup id="%d" name="%s">' % (layer_id, gname))
        layer_id += 1
        if gprops:
            L.append('  <properties>')
            for k, v in gprops.items():
                L.append('   <property name="%s" value=%s/>' % (k, quoteattr(v)))
            L.append('  </properties>')
        for o in objs:
            # TMX stores the top-left corner with y down from the map's top edge;
            # the game reads the lower-left corner with y up.
            ty = MAP_H - o["y"] - o["h"]
            attrs = ' id="%d"' % oid
            if o["name"]:
                attrs += ' name=%s' % quoteattr(o["name"])
            if o["type"]:
                attrs += ' type=%s' % quoteattr(o["type"])
            attrs += ' x="%s" y="%s" width="%s" height="%s"' % (fmt(o["x"]), fmt(ty), fmt(o["w"]), fmt(o["h"]))
            if o["props"]:
                L.append('  <object%s>' % attrs)
                L.append('   <properties>')
                for k, v in o["props"].items():
                    L.append('    <property name="%s" value=%s/>' % (k, quoteattr(v)))
                L.append('   </properties>')
                L.append('  </object>')
            else:
                L.append('  <object%s/>' % attrs)
            oid += 1
        L.append(' </objectgroup>')
    L.append('</map>')
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(L) + "\n")


def check(out, exe):
    """Runs the map checker over the folder just written; its exit code."""
    if not os.path.exists(exe):
        print("mapgen: %s is not built (cmake --build build); the maps were not checked" % exe)
        return 2
    return subprocess.call([exe, out])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--mapcheck", default=os.path.join(HERE, "..", "..", "build", "bin", "mapcheck"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    w, h = T.paint_tileset(os.path.join(args.out, TILESET_PNG))
    write_tsx(os.path.join(args.out, TILESET_TSX), w, h)
    for lv in levels.all_levels():
        name = "misson%02d.tmx" % lv.number
        write_tmx(os.path.join(args.out, name), lv)
        print("wrote", os.path.join(args.out, name))
    sys.exit(check(args.out, args.mapcheck))


if __name__ == "__main__":
    main()
