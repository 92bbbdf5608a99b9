#pragma once
// The picture of a tile: its texture (with the tile set's transparent colour
// applied) and the part of it the tile shows. Shared by tile layers and tile
// objects.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/TMXTileGeometry.h"

namespace eng {

struct TMXMapInfo;

struct TMXTileImage {
  Texture* texture = nullptr;  // owned by the texture cache
  Rect source;                 // inside the image, top-left origin
  Size imageSize;              // what `source` is measured against
  Size tileSize;               // the tile's size as drawn, in pixels
  Vec2 offset;                 // the tile set's tileoffset (x right, y down)
  uint32_t flags = 0;          // the flips left to draw (horizontal, vertical)
};

// The picture of a GID with its flip bits. A tile turned on its side
// (diagonal flip) comes from a transposed copy of its image, with the
// rectangle and sizes swapped to match, so it is always drawn as a plain
// rectangle: SDL's software renderer copies those exactly, and can flip but
// not transpose them. False when the GID has no tile set, or its tile lies
// outside its image.
bool tmxTileImage(const TMXMapInfo& map, uint32_t gidWithFlags, TMXTileImage* out);

// Appends a tile's quad as two triangles.
void tmxAppendQuad(std::vector<Vertex>& v, std::vector<int>& idx, const TMXTileQuad& q);

}  // namespace eng
