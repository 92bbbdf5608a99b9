/*
 * Runs a round of thrown swords that multiply as they bounce. shootSword throws the first one and
 * starts the round timer; a tip contact then goes to swordsGodRebound, which waits briefly and
 * adds a copy through shootSwordsGod. The swords in flight are kept in m_swords, and m_bRoundOver
 * shuts out further bounces. swordGodRoundOver lets the swords go, while clearAllSwords cancels
 * the timer and the pending bounces.
 */
#include "swords/SwordGodManager.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/AssetContract.h"
#include "swords/SwordsGod.h"

bool SwordGodManager::init() {
  if (!SubSwordManagerBase::init()) return false;
  m_throwSoundEvent.Init(21, true);
  return true;
}

void SwordGodManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) {
  if (!shootSwordsGod(start, vec * 4, propertyKind, kRebounds)) return swordAllDead();  // nothing flies
  m_bRoundOver = false;
  scheduleOnce([this](float dt) { swordGodRoundOver(dt); }, kRoundTime, kRoundOverKey);
  m_throwSoundEvent.Play();
  eng::logInfo("sword god: thrown from (%.0f, %.0f) towards (%.0f, %.0f)", start.x, start.y, start.x + vec.x,
               start.y + vec.y);
}

SwordsGod* SwordGodManager::shootSwordsGod(const eng::Vec2& pos, const eng::Vec2& direction,
                                           SwordPropertyKind propertyKind, int reboundCount) {
  SwordsGod* s = SwordsGod::create(pos, direction, reboundCount);
  if (!s) return nullptr;
  s->setSwordPropertyKind(propertyKind, 0);
  m_swords.insert(s);
  addChild(s);
  return s;
}

bool SwordGodManager::driveSword(const eng::Vec2&, const eng::Vec2&) { return false; }

void SwordGodManager::dealSwordForcePointCollison(eng::PhysicsBody* body, CollisionObjectKind) {
  swordsGodRebound(body);
}

void SwordGodManager::swordsGodRebound(eng::PhysicsBody* body) {
  if (m_bRoundOver || !body) return;
  SwordsGod* god = nullptr;
  for (const auto& s : m_swords)
    if (s->getForcePointPhysicsBody() == body) god = static_cast<SwordsGod*>(s.get());
  if (!god) return;
  // The callback holds a reference, so the sword outlives the wait even if it leaves m_swords
  // meanwhile.
  eng::RefPtr<SwordsGod> keep(god);
  auto* bounce = eng::Sequence::create(eng::DelayTime::create(kReboundDelay), eng::CallFunc::create([this, keep] {
    keep->setManagerCallBackAction(nullptr);
    // rebound() runs before the velocity is read, so the copy's direction comes from the flight
    // after the bounce. With one bounce less per step, a count of 1 adds no copy, and counts 1 to
    // 5 grow to 1, 2, 4, 8 and 16 swords.
    if (keep->rebound() < 1) return;
    const eng::Vec2 v = keep->getForcePointPhysicsBody()->getVelocity();
    // For v = (3, 4) this gives (4, -3), whose dot product with v is 0.
    eng::Vec2 side(v.y, -v.x);  // to the right of the flight
    if (side.length() == 0) side = eng::Vec2(0, 5);
    shootSwordsGod(keep->getPosition(), side, keep->getSwordPropertyKind(), keep->getReboundCount());
  }));
  // A sword has at most one pending bounce: a new contact within 0.1 s restarts the wait instead
  // of bouncing twice.
  if (eng::Action* pending = god->getManagerCallBackAction()) stopAction(pending);
  god->setManagerCallBackAction(bounce);
  runAction(bounce);
}

void SwordGodManager::swordGodRoundOver(float) {
  unschedule(kRoundOverKey);
  m_bRoundOver = true;
  for (const auto& s : m_swords) {
    auto* god = static_cast<SwordsGod*>(s.get());
    god->changeThroughWallsMask();
    god->throughWallStart();
    // The bounce callback doesn't test m_bRoundOver, so a pending one would still throw a copy
    // after the round.
    if (eng::Action* pending = god->getManagerCallBackAction()) {
      stopAction(pending);
      god->setManagerCallBackAction(nullptr);
    }
  }
  eng::logInfo("sword god: the round is over with %zu swords", m_swords.size());
  // The swords fly on by themselves; no manager knows them, so they hurt nothing.
  m_swords.clear();
  // m_swords is already empty, so a later removeSword for one of these swords returns early and
  // doesn't report the end again.
  swordAllDead();
}

void SwordGodManager::removeSword(SwordBase* sword) {
  eng::RefPtr<SwordBase> keep(sword);
  if (!sword || m_swords.erase(sword) == 0) return;
  if (m_swords.empty()) swordAllDead();
}

void SwordGodManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) {
  if (sword) dealLSwordSkillCollisionEffect(sword, kind, name);
}

const SwordHitStyle SwordGodManager::s_hitStyle = {
    .substituteKind = e_godSwords,
    .rows = {
        {.kind = e_objEnemy, .effect = e_hitEnemy1, .turn = SwordHitTurn::e_random},
        {.kind = e_objRangedWeapon, .effect = e_enemyHit, .turn = SwordHitTurn::e_backAlongSword,
         .namedVariant = true},
    },
};

void SwordGodManager::dealLSwordSkillCollisionEffect(SwordBase* sword, CollisionObjectKind kind,
                                                     const std::string& name) {
  playSwordHitEffect(s_hitStyle, sword, kind, name);
}

void SwordGodManager::clearAllSwords() {
  m_bRoundOver = false;
  unschedule(kRoundOverKey);
  stopAllActions();
  // stopAllActions ended the bounces, so the swords' pointers to them are cleared before the base
  // class clears up.
  for (const auto& s : m_swords) static_cast<SwordsGod*>(s.get())->setManagerCallBackAction(nullptr);
  SubSwordManagerBase::clearAllSwords();
}

ASSET_CONTRACT(swordGod) {
  using eng::NodeKind;
  c.file(SwordsGod::kPicture)
      .node("body")
      .node("body/Particle_1", NodeKind::PARTICLE)
      .node("body/Particle_5", NodeKind::PARTICLE)
      .node("body/sword", NodeKind::SPRITE);
}
