#pragma once
// The tower's boss (tower level 26), 镇塔明王: a guardian king of the
// tower. His left hand ("LeftHand") rides between three heights and fires a
// laser across the field when level with the hero's elevator; his right
// hand ("RightHand") swings a pestle ("attackBall") down on the hero; his
// head ("Head") spits five bolts of light; his body ("SumBody") calls up
// ghosts and headless throwers. Some part is always preparing an attack,
// and never more than two at once.
#include "enemies/BossBase.h"

class ShotModel;
class SummonModel;

class TowerBoss : public BossBase {
 public:
  static constexpr const char* kFile = "Enemy/TowerBoss/TowerBoss.csb";
  static constexpr const char* kLaserPartFile = "Enemy/TowerBoss/LeftHand.csb";
  static constexpr const char* kLaserFile = "Enemy/BossModel/Laser/Laser.csb";
  static constexpr const char* kMeleeFile = "Enemy/TowerBoss/RightHand.csb";
  static constexpr const char* kAttackFile = "Enemy/TowerBoss/AttackBall.csb";
  static constexpr const char* kShotFile = "Enemy/TowerBoss/Head.csb";
  static constexpr const char* kSummonFile = "Enemy/TowerBoss/SummonBody.csb";
  static constexpr const char* kMaskNode = "laserMask";
  static constexpr int kLaserATK = 100;
  static constexpr int kShotATK = 50;
  static constexpr float kMeleeHeroRaise = 80;

  static TowerBoss* create(const eng::Vec2& pos, const eng::Vec2& heroPos);
  void doAction() override;
  void initLaserModel();
  void initMeleeModel();
  void initShotModel();
  void initSummonModel();

  LaserModel* getLaserModel() const { return m_pLaser; }
  MeleeModel* getMeleeModel() const { return m_pMelee; }
  ShotModel* getShotModel() const { return m_pShot; }
  SummonModel* getSummonModel() const { return m_pSummon; }

 private:
  bool initTower(const eng::Vec2& pos, const eng::Vec2& heroPos);
  ShotModel* m_pShot = nullptr;
  SummonModel* m_pSummon = nullptr;
};
