#pragma once
// An enemy soul: a glowing particle with a light trail that flies in a curve
// to a target and, on arrival, tells the game something (SoulType). The
// flight arrives with its own issue; until then a soul is an empty node that
// keeps its start, target and kinds and never arrives.
#include "common/GameKinds.h"
#include "engine/core/Math.h"
#include "engine/scene/Node.h"

class EnemySoul : public eng::Node {
 public:
  enum SoulType : int {
    e_trailSoul = 0,      // nothing: the flight is only shown
    e_containerSoul = 1,  // flies to the soul container and posts "addEnemySoul"
    e_summonSoul = 2,     // posts "summonCreateEnemy" with the enemy to create there
  };

  // A container soul: flies from `start` to the soul container (outside a
  // battle, to the origin).
  static EnemySoul* create(const eng::Vec2& start);
  static EnemySoul* create(const eng::Vec2& start, const eng::Vec2& target, SoulType type);
  bool init(const eng::Vec2& start, const eng::Vec2& target, SoulType type);

  void setEnemyType(EnemyKind type) { m_eEnemyType = type; }
  EnemyKind getEnemyType() const { return m_eEnemyType; }
  SoulType getSoulType() const { return m_eSoulType; }
  const eng::Vec2& getTarget() const { return m_target; }
  // Leaves the scene.
  void destory();

 private:
  using eng::Node::init;
  eng::Vec2 m_target;
  eng::Vec2 m_position;
  EnemyKind m_eEnemyType = e_jumpMonster;
  SoulType m_eSoulType = e_containerSoul;
};
