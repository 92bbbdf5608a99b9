#pragma once
// The level mechanisms (doors, elevators, traps, attribute objects); they
// arrive with the mechanism issues.
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

namespace eng {
class PhysicsBody;
}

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
  // What the contact router tells the mechanisms (none exist yet).
  void dealCollisionWithSword(eng::PhysicsBody* body, GameOrganKind organKind, CollisionObjectKind kind) {}
  void dealCollisionWithOthers(eng::PhysicsBody* body, GameOrganKind organKind) {}
  int searchCollisionOrganATK(eng::PhysicsBody* body, GameOrganKind organKind) const { return 0; }
};
