// The obstacle bodies built from small maps: vertical runs of solid tiles per
// column, merged sideways with neighbours whose run covers the same rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/CollisionMaskManager.h"
#include "common/GameKinds.h"
#include "common/TileMapManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "mechanisms/ObstaclesPlace.h"

namespace {

using Rect = ObstaclesPlace::ObstaclesInfo;

// A map of 32-pixel tiles from rows of text, top row first ('#' solid), with
// an empty "meta" layer.
std::string writeMap(const std::vector<std::string>& rows, const std::string& layer = "background") {
  // The first row sets the width for the whole map, so rows must not be empty and each row needs
  // at least that many characters; the loop below indexes every row up to w.
  const size_t w = rows[0].size(), h = rows.size();
  std::string csv, empty;
  for (size_t j = 0; j < h; ++j)
    for (size_t i = 0; i < w; ++i) {
      // The comma is left out after the very last cell only. The cells run row after row from the
      // top, so a 3 x 2 map gives six values with five commas.
      const char* sep = j + 1 < h || i + 1 < w ? "," : "";
      csv += std::string(rows[j][i] == '#' ? "1" : "0") + sep;
      empty += std::string("0") + sep;
    }
  // The process id keeps test programs that run side by side from writing to the same file, and
  // the hash separates maps by their tiles and layer name.
  const std::string path = ::testing::TempDir() + "/obstacles_" + std::to_string(::getpid()) + "_" +
                           std::to_string(std::hash<std::string>{}(csv + layer)) + ".tmx";
  // The stream is a temporary, so it is flushed and closed at the end of this statement. The file
  // is complete before its path is returned to the loader.
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << w
                      << "\" height=\"" << h << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
                      << " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\">\n"
                      << "  <image source=\"ground.png\" width=\"32\" height=\"32\"/>\n </tileset>\n"
                      << " <layer id=\"1\" name=\"" << layer << "\" width=\"" << w << "\" height=\"" << h << "\">\n"
                      << "  <data encoding=\"csv\">" << csv << "</data>\n </layer>\n"
                      << " <layer id=\"2\" name=\"meta\" width=\"" << w << "\" height=\"" << h << "\">\n"
                      << "  <data encoding=\"csv\">" << empty << "</data>\n </layer>\n</map>\n";
  return path;
}

class Obstacles : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::setLevel(eng::LogLevel::Error);
    tiles = TileMapManager::getInstance();
    obstacles = ObstaclesPlace::create();
  }
  void TearDown() override {
    // The fixture drops its own references first, then drains the pool, so objects that only these
    // two kept alive are gone before the next test.
    obstacles.reset();
    tiles.reset();
    eng::AutoreleasePool::instance().drain();
    eng::Log::setLevel(eng::LogLevel::Info);
  }
  // Writes the rows to a file, loads it into the shared tile manager and collects the rectangles
  // from there. The expectations here do not stop the test, so a map that fails to load shows up
  // as a failure as well as a wrong list.
  std::vector<Rect> find(const std::vector<std::string>& rows) {
    tiles->setTiledMap(writeMap(rows));
    EXPECT_NE(tiles->getTiledMap(), nullptr);
    std::vector<Rect> list;
    EXPECT_TRUE(obstacles->findObstacles(list));
    return list;
  }
  eng::RefPtr<TileMapManager> tiles;
  eng::RefPtr<ObstaclesPlace> obstacles;
};

// {column, row, width, height} of each rectangle, in the order they are built.
using Boxes = std::vector<std::vector<int>>;
// Plain integer lists can be compared and printed by the test library without operators for the
// rectangle type.
Boxes boxes(const std::vector<Rect>& list) {
  Boxes b;
  for (const Rect& r : list) b.push_back({r.column, r.row, r.width, r.height});
  return b;
}

TEST_F(Obstacles, RectanglesFromSmallMaps) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    Boxes expected;
  };
  // The runs are found per column before any merging. In "a wall on the floor" column 2 is solid
  // in rows 0 to 2, one run of height 3, so it takes its floor tile with it and splits the floor
  // into {0, 2, 2, 1} and {3, 2, 2, 1}. In the L, columns 1 to 3 each have a run of height 1 at
  // row 2 and become one box 3 wide.
  const Case cases[] = {
      {"no solid tile", {"......", "......", "......"}, {}},
      {"a block 5 wide and 2 high", {"......", ".#####", ".#####", "......"}, {{1, 1, 5, 2}}},
      {"an L: a tall column beside low ones", {"#...", "#...", "####"}, {{0, 0, 1, 3}, {1, 2, 3, 1}}},
      {"low columns at different rows stay apart", {"#..", "#.#", "##."}, {{0, 0, 1, 3}, {1, 2, 1, 1}, {2, 1, 1, 1}}},
      {"a run reaching the bottom row", {"...", ".#.", ".#."}, {{1, 1, 1, 2}}},
      {"two runs in one column", {"#", ".", "#", "#"}, {{0, 0, 1, 1}, {0, 2, 1, 2}}},
      {"a staircase", {"..#", ".##", "###"}, {{0, 2, 1, 1}, {1, 1, 1, 2}, {2, 0, 1, 3}}},
      {"a platform with a gap", {"##.##", "....."}, {{0, 0, 2, 1}, {3, 0, 2, 1}}},
      {"same height, different rows", {"#.", "##", ".#"}, {{0, 0, 1, 2}, {1, 1, 1, 2}}},
      {"a wall on the floor", {"..#..", "..#..", "#####"}, {{0, 2, 2, 1}, {2, 0, 1, 3}, {3, 2, 2, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(boxes(find(c.rows)), c.expected) << c.what;
}

TEST_F(Obstacles, EachRectangleIsOneStaticObstacleBoxOverItsTiles) {
  tiles->setTiledMap(writeMap({"......", ".#####", ".#####", "......", "#....."}));
  obstacles->obstaclesGenerate();
  ASSERT_EQ(obstacles->getChildrenCount(), 2u);
  // The expected masks come from the same table the game uses, so a change of the table's values
  // does not break this test; only a body that ignores the table does.
  const MaskGroup* row = CollisionMaskManager::getInstance()->getMaskGroup(e_obstacleMask);
  ASSERT_NE(row, nullptr);
  struct Want {
    eng::Vec2 corner;
    eng::Size size;
  };
  // The single tile in column 0 is built first: row 4, height 1 gives y = (5 - 4 - 1) * 32 = 0.
  // The block at row 1, height 2 gives y = (5 - 1 - 2) * 32 = 64 and a size of 5 * 32 by 2 * 32.
  const Want want[] = {{{0, 0}, {32, 32}}, {{32, 64}, {160, 64}}};  // map 5 rows: y = (5 - row - height) * 32
  for (size_t i = 0; i < 2; ++i) {
    eng::Node* n = obstacles->getChildren()[i];
    EXPECT_EQ(n->getPosition(), want[i].corner);
    auto* body = n->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_EQ(body->getTag(), e_obstacleObject);
    EXPECT_EQ(body->getGroup(), row->group);
    EXPECT_EQ(body->getCategoryBitmask(), row->category);
    EXPECT_EQ(body->getCollisionBitmask(), row->collision);
    EXPECT_EQ(body->getContactTestBitmask(), row->contactTest);
    ASSERT_EQ(body->getShapes().size(), 1u);
    const auto& piece = body->getShapes()[0]->getPieces().at(0);
    // The smallest and largest coordinates are taken over the vertices, so the check does not
    // depend on their order or starting corner. The limits start reversed so that the first vertex
    // replaces them all.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const eng::Vec2& p : piece) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // The vertices are in the node's frame. A lower-left corner at zero means the node's position
    // is the corner of the obstacle, not its centre.
    EXPECT_NEAR(x0, 0, 1e-3f);
    EXPECT_NEAR(y0, 0, 1e-3f);
    EXPECT_NEAR(x1, want[i].size.width, 1e-3f);
    EXPECT_NEAR(y1, want[i].size.height, 1e-3f);
  }

  obstacles->levelOver();
  EXPECT_EQ(obstacles->getChildrenCount(), 0u);
}

TEST_F(Obstacles, NoMapOrNoSolidLayerBuildsNothing) {
  tiles->levelOver();
  obstacles->obstaclesGenerate();
  EXPECT_EQ(obstacles->getChildrenCount(), 0u);

  // This map loads and has solid tiles, but under a layer name other than "background". The
  // assertion below proves the load, so the zero count comes from the layer and not from a missing
  // file.
  tiles->setTiledMap(writeMap({"###", "###"}, "decoration"));
  ASSERT_NE(tiles->getTiledMap(), nullptr);
  obstacles->obstaclesGenerate();
  EXPECT_EQ(obstacles->getChildrenCount(), 0u);
}

}  // namespace
