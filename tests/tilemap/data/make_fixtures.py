#!/usr/bin/env python3
"""Writes the tile-map test fixtures: two tile-set images and one small map
in each layer encoding (CSV, XML tiles, base64, base64+zlib, base64+gzip).
Run from this folder; the output is committed."""
import base64, gzip, struct, zlib

def png(path, w, h, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))

# Each 32x32 tile is one colour with a white 8x8 mark in its top-left corner,
# so flips show in a rendering.
COLOURS = [(200, 40, 40), (40, 200, 40), (40, 40, 200), (200, 200, 40)]
def tile_pixel(colour, x, y):
    return (255, 255, 255, 255) if x % 32 < 8 and y % 32 < 8 else colour + (255,)
png("tiles.png", 64, 64, lambda x, y: tile_pixel(COLOURS[(y // 32) * 2 + x // 32], x, y))
png("deco.png", 32, 32, lambda x, y: tile_pixel((160, 40, 160), x, y))

H, V, D = 0x80000000, 0x40000000, 0x20000000
BACKGROUND = [0, 0, 0, 5,
              2, 0, 0, 3 | H,
              1, 1, 2 | V, 4 | H | D]
META = [0, 0, 0, 0,
        0, 4, 4, 0,
        0, 0, 0, 0]

def data(gids, encoding):
    if encoding == "csv":
        rows = [",".join(str(g) for g in gids[r * 4:r * 4 + 4]) for r in range(3)]
        return '<data encoding="csv">\n' + ",\n".join(rows) + "\n</data>"
    if encoding == "xml":
        return "<data>\n" + "\n".join('   <tile gid="%d"/>' % g if g else "   <tile/>" for g in gids) + "\n  </data>"
    raw = b"".join(struct.pack("<I", g) for g in gids)
    attrs = 'encoding="base64"'
    if encoding == "zlib":
        raw, attrs = zlib.compress(raw), attrs + ' compression="zlib"'
    elif encoding == "gzip":
        raw, attrs = gzip.compress(raw, mtime=0), attrs + ' compression="gzip"'
    return "<data %s>\n   %s\n  </data>" % (attrs, base64.b64encode(raw).decode())

MAP = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="32" tileheight="32" infinite="0" nextlayerid="3" nextobjectid="7">
 <properties>
  <property name="level" type="int" value="1"/>
  <property name="title" value="test town"/>
  <property name="note">line one
line two</property>
 </properties>
 <tileset firstgid="1" name="tiles" tilewidth="32" tileheight="32" tilecount="4" columns="2">
  <properties>
   <property name="set" value="terrain"/>
  </properties>
  <image source="tiles.png" width="64" height="64"/>
  <tile id="0">
   <properties>
    <property name="AudioMsg" value="stone"/>
    <property name="hard" type="int" value="3"/>
    <property name="slippery" type="bool" value="true"/>
    <property name="friction" type="float" value="0.5"/>
    <property name="tint" type="color" value="#ff00ff00"/>
    <property name="sound" type="file" value="sfx/step.wav"/>
   </properties>
  </tile>
  <tile id="1">
   <properties>
    <property name="AudioMsg" value="grass"/>
   </properties>
  </tile>
 </tileset>
 <tileset firstgid="5" source="deco.tsx"/>
 <layer id="1" name="background" width="4" height="3">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
  %(background)s
 </layer>
 <layer id="2" name="meta" width="4" height="3" visible="0">
  %(meta)s
 </layer>
 <objectgroup id="3" name="hero">
  <object id="1" name="player" type="start" x="32" y="22" width="32" height="42"/>
 </objectgroup>
 <objectgroup id="4" name="propsPos">
  <properties>
   <property name="RecoverTime" value="10|20|9"/>
   <property name="SwordsTime" value="5|6|7"/>
  </properties>
  <object id="2" type="recover" x="64" y="40" width="24" height="24"/>
  <object id="3" class="swords" x="96" y="40" width="24" height="24"/>
 </objectgroup>
 <objectgroup id="5" name="elevatorOrgan">
  <object id="4" name="platform" x="0" y="64" width="64" height="16">
   <properties>
    <property name="ani" value="band"/>
    <property name="steps" type="int" value="3"/>
   </properties>
  </object>
  <object id="5" name="trigger" x="100" y="10" width="20" height="20">
   <properties>
    <property name="x" value="not the position"/>
   </properties>
  </object>
 </objectgroup>
 <objectgroup id="6" name="decor">
  <object id="6" gid="5" x="64" y="96" width="32" height="32"/>
 </objectgroup>
</map>
"""

for enc in ["csv", "xml", "base64", "zlib", "gzip"]:
    with open("town_%s.tmx" % enc, "w") as f:
        f.write(MAP % {"background": data(BACKGROUND, enc), "meta": data(META, enc)})

with open("deco.tsx", "w") as f:
    f.write("""<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="deco" tilewidth="32" tileheight="32" tilecount="1" columns="1">
 <image source="deco.png" width="32" height="32"/>
 <tile id="0">
  <properties>
   <property name="kind" value="deco"/>
  </properties>
 </tile>
</tileset>
""")
