#pragma once
// A running physics scene with a small tile map (40 columns, ground on row
// 10, so monsters stand at y 64), the hero at column 5 and an enemy
// manager, with the real assets. Columns of the map can be left without
// ground. A recorder keeps the notifications the tests listen to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "common/TileMapManager.h"
#include "enemies/EnemyManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/StudioLoader.h"
#include "swords/Hero.h"
#include "game_env.h"

namespace enemytest {

using ::NotificationLog;

constexpr int kRows = 12, kColumns = 40, kGroundRow = 10;
constexpr float kGroundY = 64;  // top of the ground row, in pixels from the bottom
constexpr int kHeroColumn = 5;

inline float columnX(int column) { return float(column * 32 + 16); }

// Ground (background and meta) on row 10 of every column but the `gaps`;
// `objects` is inserted as object groups.
inline std::string writeMap(const std::string& name, const std::set<int>& gaps, const std::string& objects = "") {
  std::string background, meta;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      const bool ground = row >= kGroundRow && !gaps.count(col);
      const char* sep = row + 1 < kRows || col + 1 < kColumns ? "," : "";
      background += std::string(ground ? "1" : "0") + sep;
      meta += std::string(ground && row == kGroundRow ? "1" : "0") + sep;
    }
  // Per process: ctest runs test cases side by side.
  const std::string path = ::testing::TempDir() + "/enemies_" + std::to_string(::getpid()) + "_" + name + ".tmx";
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"40\""
                      << " height=\"12\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
                      << " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\""
                      << " columns=\"1\">\n  <image source=\"ground.png\" width=\"32\" height=\"32\"/>\n </tileset>\n"
                      << " <layer id=\"1\" name=\"background\" width=\"40\" height=\"12\">\n"
                      << "  <data encoding=\"csv\">" << background << "</data>\n </layer>\n"
                      << " <layer id=\"2\" name=\"meta\" width=\"40\" height=\"12\" visible=\"0\">\n"
                      << "  <data encoding=\"csv\">" << meta << "</data>\n </layer>\n"
                      << objects << "</map>\n";
  return path;
}

// One object group of 32x32 objects standing on the ground at the columns
// (Tiled keeps y at the top edge, from the top of the map).
inline std::string objectGroup(const std::string& group, const std::vector<int>& columns,
                               const std::string& type = "") {
  std::string s = " <objectgroup name=\"" + group + "\">\n";
  for (int c : columns) {
    s += "  <object x=\"" + std::to_string(c * 32) + "\" y=\"" + std::to_string((kGroundRow - 1) * 32) +
         "\" width=\"32\" height=\"32\"";
    s += type.empty() ? "/>\n" : " type=\"" + type + "\"/>\n";
  }
  return s + " </objectgroup>\n";
}

class EnemyTest : public GameEnv {
 protected:
  void SetUp() override {
    resetGame();
    scene = eng::Scene::create();
    eng::PhysicsWorld::create(scene.get());
    tiles = TileMapManager::getInstance();
    scene->addChild(tiles);
    hero = Hero::create(eng::Vec2(columnX(kHeroColumn), kGroundY));
    scene->addChild(hero, 47);
    manager = EnemyManager::create();
    manager->setCurHeroNode(hero);
    scene->addChild(manager, 48);
    eng::Director::instance().runWithScene(scene.get());
    useMap(writeMap("flat", {}));
    log.listen({GameNotifications::attackHeroSuccess, GameNotifications::enemyDeadLevelOverComp,
                GameNotifications::heroDeadComp, GameNotifications::bossMeleeOnShield});
    step();
  }
  void TearDown() override {
    log.lines.clear();
    scene = nullptr;
    GameEnv::TearDown();
  }
  void useMap(const std::string& path) { tiles->setTiledMap(path); }
  // A monster of class T standing at a column, owned by the manager.
  template <class T>
  T* spawn(EnemyManager::EnemyType type, int column) {
    manager->createEnemy(type, eng::Vec2(columnX(column), kGroundY), 12.0f, hero->getPosition(), "");
    return dynamic_cast<T*>(manager->getLiveEnemies().back().get());
  }
  int attacksOnHero() const {
    int n = 0;
    for (const auto& l : log.lines) n += l.rfind(GameNotifications::attackHeroSuccess, 0) == 0;
    return n;
  }

  eng::RefPtr<eng::Scene> scene;
  TileMapManager* tiles = nullptr;
  Hero* hero = nullptr;
  EnemyManager* manager = nullptr;
  NotificationLog log;
};

}  // namespace enemytest
