#include "swords/SwordsManager.h"

#include "engine/core/Log.h"
#include "engine/studio/AssetContract.h"
#include "swords/HeavySwordManager.h"
#include "swords/LightSwordManager.h"

bool SwordsManager::init() {
  if (!Node::init()) return false;
  m_pLightSwordManager = LightSwordManager::create();
  if (!m_pLightSwordManager) return false;
  addChild(m_pLightSwordManager);
  m_pHeavySwordManager = HeavySwordManager::create();
  if (!m_pHeavySwordManager) return false;
  addChild(m_pHeavySwordManager);
  return true;
}

SubSwordManagerBase* SwordsManager::getSubSwordManager(int swordsKind) const {
  // The light and heavy swords exist so far; the other styles' managers are
  // added here, in style order, as they are built.
  switch (swordsKind) {
    case e_swords: return m_pLightSwordManager;
    case e_heavy: return m_pHeavySwordManager;
    default: return nullptr;
  }
}

void SwordsManager::resetSubSwordManager(int swordsKind) {
  if (swordsKind >= e_swords && swordsKind <= e_godHeavy) m_pCurSubSwordManager = getSubSwordManager(swordsKind);
  else if (swordsKind == 6) m_pCurSubSwordManager = nullptr;
}

void SwordsManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind,
                               SwordsKind swordsKind) {
  if (eng::isFinite(start) && !eng::isFinite(vec)) {
    // Such a vector never reaches the physics world; the swords fly straight
    // ahead, so the attack still ends.
    eng::logError("swords: launch along (%g, %g) is not finite; launching straight ahead", vec.x, vec.y);
    return shootSword(start, eng::Vec2(1, 0), propertyKind, swordsKind);
  }
  resetSubSwordManager(swordsKind);
  if (!m_pCurSubSwordManager) {
    // A style that is not built yet would leave the launch hanging (no sword,
    // no end of the attack): the light swords fly in its place.
    eng::logWarn("sword style %d is not available yet; launching light swords", int(swordsKind));
    m_pCurSubSwordManager = m_pLightSwordManager;
  }
  if (m_pCurSubSwordManager) m_pCurSubSwordManager->shootSword(start, vec, propertyKind);
}

eng::Node* SwordsManager::driveSword(const eng::Vec2& target, const eng::Vec2& offset) {
  if (!eng::isFinite(target) || !eng::isFinite(offset)) {
    eng::logError("swords: steering towards (%g, %g) is not finite; ignored", target.x + offset.x, target.y + offset.y);
    return nullptr;
  }
  if (!m_pCurSubSwordManager || !m_pCurSubSwordManager->driveSword(target, offset)) return nullptr;
  return m_pCurSubSwordManager;
}

SwordBase* SwordsManager::searchCollisionSword(const eng::PhysicsBody* body) const {
  return m_pCurSubSwordManager ? m_pCurSubSwordManager->searchCollisionSword(body) : nullptr;
}

void SwordsManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) {
  if (m_pCurSubSwordManager) m_pCurSubSwordManager->dealCollisionEventHappen(sword, kind, name);
}

void SwordsManager::dealSwordForcePointCollision(eng::PhysicsBody* body, CollisionObjectKind kind) {
  if (m_pCurSubSwordManager) m_pCurSubSwordManager->dealSwordForcePointCollison(body, kind);
}

eng::Vec2 SwordsManager::getCurMajorPosition() const {
  return m_pCurSubSwordManager ? m_pCurSubSwordManager->getCurMajorPosition() : eng::Vec2(-1, -1);
}

void SwordsManager::levelOver() {
  for (int kind = e_swords; kind <= e_godHeavy; ++kind)
    if (SubSwordManagerBase* m = getSubSwordManager(kind)) m->clearAllSwords();
}

// What the swords and the aim line load.
ASSET_CONTRACT(swords) {
  using eng::NodeKind;
  c.file("player/Swords/NormalSwords/NormalSwords.csb")
      .node("body")
      .node("body/divideAni")
      .animation("stand")
      .animation("divideAni")
      .animation("dispose");
  c.file("player/Swords/FirePlist.csb").node("PlistRoot/plist", NodeKind::PARTICLE);
  c.file("player/Swords/IcePlist.csb").node("PlistRoot/plist", NodeKind::PARTICLE);
  c.file("player/Swords/AdvancedHeavyLight/AdvancedHeavyLight.csb").animation("light");
  c.file("UI/SwordTips/SwordPoint.csb");
  c.file("UI/SwordTips/NoSwordText.csb").node("body/Text_2", NodeKind::TEXT).animation("appear");
  for (const char* image : {"CustomResource/hero/swords/steak.png", "CustomResource/hero/swords/heavyLight.png",
                            "CustomResource/hero/swords/heavyGod1.png", "CustomResource/SwordControl/arrraw.png",
                            "CustomResource/SwordControl/arrawPoint.png", "CustomResource/SwordControl/arraw2.png"})
    c.file(image);
}
