#pragma once
// The enemy projectiles by flight:
//   NoHandMonsterWeapon      the headless thrower's jar: a high arc with a spin, then onward in a line
//   ShotParabolaRangeWeapon  the town boss's lob: the same arc with a random spread, height and time
//   GhostMonsterWeapon       the ice ghost's shard: a straight line, 1280 / 4.5 units a second across
//   ShotStraightRangeWeapon  the ice and tower bosses' shots: aimed, random height, 225 units a second
//   ArcherWeapon             the heavy crossbow bolt: level to the left at 640 units a second, piercing
// Flight times are taken over the distance across whatever side the target
// is on, and never below kMinFlightTime, so a target straight above or
// behind the shooter gives a flight and not a division by zero.
#include "enemies/EnemyRangeWeaponBase.h"

class LobbedRangeWeapon : public EnemyRangeWeaponBase {
 public:
  static constexpr float kMinFlightTime = 0.1f;
  bool isRemoveWithcollisionEvent(CollisionObjectKind kind) override;
  void update(float dt) override;
  // The arc reached its end without touching anything: fly on in a straight line.
  void landing();
  bool getLanded() const { return m_bLanded; }
  float getFlightTime() const { return m_fFlightTime; }

 protected:
  // The arc of `t` seconds to `target` with that height, spinning to t x 360 degrees.
  void fly(const eng::Vec2& target, float t, float height);

  eng::Vec2 m_lastPos;
  bool m_bLanded = false;
  float m_fFlightTime = 0;
};

class NoHandMonsterWeapon : public LobbedRangeWeapon {
 public:
  static NoHandMonsterWeapon* create(int atk, const eng::Vec2& start, const eng::Vec2& target, bool ice);
  static constexpr const char* kFile = "Enemy/Weapon/Nohead/NoheadWeapon.csb";
  static constexpr const char* kIceFile = "Enemy/Weapon/Nohead/NoheadWeaponIce.csb";

 private:
  bool initNoHand(int atk, const eng::Vec2& start, const eng::Vec2& target, bool ice);
};

class ShotParabolaRangeWeapon : public LobbedRangeWeapon {
 public:
  static ShotParabolaRangeWeapon* create(int atk, const eng::Vec2& start, const eng::Vec2& target, int spreadUp,
                                         int spreadDown);
  static constexpr const char* kFile = "Enemy/Weapon/TownBoss/TownWeapon.csb";

 private:
  bool initLob(int atk, const eng::Vec2& start, const eng::Vec2& target, int spreadUp, int spreadDown);
};

// Ghost shard and crossbow bolt: they pass through platforms, doors and switches.
class PiercingRangeWeapon : public EnemyRangeWeaponBase {
 public:
  bool isRemoveWithcollisionEvent(CollisionObjectKind kind) override;

 protected:
  virtual void hitHero() { attackHeroSuccess(e_objRangedWeapon); }
  void setVelocity(const eng::Vec2& v);
};

class GhostMonsterWeapon : public PiercingRangeWeapon {
 public:
  static GhostMonsterWeapon* create(int atk, const eng::Vec2& start, const eng::Vec2& target);
  static constexpr const char* kFile = "Enemy/Weapon/ghost/GhostWeapon.csb";

 private:
  bool initGhost(int atk, const eng::Vec2& start, const eng::Vec2& target);
};

class ArcherWeapon : public PiercingRangeWeapon {
 public:
  static ArcherWeapon* create(int atk, const eng::Vec2& start, const eng::Vec2& target);
  static constexpr const char* kFile = "Enemy/Weapon/Archer/ArcherWeapon.csb";
  static constexpr float kSpeed = 640;

 protected:
  // Breaks the shield and hurts.
  void hitHero() override;

 private:
  bool initBolt(int atk, const eng::Vec2& start, const eng::Vec2& target);
  SoundEvent m_arrowSound{1};
};

class ShotStraightRangeWeapon : public EnemyRangeWeaponBase {
 public:
  // `tower`: the tower boss's shot, else the ice boss's.
  static ShotStraightRangeWeapon* create(int atk, const eng::Vec2& start, const eng::Vec2& target, int spreadUp,
                                         int spreadDown, bool tower);
  static constexpr const char* kIceFile = "Enemy/Weapon/IceBoss/IceWeapon.csb";
  static constexpr const char* kTowerFile = "Enemy/Weapon/TowerBoss/TowerWeapon.csb";
  bool isRemoveWithcollisionEvent(CollisionObjectKind kind) override;

 private:
  bool initShot(int atk, const eng::Vec2& start, const eng::Vec2& target, int spreadUp, int spreadDown, bool tower);
};
