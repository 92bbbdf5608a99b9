#!/usr/bin/env python3
"""Writes the Tiled-style maps that `velmora --view` is compared with Tiled's
own tmxrasterizer on (tests/tilemap/tmx_tiled_compare_test.cpp). The layout is
the editor's usual one: maps in maps/, tile sets in a sibling tilesets/, images
beside them. Orthogonal; every layer encoding, atlas and image-collection tile
sets, flips, a transparent colour, layer opacity and offsets, group layers,
tile objects and image layers. Run from this folder; the output is committed."""
import base64, gzip, os, struct, zlib

def png(path, w, h, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

MAGENTA = (255, 0, 255, 255)
WHITE = (255, 255, 255, 255)
COLOURS = [(200, 40, 40), (40, 200, 40), (40, 40, 200), (200, 200, 40),
           (40, 200, 200), (200, 40, 200), (120, 120, 120), (230, 130, 30)]

# A 16x16 tile: its colour, a white 4x4 mark top-left (flips show) and a
# magenta 5x5 square bottom-right (the transparent colour, where it is set).
def tile(colour, x, y):
    if x < 4 and y < 4:
        return WHITE
    if x >= 11 and y >= 11:
        return MAGENTA
    return colour + (255,)

os.makedirs("tilesets/img", exist_ok=True)
os.makedirs("maps", exist_ok=True)
os.makedirs("images", exist_ok=True)
# Atlas: 4 x 2 tiles with a margin of 1 and a spacing of 2 (the editor's common export).
M, S, T = 1, 2, 16
AW, AH = 2 * M + 4 * T + 3 * S, 2 * M + 2 * T + S
def atlas(x, y):
    cx, cy = x - M, y - M
    col, row = cx // (T + S), cy // (T + S)
    ix, iy = cx - col * (T + S), cy - row * (T + S)
    if cx < 0 or cy < 0 or col > 3 or row > 1 or ix >= T or iy >= T:
        return (0, 0, 0, 0)
    return tile(COLOURS[row * 4 + col], ix, iy)
png("tilesets/atlas.png", AW, AH, atlas)
ATLAS_TSX = """<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="atlas" tilewidth="16" tileheight="16" spacing="2" margin="1" tilecount="8" columns="4">
 <image source="atlas.png" trans="ff00ff" width="%d" height="%d"/>
</tileset>
""" % (AW, AH)
open("tilesets/atlas.tsx", "w").write(ATLAS_TSX)

# Image collection: images of three sizes (taller and wider than a cell).
SIZES = [(16, 16), (32, 16), (16, 32)]
for i, (w, h) in enumerate(SIZES):
    c = COLOURS[(i + 4) % 8]
    png("tilesets/img/piece%d.png" % i, w, h, lambda x, y, c=c: WHITE if x < 4 and y < 4 else c + (255,))
open("tilesets/collection.tsx", "w").write("""<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="collection" tilewidth="32" tileheight="32" tilecount="3" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
""" + "".join(""" <tile id="%d">
  <image width="%d" height="%d" source="img/piece%d.png"/>
 </tile>
""" % (i, w, h, i) for i, (w, h) in enumerate(SIZES)) + "</tileset>\n")

# A backdrop for image layers, with a magenta band that its `trans` removes.
png("images/backdrop.png", 48, 40,
    lambda x, y: MAGENTA if 16 <= y < 22 else ((x * 5) % 256, 90, (y * 6) % 256, 255))

H, V, D = 0x80000000, 0x40000000, 0x20000000
W, HT = 10, 8
# Every flip combination of every atlas tile, and empty cells.
FLIPS = [0, H, V, D, H | V, H | D, V | D, H | V | D]
GROUND = [0 if (x + y) % 7 == 3 else (1 + (x + 2 * y) % 8) | FLIPS[(3 * x + y) % 8]
          for y in range(HT) for x in range(W)]

def data(gids, encoding, width=W):
    if encoding == "csv":
        rows = [",".join(str(g) for g in gids[r * width:(r + 1) * width]) for r in range(len(gids) // width)]
        return '<data encoding="csv">\n' + ",\n".join(rows) + "\n</data>"
    if encoding == "xml":
        return "<data>\n" + "\n".join('   <tile gid="%d"/>' % g if g else "   <tile/>" for g in gids) + "\n  </data>"
    raw = b"".join(struct.pack("<I", g) for g in gids)
    attrs = 'encoding="base64"'
    if encoding == "zlib":
        raw, attrs = zlib.compress(raw), attrs + ' compression="zlib"'
    elif encoding == "gzip":
        raw, attrs = gzip.compress(raw, mtime=0), attrs + ' compression="gzip"'
    return '<data %s>\n   %s\n  </data>' % (attrs, base64.b64encode(raw).decode())

def tmx(body, tilesets):
    return """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" tilewidth="16" tileheight="16" infinite="0" nextlayerid="9" nextobjectid="20">
%s%s</map>
""" % (W, HT, tilesets, body)

EXTERNAL_ATLAS = ' <tileset firstgid="1" source="../tilesets/atlas.tsx"/>\n'
EXTERNAL_COLLECTION = ' <tileset firstgid="9" source="../tilesets/collection.tsx"/>\n'
EMBEDDED_ATLAS = """ <tileset firstgid="1" name="embedded" tilewidth="16" tileheight="16" spacing="2" margin="1" tilecount="8" columns="4">
  <image source="../tilesets/atlas.png" width="%d" height="%d"/>
 </tileset>
""" % (AW, AH)

def layer(lid, name, gids, encoding, extra=""):
    return ' <layer id="%d" name="%s" width="%d" height="%d"%s>\n  %s\n </layer>\n' % (
        lid, name, W, HT, extra, data(gids, encoding))

# One map per encoding: the atlas from the sibling folder, with its transparent colour.
for enc in ["csv", "xml", "base64", "zlib", "gzip"]:
    open("maps/encoding_%s.tmx" % enc, "w").write(tmx(layer(1, "ground", GROUND, enc), EXTERNAL_ATLAS))

# Image collection: pieces larger than a cell rise above it; flips.
PIECES = [0] * (W * HT)
for i, (x, y) in enumerate([(1, 2), (4, 2), (7, 3), (2, 6), (5, 7), (8, 7)]):
    PIECES[y * W + x] = (9 + i % 3) | [0, H, V, H | V][i % 4]
open("maps/collection.tmx", "w").write(tmx(layer(1, "ground", GROUND, "csv") + layer(2, "pieces", PIECES, "csv"),
                                           EXTERNAL_ATLAS + EXTERNAL_COLLECTION))

# Opacity and offsets: an embedded tile set (no transparent colour), a half
# transparent layer moved by (8, -4), a group that moves and fades its layer.
TOP = [0] * (W * HT)
for y in range(2, 6):
    for x in range(3, 8):
        TOP[y * W + x] = 1 + (x + y) % 8
open("maps/opacity_offsets.tmx", "w").write(tmx(
    layer(1, "ground", GROUND, "zlib")
    + layer(2, "faded", TOP, "csv", ' opacity="0.5" offsetx="8" offsety="-4"')
    + ' <group id="3" name="moved" offsetx="-16" offsety="16" opacity="0.6">\n'
    + layer(4, "inside", [g if i % 3 == 0 else 0 for i, g in enumerate(TOP)], "base64", ' offsetx="2" offsety="2"')
    + " </group>\n", EMBEDDED_ATLAS))

# Tile objects (flipped, stretched, turned by right angles) and image layers.
OBJECTS = [(1, 16, 48, 16, 16, 0), (2 | H, 48, 48, 16, 16, 0), (3 | V, 80, 64, 32, 32, 0), (4 | H | V, 128, 48, 16, 16, 0),
           (9, 16, 112, 16, 16, 0), (10 | H, 48, 112, 32, 16, 0), (11, 112, 128, 16, 32, 0), (5, 96, 32, 16, 16, 90)]
objs = "".join('  <object id="%d" gid="%d" x="%d" y="%d" width="%d" height="%d"%s/>\n' % (
    10 + i, g, x, y, w, h, ' rotation="%d"' % r if r else "") for i, (g, x, y, w, h, r) in enumerate(OBJECTS))
open("maps/objects_images.tmx", "w").write(tmx(
    layer(1, "ground", GROUND, "gzip", ' opacity="0.4"')
    + ' <imagelayer id="2" name="backdrop" offsetx="20" offsety="12">\n'
      '  <image source="../images/backdrop.png" trans="ff00ff" width="48" height="40"/>\n </imagelayer>\n'
    + ' <imagelayer id="3" name="faded backdrop" offsetx="100" offsety="70" opacity="0.5">\n'
      '  <image source="../images/backdrop.png" width="48" height="40"/>\n </imagelayer>\n'
    + ' <objectgroup id="4" name="things">\n' + objs + " </objectgroup>\n"
    + ' <objectgroup id="5" name="faded things" opacity="0.5" offsetx="4" offsety="-4">\n'
      '  <object id="30" gid="6" x="130" y="100" width="16" height="16"/>\n </objectgroup>\n',
    EXTERNAL_ATLAS + EXTERNAL_COLLECTION))
