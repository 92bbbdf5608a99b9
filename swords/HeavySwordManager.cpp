/*
 * Handles the heavy style, where a launch is one sword held as m_pMajorSword. The sword is
 * launched, steered by every drag until it is lost, and charged life for what it hits; its removal
 * ends the round through swordAllDead.
 */
#include "swords/HeavySwordManager.h"

#include "engine/core/Log.h"
#include "engine/studio/AssetContract.h"
#include "swords/HeavySword.h"

bool HeavySwordManager::init() {
  if (!SubSwordManagerBase::init()) return false;
  m_soundEvent.Init(13, true);
  m_shootSoundEvent.Init(14, true);
  return true;
}

void HeavySwordManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) {
  if (!launchMajorSword(NormalHeavySword::create(start, 0), vec, propertyKind)) return;
  eng::logInfo("heavy sword: launched from (%.0f, %.0f) towards (%.0f, %.0f)", start.x, start.y, start.x + vec.x,
               start.y + vec.y);
}

bool HeavySwordManager::driveSword(const eng::Vec2& target, const eng::Vec2& offset) {
  // The pull grows with the distance from grip to finger. The 5 has no effect on a heavy sword,
  // whose drive replaces the force with its own. After the sword is lost drags do nothing, yet
  // still count as steering.
  if (m_pMajorSword) m_pMajorSword->drive(target + offset - m_pMajorSword->getPosition(), 5);
  return true;
}

void HeavySwordManager::removeSword(SwordBase* sword) {
  // Keeps the sword alive through the method, as takeOutSword may drop the last other reference.
  eng::RefPtr<SwordBase> keep(sword);
  // A sword that could not be taken out changes nothing, so a repeated removal does not end the
  // round twice.
  if (!takeOutSword(sword)) return;
  if (sword == m_pMajorSword.get()) m_pMajorSword = nullptr;
  if (!m_pMajorSword) swordAllDead();
}

void HeavySwordManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind,
                                                 const std::string& name) {
  if (!sword) return;
  // The effect goes before the life loss because the choice of a cracked substitute depends on the
  // life the sword had on impact. Taken afterwards, a wall hit at life 1 would already read 1 - 80
  // = -79.
  dealNHSwordCollisionEffect(sword, kind, name);
  swordLifeTimeDeal(sword, kind);
  eng::logInfo("heavy sword: hit (kind %d), life %d", int(kind), sword->getLifeTime());
}

// The cracked sword (one life left) leaves a cracked substitute on a wall.
const SwordHitStyle HeavySwordManager::s_hitStyle = {
    .substituteKind = e_heavy,
    .crackedSubstitute = "Break",
    .rows = {
        {.kind = e_objEnemy, .effect = e_hitEnemy2, .turn = SwordHitTurn::e_random, .shake = 3},
        {.kind = e_objObstacle, .effect = e_swordsHit2, .leavesSubstitute = true},
        {.kind = e_objStoneDoor, .effect = e_swordsHit2, .shake = 4},
        {.kind = e_objRangedWeapon, .effect = e_enemyHit, .turn = SwordHitTurn::e_backAlongSword,
         .namedVariant = true},
        {.kind = e_objLaser, .effect = e_swordsHit2},
        {.kind = e_objBossNoAttack, .effect = e_swordsHit2},
    },
};

void HeavySwordManager::dealNHSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind,
                                                   const std::string& name) {
  playSwordHitEffect(s_hitStyle, sword, kind, name);
}

// Names what the code expects in the picture file, including the "standBreak" loop that
// setLifeTime starts at life 1, so a rename there has to be matched here.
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
