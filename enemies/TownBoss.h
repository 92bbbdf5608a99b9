#pragma once
// The town's boss (town level 11): a pipa-playing songstress spirit. One
// studio scene holds her; her only part is a shot part on the scene's
// "Body" node that lobs four burning stones per volley, taken from the five
// bullets floating around her ("BulletBody"). She charges, fires, charges
// again; her health is her part's. When the part is dead she fades out over
// 7 s, posts "bossDie" once, and leaves play 11 s after her death began.
#include "enemies/EnemyBase.h"

class ShotModel;

class TownBoss : public EnemyBase {
 public:
  static constexpr const char* kFile = "Enemy/TownBoss/TownBoss.csb";
  static constexpr const char* kShotFile = "Enemy/TownBoss/ShotBody.csb";
  static constexpr const char* kBulletFile = "Enemy/TownBoss/ShotBulletBody.csb";
  static constexpr float kScale = 0.5f;
  static constexpr int kPartHP = 800 * 5;
  static constexpr float kFadeSeconds = 7;
  static constexpr float kLeaveSeconds = 11;
  static constexpr float kDieParticleSeconds = 10;

  static TownBoss* create(const eng::Vec2& pos, const eng::Vec2& heroPos);

  void onEnter() override;
  void onExit() override;
  void updateHeroPos(const eng::Vec2& pos) override;
  std::vector<eng::Vec2> getEnemyPosition() const override;
  std::vector<eng::PhysicsBody*> getEnemyPhysicsBodys() const override;
  void dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody* body) override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;
  void dealCollisionWithHero(eng::PhysicsBody* body) override;
  void doAction() override;
  void attackHero() override {}
  void setEnemyInvalid() override {}

  // The part's health becomes the boss's; the last part gone starts the death.
  void updateHp();
  void die();
  void bossDeadCallBack();
  void initShotModel();

  ShotModel* getShotModel() const { return m_pShotModel; }
  bool getDying() const { return m_bDying; }
  int getRoundsWithoutCharge() const { return m_iNoChargeRounds; }

 private:
  bool initBoss(const eng::Vec2& pos, const eng::Vec2& heroPos);
  ShotModel* ownerOf(eng::PhysicsBody* body) const;

  ShotModel* m_pShotModel = nullptr;  // a child
  int m_iNoChargeRounds = 0;
  bool m_bDying = false;
  SoundEvent m_dieVoiceSound{1};
  SoundEvent m_dieSound{1};
};
