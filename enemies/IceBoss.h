#pragma once
// The ice area's boss (ice level 19), 冰封魔: an ice demon. Its arm
// ("melee") charges a frost blade ("attackBall") that falls on the hero's
// place; its chest ("shot") fires four ice shards; its other hand ("body")
// calls up wine jars, headless throwers and ghosts. Some part is always
// preparing an attack, and never all three at once.
#include "enemies/BossBase.h"

class ShotModel;
class SummonModel;

class IceBoss : public BossBase {
 public:
  static constexpr const char* kFile = "Enemy/IceBoss/IceBoss.csb";
  static constexpr const char* kMeleeFile = "Enemy/IceBoss/MeleeModel.csb";
  static constexpr const char* kAttackFile = "Enemy/IceBoss/AttackBall.csb";
  static constexpr const char* kShotFile = "Enemy/IceBoss/ShotBody.csb";
  static constexpr const char* kSummonFile = "Enemy/IceBoss/SummonBody.csb";

  static IceBoss* create(const eng::Vec2& pos, const eng::Vec2& heroPos);
  void doAction() override;
  void initMeleeModel();
  void initShotModel();
  void initSummonModel();

  MeleeModel* getMeleeModel() const { return m_pMelee; }
  ShotModel* getShotModel() const { return m_pShot; }
  SummonModel* getSummonModel() const { return m_pSummon; }

 private:
  bool initIce(const eng::Vec2& pos, const eng::Vec2& heroPos);
  ShotModel* m_pShot = nullptr;
  SummonModel* m_pSummon = nullptr;
};
