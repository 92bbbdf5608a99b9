#pragma once
// The advanced light swords. A launch sends one leader that passes through
// everything (only the world border hurts it). At the first drag it halts,
// turns to the finger and fires a small light sword at it at once and then
// every 0.3 s while firing lasts (1.2 s); 0.3 s after that it is thrown
// itself at the last aimed point at 600, and the hero's attack is over
// ("heroRoundComp") while the swords still fly.
#include <string>

#include "swords/SubSwordManagerBase.h"
#include "swords/SwordHitEffects.h"

namespace eng {
class Sprite;
}
class AdvancedLightSword;

class AdvancedLightSwordManager : public SubSwordManagerBase {
 public:
  static constexpr const char* kAimArrow = "CustomResource/SwordControl/arraw2.png";
  static constexpr const char* kAimPoint = "CustomResource/SwordControl/arrawPoint.png";
  enum ShootState : int { e_idle = 0, e_launched = 1, e_roundOver = 3 };

  static AdvancedLightSwordManager* create() { return eng::createAndInit<AdvancedLightSwordManager>(); }
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) override;
  // Aims the leader (and starts its firing); never takes the steering, so the
  // steering line stays hidden.
  bool driveSword(const eng::Vec2& target, const eng::Vec2& offset) override;
  void removeSword(SwordBase* sword) override;
  void dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) override;
  void clearAllSwords() override;
  // (-1, -1) once the round is declared over.
  eng::Vec2 getCurMajorPosition() const override;

  void advancedLightSwordStopAndShoot(const eng::Vec2& point);
  void advancedLightSwordShootSword(float dt);
  void advancedLightSwordRoundOver(float dt);
  void advancedLightSwordFinalShoot(float dt);
  void dealALSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind, const std::string& name);
  static const SwordHitStyle s_hitStyle;

  // The aim arrow and point follow the leader and its destination.
  void update(float dt) override;

  bool isShooting() const { return m_bShooting; }
  bool isFinalShot() const { return m_bFinalShot; }
  int getShootState() const { return m_iShootState; }
  int getFiredCount() const { return m_iFiredCount; }
  eng::Sprite* getAimArrow() const { return m_pAimArrow; }
  eng::Sprite* getAimPoint() const { return m_pAimPoint; }

 private:
  static constexpr const char* kShootKey = "advancedLightSwordShootSword";
  static constexpr const char* kRoundOverKey = "advancedLightSwordRoundOver";
  static constexpr const char* kFinalKey = "advancedLightSwordFinalShoot";
  AdvancedLightSword* leader() const;
  void turnLeaderTo(const eng::Vec2& point);
  void showAim(bool on);

  bool m_bShooting = false;
  bool m_bFinalShot = false;
  int m_iShootState = e_idle;
  int m_iVolleyTicks = 0;  // firing ticks since the first sword
  int m_iFiredCount = 0;   // swords fired this launch
  eng::Sprite* m_pAimArrow = nullptr;
  eng::Sprite* m_pAimPoint = nullptr;
  SoundEvent m_fireSoundEvent{1};
};
