/*
 * Runs an attack made of one spinning blade on a fixed clock. A shot creates the blade, registers
 * it in the base's set and starts a sequence that plays its ending at 5 s and removes it at 5.6 s.
 * Removing the last sword from the set is what ends the attack. Collisions lead only to effects,
 * so they never shorten that clock.
 */
#include "swords/SpinHeavySwordManager.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/studio/AssetContract.h"
#include "swords/SpinHeavyGod.h"

bool SpinHeavySwordManager::init() {
  if (!SubSwordManagerBase::init()) return false;
  m_soundEvent.Init(19, true);
  m_shootSoundEvent.Init(20, true);
  return true;
}

void SpinHeavySwordManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) {
  shootSpinSwordGod(start + vec, propertyKind);
  m_soundEvent.Play();
  m_shootSoundEvent.Play();
}

void SpinHeavySwordManager::shootSpinSwordGod(const eng::Vec2& pos, SwordPropertyKind propertyKind) {
  SpinHeavyGod* god = SpinHeavyGod::create(pos);
  if (!god) return swordAllDead();  // nothing whirls: the attack is over at once
  m_pSpinGod = god;
  m_pMajorSword = god;
  god->setSwordPropertyKind(propertyKind, 0);
  addChild(god);
  m_swords.insert(god);
  // A sequence left from an earlier shot acts on whatever m_pSpinGod holds at its end: after a
  // second shot at 3 s it would remove the new blade 2.6 s later.
  if (m_pLifeAction) stopAction(m_pLifeAction.get());
  m_pLifeAction = eng::Sequence::create(
      eng::DelayTime::create(kLifeTime), eng::CallFunc::create([g = eng::RefPtr<SpinHeavyGod>(god)] { g->disAppear(); }),
      eng::DelayTime::create(kDisposeTime), eng::CallFunc::create([this] {
        // The local reference keeps the blade alive through removeSword(), which drops the set's
        // reference and may post the end of the attack.
        eng::RefPtr<SpinHeavyGod> g = m_pSpinGod;
        if (g) {
          g->setSwordInvild();
          removeSword(g.get());
          m_pMajorSword = nullptr;
        }
        m_pSpinGod = nullptr;
        m_pLifeAction = nullptr;
      }));
  runAction(m_pLifeAction.get());
  eng::logInfo("spinning heavy god: appears at (%.0f, %.0f)", pos.x, pos.y);
}

bool SpinHeavySwordManager::driveSword(const eng::Vec2& target, const eng::Vec2& offset) {
  // The pull grows with the distance: target (300, 200), offset (0, 50) and a tip at (100, 200)
  // give (200, 50). The blade ignores the 100 and uses its configured force.
  if (m_pMajorSword) m_pMajorSword->drive(target + offset - m_pMajorSword->getPosition(), 100);
  return true;
}

void SpinHeavySwordManager::removeSword(SwordBase* sword) {
  eng::RefPtr<SwordBase> keep(sword);
  // A sword that is already out of the set returns here, so the end of the attack is not posted
  // twice for it.
  if (!sword || m_swords.erase(sword) == 0) return;
  if (auto* god = dynamic_cast<SpinHeavyGod*>(sword))
    if (eng::Action* a = god->getManagerCallBackAction()) {
      stopAction(a);
      god->setManagerCallBackAction(nullptr);
    }
  if (m_swords.empty()) swordAllDead();
}

void SpinHeavySwordManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind,
                                                     const std::string&) {
  if (sword) dealHSwordSkillCollisionEffect(sword, kind);
}

// An enemy cut shakes the screen; the world layer flashes the enemy's aim points.
const SwordHitStyle SpinHeavySwordManager::s_hitStyle = {
    .substituteKind = e_godHeavy,
    .rows = {{.kind = e_objEnemy, .shake = 3, .showsEffect = false}},
};

void SpinHeavySwordManager::dealHSwordSkillCollisionEffect(SwordBase* sword, CollisionObjectKind kind) {
  playSwordHitEffect(s_hitStyle, sword, kind, "");
}

void SpinHeavySwordManager::clearAllSwords() {
  if (m_pSpinGod)
    if (eng::Action* a = m_pSpinGod->getManagerCallBackAction()) stopAction(a);
  m_pSpinGod = nullptr;
  // The sequence holds its own reference to the blade, so stopping and dropping it also lets the
  // cleared blade go.
  if (m_pLifeAction) stopAction(m_pLifeAction.get());
  m_pLifeAction = nullptr;
  SubSwordManagerBase::clearAllSwords();
}

// These names repeat the strings SpinHeavyGod looks up at run time, so a renamed node or animation
// has to change in both places.
ASSET_CONTRACT(spinHeavyGod) {
  using eng::NodeKind;
  c.file(SpinHeavyGod::kPicture).node("collision").animation("appear").animation("stand").animation("dispose");
  c.file(SpinHeavyGod::kLight).node("light/Particle_3", NodeKind::PARTICLE);
}
