#pragma once
// The base of every enemy: monsters, bosses and boss parts. The contact
// router and the swords talk to enemies only through these operations; the
// enemy issue fills in health, resistance, looks, bars and reactions.
#include <vector>

#include "common/GameKinds.h"
#include "engine/scene/Node.h"

namespace eng {
class PhysicsBody;
}

class EnemyBase : public eng::Node {
 public:
  // Where swords and sword lights should aim.
  virtual std::vector<eng::Vec2> getEnemyPosition() const { return {}; }
  virtual std::vector<eng::PhysicsBody*> getEnemyPhysicsBodys() const { return {}; }
  virtual void dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody* body) {}
  // Damage arrived: attack power x factor, rounded to the nearest integer.
  virtual void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) = 0;
  virtual void dealCollisionWithHero(eng::PhysicsBody* body) {}

  int getMaxHP() const { return m_iMaxHP; }
  void setMaxHP(int v) { m_iMaxHP = v; }
  int getResistance() const { return m_iResistance; }
  void setResistance(int v) { m_iResistance = v; }
  int getATK() const { return m_iATK; }
  void setATK(int v) { m_iATK = v; }
  bool getAlive() const { return m_bAlive; }
  void setAlive(bool v) { m_bAlive = v; }

 protected:
  int m_iMaxHP = 100;
  int m_iResistance = 80;
  int m_iATK = 0;
  bool m_bAlive = true;
};
