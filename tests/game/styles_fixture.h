/*
 * Builds a fresh world for each sword-style test and supplies the pointers, the round counter and
 * the time conversion the tests work with. writeStylesMap() puts the map in a temporary file, and
 * SetUp() gives its path to the tile manager once the scene is running. The scene holds the tiles
 * and a root node, and the other managers hang under that root. A derived fixture must call this
 * SetUp() first, because it then asks the dispatcher for its own style's manager.
 */
#pragma once
// The sword dispatcher with all six styles in a running physics scene, over
// a small tile map: ground on the two bottom rows of every column but the
// gap column, and a platform on row 12 over columns 8 to 14 (so column 10
// has two platform tiles, column 20 one, column 30 none). The effects and
// substitutes managers are in place and "heroRoundComp" posts are counted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "app/GlobalOperationsManager.h"
#include "common/EffectsManager.h"
#include "common/GameNotifications.h"
#include "common/TileMapManager.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsWorld.h"
#include "swords/SwordsManager.h"
#include "swords/SwordsSubstitutesManager.h"
#include "game_env.h"

namespace stylestest {

// The map text below repeats these sizes as the literals 40 and 23, with tiles of 32, so they must
// be changed together.
constexpr int kRows = 23, kColumns = 40;
// Both platform ends are included, which makes seven tiles.
constexpr int kPlatformRow = 12, kPlatformFrom = 8, kPlatformTo = 14;
constexpr int kGapColumn = 30;

// The middle of a column: column 10 gives 10 x 32 + 16 = 336.
inline float columnX(int column) { return float(column * 32 + 16); }

inline std::string writeStylesMap() {
  std::string background;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      const bool ground = row >= kRows - 2 && col != kGapColumn;
      const bool platform = row == kPlatformRow && col >= kPlatformFrom && col <= kPlatformTo;
      // Every cell but the very last gets a comma, also at the end of a row, as the CSV data is
      // one unbroken list.
      background += std::string(ground || platform ? "1" : "0") + (row + 1 < kRows || col + 1 < kColumns ? "," : "");
    }
  // The process id keeps test programs running side by side from writing to the same file.
  const std::string path = ::testing::TempDir() + "/styles_" + std::to_string(::getpid()) + ".tmx";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the path is returned. Both layers get the same cells.
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"40\""
                      << " height=\"23\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
                      << " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\""
                      << " columns=\"1\">\n  <image source=\"ground.png\" width=\"32\" height=\"32\"/>\n </tileset>\n"
                      << " <layer id=\"1\" name=\"background\" width=\"40\" height=\"23\">\n"
                      << "  <data encoding=\"csv\">" << background << "</data>\n </layer>\n"
                      << " <layer id=\"2\" name=\"meta\" width=\"40\" height=\"23\" visible=\"0\">\n"
                      << "  <data encoding=\"csv\">" << background << "</data>\n </layer>\n"
                      << "</map>\n";
  return path;
}

class StylesTest : public GameEnv {
 protected:
  void SetUp() override {
    resetGame(7, eng::LogLevel::Error);
    scene = eng::Scene::create();
    eng::PhysicsWorld::create(scene);
    tiles = TileMapManager::getInstance();
    scene->addChild(tiles);
    root = eng::Node::create();
    scene->addChild(root);
    root->addChild(EffectsManager::getInstance(), 60);
    root->addChild(SwordsSubstitutesManager::getInstance(), 40);
    swords = SwordsManager::create();
    root->addChild(swords, 49);
    eng::NotificationCenter::instance().addObserver(this, GameNotifications::heroRoundComp,
                                                    [this](eng::Ref*) { ++roundsOver; });
    eng::Director::instance().runWithScene(scene);
    tiles->setTiledMap(writeStylesMap());
    step();
  }
  // Adding 0.5 rounds to the nearest frame; without it a product such as 17.999 would be cut to 17
  // instead of 18.
  static int frames(float seconds) { return int(seconds * 60 + 0.5f); }

  eng::Scene* scene = nullptr;
  TileMapManager* tiles = nullptr;
  eng::Node* root = nullptr;
  SwordsManager* swords = nullptr;
  // Raised by the observer on each post and never reset here, so a test with several rounds sets
  // it back itself.
  int roundsOver = 0;
};

}  // namespace stylestest
