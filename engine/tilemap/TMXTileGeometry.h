#pragma once
// Where a tile is drawn and which part of its image it shows. Pure
// arithmetic, so it is tested without a renderer.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

struct TMXTilesetInfo;

// Corners in layer space (origin bottom-left, y up) and texture coordinates
// (u right, v down, 0..1), in the order bottom-left, bottom-right, top-left, top-right.
struct TMXTileQuad {
  Vec2 pos[4];
  Vec2 uv[4];
};

// The rectangle of tile `localId` in an atlas image of `imageSize` pixels
// (top-left origin). False when the id lies outside the image or the set.
bool tmxAtlasRect(const TMXTilesetInfo& ts, uint32_t localId, Size imageSize, Rect* out);

// Tile (col, row) of a layer `layerRows` tall with cells of `cell` pixels.
// The image of `tileSize` sits on the cell's bottom-left corner, moved by
// `tileOffset` (x right, y down). `source` is the tile's rectangle inside an
// image of `imageSize`; `flags` are the GID's flip bits.
TMXTileQuad tmxTileQuad(int col, int row, int layerRows, Size cell, Size tileSize, Vec2 tileOffset, Rect source,
                        Size imageSize, uint32_t flags);

}  // namespace eng
