#pragma once
#include "engine/scene/Node.h"

// Filled in by the sword issues; the world layer clears it between levels.
class SwordLightManager : public eng::Node {
 public:
  static SwordLightManager* create() { return eng::createAndInit<SwordLightManager>(); }
  bool init() override { return true; }
  void levelOver() {}
};
