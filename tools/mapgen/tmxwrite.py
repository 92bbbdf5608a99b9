"""Writes tile sets (.tsx) and level maps (.tmx) as Tiled 1.8 saves them, for any
area: the tile set is described by its painter module (NAME, TILE_COUNT, COLUMNS,
AUDIO, DECOR, T_META), the map by a level (level.LevelBase).

Layers, in drawing order: "backdrop" (only when the level has one), "decor",
"background" (the terrain: any tile there is solid) and "meta" (hidden: the
ground marks). Decorations never land on a solid cell.
"""
from xml.sax.saxutils import quoteattr

from level import COLS, ROWS, TILE, MAP_H


def fmt(v):
    """Numbers as Tiled writes them: integers without a decimal point."""
    if float(v).is_integer():
        return str(int(v))
    return repr(float(v))


def png_name(tiles):
    return tiles.NAME + ".png"


def tsx_name(tiles):
    return tiles.NAME + ".tsx"


def write_tsx(path, tiles, png_w, png_h):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<tileset version="1.8" tiledversion="1.8.2" name="%s" tilewidth="%d" tileheight="%d" '
             'tilecount="%d" columns="%d">' % (tiles.NAME, TILE, TILE, tiles.TILE_COUNT, tiles.COLUMNS),
             ' <image source="%s" width="%d" height="%d"/>' % (png_name(tiles), png_w, png_h)]
    for tid in range(tiles.TILE_COUNT):
        props = []
        if tid in tiles.AUDIO:
            props.append(("AudioMsg", tiles.AUDIO[tid]))
        if tid in tiles.DECOR:
            props.append(("decor", "true"))
        if tid == tiles.T_META:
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


def write_tmx(path, lv, tsx_source=None):
    """`tsx_source`: the tile set's path as the map names it (default: beside the map)."""
    tiles = lv.tiles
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
        meta[r][c] = tiles.T_META + 1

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
         ' <tileset firstgid="1" source="%s"/>' % (tsx_source or tsx_name(tiles))]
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
