#pragma once
// The map's solid runs as obstacle bodies; they arrive with the contacts issue.
#include "engine/scene/Node.h"

class ObstaclesPlace : public eng::Node {
 public:
  static ObstaclesPlace* create() { return eng::createAndInit<ObstaclesPlace>(); }
  bool init() override { return true; }
  void generateObstacles() {}
  void levelOver() {}
};
