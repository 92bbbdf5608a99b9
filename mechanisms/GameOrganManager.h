#pragma once
// The level mechanisms (doors, elevators, traps, attribute objects); they
// arrive with the mechanism issues.
#include "engine/scene/Node.h"

class GameOrganManager : public eng::Node {
 public:
  static GameOrganManager* create() { return eng::createAndInit<GameOrganManager>(); }
  bool init() override { return true; }
  void generateOrgans(eng::Node* hero) {}
  eng::Vec2 getElevatorPos() const { return {}; }
  int getElevatorLevel() const { return 0; }
  void addElevatorCoordinateOb(eng::Node* node) {}
  void removeElevatorCoordinateOb(eng::Node* node) {}
  void levelOver() {}
};
