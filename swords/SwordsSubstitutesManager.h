#pragma once
#include "engine/scene/Node.h"

// Filled in by the sword issues; the world layer clears it between levels.
class SwordsSubstitutesManager : public eng::Node {
 public:
  static SwordsSubstitutesManager* create() { return eng::createAndInit<SwordsSubstitutesManager>(); }
  bool init() override { return true; }
  void levelOver() {}
};
