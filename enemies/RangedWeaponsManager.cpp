/*
 * Holds the current manager and the projectiles still in flight. createWeapon puts each new
 * projectile into both the node tree and the set; contact code looks it up by body,
 * dealCollisionHappen decides whether and when it ends, and removeWeapon takes it out of the set
 * before ending it. Being in the set is what makes a projectile known here, so removing one twice
 * does nothing. Delayed removals run as actions on this node, which must therefore be running for
 * them to fire.
 */
#include "enemies/RangedWeaponsManager.h"

#include <vector>

#include "enemies/EnemyRangeWeaponBase.h"
#include "enemies/EnemyRangeWeapons.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"

RangedWeaponsManager* RangedWeaponsManager::m_pRangedWeaponsManager = nullptr;

RangedWeaponsManager* RangedWeaponsManager::getInstance() {
  if (!m_pRangedWeaponsManager) create();
  return m_pRangedWeaponsManager;
}

RangedWeaponsManager* RangedWeaponsManager::create() {
  RangedWeaponsManager* m = eng::createAndInit<RangedWeaponsManager>();
  // Only the pointer moves to the new manager; an earlier one is not destroyed here. A failed
  // creation leaves the current one in place.
  if (m) m_pRangedWeaponsManager = m;
  return m;
}

RangedWeaponsManager::~RangedWeaponsManager() {
  // An older manager may die after its successor was made and must not clear the successor's
  // pointer.
  if (m_pRangedWeaponsManager == this) m_pRangedWeaponsManager = nullptr;
}

bool RangedWeaponsManager::init() { return Node::init(); }

EnemyRangeWeaponBase* RangedWeaponsManager::createWeapon(int atk, const eng::Vec2& start, const eng::Vec2& target,
                                                         RangedWeaponsKind kind, int spreadUp, int spreadDown) {
  EnemyRangeWeaponBase* w = nullptr;
  switch (kind) {
    case e_noHandWeapon: w = NoHandMonsterWeapon::create(atk, start, target, false); break;
    case e_noHandIceWeapon: w = NoHandMonsterWeapon::create(atk, start, target, true); break;
    case e_ghostWeapon: w = GhostMonsterWeapon::create(atk, start, target); break;
    case e_townBossWeapon: w = ShotParabolaRangeWeapon::create(atk, start, target, spreadUp, spreadDown); break;
    case e_iceBossWeapon:
      w = ShotStraightRangeWeapon::create(atk, start, target, spreadUp, spreadDown, false);
      break;
    case e_towerBossWeapon:
      w = ShotStraightRangeWeapon::create(atk, start, target, spreadUp, spreadDown, true);
      break;
    case e_archerWeapon: w = ArcherWeapon::create(atk, start, target); break;
    default:
      eng::logWarn("projectile kind %d does not exist: nothing is shot", int(kind));
      return nullptr;
  }
  if (!w) {
    eng::logWarn("projectile of kind %d could not be made: nothing is shot", int(kind));
    return nullptr;
  }
  addChild(w, 8);
  // The set holds its own reference, so a stored pointer stays valid even if the node leaves the
  // tree.
  m_setWeapons.insert(eng::RefPtr<EnemyRangeWeaponBase>(w));
  return w;
}

bool RangedWeaponsManager::contains(const EnemyRangeWeaponBase* weapon) const {
  return weapon && m_setWeapons.find(weapon) != m_setWeapons.end();
}

EnemyRangeWeaponBase* RangedWeaponsManager::searchCollisionWeapon(eng::PhysicsBody* body) const {
  if (!body) return nullptr;
  for (const auto& w : m_setWeapons)
    if (w->getRangedWeaponsPhysicsBody() == body) return w.get();
  return nullptr;
}

void RangedWeaponsManager::dealCollisionHappen(EnemyRangeWeaponBase* weapon, CollisionObjectKind kind, float delay,
                                               bool showEffect) {
  // A projectile already ended is not hit again (and does not strike twice).
  if (!contains(weapon) || !weapon->getAlive()) return;
  // The projectile itself decides which kinds of contact end it.
  if (!weapon->isRemoveWithcollisionEvent(kind)) return;
  // A delay of 0.05 removes at once; exactly 0.1 already waits.
  if (delay < 0.1f) {
    removeWeapon(weapon, showEffect);
    return;
  }
  // One pending removal at a time: a projectile whose removal is dropped flies
  // on until another contact (at the latest the border) ends it.
  stopAllActions();
  // Keeps the projectile in memory until the action fires. If it was removed meanwhile,
  // removeWeapon no longer finds it and returns.
  eng::RefPtr<EnemyRangeWeaponBase> keep(weapon);
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(delay), eng::CallFunc::create([this, keep, showEffect] { removeWeapon(keep.get(), showEffect); })}));
}

void RangedWeaponsManager::removeWeapon(EnemyRangeWeaponBase* weapon, bool showEffect) {
  auto it = weapon ? m_setWeapons.find(weapon) : m_setWeapons.end();
  if (it == m_setWeapons.end()) return;
  // Taken before the erase, which might otherwise release the last reference before the projectile
  // is told to end.
  eng::RefPtr<EnemyRangeWeaponBase> keep = *it;
  m_setWeapons.erase(it);
  keep->setRangedWeaponsInvalid(showEffect);
}

void RangedWeaponsManager::clearAllWeapons() {
  stopAllActions();
  // Works on a copy with the set already emptied, so a removal triggered while a projectile ends
  // cannot disturb the loop.
  std::vector<eng::RefPtr<EnemyRangeWeaponBase>> all(m_setWeapons.begin(), m_setWeapons.end());
  m_setWeapons.clear();
  for (const auto& w : all) w->setRangedWeaponsInvalid(false);
}
