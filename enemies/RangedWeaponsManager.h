#pragma once
// The enemies' projectiles; they arrive with the ranged-enemy issue.
#include "engine/scene/Node.h"

class RangedWeaponsManager : public eng::Node {
 public:
  static RangedWeaponsManager* create() { return eng::createAndInit<RangedWeaponsManager>(); }
  bool init() override { return true; }
  void levelOver() {}
};
