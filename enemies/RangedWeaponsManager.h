#pragma once
// The enemies' projectiles: made by kind, kept while they fly, found by body
// for the contact handlers and removed when a contact says so. One manager
// per battle scene; the world layer adds it to the battlefield.
#include <functional>

#include "common/GameKinds.h"
#include "engine/core/InsertionSet.h"
#include "engine/scene/Node.h"

#include "enemies/EnemyRangeWeaponBase.h"
namespace eng {
class PhysicsBody;
}

class RangedWeaponsManager : public eng::Node {
 public:
  // The current manager; made (not yet on the scene) when there is none.
  static RangedWeaponsManager* getInstance();
  // A new manager, which becomes the current one.
  static RangedWeaponsManager* create();
  ~RangedWeaponsManager() override;
  bool init() override;

  // The projectile of the kind, flying from `start` towards `target`, added
  // at z-order 8. The spreads matter for the bosses' shots only. Null (and a
  // log line) for a kind that does not exist.
  EnemyRangeWeaponBase* createWeapon(int atk, const eng::Vec2& start, const eng::Vec2& target,
                                     RangedWeaponsKind kind, int spreadUp, int spreadDown);
  // The live projectile with that body, or null.
  EnemyRangeWeaponBase* searchCollisionWeapon(eng::PhysicsBody* body) const;
  // A contact of the projectile with that kind of thing: when it ends the
  // projectile, it goes at once (delay below 0.1 s) or after `delay` seconds.
  // A later delayed removal replaces a pending one.
  void dealCollisionHappen(EnemyRangeWeaponBase* weapon, CollisionObjectKind kind, float delay, bool showEffect);
  // Ends the projectile and forgets it; one that is not kept here is left alone.
  void removeWeapon(EnemyRangeWeaponBase* weapon, bool showEffect);
  // Drops pending removals and ends every projectile without effect.
  void clearAllWeapons();
  void levelOver() { clearAllWeapons(); }

  size_t getWeaponCount() const { return m_setWeapons.size(); }
  bool contains(const EnemyRangeWeaponBase* weapon) const;

  static RangedWeaponsManager* m_pRangedWeaponsManager;

 private:
  // In the order they were shot: the same on every run of a seed.
  eng::InsertionSet<eng::RefPtr<EnemyRangeWeaponBase>> m_setWeapons;
};
