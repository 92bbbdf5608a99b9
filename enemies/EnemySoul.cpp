#include "enemies/EnemySoul.h"

#include "common/MainScreenQueries.h"

EnemySoul* EnemySoul::create(const eng::Vec2& start) {
  const MainScreenQueries* battle = MainScreenQueries::current();
  return create(start, battle ? battle->getSoulContainerPos() : eng::Vec2(), e_containerSoul);
}

EnemySoul* EnemySoul::create(const eng::Vec2& start, const eng::Vec2& target, SoulType type) {
  return eng::createAndInit<EnemySoul>(start, target, type);
}

bool EnemySoul::init(const eng::Vec2& start, const eng::Vec2& target, SoulType type) {
  if (!Node::init()) return false;
  m_position = start;
  m_target = target;
  m_eSoulType = type;
  return true;
}

void EnemySoul::destory() { removeFromParentAndCleanup(true); }
