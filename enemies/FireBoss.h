#pragma once
// The fire area's boss (fire level 21), 伏魔手: a demon hand rising out of
// the lava. Its palm ("meleeBody") charges a fireball ("attackBall") and
// hurls it along the ground at the hero; its second hand ("sunmonBody")
// calls up shell creatures and headless throwers. When neither part is
// charging, the palm is made to charge; with one part dead, the other
// charges every second round.
#include "enemies/BossBase.h"

class SummonModel;

class FireBoss : public BossBase {
 public:
  static constexpr const char* kFile = "Enemy/FireBoss/FireBoss.csb";
  static constexpr const char* kMeleeFile = "Enemy/FireBoss/MeleeBody.csb";
  static constexpr const char* kAttackFile = "Enemy/FireBoss/AttackBall.csb";
  static constexpr const char* kSummonFile = "Enemy/FireBoss/SummonBody.csb";

  static FireBoss* create(const eng::Vec2& pos, const eng::Vec2& heroPos);
  void doAction() override;
  void initMeleeModel();
  void initSummonModel();

  MeleeModel* getMeleeModel() const { return m_pMelee; }
  SummonModel* getSummonModel() const { return m_pSummon; }

 private:
  bool initFire(const eng::Vec2& pos, const eng::Vec2& heroPos);
  SummonModel* m_pSummon = nullptr;
};
