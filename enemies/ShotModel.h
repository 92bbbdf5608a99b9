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

// What a firing part is: its files, where its boxes and its muzzle are, how
// it fires. The nodes it is made on come with `create`.
struct ShotModelDef {
  std::string timelineFile;                // runs on the part's node
  std::string bulletTimelineFile;          // runs on the bullet object ("" for none)
  std::vector<std::string> bodyPath;       // node names from the part's node to its boxes
  std::vector<std::string> shotNodePath;   // ... to the node shots take off from
  int spreadUp = 0;                        // random spread of the aim above and below the hero
  int spreadDown = 0;
  int shotsPerVolley = 4;
  int hp = 100;
  RangedWeaponsKind kind = e_townBossWeapon;
};

class ShotModel : public ModelBase {
 public:
  enum State : int { e_standing = 0, e_charged = 1, e_hurt = 2, e_shooting = 3, e_dead = 4, e_initial = 5 };
  static constexpr float kShotInterval = 0.2f;
  static constexpr int kBullets = 5;

  // `bulletNode` may be null (no bullets to hide).
  static ShotModel* create(eng::Node* modelNode, eng::Node* bulletNode, const eng::Vec2& heroPos,
                           const ShotModelDef& def);

  void doAction() override;
  void attackHero() override;
  bool isCharge() const override { return m_iState == e_charged; }
  void forceStand() override { stand(); }
  void die() override;

  void chooseAction();
  void charge();
  void stand();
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

 protected:
  void interrupt() override;

 private:
  bool initShot(eng::Node* modelNode, eng::Node* bulletNode, const eng::Vec2& heroPos, const ShotModelDef& def);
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
