#pragma once
// The sword groove: the wheel of six sword slots on the hero's back that
// mirrors the sword-qi cells of the HUD's tray. It arrives with its own issue;
// until then it is an empty node whose operations do nothing (the hero
// carries it all the same).
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

class SwordsGroove : public eng::Node {
 public:
  static constexpr int s_iTotalGrooves = 6;

  static SwordsGroove* create() { return eng::createAndInit<SwordsGroove>(); }
  bool init() override { return Node::init(); }

  // The slot (1 to 6) at the front of the wheel; -1 when none is.
  int getGrooveFrontIndex() const { return -1; }
  void addLightToGroove(SwordPropertyKind kind) {}
  void removeLightToGroove() {}
  void clearAllGrooves() {}
  void grooveMove() {}

  // Handlers of "addLight", "removeLight", "clearLight" and "closeAdd".
  void onAddLight(eng::Ref* payload) {}
  void onRemoveLight(eng::Ref* payload) {}
  void onClearLights(eng::Ref* payload) {}
  void closeAddLight(eng::Ref* payload) {}
};
