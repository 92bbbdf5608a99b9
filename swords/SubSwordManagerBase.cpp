/*
 * Keeps the set of living swords and the leading one for the sword styles built on it. A launch
 * enters a sword in the set; a collision lowers its life, and at 0 or below the sword is disabled
 * and handed to the style's own removeSword(). That override decides about the burst and when
 * swordAllDead() reports the end of the attack. clearAllSwords() goes round that path and reports
 * nothing.
 */
#include "swords/SubSwordManagerBase.h"

#include "mechanisms/PropertyBoom.h"

#include "common/GameNotifications.h"
#include "engine/director/NotificationCenter.h"

bool SubSwordManagerBase::init() {
  if (!Node::init()) return false;
  m_pEffectLayer = eng::Node::create();
  addChild(m_pEffectLayer);
  return true;
}

eng::Vec2 SubSwordManagerBase::getCurMajorPosition() const {
  return m_pMajorSword ? m_pMajorSword->getPosition() : eng::Vec2(-1, -1);
}

// The pointer carries no ownership: a caller that may remove the sword needs its own reference.
SwordBase* SubSwordManagerBase::searchCollisionSword(const eng::PhysicsBody* body) const {
  for (const auto& s : m_swords)
    if (s->isSwordPhysicsBody(body)) return s.get();
  return nullptr;
}

// Walls, the border, stone doors, lasers and unhurtable boss parts cost 80;
// enemies and projectiles (attribute mechanisms report as projectiles) 1;
// pick-ups nothing. Swords are told no other kinds.
int SubSwordManagerBase::lifeDeduction(CollisionObjectKind kind) {
  switch (kind) {
    case e_objBoundary:
    case e_objObstacle:
    case e_objStoneDoor:
    case e_objLaser:
    case e_objBossNoAttack: return 80;
    case e_objEnemy:
    case e_objRangedWeapon: return 1;
    default: return 0;
  }
}

void SubSwordManagerBase::swordLifeTimeDeal(SwordBase* sword, CollisionObjectKind kind) {
  if (!sword) return;
  eng::RefPtr<SwordBase> keep(sword);
  // A sword with life 100 has 20 left after one wall and dies at the second, with -60.
  sword->setLifeTime(sword->getLifeTime() - lifeDeduction(kind));
  if (sword->getLifeTime() > 0) return;
  sword->setSwordInvild();
  removeSword(sword);
}

void SubSwordManagerBase::swordAllDead() {
  eng::NotificationCenter::instance().postNotification(GameNotifications::heroRoundComp);
}

bool SubSwordManagerBase::launchMajorSword(SwordBase* sword, const eng::Vec2& vec, SwordPropertyKind propertyKind) {
  if (!sword) {
    swordAllDead();  // nothing flies: the attack is over at once
    return false;
  }
  m_pMajorSword = sword;
  sword->setSwordPropertyKind(propertyKind, 0);
  m_swords.insert(sword);
  // SwordBase::drive() only records the force; update(), scheduled once the sword enters the
  // scene, applies it.
  sword->drive(vec, 1);
  addChild(sword);
  m_soundEvent.Play();
  m_shootSoundEvent.Play();
  return true;
}

bool SubSwordManagerBase::takeOutSword(SwordBase* sword) {
  // Erasing drops the set's reference and the sword is still read below, so the caller has to hold
  // one of its own.
  if (!sword || m_swords.erase(sword) == 0) return false;
  swordAddProperty(sword);
  return true;
}

void SubSwordManagerBase::swordAddProperty(SwordBase* sword) {
  if (!sword || !m_pEffectLayer) return;
  switch (sword->getSwordPropertyKind()) {
    case e_iceProperty:
      // The direction flag is true when the blade's centre lies right of its tip, so a centre at x
      // = 120 and a tip at 100 mean it points left.
      m_pEffectLayer->addChild(PropertyBoomIce::create(sword->getPosition(), sword->getDirectionAngleX(), 0));
      break;
    case e_fireProperty:
      m_pEffectLayer->addChild(PropertyBoomFire::create(sword->getPosition(), sword->getVelocity()));
      break;
    default: break;
  }
}

void SubSwordManagerBase::clearAllSwords() {
  m_pMajorSword = nullptr;
  // Each sword takes itself out of the scene 0.1 s later. Calling removeSword() here instead would
  // change the set during the loop and could report the end of the attack.
  for (const auto& s : m_swords) s->setSwordInvild();
  m_swords.clear();
  if (m_pEffectLayer) m_pEffectLayer->removeAllChildren();
}
