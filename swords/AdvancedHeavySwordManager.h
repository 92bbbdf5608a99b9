#pragma once
// The advanced heavy sword. It does not fly: a tap brings a light column
// down at the tap's x; when it has shone, a blade rises out of every
// platform tile of the vertical line below the tap. 2.4 s after the tap
// every blade goes and the hero's attack is over. The world layer opens the
// hero's shield at the launch.
#include <string>

#include "swords/SubSwordManagerBase.h"
#include "swords/SwordHitEffects.h"

namespace eng {
class Timeline;
}

class AdvancedHeavySwordManager : public SubSwordManagerBase {
 public:
  static constexpr const char* kLightColumn = "player/Swords/AdvancedHeavyLight/AdvancedHeavyLight.csb";
  static constexpr float kRoundTime = 2.4f;  // tap to the end of the attack

  static AdvancedHeavySwordManager* create() { return eng::createAndInit<AdvancedHeavySwordManager>(); }
  bool init() override;

  // The tap point is start + vec.
  void shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) override;
  // No steering.
  bool driveSword(const eng::Vec2& target, const eng::Vec2& offset) override;
  void removeSword(SwordBase* sword) override;
  // The effects only: blades lose no life.
  void dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) override;
  void clearAllSwords() override;

  void advancedHeavySwordShoot(const eng::Vec2& target, SwordPropertyKind propertyKind);
  void preAni(const eng::Vec2& pos);
  // At the end of the column's "light": the blades rise.
  void preDoneCallBack();
  void advancedHeavySwordRoundOver(float dt);
  void dealAHSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind);
  static const SwordHitStyle s_hitStyle;

  eng::Node* getPreAni() const { return m_pPreAni; }
  bool isRoundPending() const { return isScheduled(kRoundOverKey); }

 private:
  static constexpr const char* kRoundOverKey = "advancedHeavySwordRoundOver";
  eng::Vec2 m_targetPos;
  SwordPropertyKind m_propertyKind = e_normalProperty;
  eng::Node* m_pPreAni = nullptr;
  eng::Timeline* m_pPreAniTimeline = nullptr;
};
