#pragma once
// The ice ghost: every other round it throws an ice shard at the hero; in
// the rounds between it blinks out and reappears on a random free tile at
// least eight columns from the hero. It cannot be hurt while it blinks; a
// hit before its throw cancels the throw (it blinks instead).
#include <functional>
#include <string>

#include "enemies/EnemyBase.h"

class GhostMonster : public EnemyBase {
 public:
  enum State : int { e_standing = 0, e_blinking = 1, e_hurt = 2, e_attacking = 3, e_dead = 4 };
  static constexpr const char* kFile = "Enemy/Guest/IceGuest/IceGuest.csb";
  static constexpr const char* kLaunchNode = "body/iceBody/hand11/hand12/hand13";

  static GhostMonster* create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos);

  void doAction() override;
  void attackHero() override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;

  // Frame event "attack" of "attack": the shard leaves the hand.
  void rangedWeaponsAttack();
  void disAppear();
  void blinkPos();
  void appear();
  void onFrameEvent(const std::string& eventName);

  int getState() const { return m_iState; }
  bool getWillAttack() const { return m_bWillAttack; }
  int getHeroColumn() const { return m_iHeroColumn; }
  eng::Vec2 launchPoint() const;

 private:
  bool initGhost(const eng::Vec2& pos, float value, const eng::Vec2& heroPos);
  void backToStand();

  int m_iState = e_standing;
  eng::Node* m_pLaunchNode = nullptr;  // in the look
  bool m_bWillAttack = true;
  int m_iHeroColumn = 0;
  SoundEvent m_attackSound{1};
  SoundEvent m_dieVoiceSound{1};
  SoundEvent m_moveSound{1};
  SoundEvent m_deathSound{1};
};
