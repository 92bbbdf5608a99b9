#pragma once
#include "engine/scene/Node.h"

class EnemyManager;
class SwordLight;
namespace eng {
class PhysicsBody;
}

// The sword lights of a sword rune. Filled in by the sword-light work; until
// then no light is ever shot, so the contact router never finds one. The
// world layer clears it between levels.
class SwordLightManager : public eng::Node {
 public:
  static SwordLightManager* create() { return eng::createAndInit<SwordLightManager>(); }
  bool init() override { return true; }
  void levelOver() {}

  // The light whose body is `body`, or null.
  SwordLight* searchCollisionSwordLight(const eng::PhysicsBody* body) const { return nullptr; }
  // The light is done: hit something (withEffect) or left through the border.
  void dealCollisionHappen(SwordLight* light, bool withEffect) {}
  // A sword struck a sword rune at `pos`.
  void shootSwordLights(const eng::Vec2& pos, EnemyManager* enemyManager) {}
};
