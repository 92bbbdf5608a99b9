/*
 * Flies the enemies' projectiles in three ways: lobbed by a jump action, piercing, or straight at
 * a constant body velocity. A static create runs an init that calls initWeapon first, since look
 * and body are needed before a flight can start, and then sets the projectile moving. From then on
 * contacts decide through isRemoveWithcollisionEvent, and a hit on the hero posts the attack on
 * the way. The flights share m_direction, the velocity with its y sign flipped, so turning it back
 * into a velocity means flipping y again.
 */
#include "enemies/EnemyRangeWeapons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

// The node paths repeat those used by the init methods below, so a renamed node has to change in
// both places.
ASSET_CONTRACT(enemyRangeWeapons) {
  for (const char* file : {NoHandMonsterWeapon::kFile, NoHandMonsterWeapon::kIceFile})
    c.file(file).node("body/size", eng::NodeKind::SIZE).node("body/tail/Particle_1", eng::NodeKind::PARTICLE);
  c.file(GhostMonsterWeapon::kFile).node("body/size", eng::NodeKind::SIZE).animation("stand");
  c.file(ShotParabolaRangeWeapon::kFile)
      .node("body/size", eng::NodeKind::SIZE)
      .node("tail/Particle_1", eng::NodeKind::PARTICLE);
  c.file(ShotStraightRangeWeapon::kIceFile)
      .node("body/size", eng::NodeKind::SIZE)
      .node("tail/Particle_2", eng::NodeKind::PARTICLE);
  c.file(ShotStraightRangeWeapon::kTowerFile).node("body/size", eng::NodeKind::SIZE);
  c.file(ArcherWeapon::kFile)
      .node("body/size", eng::NodeKind::SIZE)
      .node("body/plist/Particle_2", eng::NodeKind::PARTICLE)
      .node("body/plist/Particle_2_0", eng::NodeKind::PARTICLE);
}

namespace {

// Seconds to cover the distance across at `secondsPer1280` seconds per 1280 units.
float flightTime(float fromX, float toX, float secondsPer1280) {
  // 640 units at 8 seconds per 1280 take 4 seconds. A distance of 0 gives the 0.1 second minimum,
  // and so does a NaN or infinite one, so callers can divide by the result.
  const float t = std::fabs(fromX - toX) * secondsPer1280 / 1280.f;
  return std::isfinite(t) ? std::max(t, LobbedRangeWeapon::kMinFlightTime) : LobbedRangeWeapon::kMinFlightTime;
}

eng::Timeline* runTimeline(eng::Node* look, const char* file) {
  eng::Timeline* tl = eng::StudioLoader::createTimeline(file);
  if (tl && look) look->runAction(tl);
  return tl;
}

}  // namespace

// A hard projectile: it hurts the hero, and ends on him, on the ground, the
// border, a sword, a door or switch, the shield and falling mechanisms.
bool EnemyRangeWeaponBase::endsLikeAStone(CollisionObjectKind kind) {
  // The hero case alone has a side effect; a kind not listed lets the projectile fly on.
  switch (kind) {
    case e_objHero:
      attackHeroSuccess(e_objRangedWeapon);
      return true;
    case e_objBoundary:
    case e_objObstacle:
    case e_objSword:
    case e_objStoneDoor:
    case e_objOrganSwitch:
    case e_objHeroShield:
    case e_objFallingOrgan:
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- lobbed: no-hand jar and town-boss lob

bool LobbedRangeWeapon::isRemoveWithcollisionEvent(CollisionObjectKind kind) { return endsLikeAStone(kind); }

void LobbedRangeWeapon::fly(const eng::Vec2& target, float t, float height) {
  m_fFlightTime = t;
  m_lastPos = m_pLookNode->getPosition();
  // The jump and the spin run side by side over the same t seconds, and landing follows when both
  // are done. An arc of 4 seconds spins to 1440 degrees.
  m_pLookNode->runAction(eng::Sequence::create(
      {eng::Spawn::create({eng::JumpTo::create(t, target, height, 1), eng::RotateTo::create(t, t * 360.f)}),
       eng::CallFunc::create([this] { landing(); })}));
  scheduleUpdate();
}

void LobbedRangeWeapon::update(float dt) {
  if (!m_pLookNode || dt <= 0) return;
  const eng::Vec2 p = m_pLookNode->getPosition();
  // During the arc an action moves the look, so the velocity is measured from its step: 4 right
  // and 2 down in 0.02 seconds is (200, -100), stored as (200, 100).
  const eng::Vec2 v((p.x - m_lastPos.x) / dt, (p.y - m_lastPos.y) / dt);
  m_lastPos = p;
  m_direction = eng::Vec2(v.x, -v.y);
}

void LobbedRangeWeapon::landing() {
  // The measuring stops here; the last measured direction becomes the body's velocity for the rest
  // of the flight.
  unscheduleUpdate();
  m_bLanded = true;
  eng::Vec2 v(m_direction.x, -m_direction.y);
  // A component near zero becomes -25, so the projectile does not hang in place and the division
  // by v.x below never meets a zero.
  if (std::fabs(v.x) < 0.1f) v.x = -25;
  if (std::fabs(v.y) < 0.1f) v.y = -25;
  m_direction = eng::Vec2(v.x, -v.y);
  if (m_pPhysicsBody) m_pPhysicsBody->setVelocity(v);
  // Seconds until a look moving left reaches x = -80: from x = 400 at -160 that is 480 / 160 = 3
  // seconds, so the spin goes to 1080 degrees.
  const float spin = std::fabs(-(m_pLookNode->getPositionX() + 80) / v.x);
  if (std::isfinite(spin)) m_pLookNode->runAction(eng::RotateTo::create(spin, spin * 360.f));
}

NoHandMonsterWeapon* NoHandMonsterWeapon::create(int atk, const eng::Vec2& start, const eng::Vec2& target, bool ice) {
  return eng::createWith(&NoHandMonsterWeapon::initNoHand, atk, start, target, ice);
}

bool NoHandMonsterWeapon::initNoHand(int atk, const eng::Vec2& start, const eng::Vec2& target, bool ice) {
  if (!initWeapon(atk, start, ice ? kIceFile : kFile, "body/tail/Particle_1", e_rangedWeaponObject,
                  e_rangedWeaponMask))
    return false;
  if (ice) m_pLookNode->setName("ice");
  fly(target, flightTime(start.x, target.x, 8), 160);
  return true;
}

ShotParabolaRangeWeapon* ShotParabolaRangeWeapon::create(int atk, const eng::Vec2& start, const eng::Vec2& target,
                                                         int spreadUp, int spreadDown) {
  return eng::createWith(&ShotParabolaRangeWeapon::initLob, atk, start, target, spreadUp, spreadDown);
}

bool ShotParabolaRangeWeapon::initLob(int atk, const eng::Vec2& start, const eng::Vec2& target, int spreadUp,
                                      int spreadDown) {
  if (!initWeapon(atk, start, kFile, "tail/Particle_1", e_rangedWeaponObject, e_rangedWeaponMask)) return false;
  m_pLookNode->setScale(0.5f);
  // In spite of their names the spreads act along x here: target 300 with spreadUp 40 and
  // spreadDown 20 gives an aim between 280 and 340. The flight time is taken from this aim, not
  // from the target.
  const float aimX = target.x - float(spreadDown) + eng::Random::rand01() * float(spreadUp + spreadDown);
  const float k = 8 + 2 * eng::Random::rand01();
  const float height = 200 + 100 * eng::Random::rand01();
  fly(eng::Vec2(aimX, target.y), flightTime(start.x, aimX, k), height);
  return true;
}

// ---------------------------------------------------------------- piercing: ghost shard and crossbow bolt

bool PiercingRangeWeapon::isRemoveWithcollisionEvent(CollisionObjectKind kind) {
  switch (kind) {
    case e_objHero:
      hitHero();
      return true;
    case e_objBoundary:
    case e_objSword:
    case e_objHeroShield:
      return true;
    default:  // platforms, doors, switches and falling bodies are passed through
      return false;
  }
}

void PiercingRangeWeapon::setVelocity(const eng::Vec2& v) {
  if (m_pPhysicsBody) m_pPhysicsBody->setVelocity(v);
  m_direction = eng::Vec2(v.x, -v.y);
}

GhostMonsterWeapon* GhostMonsterWeapon::create(int atk, const eng::Vec2& start, const eng::Vec2& target) {
  return eng::createWith(&GhostMonsterWeapon::initGhost, atk, start, target);
}

bool GhostMonsterWeapon::initGhost(int atk, const eng::Vec2& start, const eng::Vec2& target) {
  if (!initWeapon(atk, start, kFile, "", e_rangedWeaponObject, e_ghostWeaponMask)) return false;
  m_pLookNode->setName("ice");
  if (eng::Timeline* tl = runTimeline(m_pLookNode, kFile)) tl->play("stand", true);
  const float t = flightTime(start.x, target.x, 4.5f);
  // Aims 50 above the target. With the target 640 to the left, t is 2.25 and the speed across
  // about -284; almost straight above or below it, t stays at 0.1 and the vertical speed grows
  // very large.
  setVelocity(eng::Vec2((target.x - start.x) / t, (target.y + 50 - start.y) / t));
  // Has to follow setVelocity, which fills m_direction.
  faceDirection();
  return true;
}

ArcherWeapon* ArcherWeapon::create(int atk, const eng::Vec2& start, const eng::Vec2& target) {
  return eng::createWith(&ArcherWeapon::initBolt, atk, start, target);
}

// Level to the left at 640 units a second, whatever the distance to the target.
bool ArcherWeapon::initBolt(int atk, const eng::Vec2& start, const eng::Vec2&) {
  if (!initWeapon(atk, start, kFile, "", e_laserObject, e_laserMask)) return false;
  m_arrowSound.Init(105, false);
  // initWeapon takes a single particle path and the bolt has two, so both are freed here.
  freeParticle("body/plist/Particle_2");
  freeParticle("body/plist/Particle_2_0");
  setVelocity(eng::Vec2(-kSpeed, 0));
  return true;
}

void ArcherWeapon::hitHero() {
  m_arrowSound.Play();
  // Replaces the e_objRangedWeapon kind that the base version posts.
  attackHeroSuccess(e_objLaser);
}

// ---------------------------------------------------------------- straight: the ice and tower bosses' shots

ShotStraightRangeWeapon* ShotStraightRangeWeapon::create(int atk, const eng::Vec2& start, const eng::Vec2& target,
                                                         int spreadUp, int spreadDown, bool tower) {
  return eng::createWith(&ShotStraightRangeWeapon::initShot, atk, start, target, spreadUp, spreadDown, tower);
}

bool ShotStraightRangeWeapon::initShot(int atk, const eng::Vec2& start, const eng::Vec2& target, int spreadUp,
                                       int spreadDown, bool tower) {
  const char* file = tower ? kTowerFile : kIceFile;
  if (!initWeapon(atk, start, file, tower ? "" : "tail/Particle_2", e_rangedWeaponObject, e_rangedWeaponMask))
    return false;
  if (eng::Timeline* tl = runTimeline(m_pLookNode, file)) tl->gotoFrameAndPlay(0, true);
  m_pLookNode->setName("ice");
  const eng::Vec2 aim(target.x, target.y - float(spreadDown) + eng::Random::rand01() * float(spreadUp + spreadDown));
  eng::Vec2 v(aim.x - start.x, aim.y - start.y);
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // Scales the aim to length 150: an offset of (-300, 400) has length 500 and becomes (-90, 120).
  // When start and aim coincide there is no direction to scale, and the shot goes left.
  v = length > 0 && std::isfinite(length) ? eng::Vec2(v.x * 150 / length, v.y * 150 / length) : eng::Vec2(-150, 0);
  // The body flies at 1.5 times that vector, while m_direction keeps the shorter one, so
  // getDirection gives the heading but not the real speed.
  if (m_pPhysicsBody) m_pPhysicsBody->setVelocity(eng::Vec2(v.x * 1.5f, v.y * 1.5f));
  m_direction = eng::Vec2(v.x, -v.y);
  faceDirection();
  return true;
}

// Ends on platforms, doors, switches and falling bodies too, where the piercing shots fly on.
bool ShotStraightRangeWeapon::isRemoveWithcollisionEvent(CollisionObjectKind kind) { return endsLikeAStone(kind); }
