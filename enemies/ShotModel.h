#pragma once
// A boss part that fires volleys of projectiles: it charges one round (only
// the charge effect shows) and the next round plays "attack1", then fires
// one projectile every 0.2 s during "attack2" and ends with "attack3". With
// a bullet object (a node whose "body" holds the bullets "bullet0" ..
// "bullet4"), each shot takes off from the next visible bullet, which is
// hidden; the bullets come back after the volley.
#include <string>
#include <vector>

#include "enemies/ModelBase.h"

class ShotModel : public ModelBase {
 public:
  enum State : int { e_standing = 0, e_charged = 1, e_hurt = 2, e_shooting = 3, e_dead = 4, e_initial = 5 };
  static constexpr float kShotInterval = 0.2f;
  static constexpr int kBullets = 5;

  static ShotModel* create(eng::Node* modelNode, const std::string& timelineFile, eng::Node* bulletNode,
                           const std::string& bulletTimelineFile, const eng::Vec2& heroPos,
                           const std::vector<std::string>& bodyPath, const std::vector<std::string>& shotNodePath,
                           int spreadUp, int spreadDown, int shotsPerVolley, int hp, RangedWeaponsKind kind);

  void doAction() override;
  void attackHero() override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;
  bool isCharge() const override { return m_iState == e_charged; }
  void forceStand() override { stand(); }
  void die() override;

  void chooseAction();
  void charge();
  void stand();
  void hurt(int damage);
  void attack1CallBack();
  void shoot();
  void shootStop();
  void attackDone();
  void bulletAppear();
  // Loads the sounds by number.
  void setSounds(int charge, int attack, int hurt);

  int getState() const { return m_iState; }
  int getShotsFired() const { return m_iShotsFired; }
  int getBulletIndex() const { return m_iBulletIndex; }
  eng::Node* getShotNode() const { return m_pShotNode; }
  eng::Node* getBulletNode() const { return m_pBulletNode; }
  // Where the next shot takes off, in world space.
  eng::Vec2 nextShotStart() const;

 private:
  bool initShot(eng::Node* modelNode, const std::string& timelineFile, eng::Node* bulletNode,
                const std::string& bulletTimelineFile, const eng::Vec2& heroPos,
                const std::vector<std::string>& bodyPath, const std::vector<std::string>& shotNodePath, int spreadUp,
                int spreadDown, int shotsPerVolley, int hp, RangedWeaponsKind kind);
  eng::Node* bulletAt(int index) const;

  int m_iSpreadUp = 0;
  int m_iSpreadDown = 0;
  int m_iShotsPerVolley = 4;
  RangedWeaponsKind m_eKind = e_townBossWeapon;
  eng::Node* m_pShotNode = nullptr;
  int m_iState = e_initial;
  eng::Node* m_pBulletNode = nullptr;
  eng::RefPtr<eng::Timeline> m_pBulletTimeline;
  int m_iBulletIndex = 0;
  int m_iShotsFired = 0;  // in the current volley
  SoundEvent m_attackSound{1};
  SoundEvent m_chargeSound{1};
};
