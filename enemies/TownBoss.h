#pragma once
// The town's boss (town level 11): a pipa-playing songstress spirit. One
// studio scene holds her; her only part is a shot part on the scene's
// "Body" node that lobs four burning stones per volley, taken from the five
// bullets floating around her ("BulletBody"). She charges, fires, charges
// again; her health is her part's. When the part is dead she fades out over
// 7 s, posts "bossDie" once, and leaves play 11 s after her death began.
#include "enemies/BossBase.h"

class ShotModel;

class TownBoss : public BossBase {
 public:
  static constexpr const char* kFile = "Enemy/TownBoss/TownBoss.csb";
  static constexpr const char* kShotFile = "Enemy/TownBoss/ShotBody.csb";
  static constexpr const char* kBulletFile = "Enemy/TownBoss/ShotBulletBody.csb";
  static constexpr float kScale = 0.5f;
  static constexpr int kPartHP = 800 * 5;

  static TownBoss* create(const eng::Vec2& pos, const eng::Vec2& heroPos);

  // Her part's hurt box on the hero strikes as an enemy blow (kind 1).
  // Runs inside a physics contact: it posts "attackHeroSuccess" only.
  void dealCollisionWithHero(eng::PhysicsBody* body) override;
  void doAction() override;
  void initShotModel();

  ShotModel* getShotModel() const { return m_pShotModel; }

 private:
  bool initTown(const eng::Vec2& pos, const eng::Vec2& heroPos);

  ShotModel* m_pShotModel = nullptr;  // a child
};
