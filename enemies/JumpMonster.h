#pragma once
// The jumping wine jar, and the base of the melee family (the shell creature
// and the shielded guard): each round it jumps from tile column to tile
// column towards the hero and strikes him once it stands next to him; the
// blow cannot be interrupted. In levels with an elevator it can jump onto
// the elevator platform to follow the hero.
#include <functional>
#include <initializer_list>
#include <string>

#include "enemies/EnemyBase.h"

// What the members of the family differ in; a member is one of these.
struct JumpMonsterDef {
  const char* file = "";
  eng::Size bodySize = {32, 32};
  float scale = 1.0f;
  int hp = 100;
  float actionBarY = 0;
  float shadowScale = 0.3f;
  eng::Vec2 shadowOffset = {0, -15};
  float jumpHeight = 60;                // of an ordinary jump
  eng::Vec2 failEffectAt = {20, 40};    // the attack-fail effect, from the hero's position
  int deathSound = 0;                   // sound events; 0 for none
  int attackSound = 0;
  int voiceSound = 0;
};

class JumpMonster : public EnemyBase {
 public:
  enum State : int {
    e_stand = 0,
    e_jump = 1,
    e_hurt = 2,
    e_attack = 3,
    e_dead = 4,
    e_shrink = 5,         // the shell creature in its shell
    e_shrinkReverse = 6,  // ... leaving it
  };

  static JumpMonster* create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos);

  void doAction() override;
  void attackHero() override;
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;
  void attackFailAction() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  virtual void jumpFinished(float dt);
  void finalJump(const eng::Vec2& target);
  void finalJumpFinished();
  void setFinalPhyAttr(bool onElevator);
  virtual void hurtCallBack();
  void attackCallBack();
  void onFrameEvent(const std::string& eventName);

  int getState() const { return m_iState; }
  int getHeroColumn() const { return m_iHeroColumn; }
  bool getOnElevator() const { return m_bOnElevator; }
  bool getFinalJumping() const { return m_bFinalJumping; }
  const eng::Vec2& getGroundTarget() const { return m_groundTarget; }

  static const JumpMonsterDef s_def;
  // What every member's look plays (besides "attack").
  static constexpr std::initializer_list<const char*> kAnimations = {"stand", "run", "attackFail", "hurt"};

 protected:
  bool initMonster(const JumpMonsterDef& def, const eng::Vec2& pos, float value, const eng::Vec2& heroPos);
  // Steps 2 to 7 of a round: attack when next to the hero, else jump towards him.
  void moveOrAttack();
  // How many columns to jump when `d` columns from the hero (d > 2).
  virtual int jumpStep(int column, int d) const;
  // Damage and death shared by the family (after the member's own checks).
  void takeDamage(int attack, float factor);
  // HP has run out: hide, switch off, the shared death routine.
  void die();
  virtual void playHurtSound() {}
  virtual void playDeathSounds();
  // Plays once with `then` at the last frame (or no callback), or loops without one.
  // Keeps a frozen monster's animation still after a callback played something.
  void repauseIfFrozen();
  int columnOf(const eng::Vec2& p) const;
  eng::Vec2 elevatorPos() const;

  const JumpMonsterDef* m_pDef = &s_def;
  int m_iHeroColumn = 0;
  bool m_bOnElevator = false;
  bool m_bFinalJumping = false;
  eng::Vec2 m_groundTarget;
  int m_iState = e_stand;
  bool m_bLevelHasElevator = false;
  SoundEvent m_deathSound{1};
  SoundEvent m_voiceSound{1};
  SoundEvent m_attackSound{1};
};
