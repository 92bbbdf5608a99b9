#pragma once
// The solid tiles of the level's map as static obstacle bodies, merged into
// few rectangles: each column's vertical runs of solid "background" tiles,
// joined sideways with the neighbouring columns whose run covers exactly the
// same rows. Each rectangle is one child node with one box body.
#include <vector>

#include "engine/scene/Node.h"

namespace eng {
class TMXObjectGroup;
}

class ObstaclesPlace : public eng::Node {
 public:
  // One rectangle of solid tiles, in tiles; rows count down from the map's top.
  struct ObstaclesInfo {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    bool used = false;          // a run starts in this cell
    bool continuesRight = false;  // the next column has a run of the same rows
    bool continuation = false;    // the right-hand continuation of the previous column's run
  };

  // The object group is not used (the world layer passes none).
  static ObstaclesPlace* create(eng::TMXObjectGroup* group = nullptr);
  bool initWithGroup(eng::TMXObjectGroup* group);

  // Bodies for the current map of the tile-map manager.
  void obstaclesGenerate();
  // The rectangles of the current map (none without a map or a "background" layer).
  bool findObstacles(std::vector<ObstaclesInfo>& list) const;
  void createObstaclesPlace(const std::vector<ObstaclesInfo>& list);
  void clearCurObstacles();
  void levelOver() { clearCurObstacles(); }
};
