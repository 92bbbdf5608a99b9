#pragma once
// Fire-and-forget effect animations played once at a point of the
// battlefield, and the manager that holds them (one per battle scene).
#include <string>

#include "common/GameKinds.h"
#include "engine/scene/Node.h"

namespace eng {
class Timeline;
}

class EffectShow : public eng::Node {
 public:
  static EffectShow* create(EffectKind kind, const eng::Vec2& position, float rotation, float scale,
                            const std::string& variant);
  bool init(EffectKind kind, const eng::Vec2& position, float rotation, float scale, const std::string& variant);
  // End of the animation: hide the effect and remove it.
  void playEffectOver();
  // The scene file of a kind and variant ("ice" matters for kinds 7 and 8 only).
  static std::string effectFile(EffectKind kind, const std::string& variant);

 private:
  eng::Node* m_pEffectNode = nullptr;  // a child
  eng::Timeline* m_pTimeline = nullptr;  // run by the child
};

class EffectsManager : public eng::Node {
 public:
  static EffectsManager* getInstance();
  static EffectsManager* m_pEffectsManager;
  ~EffectsManager() override;
  bool init() override { return true; }

  void creatEffectsAction(EffectKind kind, const eng::Vec2& position, float rotation, float scale,
                          const std::string& variant);
};
