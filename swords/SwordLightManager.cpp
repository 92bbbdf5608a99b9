/*
 * Runs a disc that sends out lights for a limited number of ticks. shootSwordLights stores the
 * place and the enemy source, swordEmitter starts the tick and showBaGua resets the count;
 * emitterCallBack then makes the lights and closes the disc when the count is reached. Last-frame
 * callbacks take the disc from appear to stand and hide it after dispose. Lights in m_swordLights
 * can be found by their body and leave the set when they are done.
 */
#include "swords/SwordLightManager.h"

#include <vector>

#include "app/GlobalOperationsManager.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "swords/SwordLight.h"

ASSET_CONTRACT(bagua) {
  c.file(SwordLightManager::kBaGuaFile).animation("appear").animation("stand").animation("dispose");
}

bool SwordLightManager::init() {
  if (!Node::init()) return false;
  initBaGua();
  return true;
}

void SwordLightManager::onExit() {
  unschedule("emitter");
  Node::onExit();
}

void SwordLightManager::initBaGua() {
  m_pBaGua = eng::StudioLoader::createNode(kBaGuaFile);
  m_pBaGuaTimeline = eng::StudioLoader::createTimeline(kBaGuaFile);
  m_pBaGua->runAction(m_pBaGuaTimeline.get());
  m_pBaGua->setVisible(false);
  m_pBaGua->setScale(0.8f);
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pBaGua->setScaleX(m_pBaGua->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  addChild(m_pBaGua.get(), 2);
}

void SwordLightManager::shootSwordLights(const eng::Vec2& pos, EnemyManager* enemyManager) {
  m_emitterPos = pos;
  // Not owned: it must outlive the emission, since the ticks ask it for positions.
  m_pEnemyManager = enemyManager;
  swordEmitter();
}

void SwordLightManager::swordEmitter() {
  schedule([this](float dt) { emitterCallBack(dt); }, kTick, "emitter");
  showBaGua();
}

void SwordLightManager::emitterCallBack(float) {
  // Ticks without an enemy count too, so the disc closes after 30 ticks either way.
  ++m_iEmitCount;
  if (!m_bEmitting) {
    unschedule("emitter");
    closeBaGua();
    return;
  }
  std::vector<eng::Vec2> targets;
  if (m_pEnemyManager) m_pEnemyManager->getAllEnemyPositions(targets);
  if (!targets.empty()) {
    // The light gets a position, not the enemy, so it flies to where that enemy was at this tick.
    const size_t i = size_t(eng::Random::randInt()) % targets.size();
    if (SwordLight* light = SwordLight::create(m_emitterPos, targets[i], 0.7f + eng::Random::rand01() * 0.5f)) {
      addChild(light, 5);
      m_swordLights.insert(light);
      eng::logInfo("sword light %d towards (%.0f, %.0f)", m_iEmitCount, targets[i].x, targets[i].y);
    }
  }
  if (m_iEmitCount >= kTicks) {
    unschedule("emitter");
    m_bEmitting = false;
    closeBaGua();
  }
}

SwordLight* SwordLightManager::searchCollisionSwordLight(const eng::PhysicsBody* body) const {
  if (!body) return nullptr;
  for (const auto& l : m_swordLights)
    if (l->getBody() == body) return l.get();
  return nullptr;
}

void SwordLightManager::dealCollisionHappen(SwordLight* light, bool withEffect) {
  if (!light) return;
  // Keeps the light alive after the set drops its reference. Once erased, it is no longer found by
  // searchCollisionSwordLight.
  eng::RefPtr<SwordLight> keep(light);
  m_swordLights.erase(keep);
  light->setSwordLightInvalid(withEffect);
}

void SwordLightManager::clearCurSwordLights() {
  if (m_bEmitting) {
    unschedule("emitter");
    m_bEmitting = false;
    closeBaGua();
  }
  // The copy keeps the lights alive after the set is cleared.
  const auto lights = m_swordLights;
  m_swordLights.clear();
  for (const auto& l : lights) l->setSwordLightInvalid(false);
}

void SwordLightManager::showBaGua() {
  m_iEmitCount = 0;
  m_bEmitting = true;
  m_pBaGua->setPosition(m_emitterPos);
  m_pBaGua->setVisible(true);
  m_pBaGuaTimeline->play("appear", false);
  m_pBaGuaTimeline->setLastFrameCallFunc([this] { standBaGua(); });
}

void SwordLightManager::standBaGua() {
  // stand loops, so a callback left in place could run again at the end of a loop.
  m_pBaGuaTimeline->clearLastFrameCallFunc();
  m_pBaGuaTimeline->play("stand", true);
}

void SwordLightManager::closeBaGua() {
  m_pBaGuaTimeline->play("dispose", false);
  m_pBaGuaTimeline->setLastFrameCallFunc([this] { hideBaGua(); });
}

void SwordLightManager::hideBaGua() {
  m_pBaGuaTimeline->clearLastFrameCallFunc();
  m_pBaGua->setVisible(false);
}
