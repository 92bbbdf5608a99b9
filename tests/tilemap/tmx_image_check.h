#pragma once
// Checks a picture of a fixture map (from our renderer or from Tiled's own
// rasterizer) against what the reader says the layer holds: each cell shows
// its tile's colour, and the tile's white top-left mark sits in the corner
// its flip bits send it to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileGeometry.h"

namespace eng::test {

struct Rgba {
  int r, g, b, a;
};

// RGBA of the picture at (x, y), y counted down from the top.
using PixelAt = std::function<Rgba(int x, int y)>;

// Colours of the fixture tiles by GID (make_fixtures.py).
inline Rgba fixtureColour(uint32_t gid) {
  static const std::map<uint32_t, Rgba> k = {{1, {200, 40, 40, 255}}, {2, {40, 200, 40, 255}},
                                             {3, {40, 40, 200, 255}}, {4, {200, 200, 40, 255}},
                                             {5, {160, 40, 160, 255}}};
  auto it = k.find(gid);
  return it == k.end() ? Rgba{255, 0, 255, 255} : it->second;
}

inline bool close(Rgba a, Rgba b, int tol = 8) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

inline ::testing::AssertionResult showsLayer(const TMXMapInfo& m, const TMXLayerInfo& layer, const PixelAt& px,
                                             Rgba empty) {
  const Rgba white{255, 255, 255, 255};
  const float tw = m.tileSize.width, th = m.tileSize.height;
  for (int row = 0; row < layer.height; ++row) {
    for (int col = 0; col < layer.width; ++col) {
      uint32_t flags;
      uint32_t gid = layer.gidAt(col, row, &flags);
      int cx = int(col * tw + tw / 2), cy = int(row * th + th / 2);
      Rgba want = gid ? fixtureColour(gid) : empty;
      Rgba got = px(cx, cy);
      if (!close(got, want))
        return ::testing::AssertionFailure() << "cell " << col << "," << row << " centre is (" << got.r << ","
                                             << got.g << "," << got.b << "," << got.a << ")";
      if (!gid) continue;
      // Where the image's top-left corner lands, pulled 3 px into the cell.
      TMXTileQuad q = tmxTileQuad(col, row, layer.height, m.tileSize, m.tileSize, Vec2(), Rect(0, 0, 1, 1),
                                  Size(1, 1), flags);
      for (int k = 0; k < 4; ++k) {
        Vec2 corner(q.pos[k].x, m.pixelHeight() - q.pos[k].y);
        int x = int(corner.x + (corner.x < cx ? 3 : -4)), y = int(corner.y + (corner.y < cy ? 3 : -4));
        bool mark = q.uv[k] == Vec2(0, 0);
        if (close(px(x, y), white) != mark)
          return ::testing::AssertionFailure() << "cell " << col << "," << row << ": the mark is "
                                               << (mark ? "missing from" : "wrongly in") << " corner " << k;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace eng::test
