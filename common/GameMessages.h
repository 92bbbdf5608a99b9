#pragma once
// The typed notification payloads. A handler checks the payload's type
// (dynamic_cast) and ignores anything else. describe() gives the short text
// the --trace option prints after the notification name.
#include <string>

#include "common/GameKinds.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// An enemy that strikes the hero and hears when the blow failed (the enemy
// base implements it).
class EnemyAttacker {
 public:
  virtual void attackFailAction() = 0;

 protected:
  ~EnemyAttacker() = default;
};

// "attackHeroSuccess": a blow or a projectile reached the hero.
class EnemyAttackMessage : public eng::Ref {
 public:
  // attacker: the enemy that struck, or null for projectiles (not owned).
  static EnemyAttackMessage* create(int attack, CollisionObjectKind kind, EnemyAttacker* attacker);

  int getATK() const { return m_iATK; }
  CollisionObjectKind getCollisionObjectKind() const { return m_eKind; }
  EnemyAttacker* getAttacker() const { return m_pAttacker; }
  // The hero took no hit (shield, already dead): the attacker, if any, is told.
  void enemyAttackFail();

  std::string describe() const override;

 private:
  EnemyAttackMessage() = default;
  int m_iATK = 0;
  CollisionObjectKind m_eKind = e_objEnemy;
  EnemyAttacker* m_pAttacker = nullptr;
};

// "addLight": a sword-qi light of this enchantment enters the groove.
class GrooveLightMessage : public eng::Ref {
 public:
  static GrooveLightMessage* create(SwordPropertyKind kind);
  SwordPropertyKind getLightsKind() const { return m_eLightsKind; }
  std::string describe() const override;

 private:
  GrooveLightMessage() = default;
  SwordPropertyKind m_eLightsKind = e_normalProperty;
};

// "summonCreateEnemy": create this enemy at the spawn point; target is the
// hero's position when the summon was posted.
class SummonEnemyMessage : public eng::Ref {
 public:
  static SummonEnemyMessage* create(EnemyKind type, const eng::Vec2& spawn, const eng::Vec2& target);
  EnemyKind getEnemyType() const { return m_eEnemyType; }
  const eng::Vec2& getSpawnPos() const { return m_spawnPos; }
  const eng::Vec2& getTargetPos() const { return m_targetPos; }
  std::string describe() const override;

 private:
  SummonEnemyMessage() = default;
  EnemyKind m_eEnemyType = e_jumpMonster;
  eng::Vec2 m_spawnPos;
  eng::Vec2 m_targetPos;
};
