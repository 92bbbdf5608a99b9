#pragma once
// The sword dispatcher: routes launches, steering and collisions to the
// manager of the launched style. The styles arrive with the sword issues;
// until then a launch does nothing.
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

class SwordsManager : public eng::Node {
 public:
  static SwordsManager* create() { return eng::createAndInit<SwordsManager>(); }
  bool init() override { return true; }

  void shootSword(const eng::Vec2& origin, const eng::Vec2& direction, SwordPropertyKind property, SwordsKind style) {}
  // The steered sword, or null when nothing can be steered.
  eng::Node* driveSword(const eng::Vec2& target, const eng::Vec2& lead) { return nullptr; }
  // Position of the leading sword; x <= 0 when none flies.
  eng::Vec2 getCurMajorPosition() const { return {-1, -1}; }
  void levelOver() {}
};
