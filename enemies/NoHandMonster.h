#pragma once
// The headless thrower: it paces its ledge (left, middle, right, middle ...)
// and every other round throws a jar at the hero in a high arc. Its action
// bar shows the throw one round ahead; a hit before the throw cancels it and
// the thrower moves again instead. The ice variant throws ice.
#include <functional>
#include <string>

#include "enemies/EnemyBase.h"

class NoHandMonster : public EnemyBase {
 public:
  enum State : int { e_moving = 0, e_hurt = 1, e_attacking = 2, e_dead = 3, e_standing = 4 };
  static constexpr const char* kFile = "Enemy/noHead/noHead.csb";
  static constexpr const char* kIceFile = "Enemy/noHead/IceNoHead/IceNoHead.csb";
  static constexpr const char* kLaunchNode = "body/leftHand1/leftHand2/weapon/Sprite_17";
  static constexpr float kMoveTime = 2.0f;
  static constexpr int kMoveTag = 0x4E48;  // the patrol move on the look

  // `variant` "ice" makes the ice thrower.
  static NoHandMonster* create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos,
                               const std::string& variant);

  void doAction() override;
  void attackHero() override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;

  // Frame event "attack" of "attack": the jar leaves the hand.
  void rangedWeaponsAttack();
  void move();
  void stand();
  void searchLeftAndRightBoundry();
  // The patrol bound on one side: the farther of up to two tiles with ground at the monster's level.
  void searchMovePosX(bool positive);
  void onFrameEvent(const std::string& eventName);

  int getState() const { return m_iState; }
  bool getWillAttack() const { return m_bWillAttack; }
  int getPatrolIndex() const { return m_iPatrolIndex; }
  bool getDirectionFlag() const { return m_bDirection; }
  float getPatrolX(int i) const { return m_fPatrolX[i]; }
  eng::Node* getLaunchNode() const { return m_pLaunchNode; }
  // Where the jar starts: the launch node's anchor in world space.
  eng::Vec2 launchPoint() const;

 private:
  bool initThrower(const eng::Vec2& pos, float value, const eng::Vec2& heroPos, const std::string& variant);

  int m_iState = e_standing;
  eng::Node* m_pLaunchNode = nullptr;  // in the look
  bool m_bWillAttack = true;
  bool m_bDirection = false;
  int m_iPatrolIndex = 1;
  float m_fPatrolX[3] = {0, 0, 0};  // the bound towards +x, the start, the bound towards -x
  SoundEvent m_voiceSound{1};
  SoundEvent m_skillSound{1};
  SoundEvent m_deathSound{1};
};
