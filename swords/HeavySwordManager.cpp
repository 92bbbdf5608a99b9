#include "swords/HeavySwordManager.h"

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "common/EffectsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/studio/AssetContract.h"
#include "swords/HeavySword.h"
#include "swords/SwordsSubstitutesManager.h"

bool HeavySwordManager::init() {
  if (!SubSwordManagerBase::init()) return false;
  m_soundEvent.Init(13, true);
  m_shootSoundEvent.Init(14, true);
  return true;
}

void HeavySwordManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) {
  NormalHeavySword* s = NormalHeavySword::create(start, 0);
  if (!s) {
    swordAllDead();  // nothing flies: the attack is over at once
    return;
  }
  m_pMajorSword = s;
  s->setSwordPropertyKind(propertyKind, 0);
  addChild(s);
  m_swords.insert(s);
  s->drive(vec, 1);
  m_soundEvent.Play();
  m_shootSoundEvent.Play();
  eng::logInfo("heavy sword: launched from (%.0f, %.0f) towards (%.0f, %.0f)", start.x, start.y, start.x + vec.x,
               start.y + vec.y);
}

bool HeavySwordManager::driveSword(const eng::Vec2& target, const eng::Vec2& offset) {
  if (m_pMajorSword) m_pMajorSword->drive(target + offset - m_pMajorSword->getPosition(), 5);
  return true;
}

void HeavySwordManager::removeSword(SwordBase* sword) {
  if (!sword) return;
  eng::RefPtr<SwordBase> keep(sword);
  // A sword already taken out (clearing) is not lost twice.
  if (m_swords.erase(sword) == 0) return;
  swordAddProperty(sword);
  if (sword == m_pMajorSword.get()) m_pMajorSword = nullptr;
  if (!m_pMajorSword) swordAllDead();
}

// An enchanted sword would leave a fire cross or a row of ice spikes here,
// as the light swords do; those bursts are not part of the game yet.
void HeavySwordManager::swordAddProperty(SwordBase*) {}

void HeavySwordManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind,
                                                 const std::string& name) {
  if (!sword) return;
  dealNHSwordCollisionEffect(sword, kind, name);
  swordLifeTimeDeal(sword, kind);
  eng::logInfo("heavy sword: hit (kind %d), life %d", int(kind), sword->getLifeTime());
}

void HeavySwordManager::dealNHSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind,
                                                   const std::string& name) {
  SoundEvent& hit = sword->getSoundEvent();
  hit.SetParam("texture", SoundEngine::GetObjectTextureValue(kind));
  hit.PlayAt(sword->getWorldPosition().x);

  EffectsManager* effects = EffectsManager::getInstance();
  const eng::Vec2 tip = sword->getPosition();
  switch (kind) {
    case e_objEnemy:
      effects->creatEffectsAction(e_hitEnemy2, tip, eng::Random::rand01() * 360, 1.2f, "");
      GlobalOperationsManager::getInstance()->screenShakeCreat(3, 3, 0.1f);
      break;
    case e_objObstacle:
      // The cracked sword leaves a cracked substitute.
      SwordsSubstitutesManager::getInstance()->creatSwordsSubstitutes(
          e_heavy, sword->getSpritePosition(), sword->getVelocity(), sword->getSpriteRotation(), sword->getScale(),
          sword->getLifeTime() == 1 ? "Break" : "");
      effects->creatEffectsAction(e_swordsHit2, tip, sword->getSpriteRotation(), 1.2f, "");
      break;
    case e_objStoneDoor:
      effects->creatEffectsAction(e_swordsHit2, tip, sword->getSpriteRotation(), 1.2f, "");
      GlobalOperationsManager::getInstance()->screenShakeCreat(4, 4, 0.1f);
      break;
    case e_objRangedWeapon:
      effects->creatEffectsAction(e_enemyHit, tip, sword->getSpriteRotation() - 180, 1.2f, name);
      break;
    case e_objLaser:
    case e_objBossNoAttack:
      effects->creatEffectsAction(e_swordsHit2, tip, sword->getSpriteRotation(), 1.2f, "");
      break;
    default:
      break;
  }
}

void HeavySwordManager::clearAllSwords() {
  m_pMajorSword = nullptr;
  for (const auto& s : m_swords) s->setSwordInvild();
  m_swords.clear();
  if (m_pEffectLayer) m_pEffectLayer->removeAllChildren();
}

ASSET_CONTRACT(heavySword) {
  c.file(NormalHeavySword::kPicture)
      .node("body")
      .node("body/heavyLight_1")
      .animation("stand")
      .animation("standBreak")
      .animation("dispose")
      .animation("disposeBreak");
  for (const char* effect : {"Effects/HitEnemy2/HitEnemy2.csb", "Effects/SwordsHit2/SwordsHit2.csb"}) c.file(effect);
}
