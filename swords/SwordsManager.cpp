/*
 * Directs launches, steering and collisions to one of six style managers, all made in init() and
 * kept as children. shootSword() picks the current manager from the style it is given, and the
 * steering, collision and position calls that follow go to that one until another launch changes
 * it. With no current manager these calls do nothing or return an empty answer. levelOver() alone
 * reaches every style. The studio files can be loaded ahead, spread over frames, to keep the first
 * launches from paying for them.
 */
#include "swords/SwordsManager.h"

#include "common/GameNotifications.h"
#include "engine/core/Log.h"
#include "engine/director/NotificationCenter.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "swords/AdvancedHeavySwordManager.h"
#include "swords/AdvancedLightSwordManager.h"
#include "swords/HeavySwordManager.h"
#include "swords/LightSwordManager.h"
#include "swords/SpinHeavySwordManager.h"
#include "swords/SwordGodManager.h"
#include "swords/AdvancedHeavySword.h"
#include "swords/AdvancedLightSword.h"
#include "swords/HeavySword.h"
#include "swords/NormalLightSword.h"
#include "swords/SpinHeavyGod.h"
#include "swords/SwordLight.h"
#include "swords/SwordLightManager.h"
#include "swords/SwordsGod.h"

namespace {

// Makes a style's manager and adds it as a child; false when it could not be made.
template <class M>
bool addStyle(eng::Node* parent, M*& slot) {
  // The slot is a plain pointer; the parent owns the manager once it has been added as a child.
  slot = M::create();
  if (!slot) return false;
  parent->addChild(slot);
  return true;
}

}  // namespace

// The six styles' managers, in style order.
void SwordsManager::preloadStudioFilesOverFrames() {
  static constexpr const char* kFiles[] = {
      NormalLightSword::kPicture,   NormalHeavySword::kPicture,     AdvancedLightSword::kPicture,
      AdvancedHeavySword::kAttackAni, AdvancedHeavySwordManager::kLightColumn, SwordsGod::kPicture,
      SpinHeavyGod::kPicture,       SpinHeavyGod::kLight,     SwordLight::kFile,
      SwordLightManager::kBaGuaFile, SwordBase::kIcePlist, SwordBase::kFirePlist,
  };
  // Calling this again starts the list from the beginning.
  m_preloadNext = 0;
  // The scheduler calls a copy of the callback: the position is kept here.
  schedule([this](float) {
    // One file per call keeps the loading time of a single frame small. The twelve files take
    // twelve calls, and the thirteenth finds the list used up and removes the schedule.
    if (m_preloadNext < std::size(kFiles)) eng::StudioLoader::load(kFiles[m_preloadNext++]);
    else unschedule("preloadStudioFiles");
  }, "preloadStudioFiles");
}

bool SwordsManager::init() {
  // The chain stops at the first manager that cannot be made, and init() then fails as a whole,
  // leaving the later pointers unset by it.
  return Node::init() && addStyle(this, m_pLightSwordManager) && addStyle(this, m_pHeavySwordManager) &&
         addStyle(this, m_pAdvancedLightSwordManager) && addStyle(this, m_pAdvancedHeavySwordManager) &&
         addStyle(this, m_pSwordGodManager) && addStyle(this, m_pSpinHeavySwordManager);
}

// The one place that ties a style number to its manager: a new style needs a case here and also
// has to fall inside the ranges used by resetSubSwordManager() and levelOver().
SubSwordManagerBase* SwordsManager::getSubSwordManager(int swordsKind) const {
  switch (swordsKind) {
    case e_swords: return m_pLightSwordManager;
    case e_heavy: return m_pHeavySwordManager;
    case e_lightSwords: return m_pAdvancedLightSwordManager;
    case e_lightHeavy: return m_pAdvancedHeavySwordManager;
    case e_godSwords: return m_pSwordGodManager;
    case e_godHeavy: return m_pSpinHeavySwordManager;
    default: return nullptr;
  }
}

void SwordsManager::resetSubSwordManager(int swordsKind) {
  // A style within the range selects its manager and 6 selects none. Any other number leaves the
  // current manager as it was.
  if (swordsKind >= e_swords && swordsKind <= e_godHeavy) m_pCurSubSwordManager = getSubSwordManager(swordsKind);
  else if (swordsKind == 6) m_pCurSubSwordManager = nullptr;
}

void SwordsManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind,
                               SwordsKind swordsKind) {
  if (eng::isFinite(start) && !eng::isFinite(vec)) {
    // Such a vector never reaches the physics world; the swords fly straight
    // ahead, so the attack still ends.
    eng::logError("swords: launch along (%g, %g) is not finite; launching straight ahead", vec.x, vec.y);
    // The replacement vector is finite, so the call repeats itself no more than once.
    return shootSword(start, eng::Vec2(1, 0), propertyKind, swordsKind);
  }
  // The choice outlasts the launch: collisions and steering during the flight are sent to this
  // manager.
  resetSubSwordManager(swordsKind);
  if (m_pCurSubSwordManager) return m_pCurSubSwordManager->shootSword(start, vec, propertyKind);
  // Nothing flies: the attack is over at once, so that launching re-arms.
  eng::logWarn("sword style %d has no swords; the attack ends at once", int(swordsKind));
  eng::NotificationCenter::instance().postNotification(GameNotifications::heroRoundComp);
}

eng::Node* SwordsManager::driveSword(const eng::Vec2& target, const eng::Vec2& offset) {
  // Both parts are checked before either is used, so a bad value stops here and the swords keep
  // the course they had.
  if (!eng::isFinite(target) || !eng::isFinite(offset)) {
    eng::logError("swords: steering towards (%g, %g) is not finite; ignored", target.x + offset.x, target.y + offset.y);
    return nullptr;
  }
  // Null tells the caller that nothing is being steered, either because no style is current or
  // because its manager declined.
  if (!m_pCurSubSwordManager || !m_pCurSubSwordManager->driveSword(target, offset)) return nullptr;
  return m_pCurSubSwordManager;
}

SwordBase* SwordsManager::searchCollisionSword(const eng::PhysicsBody* body) const {
  // The search covers the current style alone; a body that belongs to a sword of another style is
  // not looked for.
  return m_pCurSubSwordManager ? m_pCurSubSwordManager->searchCollisionSword(body) : nullptr;
}

void SwordsManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) {
  // The sword is passed on without a check that it belongs to the current style, so it should come
  // from searchCollisionSword() with no change of style in between.
  if (m_pCurSubSwordManager) m_pCurSubSwordManager->dealCollisionEventHappen(sword, kind, name);
}

void SwordsManager::dealSwordForcePointCollision(eng::PhysicsBody* body, CollisionObjectKind kind) {
  if (m_pCurSubSwordManager) m_pCurSubSwordManager->dealSwordForcePointCollison(body, kind);
}

eng::Vec2 SwordsManager::getCurMajorPosition() const {
  // The point (-1, -1) stands for no current style; callers get no other sign of it.
  return m_pCurSubSwordManager ? m_pCurSubSwordManager->getCurMajorPosition() : eng::Vec2(-1, -1);
}

void SwordsManager::levelOver() {
  // Goes through all styles, since swords of one used earlier may still be there after a switch.
  // It relies on the style numbers being consecutive, and it leaves the current manager selected.
  for (int kind = e_swords; kind <= e_godHeavy; ++kind)
    if (SubSwordManagerBase* m = getSubSwordManager(kind)) m->clearAllSwords();
}

// What the swords and the aim line load.
ASSET_CONTRACT(swords) {
  using eng::NodeKind;
  // The paths, node names and animation names are spelled out here a second time, so a change in a
  // studio file or in the code that plays it has to be repeated in this list.
  c.file("player/Swords/NormalSwords/NormalSwords.csb")
      .node("body")
      .node("body/divideAni")
      .animation("stand")
      .animation("divideAni")
      .animation("dispose");
  // The fire and ice effects share one layout: the same node path, which must be a particle system
  // in both.
  c.file(SwordBase::kFirePlist).node("PlistRoot/plist", NodeKind::PARTICLE);
  c.file(SwordBase::kIcePlist).node("PlistRoot/plist", NodeKind::PARTICLE);
  c.file("player/Swords/AdvancedHeavyLight/AdvancedHeavyLight.csb").animation("light");
  c.file("UI/SwordTips/SwordPoint.csb");
  c.file("UI/SwordTips/NoSwordText.csb").node("body/Text_2", NodeKind::TEXT).animation("appear");
  // For plain images the file itself is the whole requirement, with no node or animation to name.
  for (const char* image : {"CustomResource/hero/swords/steak.png", "CustomResource/hero/swords/heavyLight.png",
                            "CustomResource/hero/swords/heavyGod1.png", "CustomResource/SwordControl/arrraw.png",
                            "CustomResource/SwordControl/arrawPoint.png", "CustomResource/SwordControl/arraw2.png"})
    c.file(image);
}
