/*
 * Runs one attack round per tap, on two clocks. The light column's last frame raises the blades,
 * while a timer started at the tap ends the round after kRoundTime, whether or not blades rose.
 * Blades live in m_swords, and the round is reported over through swordAllDead when the last one
 * leaves or when none existed.
 */
#include "swords/AdvancedHeavySwordManager.h"

#include <vector>

#include "common/TileMapManager.h"
#include "engine/core/Log.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "swords/AdvancedHeavySword.h"

bool AdvancedHeavySwordManager::init() {
  if (!SubSwordManagerBase::init()) return false;
  m_soundEvent.Init(7, true);
  m_shootSoundEvent.Init(8, true);
  return true;
}

void AdvancedHeavySwordManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec,
                                           SwordPropertyKind propertyKind) {
  advancedHeavySwordShoot(start + vec, propertyKind);
}

bool AdvancedHeavySwordManager::driveSword(const eng::Vec2&, const eng::Vec2&) { return false; }

void AdvancedHeavySwordManager::advancedHeavySwordShoot(const eng::Vec2& target, SwordPropertyKind propertyKind) {
  m_targetPos = target;
  m_propertyKind = propertyKind;
  // The column takes only its x from the tap; its height is fixed at 360.
  preAni({target.x, 360});
  scheduleOnce([this](float dt) { advancedHeavySwordRoundOver(dt); }, kRoundTime, kRoundOverKey);
  m_soundEvent.Play();
  m_shootSoundEvent.Play();
  eng::logInfo("advanced heavy sword: the light column comes down at x %.0f", target.x);
}

void AdvancedHeavySwordManager::preAni(const eng::Vec2& pos) {
  // The column is built once, then hidden and shown again for later rounds.
  if (!m_pPreAni) {
    m_pPreAni = eng::StudioLoader::createNode(kLightColumn);
    m_pPreAniTimeline = eng::StudioLoader::createTimeline(kLightColumn);
    m_pPreAni->runAction(m_pPreAniTimeline);
    addChild(m_pPreAni, 5);
  }
  m_pPreAni->setVisible(true);
  m_pPreAni->setPosition(pos);
  // A column file without "light" raises the blades at once.
  if (!m_pPreAniTimeline->isAnimationInfoExists("light")) return preDoneCallBack();
  // Set for every shot, because preDoneCallBack and both ways of ending a round clear it.
  m_pPreAniTimeline->setLastFrameCallFunc([this] { preDoneCallBack(); });
  m_pPreAniTimeline->play("light", false);
}

// A timeline's last-frame callback: makes nodes and bodies, removes none.
void AdvancedHeavySwordManager::preDoneCallBack() {
  if (m_pPreAniTimeline) m_pPreAniTimeline->clearLastFrameCallFunc();
  if (m_pPreAni) m_pPreAni->setVisible(false);
  std::vector<eng::Vec2> tiles;
  TileMapManager* maps = TileMapManager::m_pTileMapManager;
  // Without a map the list stays empty, no blade rises and the timer still ends the round.
  if (maps) maps->searchMultiDropPos(m_targetPos, tiles, true);
  for (const eng::Vec2& tile : tiles) {
    AdvancedHeavySword* blade = AdvancedHeavySword::create(maps->positionForTileCoord(tile), m_propertyKind, this);
    if (!blade) continue;
    addChild(blade, 10);
    m_swords.insert(blade);
  }
  eng::logInfo("advanced heavy sword: %zu blades rise", m_swords.size());
}

void AdvancedHeavySwordManager::advancedHeavySwordRoundOver(float) {
  unschedule(kRoundOverKey);
  // The column's callback must not raise blades after the round.
  if (m_pPreAniTimeline) m_pPreAniTimeline->clearLastFrameCallFunc();
  if (m_pPreAni) m_pPreAni->setVisible(false);
  // removeSword reports the end when it takes the last blade, so an empty set has to report it
  // here.
  if (m_swords.empty()) return swordAllDead();
  while (!m_swords.empty()) {
    // removeSword erases from the set, so the loop takes the first element afresh each time and
    // holds its own reference to it.
    eng::RefPtr<SwordBase> blade = *m_swords.begin();
    blade->setSwordInvild();
    removeSword(blade.get());
  }
}

void AdvancedHeavySwordManager::removeSword(SwordBase* sword) {
  eng::RefPtr<SwordBase> keep(sword);
  // A blade already removed erases nothing and returns, so the end is not reported twice.
  if (!sword || m_swords.erase(sword) == 0) return;  // the bursts came with the blade
  if (m_swords.empty()) swordAllDead();
}

void AdvancedHeavySwordManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind,
                                                         const std::string&) {
  if (sword) dealAHSwordCollisionEffect(sword, kind);
}

const SwordHitStyle AdvancedHeavySwordManager::s_hitStyle = {
    .substituteKind = e_lightHeavy,
    .rows = {{.kind = e_objEnemy, .effect = e_hitEnemy2, .turn = SwordHitTurn::e_random, .shake = 3}},
};

void AdvancedHeavySwordManager::dealAHSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind) {
  playSwordHitEffect(s_hitStyle, sword, kind, "");
}

void AdvancedHeavySwordManager::clearAllSwords() {
  // The pending timer goes first; left running, it would end a round that no longer exists.
  unschedule(kRoundOverKey);
  if (m_pPreAniTimeline) m_pPreAniTimeline->clearLastFrameCallFunc();
  if (m_pPreAni) m_pPreAni->setVisible(false);
  SubSwordManagerBase::clearAllSwords();
}

ASSET_CONTRACT(advancedHeavySword) {
  c.file(AdvancedHeavySword::kAttackAni).animation("attack");
}
