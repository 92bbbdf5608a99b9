/*
 * Turns the object groups of a test into a map file on disk, loads that file into the shared tile
 * manager and has a mechanism manager build its mechanisms from it. SetUp puts the manager into a
 * running scene with a physics world first, and load then replaces one level by another, so a test
 * may call it several times. The free helpers translate results back into terms a test can state:
 * the box a body covers in world space, and the animation a timeline is in. Functions outside the
 * class are inline because more than one test file includes them.
 */
#pragma once
// The mechanism tests' set-up: a small map of 32-pixel tiles with the
// object groups a test gives, and a mechanism manager in a physics scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/TileMapManager.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/studio/Timeline.h"
#include "mechanisms/GameOrganDoors.h"
#include "mechanisms/GameOrganManager.h"

#include "game_env.h"


struct Obj {
  float x, y, w, h;  // Tiled's frame: top-left corner, y down
  std::string props = "";  // <property .../> elements of the object
};

// A w x h map of 32-pixel tiles (10 x 8 unless told), ground along the
// bottom row, with the given object groups; `groupProps` are <property .../>
// elements given to every group.
inline std::string writeMap(const std::vector<std::pair<std::string, std::vector<Obj>>>& groups,
                            const std::string& groupProps = "", int w = 10, int h = 8) {
  std::string csv, empty;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const char* sep = j + 1 < h || i + 1 < w ? "," : "";
      // Only the last row is solid, so with the default size the ground is row 7, covering y 0 to
      // 32 in the engine's upward frame.
      csv += std::string(j == h - 1 ? "1" : "0") + sep;
      empty += std::string("0") + sep;
    }
  std::string objects;
  // One counter runs through all groups. With two objects in the first group, the objects get ids
  // 1 and 2, and the groups get 11 and 13.
  int id = 1;
  for (const auto& [name, list] : groups) {
    objects += " <objectgroup id=\"" + std::to_string(10 + id) + "\" name=\"" + name + "\">\n";
    if (!groupProps.empty()) objects += "  <properties>" + groupProps + "</properties>\n";
    for (const Obj& o : list)
      objects += "  <object id=\"" + std::to_string(id++) + "\" x=\"" + std::to_string(o.x) + "\" y=\"" +
                 std::to_string(o.y) + "\" width=\"" + std::to_string(o.w) + "\" height=\"" + std::to_string(o.h) +
                 (o.props.empty() ? "\"/>\n" : "\"><properties>" + o.props + "</properties></object>\n");
    objects += " </objectgroup>\n";
  }
  // The process id keeps test programs that run at the same time from overwriting each other's
  // maps.
  const std::string path = ::testing::TempDir() + "/organs_" + std::to_string(::getpid()) + "_" +
                           std::to_string(std::hash<std::string>{}(objects)) + ".tmx";
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << w
                      << "\" height=\"" << h << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
                      << " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\">\n"
                      << "  <image source=\"ground.png\" width=\"32\" height=\"32\"/>\n </tileset>\n"
                      << " <layer id=\"1\" name=\"background\" width=\"" << w << "\" height=\"" << h << "\">\n"
                      << "  <data encoding=\"csv\">" << csv << "</data>\n </layer>\n"
                      << " <layer id=\"2\" name=\"meta\" width=\"" << w << "\" height=\"" << h << "\">\n"
                      << "  <data encoding=\"csv\">" << empty << "</data>\n </layer>\n"
                      << objects << "</map>\n";
  return path;
}

// The world-space box a body covers: shapes keep their size whatever the
// node's scale, and turn with the node (clockwise degrees).
inline eng::Rect worldBox(eng::PhysicsBody* body) {
  eng::Node* node = body->getNode();
  // The node must have a parent, since the position is given in the parent's frame. Only the
  // node's own rotation is applied to the vertices below, not that of its ancestors.
  const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
  const float a = node->getRotation() * 3.14159265f / 180;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& shape : body->getShapes())
    for (const auto& piece : shape->getPieces())
      for (const eng::Vec2& p : piece) {
        // At 90 degrees a point (x, y) becomes (y, -x), a clockwise turn in a frame with y up. A
        // door body 32 wide and 96 high then measures 96 by 32, the shape of the map object it was
        // laid over.
        const eng::Vec2 w = at + eng::Vec2(p.x * std::cos(a) + p.y * std::sin(a), -p.x * std::sin(a) + p.y * std::cos(a));
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
      }
  return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

inline bool inside(eng::Timeline* tl, const char* animation) {
  // An animation whose info has no name counts as not playing. Both the first and the last frame
  // of the range belong to it.
  const eng::AnimationInfo a = tl->getAnimationInfo(animation);
  return !a.name.empty() && tl->getCurrentFrame() >= a.startIndex && tl->getCurrentFrame() <= a.endIndex;
}

class Organs : public GameEnv {
 protected:
  void SetUp() override {
    resetGame(7, eng::LogLevel::Error);
    scene = eng::Scene::create();
    eng::PhysicsWorld::create(scene);
    tiles = TileMapManager::getInstance();  // the battle's map, kept for the test
    manager = GameOrganManager::create();
    scene->addChild(manager, 51);
    eng::Director::instance().runWithScene(scene);
    step();
  }
  void TearDown() override {
    // The manager is null if SetUp stopped early. The mechanisms are cleared and the map dropped
    // while the scene still exists; the reference to the tile manager goes last, after the base
    // class has finished.
    if (manager) manager->clearCurOrgans();
    tiles->levelOver();
    GameEnv::TearDown();
    tiles.reset();
  }
  void load(const std::vector<std::pair<std::string, std::vector<Obj>>>& groups) {
    // The old level is ended before the map is exchanged, so what a test finds afterwards comes
    // from the new groups alone.
    manager->levelOver();
    tiles->setTiledMap(writeMap(groups));
    manager->gameOrgansGenerate(nullptr);
    step();
  }
  // The doors are sorted by x, so door(0) is the leftmost whatever order the manager holds them
  // in. An index past the end gives null, not an error.
  GameOrganCrush* door(size_t i) const {
    std::vector<GameOrganCrush*> v(manager->getStoneDoors().begin(), manager->getStoneDoors().end());
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->getDoorNode()->getPositionX() < b->getDoorNode()->getPositionX(); });
    return i < v.size() ? v[i] : nullptr;
  }
  GameOrganOpenDoor* switchDoor() const {
    return manager->getSwitchDoors().empty() ? nullptr : *manager->getSwitchDoors().begin();
  }

  // The scene and manager are plain pointers: the manager lives as a child of the scene, so
  // neither may be used after the base TearDown. The tile manager is held by a counted reference.
  eng::Scene* scene = nullptr;
  eng::RefPtr<TileMapManager> tiles;
  GameOrganManager* manager = nullptr;
};
