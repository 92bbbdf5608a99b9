#pragma once
// The hero: the swordsman who stands on the field and throws the swords. He
// has 200 health points shown above his head, a sword-qi shield opened by the
// advanced heavy style for 3.5 s, a blood frame when hurt, arm stances that
// follow the steering, a help arrow pointing at the groove on his back, and
// the groove itself. He does not move.
//
// The hero node stays at the origin of its parent; his picture carries his
// place, and getPosition / setPosition read and move the picture.
#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "common/HeroTarget.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

namespace eng {
class PhysicsBody;
class ParticleSystem;
namespace ui {
class LoadingBar;
}
}  // namespace eng
class EnemyHpBar;
class SwordsGroove;

class Hero : public eng::Node, public HeroTarget {
 public:
  enum Stance : int { e_high = 0, e_middle = 1, e_low = 2, e_standing = 3 };

  static Hero* create(const eng::Vec2& pos = eng::Vec2());
  bool init(const eng::Vec2& pos);
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // The picture's position.
  const eng::Vec2& getPosition() const override;
  using eng::Node::setPosition;
  void setPosition(const eng::Vec2& pos) override { setHeroPos(pos); }
  eng::Node* getPosNode() const { return m_pHeroNode; }
  void setHeroPos(const eng::Vec2& pos);

  bool isDie() const { return m_iHeroHP <= 0; }
  int getHeroHP() const { return m_iHeroHP; }
  void subHP(int amount);
  void setInvincible(bool on) { m_bInvincible = on; }
  bool getInvincible() const { return m_bInvincible; }

  // A blow of `power` and `kind` reached the hero; true when it hurt him.
  bool dealCollisionWithEnemy(int power, CollisionObjectKind kind) override;
  // A blow hit the open shield.
  void dealShieldCollisionEvent();

  void shieldOpen();
  void shieldClosed(float dt);
  void shieldBreak();
  void levelOver() { shieldClosed(0); }
  bool getShieldOpen() const { return m_bShieldOpen; }
  float getShieldTime() const { return m_fShieldTime; }

  // Stances.
  void attackStart();
  void driveActionUp();
  void driveActionDown();
  void takeBack();
  void stand();
  int getHeroState() const { return m_iHeroState; }

  void recover();
  void resetHP();

  void playHurtScene(bool danger);
  void hideHurtScene();

  void playHelpArrowAni();
  void disAppearHelpArrow();
  void hideHelpArrow() { disAppearHelpArrow(); }

  void closeDownForce();
  void openDownForce() {}

  // Parts, for the world layer and tests.
  eng::Timeline* getHeroTimeline() const { return m_pHeroTimeline.get(); }
  eng::PhysicsBody* getHeroBody() const { return m_pHeroBody; }
  eng::PhysicsBody* getShieldBody() const { return m_pShieldBody; }
  EnemyHpBar* getHpBar() const { return m_pHpBar; }
  eng::ui::LoadingBar* getShieldTimeBar() const { return m_pShieldTimeBar; }
  eng::Node* getHurtScene() const { return m_pHurtScene; }
  eng::Timeline* getHurtSceneTimeline() const { return m_pHurtSceneTimeline.get(); }
  eng::Node* getShield() const { return m_pShield; }
  eng::Node* getHelpArrow() const { return m_pHelpArrow; }
  eng::Node* getControlPlist() const { return m_pControlPlist; }
  SwordsGroove* getSwordsGroove() const { return m_pSwordsGroove; }

  static constexpr int kMaxHP = 200;
  static constexpr float kShieldSeconds = 3.5f;

 private:
  using eng::Node::init;
  void initShield();
  void initSwordsHelpArrow();
  void initHurtScene();
  void addProgressBar();
  void initShieldTimeProgressBar();
  void initControlPlist();
  void addSwordsGroove();
  void shieldEndCallBack();
  void heroDead();
  // The once-animation, then the looping one at its last frame.
  void playThen(const std::string& once, const std::string& loop);
  eng::Vec2 shieldPlace() const;

  int m_iHeroState = e_standing;
  eng::Node* m_pShieldHolder = nullptr;
  eng::Node* m_pHeroNode = nullptr;
  eng::RefPtr<eng::Timeline> m_pHeroTimeline;
  eng::PhysicsBody* m_pHeroBody = nullptr;
  EnemyHpBar* m_pHpBar = nullptr;
  eng::Node* m_pHpBarHolder = nullptr;
  int m_iHeroHP = kMaxHP;
  eng::Node* m_pShieldHit = nullptr;
  eng::RefPtr<eng::Timeline> m_pShieldHitTimeline;
  eng::ui::LoadingBar* m_pShieldTimeBar = nullptr;
  float m_fShieldTime = 0;
  eng::Node* m_pHurtScene = nullptr;
  eng::RefPtr<eng::Timeline> m_pHurtSceneTimeline;
  eng::Node* m_pShield = nullptr;
  eng::RefPtr<eng::Timeline> m_pShieldTimeline;
  eng::PhysicsBody* m_pShieldBody = nullptr;
  bool m_bShieldOpen = false;
  eng::Size m_bodySize{32, 90};
  bool m_bShieldShaking = false;
  eng::ParticleSystem* m_pRecoverParticle = nullptr;
  bool m_bInvincible = false;
  eng::Node* m_pControlPlist = nullptr;
  SwordsGroove* m_pSwordsGroove = nullptr;
  eng::Node* m_pHelpArrow = nullptr;
  eng::RefPtr<eng::Timeline> m_pHelpArrowTimeline;
  SoundEvent m_hitSound{1};
  SoundEvent m_hurtVoice{1};
  SoundEvent m_dieVoice{1};
  SoundEvent m_shieldHitSound{1};
  SoundEvent m_shieldBreakSound{1};
};
