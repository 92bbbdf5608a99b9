#include "common/EffectsManager.h"

#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

EffectsManager* EffectsManager::m_pEffectsManager = nullptr;

std::string EffectShow::effectFile(EffectKind kind, const std::string& variant) {
  if (kind == e_enemyHit && variant == "ice") return "Effects/EnemyHit/EnemyHitIce.csb";
  if (kind == e_hitHeroRange && variant == "ice") return "Effects/HitHeroRange/HitHeroRangeIce.csb";
  switch (kind) {
    case e_enemyAppear: return "Effects/EnemyAppear/EnemyAppear.csb";
    case e_enemyDie: return "Effects/EnemyDie/EnemyDie.csb";
    case e_hitEnemy1: return "Effects/HitEnemy1/HitEnemy1.csb";
    case e_hitEnemy2: return "Effects/HitEnemy2/HitEnemy2.csb";
    case e_swordsHit1: return "Effects/SwordsHit1/SwordsHit1.csb";
    case e_swordsHit2: return "Effects/SwordsHit2/SwordsHit2.csb";
    case e_hitHeroMelee: return "Effects/HitHeroMelee/HitHreoMelee.csb";
    case e_hitHeroRange: return "Effects/HitHeroRange/HitHeroRange.csb";
    case e_enemyHit: return "Effects/EnemyHit/EnemyHit.csb";
  }
  return "";
}

EffectShow* EffectShow::create(EffectKind kind, const eng::Vec2& position, float rotation, float scale,
                               const std::string& variant) {
  return eng::createAndInit<EffectShow>(kind, position, rotation, scale, variant);
}

bool EffectShow::init(EffectKind kind, const eng::Vec2& position, float rotation, float scale,
                      const std::string& variant) {
  const std::string file = effectFile(kind, variant);
  if (file.empty()) return false;
  m_pEffectNode = eng::StudioLoader::createNode(file);
  m_pTimeline = eng::StudioLoader::createTimeline(file);
  if (!m_pEffectNode || !m_pTimeline) return false;
  m_pEffectNode->runAction(m_pTimeline);
  m_pTimeline->gotoFrameAndPlay(0, false);
  m_pTimeline->setLastFrameCallFunc([this] { playEffectOver(); });
  m_pEffectNode->setPosition(position);
  m_pEffectNode->setRotation(rotation);
  m_pEffectNode->setScale(scale);
  addChild(m_pEffectNode);
  return true;
}

void EffectShow::playEffectOver() {
  if (!m_pEffectNode) return;
  if (m_pTimeline) m_pTimeline->clearLastFrameCallFunc();
  m_pEffectNode->setVisible(false);
  eng::Node* node = m_pEffectNode;
  m_pEffectNode = nullptr;
  m_pTimeline = nullptr;
  node->removeFromParent();
}

EffectsManager* EffectsManager::getInstance() {
  if (!m_pEffectsManager) {
    m_pEffectsManager = new EffectsManager();
    m_pEffectsManager->init();
    m_pEffectsManager->autorelease();
  }
  return m_pEffectsManager;
}

EffectsManager::~EffectsManager() {
  if (m_pEffectsManager == this) m_pEffectsManager = nullptr;
  removeAllChildren();
}

void EffectsManager::creatEffectsAction(EffectKind kind, const eng::Vec2& position, float rotation, float scale,
                                        const std::string& variant) {
  if (EffectShow* e = EffectShow::create(kind, position, rotation, scale, variant)) addChild(e, 100);
}

ASSET_CONTRACT(effects) {
  for (int k = e_enemyAppear; k <= e_enemyHit; ++k) c.file(EffectShow::effectFile(EffectKind(k), ""));
  c.file(EffectShow::effectFile(e_enemyHit, "ice"));
  c.file(EffectShow::effectFile(e_hitHeroRange, "ice"));
}
