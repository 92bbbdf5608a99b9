#pragma once
// The sword dispatcher: one manager per sword style, chosen at each launch;
// steering and collisions go to the manager of the last launched style.
#include <string>

#include "common/GameKinds.h"
#include "engine/scene/Node.h"

namespace eng {
class PhysicsBody;
}
class SubSwordManagerBase;
class SwordBase;
class LightSwordManager;
class HeavySwordManager;
class AdvancedLightSwordManager;
class AdvancedHeavySwordManager;
class SwordGodManager;
class SpinHeavySwordManager;

class SwordsManager : public eng::Node {
 public:
  static SwordsManager* create() { return eng::createAndInit<SwordsManager>(); }
  bool init() override;

  // start: the hero's position raised by 70; vec: from start to the lift point.
  void shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind, SwordsKind swordsKind);
  // The style manager that took the steering, or null when no style flies.
  eng::Node* driveSword(const eng::Vec2& target, const eng::Vec2& offset);
  SwordBase* searchCollisionSword(const eng::PhysicsBody* body) const;
  void dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name);
  void dealSwordForcePointCollision(eng::PhysicsBody* body, CollisionObjectKind kind);
  // The leading sword's tip; (-1, -1) when no style flies.
  eng::Vec2 getCurMajorPosition() const;
  // Styles 0 to 5 select their manager, 6 selects none, anything else changes nothing.
  void resetSubSwordManager(int swordsKind);
  void levelOver();
  // Reads the studio files of every style's swords (pictures, lights, their
  // enchantment effects) one a frame from the next frame on, so that the
  // first launch of a style does not parse them.
  void preloadStudioFilesOverFrames();

  SubSwordManagerBase* getCurSubSwordManager() const { return m_pCurSubSwordManager; }
  // The manager of a style 0 to 5, or null for any other number.
  SubSwordManagerBase* getSubSwordManager(int swordsKind) const;
  LightSwordManager* getLightSwordManager() const { return m_pLightSwordManager; }
  HeavySwordManager* getHeavySwordManager() const { return m_pHeavySwordManager; }
  AdvancedLightSwordManager* getAdvancedLightSwordManager() const { return m_pAdvancedLightSwordManager; }
  AdvancedHeavySwordManager* getAdvancedHeavySwordManager() const { return m_pAdvancedHeavySwordManager; }
  SwordGodManager* getSwordGodManager() const { return m_pSwordGodManager; }
  SpinHeavySwordManager* getSpinHeavySwordManager() const { return m_pSpinHeavySwordManager; }

 private:
  // Children of this node, made in style order.
  LightSwordManager* m_pLightSwordManager = nullptr;
  HeavySwordManager* m_pHeavySwordManager = nullptr;
  AdvancedLightSwordManager* m_pAdvancedLightSwordManager = nullptr;
  AdvancedHeavySwordManager* m_pAdvancedHeavySwordManager = nullptr;
  SwordGodManager* m_pSwordGodManager = nullptr;
  SpinHeavySwordManager* m_pSpinHeavySwordManager = nullptr;
  SubSwordManagerBase* m_pCurSubSwordManager = nullptr;
  size_t m_preloadNext = 0;  // the next studio file preloadStudioFilesOverFrames reads
};
