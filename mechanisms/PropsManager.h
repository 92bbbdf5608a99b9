#pragma once
// The timed pick-ups; they arrive with the pick-up issue.
#include "engine/scene/Node.h"

class PropsManager : public eng::Node {
 public:
  static PropsManager* create() { return eng::createAndInit<PropsManager>(); }
  bool init() override { return true; }
  void generateProps() {}
  void levelStart() {}
  void levelOver() {}
};
