// The grid queries of TileMapManager on two small maps (tests/game/data):
// tilemap40.tmx, 40x12 tiles of 32 px with the terrain drawn below, and
// tilemap30.tmx, 30 columns with ground only under columns 1-3 and 28-29 and
// no meta tile at all.
//
// tilemap40 "background" (rows down from the top; # solid, S the stone tile
// with AudioMsg = "stone"):
//   row 1: column 25          rows 3-6: wall, columns 33-36, without (33, 3)
//   row 6: columns 10-14      row 7: columns 0-1
//   rows 8-10: column 5       row 9: column 20       row 10: S at column 18
//   row 11: ground everywhere except the hole at column 24
// "meta": row 11 in columns 0, 3, 7 and 39.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "common/TileMapManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

using eng::Vec2;

const std::string kMap40 = std::string(VELMORA_SOURCE) + "/tests/game/data/tilemap40.tmx";
const std::string kMap30 = std::string(VELMORA_SOURCE) + "/tests/game/data/tilemap30.tmx";
// 60 columns, ground along the bottom row, meta marks in columns 3 and 45 only.
const std::string kMap60 = std::string(VELMORA_SOURCE) + "/tests/game/data/tilemap60.tmx";

// A point inside tile (x, y) of a 12-row map of 32-pixel tiles.
Vec2 inTile(int x, int y) { return {x * 32.f + 10.f, (12 - y) * 32.f - 10.f}; }
// The exact pixel centre of tile (x, y).
Vec2 centre(int x, int y) { return {x * 32.f + 16.f, (12 - y) * 32.f - 16.f}; }

// SetUp loads tilemap40 anew for each test, so a test that switches to another map or ends the
// level leaves nothing for the next one to undo. A failed ASSERT in SetUp makes gtest skip the
// test body, so the bodies can use the map without checking it again.
class TileMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tiles = TileMapManager::getInstance();
    tiles->setTiledMap(kMap40);
    ASSERT_NE(tiles->getTiledMap(), nullptr);
  }
  void TearDown() override {
    // The fixture gives up its own reference before the pool is drained, so that it holds nothing
    // while the autoreleased objects are let go.
    tiles.reset();
    eng::AutoreleasePool::instance().drain();
  }
  eng::RefPtr<TileMapManager> tiles;
};

TEST_F(TileMapTest, ConvertsBetweenPointsAndTiles) {
  // Points have y upwards and tiles count rows from the top, so y is flipped over the map height
  // of 12 * 32 = 384: (384 - 100) / 32 = 8.875 gives row 8, and 40 / 32 = 1.25 gives column 1.
  EXPECT_EQ(tiles->tileCoordForPosition({40, 100}), Vec2(1, 8));
  EXPECT_EQ(tiles->tileCoordForPosition({31.9f, 383.9f}), Vec2(0, 0));
  EXPECT_EQ(tiles->tileCoordForPosition({0, 0}), Vec2(0, 12));            // the bottom edge is below the last row
  EXPECT_EQ(tiles->tileCoordForPosition({-10, 100}), Vec2(0, 8));         // truncated towards zero
  // The way back gives the tile's centre: x = 1 * 32 + 16 = 48 and y = (12 - 8) * 32 - 16 = 112.
  EXPECT_EQ(tiles->positionForTileCoord({1, 8}), Vec2(48, 112));
  EXPECT_EQ(tiles->positionForTileCoord({0.5f, 0}), Vec2(32, 368));       // truncated: 32 * 0.5 + 16

  EXPECT_TRUE(tiles->checkTilePos({0, 0}));
  EXPECT_TRUE(tiles->checkTilePos({39, 11}));
  // The conversion does not clamp, so a result must pass this check before it is used as an index:
  // the bottom edge gives row 12, which fails. The check cannot catch a point less than one tile
  // left of the map, because truncation has already turned it into column 0.
  for (Vec2 out : {Vec2(40, 0), Vec2(-1, 0), Vec2(0, 12), Vec2(0, -1)}) EXPECT_FALSE(tiles->checkTilePos(out));
}

TEST_F(TileMapTest, LoadingHidesMetaAndReplacingOrEndingDropsTheMap) {
  EXPECT_FALSE(tiles->getTiledMap()->getLayer("meta")->isVisible());
  EXPECT_TRUE(tiles->getTiledMap()->getLayer("background")->isVisible());
  EXPECT_EQ(tiles->getChildrenCount(), 1u);

  tiles->setTiledMap(kMap30);
  // Still one child: the new map takes the place of the old one and is not stacked on top of it.
  EXPECT_EQ(tiles->getChildrenCount(), 1u);
  EXPECT_EQ(tiles->getTiledMap()->getMapSize().width, 30);

  tiles->levelOver();
  EXPECT_EQ(tiles->getTiledMap(), nullptr);
  EXPECT_EQ(tiles->getChildrenCount(), 0u);
}

TEST_F(TileMapTest, UnreadableMapLeavesNoMapAndEveryQueryEmpty) {
  int errors = 0;
  // The sink captures the local counter by reference, so it has to be taken off again before this
  // test returns.
  eng::Log::setSink([&](eng::LogLevel l, const std::string&) { errors += l == eng::LogLevel::Error; });
  tiles->setTiledMap(std::string(VELMORA_SOURCE) + "/tests/game/data/no-such-map.tmx");
  eng::Log::setSink(nullptr);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(tiles->getTiledMap(), nullptr);

  int column = 5;
  std::vector<Vec2> out{Vec2(1, 1)};
  Vec2 pos(7, 7);
  EXPECT_EQ(tiles->tileCoordForPosition({40, 100}), Vec2(-1, -1));
  EXPECT_FALSE(tiles->checkTilePos({0, 0}));
  EXPECT_EQ(tiles->searchNextPos(column, true), -1);
  EXPECT_FALSE(tiles->searchRandomPos(0, 39, pos));
  tiles->searchMultiDropPos(inTile(12, 0), out, false);
  tiles->searchHorizonPos(inTile(15, 10), 3, false, out);
  // With no map the drop and horizon searches leave the caller's vector as it was, so the one
  // entry put in above survives. The cross search below empties its output even then.
  EXPECT_EQ(out.size(), 1u);
  tiles->searchCrossPos(inTile(15, 10), {1, -1}, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(tiles->getTiledProperty("AudioMsg", inTile(18, 10)), "");
}

TEST_F(TileMapTest, GroundRowSearch) {
  struct Case {
    const char* name;
    int column;
    bool wide;
    // row is the return value, -1 when no mark is found. columnAfter is what the search leaves in
    // its column argument, which is both input and output: a mark found sideways moves it, a
    // failed search keeps it.
    int row, columnAfter;
  };
  const Case cases[] = {
      {"mark in the column", 7, false, 11, 7},
      {"no mark, narrow", 5, false, -1, 5},
      {"equal distances: left first", 5, true, 11, 3},
      {"column 0 is never searched sideways", 1, true, 11, 3},
      {"column 0 itself", 0, false, 11, 0},
      {"right side reaches column 39", 36, true, 11, 39},
      {"beyond the map reads empty", 50, false, -1, 50},
      {"beyond the map, wide, walks back to 39", 50, true, 11, 39},
      {"far beyond the map", INT_MAX, true, 11, 39},
      {"left of the map, wide, finds column 0 rightwards", -5, true, 11, 0},
  };
  // The marks are in columns 0, 3, 7 and 39. From column 5 both 3 and 7 are two steps away and the
  // left one wins. From column 1 the mark in column 0 is nearer, but the leftward walk stops
  // before it, so 3 is found. Column 0 is still found when it is the start, or when the walk comes
  // from the left of the map.
  for (const Case& c : cases) {
    int column = c.column;
    EXPECT_EQ(tiles->searchNextPos(column, c.wide), c.row) << c.name;
    EXPECT_EQ(column, c.columnAfter) << c.name;
  }
  // The float form takes a column number, not pixels, and truncates it: 7.9 means column 7, while
  // rounding to 8 would find no mark. Without the second argument it looks in that column alone,
  // so 5 fails although 3 and 7 are near. A value too large for an int has to give -1 as well.
  EXPECT_EQ(tiles->searchNextPos(7.9f), 11);
  EXPECT_EQ(tiles->searchNextPos(5.f), -1);
  EXPECT_EQ(tiles->searchNextPos(1e30f), -1);

  tiles->setTiledMap(kMap30);  // no meta tile anywhere
  int column = 10;
  EXPECT_EQ(tiles->searchNextPos(column, false), -1);
  EXPECT_EQ(tiles->searchNextPos(column, true), -1);
  EXPECT_EQ(column, 10);
}

TEST_F(TileMapTest, GroundRowSearchOnAMapWiderThanFortyColumns) {
  tiles->setTiledMap(kMap60);
  ASSERT_NE(tiles->getTiledMap(), nullptr);
  struct Case {
    const char* name;
    int column, columnAfter;
  };
  const Case cases[] = {
      {"leftwards from beyond column 39: the nearest mark", 50, 45},
      {"leftwards from the map's last column", 59, 45},
      {"the right side still stops at column 39", 44, 3},
      {"from below 39, the mark beyond it is never reached", 30, 3},
  };
  // The two directions have different limits. From 44 the mark at 45 is one step to the right, but
  // the rightward search ends at column 39, so the walk goes 41 steps left to column 3. From 50
  // the leftward walk meets 45 after five steps.
  for (const Case& c : cases) {
    int column = c.column;
    EXPECT_EQ(tiles->searchNextPos(column, true), 11) << c.name;
    EXPECT_EQ(column, c.columnAfter) << c.name;
  }
}

TEST_F(TileMapTest, DropPositions) {
  struct Case {
    const char* name;
    int column;
    bool strict;
    std::vector<Vec2> drops;
  };
  const Case cases[] = {
      {"platform and ground", 12, false, {Vec2(12, 6), Vec2(12, 11)}},
      {"platform and ground, strict", 12, true, {Vec2(12, 6), Vec2(12, 11)}},
      {"pillar top only", 5, false, {Vec2(5, 8)}},
      {"pillar top, strict: no neighbour", 5, true, {}},
      {"one air cell above is not enough", 20, false, {Vec2(20, 9)}},
      {"ledge and ground", 1, false, {Vec2(1, 7), Vec2(1, 11)}},
      {"column 1, strict: only the right neighbour counts", 1, true, {Vec2(1, 11)}},
      {"hole: no ground", 24, false, {}},
  };
  // A drop is a solid tile with at least two air cells above it, and the solid tile itself is
  // reported. In column 20 the ground at row 11 has air at row 10 but the block at row 9, so only
  // row 9 counts. The strict form also wants solid neighbours in the same row: the pillar top at
  // (5, 8) has none and is dropped.
  for (const Case& c : cases) {
    std::vector<Vec2> out;
    tiles->searchMultiDropPos(inTile(c.column, 0), out, c.strict);
    EXPECT_EQ(out, c.drops) << c.name;
  }
  std::vector<Vec2> out{Vec2(-1, -1)};
  tiles->searchMultiDropPos(inTile(12, 5), out, false);  // appends; any row of the column
  EXPECT_EQ(out, (std::vector<Vec2>{Vec2(-1, -1), Vec2(12, 6), Vec2(12, 11)}));
  out.clear();
  // -100 / 32 truncates to -3. A point such as x = -10 would not do here, as it still counts as
  // column 0.
  tiles->searchMultiDropPos({-100, 100}, out, false);  // column -3: outside, skipped
  EXPECT_TRUE(out.empty());
}

TEST_F(TileMapTest, RandomStandingTile) {
  bool seen[2] = {false, false};
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    eng::Random::seed(seed);
    Vec2 out;
    ASSERT_TRUE(tiles->searchRandomPos(12, 12, out));
    // The search returns the air cell above a drop, one row less than searchMultiDropPos reports:
    // the drops at rows 6 and 11 become 5 and 10.
    ASSERT_TRUE(out == Vec2(12, 5) || out == Vec2(12, 10)) << out.x << "," << out.y;
    seen[out.y == 10] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "both drop positions of the column are chosen";

  // A draw that lands on the hole (column 24) takes the left neighbour first.
  uint64_t seed = 1;
  for (;; ++seed) {
    eng::Random::seed(seed);
    // This repeats the draw expected of the search, a rounded point between the two bounds. Column
    // 24 comes up when rand01 lies from 0.375 up to 0.625. The seed is set again afterwards so
    // that the search gets the same first value; if its formula or its number of draws changes,
    // this loop must change with it.
    if (std::lround(22 + double(eng::Random::rand01()) * 4) == 24) break;
  }
  eng::Random::seed(seed);
  Vec2 out;
  ASSERT_TRUE(tiles->searchRandomPos(22, 26, out));
  EXPECT_EQ(out, Vec2(23, 10));

  // The neighbours of the hole have ground, but they lie outside the bounds given and may not be
  // used.
  EXPECT_FALSE(tiles->searchRandomPos(24, 24, out));  // only the hole
  EXPECT_FALSE(tiles->searchRandomPos(10, 5, out));
  EXPECT_TRUE(tiles->searchRandomPos(INT_MIN, 3, out));  // far-left bounds end quickly
}

TEST_F(TileMapTest, RandomStandingTileStaysInsideANarrowMap) {
  tiles->setTiledMap(kMap30);
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    eng::Random::seed(seed);
    Vec2 out;
    ASSERT_TRUE(tiles->searchRandomPos(5, 100, out));  // columns 5..29 only: 28 or 29
    EXPECT_TRUE(out == Vec2(28, 10) || out == Vec2(29, 10)) << out.x << "," << out.y;
  }
  Vec2 out(-1, -1);
  EXPECT_FALSE(tiles->searchRandomPos(5, 27, out));
  // A failed search leaves the output untouched. The ground at column 28 is just beyond the upper
  // bound, so it does not help.
  EXPECT_EQ(out, Vec2(-1, -1));
}

TEST_F(TileMapTest, CrossOfAirTiles) {
  struct Case {
    const char* name;
    Vec2 tile, direction;
    std::vector<Vec2> out;
  };
  const Case cases[] = {
      {"air: centred on itself", Vec2(15, 9), Vec2(1, -1),
       {centre(15, 9), centre(14, 9), centre(16, 9), centre(15, 8), centre(15, 10)}},
      {"right and down into a wall: the cell above", Vec2(34, 3), Vec2(1, -1),
       {centre(34, 2), centre(33, 2), centre(35, 2), centre(34, 1)}},
      {"above solid: the cell to the left", Vec2(33, 5), Vec2(1, -1),
       {centre(32, 5), centre(31, 5), centre(32, 4), centre(32, 6)}},
      {"above and left solid: above-left", Vec2(34, 4), Vec2(1, -1), {centre(33, 3), centre(32, 3), centre(33, 2)}},
      {"deep inside the wall: nothing", Vec2(35, 5), Vec2(1, -1), {}},
      {"left and up: the cell below", Vec2(36, 6), Vec2(-1, 1),
       {centre(36, 7), centre(35, 7), centre(37, 7), centre(36, 8)}},
      {"outside the map", Vec2(40, 5), Vec2(1, -1), {}},
  };
  // When the tile is solid the centre moves back against the direction: first vertically, then
  // horizontally, then both. For (34, 4) moving right and down, (34, 3) and (33, 4) are solid, so
  // (33, 3) is taken. The output is the centre followed by its left, right, upper and lower
  // neighbours, with solid ones left out. The vector is emptied first, even when nothing is found.
  for (const Case& c : cases) {
    std::vector<Vec2> out{Vec2(-1, -1)};
    tiles->searchCrossPos(inTile(int(c.tile.x), int(c.tile.y)), c.direction, out);
    EXPECT_EQ(out, c.out) << c.name;
  }
}

TEST_F(TileMapTest, RunAlongTheGround) {
  // The marker tells two kinds of empty result apart: a start without footing leaves the vector
  // alone, while a valid start with nothing to add, such as count 0, clears it.
  const Vec2 marker(-1, -1);
  struct Case {
    const char* name;
    Vec2 tile;
    int count;
    bool leftward;
    std::vector<Vec2> out;
  };
  const Case cases[] = {
      {"stops before the stone", Vec2(15, 10), 5, false, {centre(15, 10), centre(16, 10), centre(17, 10)}},
      {"leftwards, count reached", Vec2(15, 10), 3, true, {centre(15, 10), centre(14, 10), centre(13, 10)}},
      {"from the ground tile: starts above it", Vec2(15, 11), 2, false, {centre(15, 10), centre(16, 10)}},
      {"stops at the hole", Vec2(23, 10), 4, false, {centre(23, 10)}},
      {"count 0", Vec2(15, 10), 0, false, {}},
      {"start in the top row", Vec2(25, 0), 3, false, {}},
      {"in the air: untouched", Vec2(15, 5), 3, false, {marker}},
      {"inside the wall: untouched", Vec2(35, 5), 3, false, {marker}},
  };
  for (const Case& c : cases) {
    std::vector<Vec2> out{marker};
    tiles->searchHorizonPos(inTile(int(c.tile.x), int(c.tile.y)), c.count, c.leftward, out);
    EXPECT_EQ(out, c.out) << c.name;
  }
}

TEST_F(TileMapTest, TileProperty) {
  EXPECT_EQ(tiles->getTiledProperty("AudioMsg", inTile(18, 10)), "stone");
  EXPECT_EQ(tiles->getTiledProperty("other", inTile(18, 10)), "");
  EXPECT_EQ(tiles->getTiledProperty("AudioMsg", inTile(15, 11)), "");  // tile without properties
  EXPECT_EQ(tiles->getTiledProperty("AudioMsg", inTile(15, 10)), "");  // air
  EXPECT_EQ(tiles->getTiledProperty("AudioMsg", {-500, -500}), "");
}

}  // namespace
