/*
 * Turns the solid tiles of the current map into static physics boxes. obstaclesGenerate chains two
 * steps: findObstacles reduces the tile layer to rectangles in tile units, and
 * createObstaclesPlace scales them by the tile size and adds one body node for each. New nodes
 * join those already there until clearCurObstacles removes them.
 */
#include "mechanisms/ObstaclesPlace.h"

#include "common/CollisionMaskManager.h"
#include "common/GameKinds.h"
#include "common/TileMapManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"

namespace {
constexpr const char* kSolidLayer = "background";
// Far beyond any map we author; a larger one is refused rather than scanned.
constexpr long kMaxCells = 4L * 1024 * 1024;
}  // namespace

ObstaclesPlace* ObstaclesPlace::create(eng::TMXObjectGroup* group) {
  return eng::createWith(&ObstaclesPlace::initWithGroup, group);
}

bool ObstaclesPlace::initWithGroup(eng::TMXObjectGroup*) { return Node::init(); }

void ObstaclesPlace::obstaclesGenerate() {
  std::vector<ObstaclesInfo> list;
  findObstacles(list);
  createObstaclesPlace(list);
}

// Returns true on each path; a missing map or layer, or a map past kMaxCells, shows only as an
// empty list.
bool ObstaclesPlace::findObstacles(std::vector<ObstaclesInfo>& list) const {
  list.clear();
  eng::TMXTiledMap* map = TileMapManager::getInstance()->getTiledMap();
  eng::TMXLayer* layer = map ? map->getLayer(kSolidLayer) : nullptr;
  if (!layer) return true;
  const int w = int(map->getMapSize().width), h = int(map->getMapSize().height);
  if (w <= 0 || h <= 0) return true;
  if (long(w + 1) * long(h + 1) > kMaxCells) {
    eng::logError("obstacles: map of %dx%d tiles is too large; no obstacle built", w, h);
    return true;
  }

  // grid[i][j]: the run that starts at column i, row j.
  std::vector<std::vector<ObstaclesInfo>> grid(size_t(w) + 1, std::vector<ObstaclesInfo>(size_t(h) + 1));
  // Points into grid, which is not resized after this, so the pointers stay valid.
  std::vector<ObstaclesInfo*> closed;
  // Runs once a run's height is final. Columns are scanned left to right, so the left neighbour is
  // complete: rows 3 to 5 beside rows 3 to 5 join, beside 3 to 6 they stay apart.
  auto close = [&](ObstaclesInfo* run) {
    if (run->column > 0) {
      ObstaclesInfo& left = grid[size_t(run->column) - 1][size_t(run->row)];
      if (left.used && left.height == run->height) {
        left.continuesRight = true;
        run->continuation = true;
      }
    }
    closed.push_back(run);
  };

  for (int i = 0; i < w; ++i) {
    ObstaclesInfo* open = nullptr;
    for (int j = 0; j < h; ++j) {
      const bool solid = layer->getTileGIDAt(eng::Vec2(float(i), float(j))) > 0;
      if (solid && open) {
        ++open->height;
      } else if (solid) {
        open = &grid[size_t(i)][size_t(j)];
        *open = ObstaclesInfo{.column = i, .row = j, .width = 1, .height = 1, .used = true};
      } else if (open) {
        close(open);
        open = nullptr;
      }
    }
    // A run that reaches the bottom row meets no empty tile to close it.
    if (open) close(open);
  }

  for (const ObstaclesInfo* run : closed) {
    if (run->continuation) continue;
    ObstaclesInfo merged = *run;
    // Equal runs in columns 2, 3 and 4 set the flag on 2 and 3, so the width grows from 1 to 3.
    for (int c = run->column; grid[size_t(c)][size_t(run->row)].continuesRight; ++c) ++merged.width;
    list.push_back(merged);
  }
  return true;
}

void ObstaclesPlace::createObstaclesPlace(const std::vector<ObstaclesInfo>& list) {
  eng::TMXTiledMap* map = TileMapManager::getInstance()->getTiledMap();
  if (!map) return;
  const float tw = map->getTileSize().width, th = map->getTileSize().height;
  const int mh = int(map->getMapSize().height);
  for (const ObstaclesInfo& r : list) {
    const eng::Size size(float(r.width) * tw, float(r.height) * th);
    auto* node = eng::Node::create();
    // Rows count down but y goes up: in a map 20 tiles high, row 3 with height 2 has its lower
    // edge 15 tiles up.
    node->setPosition(float(r.column) * tw, float(mh - r.row - r.height) * th);
    addChild(node);
    auto* body = eng::PhysicsBody::createBox(size, eng::kDefaultMaterial, eng::Vec2(size.width / 2, size.height / 2));
    body->setDynamic(false);
    body->setTag(e_obstacleObject);
    CollisionMaskManager::getInstance()->setPhyObjectMask(body, e_obstacleMask);
    node->setPhysicsBody(body);
  }
}

void ObstaclesPlace::clearCurObstacles() { removeAllChildrenWithCleanup(true); }
