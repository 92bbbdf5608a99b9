// Tile geometry: atlas rectangles with margin and spacing, where a tile is
// drawn, and where each flip sends the image's corners.
#include <gtest/gtest.h>

#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileGeometry.h"

namespace eng {
namespace {

TEST(TmxGeometry, AtlasRectanglesHonourMarginSpacingAndTheImage) {
  TMXTilesetInfo ts;
  ts.tileSize = Size(32, 32);
  ts.margin = 1;
  ts.spacing = 2;
  Rect r;
  // 69 px = margin + 32 + spacing + 32 + margin: two columns, two rows.
  ASSERT_TRUE(tmxAtlasRect(ts, 3, Size(69, 69), &r));
  EXPECT_EQ(r.origin, Vec2(35, 35));
  EXPECT_EQ(r.size, Size(32, 32));
  EXPECT_FALSE(tmxAtlasRect(ts, 4, Size(69, 69), &r));  // below the image
  ts.tileCount = 3;
  EXPECT_FALSE(tmxAtlasRect(ts, 3, Size(69, 69), &r));  // past the set
  EXPECT_FALSE(tmxAtlasRect(ts, 0, Size(0, 0), &r));
}

TEST(TmxGeometry, TilesSitOnTheirCellsBottomLeftCorner) {
  // Cell (1, 0) of a 3-row layer of 32 px cells; a 64x48 image moved 4 right and 6 down.
  TMXTileQuad q = tmxTileQuad(1, 0, 3, Size(32, 32), Size(64, 48), Vec2(4, 6), Rect(0, 0, 64, 48), Size(64, 48), 0);
  EXPECT_EQ(q.pos[0], Vec2(36, 58));
  EXPECT_EQ(q.pos[3], Vec2(100, 106));
  EXPECT_EQ(q.uv[0], Vec2(0, 1));  // bottom-left shows the image's bottom-left
  EXPECT_EQ(q.uv[3], Vec2(1, 0));
}

// Corner order: bottom-left, bottom-right, top-left, top-right.
struct FlipCase {
  uint32_t flags;
  int topLeftLandsAt;   // the corner showing the image's top-left
  int topRightLandsAt;  // the corner showing the image's top-right
};

TEST(TmxGeometry, FlipsMoveTheImageCornersAsTiledDoes) {
  const uint32_t H = kTMXFlippedHorizontally, V = kTMXFlippedVertically, D = kTMXFlippedDiagonally;
  const FlipCase cases[] = {
      {0, 2, 3},         {H, 3, 2},         {V, 0, 1},         {H | V, 1, 0},
      {D, 2, 0},         {H | D, 3, 1},     {V | D, 0, 2},     {H | V | D, 1, 3},
  };
  for (const FlipCase& c : cases) {
    TMXTileQuad q = tmxTileQuad(0, 0, 1, Size(1, 1), Size(1, 1), Vec2(), Rect(0, 0, 1, 1), Size(1, 1), c.flags);
    EXPECT_EQ(q.uv[c.topLeftLandsAt], Vec2(0, 0)) << std::hex << c.flags;
    EXPECT_EQ(q.uv[c.topRightLandsAt], Vec2(1, 0)) << std::hex << c.flags;
  }
}

}  // namespace
}  // namespace eng
